/*
 * Serves the control API over Qt's HTTP server. For each plain HTTP request, handleRequest checks
 * the token from the Authorization header or the query. It then decodes the request, and either
 * returns the state document or performs the action on the ControlTarget, always answering JSON.
 * WebSocket upgrades are skipped there, and AcceptEventClients checks them afterwards. Admitted
 * clients are kept in clients_, get a full state snapshot first, and then get every event Publish
 * and PublishConsole build, until they disconnect.
 */
#include "app/ControlServer.h"

#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <nlohmann/json.hpp>

#include "control/AccessToken.h"
#include "control/RequestDecoder.h"
#include "control/StateDocument.h"

namespace qv {

namespace {

using control::AccessToken;
using control::RequestDecoder;
using Status = QHttpServerResponder::StatusCode;

constexpr int kUnauthorized = 401;

// Only GET and POST are named; any other method reaches the decoder as "OTHER".
const char* MethodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get:
      return "GET";
    case QHttpServerRequest::Method::Post:
      return "POST";
    default:
      return "OTHER";
  }
}

// Gives every refusal the same JSON shape, an "error" text and the numeric "status", for example
// {"error":"no such path","status":404}.
QByteArray ErrorBody(const control::Outcome& outcome) {
  return QByteArray::fromStdString(
      nlohmann::json{{"error", outcome.reason}, {"status", outcome.status}}.dump());
}

// Fully decoded, so a percent-encoded token compares as the plain text.
QString QueryToken(const QUrlQuery& query) {
  return query.queryItemValue(QString::fromLatin1(RequestDecoder::kTokenParameter),
                              QUrl::FullyDecoded);
}

}  // namespace

ControlServer::ControlServer(control::ControlTarget& target, QString token, QObject* parent)
    : QAbstractHttpServer(parent), target_(target), token_(std::move(token)) {
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
          &ControlServer::AcceptEventClients);
}

ControlServer::~ControlServer() = default;

QString ControlServer::Listen(const QHostAddress& address, quint16 port) {
  // Owned by this server from the start, and deleted right away if it cannot listen.
  auto* server = new QTcpServer(this);
  if (!server->listen(address, port)) {
    const QString error = server->errorString();
    delete server;
    return QStringLiteral("the control API cannot listen on %1:%2: %3")
        .arg(address.toString())
        .arg(port)
        .arg(error);
  }
  bind(server);
  // The bound address and port are read back from the socket, so asking for port 0 records the
  // port the system chose, and listening() turns true from here on.
  address_ = server->serverAddress();
  port_ = server->serverPort();
  emit notice(QStringLiteral("control API listening on %1").arg(where()));
  return {};
}

QString ControlServer::where() const {
  if (!listening()) return {};
  return QStringLiteral("%1:%2").arg(address_.toString()).arg(port_);
}

bool ControlServer::Admits(QStringView authorization, const QString& queryToken) const {
  const std::string header = authorization.toString().toStdString();
  const std::string fromQuery = queryToken.toStdString();
  // Both the header and the query value are handed to AccessToken, which chooses the one presented
  // and compares it with the configured token.
  return AccessToken::Matches(token_.toStdString(), AccessToken::Presented(header, fromQuery));
}

bool ControlServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // The library hands a WebSocket upgrade to its WebSocket server once this
  // returns: the event feed checks its client there.
  if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
  QHttpServerResponder responder = makeResponder(request, socket);
  const QString path = request.url().path();
  const char* method = MethodName(request.method());
  const QUrlQuery query = request.query();
  // The token is checked before decoding, so a request without a valid token gets 401 even for a
  // path that does not exist.
  if (!Admits(QString::fromLatin1(request.value("Authorization")), QueryToken(query))) {
    emit notice(QStringLiteral("control API: refused %1 %2 from %3 without a valid token")
                    .arg(QLatin1String(method), path, request.remoteAddress().toString()));
    responder.write(ErrorBody({kUnauthorized, "a valid token is needed"}), "application/json",
                    Status::Unauthorized);
    return true;
  }
  RequestDecoder::Query fields;
  for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
    fields.emplace_back(name.toStdString(), value.toStdString());
  }
  const QByteArray body = request.body();
  const auto decoded = RequestDecoder::Decode(
      method, path.toStdString(), std::string_view(body.constData(), body.size()), fields);
  // The decoder returns either a refusal with its own status or an action.
  if (const auto* refused = std::get_if<control::Outcome>(&decoded)) {
    responder.write(ErrorBody(*refused), "application/json", static_cast<Status>(refused->status));
    return true;
  }
  const control::Action& action = std::get<control::Action>(decoded);
  // A state request is answered from the model and the view without calling Perform.
  if (std::holds_alternative<control::GetState>(action)) {
    const std::string state = control::StateDocument::Build(target_.model(), target_.View()).dump();
    responder.write(QByteArray::fromStdString(state), "application/json");
    return true;
  }
  const control::Outcome outcome = target_.Perform(action);
  if (!outcome.ok()) {
    responder.write(ErrorBody(outcome), "application/json", static_cast<Status>(outcome.status));
    return true;
  }
  responder.write(QByteArrayLiteral(R"({"ok":true})"), "application/json");
  return true;
}

// Every request is handled above; the base class asks for this all the same.
void ControlServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket)
      .write(ErrorBody({404, "no such path"}), "application/json", Status::NotFound);
}

void ControlServer::AcceptEventClients() {
  // Drains every pending connection, since one signal may stand for several.
  while (hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> client = nextPendingWebSocketConnection();
    if (!client) continue;
    const QUrl url = client->requestUrl();
    const QString authorization = QString::fromLatin1(client->request().rawHeader("Authorization"));
    // The token is checked before the path, so a client without a valid token is logged as refused
    // whatever path it asked for.
    if (!Admits(authorization, QueryToken(QUrlQuery(url)))) {
      emit notice(
          QStringLiteral("control API: refused an event client from %1 without a valid token")
              .arg(client->peerAddress().toString()));
      client->close(QWebSocketProtocol::CloseCodePolicyViolated,
                    QStringLiteral("a valid token is needed"));
      // The socket is taken out of the unique_ptr and deleted by the event loop, so the close can
      // finish first.
      client.release()->deleteLater();
      continue;
    }
    if (url.path() != QLatin1String(kEventsPath)) {
      client->close(QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("no such path"));
      client.release()->deleteLater();
      continue;
    }
    QWebSocket* socket = client.get();
    // On disconnect the socket is found by address, removed from clients_, and deleted later,
    // because this runs inside its own signal.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
      for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->get() != socket) continue;
        it->release()->deleteLater();
        clients_.erase(it);
        return;
      }
    });
    const nlohmann::json state = {
        {"event", "state"},
        {"state", control::StateDocument::Build(target_.model(), target_.View())}};
    // A new client first gets the whole state, so later events only need to carry changes.
    socket->sendTextMessage(QString::fromStdString(state.dump()));
    clients_.push_back(std::move(client));
  }
}

void ControlServer::PublishConsole(control::ConsoleEvent event) {
  // Skips building the event text when nobody is listening.
  if (clients_.empty()) return;
  const QString text =
      QString::fromStdString(control::StateDocument::Event(event, target_.model(), target_.View()));
  for (const auto& client : clients_) client->sendTextMessage(text);
}

void ControlServer::Publish(ReplyKind kind, int arg) {
  if (clients_.empty()) return;
  const std::string event =
      control::StateDocument::Event(kind, arg, target_.model(), target_.View());
  // An empty text means the report has no event to send.
  if (event.empty()) return;
  const QString text = QString::fromStdString(event);
  for (const auto& client : clients_) client->sendTextMessage(text);
}

}  // namespace qv
