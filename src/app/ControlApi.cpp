/*
 * Connects one console window to the network control API. The constructor sends every notice line
 * to the window's diagnostics log as a console entry. Open builds a ControlServer over this
 * window's ConsoleControl and tries to listen. Only after listening succeeds does it feed the
 * window's processor reports and console events to the server and show the address and token on
 * the connection page.
 */
#include "app/ControlApi.h"

#include "app/ZulanDlg.h"
#include "pages/connect/ControlApiBox.h"
#include "pages/connect/ZConnectDlg.h"

namespace qv {

ControlApi::ControlApi(ZulanDlg& window, QObject* parent)
    : QObject(parent), window_(window), console_(window) {
  // Where it listens and whom it refused belong in the diagnostics log.
  connect(this, &ControlApi::notice, this, [this](const QString& line) {
    window_.core().log().Add(DiagnosticsLog::Source::Console, line.toStdString());
  });
}

ControlApi::~ControlApi() = default;

QString ControlApi::Open(const control::ControlConfig& config) {
  if (!config.note.empty()) emit notice(QString::fromStdString(config.note));
  if (!config.enabled) return {};
  server_ = std::make_unique<ControlServer>(console_, QString::fromStdString(config.token));
  // Connected before Listen, because Listen itself emits the "listening on" notice, which would
  // otherwise never reach the log.
  connect(server_.get(), &ControlServer::notice, this, &ControlApi::notice);
  const QString error = server_->Listen(QHostAddress(QString::fromStdString(config.address)),
                                        static_cast<quint16>(config.port));
  if (!error.isEmpty()) {
    // Dropping the server on failure keeps server() null, so callers see the API as off.
    server_.reset();
    return error;
  }
  connect(&window_, &ZulanDlg::notified, server_.get(), &ControlServer::Publish);
  connect(&window_, &ZulanDlg::consoleEvent, server_.get(), &ControlServer::PublishConsole);
  window_.page<ZConnectDlg>(PageId::Connection)
      .controlApi()
      .Show(server_->where(), QString::fromStdString(config.token));
  return {};
}

}  // namespace qv
