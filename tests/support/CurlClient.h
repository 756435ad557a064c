#pragma once
// A client of the console's control API through the curl program: real HTTP
// from another process, so that the test's own threads stay the UI thread
// alone. curl is spawned without the toolkit (whose process start the
// thread sanitizer cannot follow) and waited for in the event loop, so that
// a server in the same thread answers meanwhile.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ProcessUntil.h"
#include "support/TempDir.h"

extern char** environ;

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
    std::ofstream(dir_.path() / "body", std::ios::binary).write(body.constData(), body.size());
    return Run({"-X", "POST", "--data-binary", "@" + (dir_.path() / "body").string()}, target);
  }
  Reply Get(const QString& target) { return Run({}, target); }

  void SetToken(QString token) { token_ = std::move(token); }
  QUrl Url(const QString& target, const QString& scheme = QStringLiteral("http")) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port_).arg(target));
  }

 private:
  Reply Run(std::vector<std::string> args, const QString& target) {
    const std::string out = (dir_.path() / "out").string();
    const std::string status = (dir_.path() / "status").string();
    args.insert(args.begin(), {"curl", "-s", "-o", out, "-w", "%{http_code}", "-H",
                               "Content-Type: application/json"});
    if (!token_.isEmpty())
      args.insert(args.end(), {"-H", "Authorization: Bearer " + token_.toStdString()});
    args.push_back(Url(target).toString(QUrl::FullyEncoded).toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, status.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    Reply reply;
    if (!started) return reply;
    bool exited = false;
    ProcessUntil(
        [&] {
          if (!exited) exited = waitpid(pid, nullptr, WNOHANG) == pid;
          return exited;
        },
        kDeadlineMs);
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return reply;
    }
    reply.status = std::atoi(Contents(status).c_str());
    reply.body = QByteArray::fromStdString(Contents(out));
    return reply;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static constexpr int kDeadlineMs = 10000;
  TempDir dir_;
  quint16 port_;
  QString token_;
};

}  // namespace qv::test
