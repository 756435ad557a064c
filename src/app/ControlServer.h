#pragma once
// The control API on the network: HTTP requests for actions and the state,
// and a WebSocket feed of the processor's reports, on one port, through Qt's
// HTTP server and WebSockets modules. Everything here is glue: requests are
// decoded by control::RequestDecoder, carried out by a control::ControlTarget
// and described by control::StateDocument. It runs on the UI thread, as the
// console's buttons do.

#include <QHostAddress>
#include <QString>
#include <QtHttpServer/QAbstractHttpServer>
#include <memory>
#include <vector>

#include "control/ConsoleEvent.h"
#include "control/ControlTarget.h"
#include "link/ReplyKind.h"

class QWebSocket;

namespace qv {

class ControlServer final : public QAbstractHttpServer {
  Q_OBJECT

 public:
  static constexpr const char* kEventsPath = "/api/events";

  ControlServer(control::ControlTarget& target, QString token, QObject* parent = nullptr);
  ~ControlServer() override;

  // Listens on `address`, `port` (0: one the system chooses). Returns "" or why not.
  QString Listen(const QHostAddress& address, quint16 port);
  bool listening() const { return port_ != 0; }
  // "address:port" while listening, else empty.
  QString where() const;
  quint16 port() const { return port_; }
  int eventClients() const { return static_cast<int>(clients_.size()); }

  // What the processor just reported, to every WebSocket client.
  void Publish(ReplyKind kind, int arg);
  // Sends what changed at the console itself to every event client.
  void PublishConsole(control::ConsoleEvent event);

 signals:
  // A line for the operator's log: where the API listens, a client refused
  // for its token.
  void notice(const QString& line);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void AcceptEventClients();
  bool Admits(QStringView authorization, const QString& queryToken) const;

  control::ControlTarget& target_;
  const QString token_;
  QHostAddress address_;
  quint16 port_ = 0;
  std::vector<std::unique_ptr<QWebSocket>> clients_;
};

}  // namespace qv
