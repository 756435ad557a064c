#pragma once
// A client of the console's control API over real HTTP (the toolkit's
// network access), for tests and benchmarks: each call waits for its answer
// in a local event loop, so that the server, when it runs in the same
// thread, answers meanwhile. Usable from any thread with its own instance.

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace qv::test {

class ApiClient {
 public:
  struct Reply {
    int status = 0;  // 0: no answer within the deadline
    QByteArray body;
  };

  ApiClient(quint16 port, QString token) : port_(port), token_(std::move(token)) {}

  // `target` is the path with any query ("/api/route?window=1"); with an
  // empty `token` none is sent.
  Reply Post(const QString& target, const QByteArray& body = {}) {
    return Send(target, body, true);
  }
  Reply Get(const QString& target) { return Send(target, {}, false); }

  void SetToken(QString token) { token_ = std::move(token); }
  QUrl Url(const QString& target, const QString& scheme = QStringLiteral("http")) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port_).arg(target));
  }

 private:
  Reply Send(const QString& target, const QByteArray& body, bool post) {
    QNetworkRequest request(Url(target));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token_.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    QNetworkReply* reply = post ? network_.post(request, body) : network_.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kDeadlineMs, &loop, &QEventLoop::quit);
    loop.exec();
    Reply answer;
    if (reply->isFinished()) {
      answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      answer.body = reply->readAll();
    }
    reply->abort();
    reply->deleteLater();
    return answer;
  }

  static constexpr int kDeadlineMs = 5000;
  QNetworkAccessManager network_;
  quint16 port_;
  QString token_;
};

}  // namespace qv::test
