#pragma once
// The control API of one console window: its server, the console it drives,
// and what the connection page shows of it. The processor's reports reach
// the API's event clients after the window has followed them.

#include <QObject>
#include <QString>
#include <memory>

#include "app/ConsoleControl.h"
#include "app/ControlServer.h"
#include "control/ControlConfig.h"

namespace qv {

class ZulanDlg;

class ControlApi final : public QObject {
  Q_OBJECT

 public:
  explicit ControlApi(ZulanDlg& window, QObject* parent = nullptr);
  ~ControlApi() override;

  // Opens the API as `config` says (nothing listens while it is off) and
  // shows it on the connection page. Returns "" or why it could not listen.
  QString Open(const control::ControlConfig& config);

  // Null while the API is off.
  ControlServer* server() const { return server_.get(); }

 signals:
  // Where it listens and whom it refused, one line each: see ControlServer::notice.
  void notice(const QString& line);

 private:
  ZulanDlg& window_;
  ConsoleControl console_;
  std::unique_ptr<ControlServer> server_;
};

}  // namespace qv
