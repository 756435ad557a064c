#pragma once
// A client of the console's control API through the curl program: real HTTP
// from another process, so that the test's own threads stay the UI thread
// alone. Each call waits for curl in the event loop, so that a server in the
// same thread answers meanwhile.

#include <QProcess>
#include <QUrl>

#include "support/ProcessUntil.h"

namespace qv::test {

class CurlClient {
 public:
  struct Reply {
    int status = 0;  // 0: no answer within the deadline
    QByteArray body;
  };

  CurlClient(quint16 port, QString token) : port_(port), token_(std::move(token)) {}

  // `target` is the path with any query ("/api/route?window=1"); with an
  // empty token none is sent.
  Reply Post(const QString& target, const QByteArray& body = {}) {
    return Run({QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary"),
                QStringLiteral("@-")},
               target, body);
  }
  Reply Get(const QString& target) { return Run({}, target, {}); }

  void SetToken(QString token) { token_ = std::move(token); }
  QUrl Url(const QString& target, const QString& scheme = QStringLiteral("http")) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port_).arg(target));
  }

 private:
  Reply Run(QStringList args, const QString& target, const QByteArray& body) {
    args << QStringLiteral("-s") << QStringLiteral("-w") << QStringLiteral("\n%{http_code}")
         << QStringLiteral("-H") << QStringLiteral("Content-Type: application/json");
    if (!token_.isEmpty())
      args << QStringLiteral("-H") << QStringLiteral("Authorization: Bearer ") + token_;
    args << Url(target).toString(QUrl::FullyEncoded);
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.write(body);
    curl.closeWriteChannel();
    Reply reply;
    if (!ProcessUntil([&] { return curl.state() == QProcess::NotRunning; }, kDeadlineMs)) {
      curl.kill();
      curl.waitForFinished();
      return reply;
    }
    const QByteArray out = curl.readAllStandardOutput();
    const qsizetype split = out.lastIndexOf('\n');
    reply.body = out.left(split);
    reply.status = out.mid(split + 1).toInt();
    return reply;
  }

  static constexpr int kDeadlineMs = 10000;
  quint16 port_;
  QString token_;
};

}  // namespace qv::test
