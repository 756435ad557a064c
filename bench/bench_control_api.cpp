// The console window's responsiveness while two control API clients each send
// 200 actions a second for 10 seconds, beside the same window with the API
// listening and idle, measured in the same run; and whether every action
// reached the processor (qvsim) once and in each client's order. The
// window's event loop latency is how long an event posted to it from another
// thread every 2 ms waits before it runs. Prints one "key: value" a line.
#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "SimProcess.h"
#include "app/ControlApi.h"
#include "app/ZulanDlg.h"
#include "comm/CommLibrary.h"
#include "control/AccessToken.h"
#include "support/SimTraceFile.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRatePerClient = 200;
constexpr int kLoadSeconds = 10;
constexpr int kActionsPerClient = kRatePerClient * kLoadSeconds;
constexpr int kIdleSeconds = 3;
constexpr auto kProbeInterval = std::chrono::milliseconds(2);
constexpr int kPatternCount = 111;
constexpr int kPresetCount = 10;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Runs the event loop for `ms`, or until `done` holds.
void RunLoop(
    int ms, const std::function<bool()>& done = [] { return false; }) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done() && Clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
}

// Posts a stamped event to the window's thread every 2 ms from a thread of
// its own and keeps how long each waited.
class LatencyProbe {
 public:
  explicit LatencyProbe(QObject& target) : target_(target) {}
  void Start() {
    waits_.clear();
    running_ = true;
    thread_ = std::thread([this] {
      for (auto next = Clock::now(); running_; next += kProbeInterval) {
        std::this_thread::sleep_until(next);
        const auto posted = Clock::now();
        QMetaObject::invokeMethod(
            &target_, [this, posted] { waits_.push_back(Ms(Clock::now() - posted)); },
            Qt::QueuedConnection);
      }
    });
  }
  // The waits measured, once the events still queued have run.
  std::vector<double> Stop() {
    running_ = false;
    thread_.join();
    QCoreApplication::processEvents();
    return waits_;
  }

 private:
  QObject& target_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::vector<double> waits_;  // written on the window's thread only
};

// One button panel: POSTs over the toolkit's HTTP client, each waiting for
// its answer in the calling thread's own event loop.
class PanelClient {
 public:
  PanelClient(quint16 port, const QString& token) : port_(port), token_(token.toUtf8()) {}
  // The status answered; 0 for none.
  int Post(const QString& target) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(target)));
    request.setRawHeader("Authorization", "Bearer " + token_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network_.post(request, QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
  }

 private:
  QNetworkAccessManager network_;
  quint16 port_;
  QByteArray token_;
};

struct ClientResult {
  int ok = 0;
  std::vector<double> replyMs;
};

// One client on a thread of its own, pacing its actions at kRatePerClient a
// second and waiting for each answer before the next, as a button panel does.
QThread* StartClient(quint16 port, const QString& token, const char* path, int modulus,
                     ClientResult& result) {
  return QThread::create([=, &result] {
    PanelClient client(port, token);
    const auto start = Clock::now();
    for (int i = 0; i < kActionsPerClient; ++i) {
      std::this_thread::sleep_until(start +
                                    i * std::chrono::microseconds(1000000 / kRatePerClient));
      const auto sent = Clock::now();
      const int status =
          client.Post(QStringLiteral("%1?number=%2").arg(QLatin1String(path)).arg(i % modulus + 1));
      result.replyMs.push_back(Ms(Clock::now() - sent));
      if (status == 200) ++result.ok;
    }
  });
}

// True when the payloads of `type` after `mark` whose first byte is `op`
// (any when negative) carry 1 + i % modulus (or i % modulus for presets),
// each once, in order.
int InOrder(const std::vector<qv::test::TracedCommand>& commands, std::size_t mark, int type,
            int op, int modulus, int first) {
  int seen = 0;
  for (std::size_t i = mark; i < commands.size(); ++i) {
    if (commands[i].type != type) continue;
    const std::string& p = commands[i].payload;
    int value = std::stoi(p.substr(0, 2), nullptr, 16);
    if (op >= 0) {
      if (value != op) continue;
      value = std::stoi(p.substr(2, 2), nullptr, 16);
    }
    if (value != seen % modulus + first) return -1;
    ++seen;
  }
  return seen;
}

void PrintLatency(const char* phase, const std::vector<double>& waits) {
  std::printf("event_loop_samples_%s: %zu\n", phase, waits.size());
  std::printf("event_loop_p50_ms_%s: %.3f\n", phase, Percentile(waits, 0.50));
  std::printf("event_loop_p99_ms_%s: %.3f\n", phase, Percentile(waits, 0.99));
  std::printf("event_loop_max_ms_%s: %.3f\n", phase, Percentile(waits, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qv::test::TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  qv::e2e::SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--no-preview",
                           "--package-port", "0", "--trace", trace.string()});
  if (!sim.running()) {
    std::fprintf(stderr, "bench_control_api: qvsim did not start\n");
    return 1;
  }
  qv::ZulanDlg window(std::make_unique<qv::comm::CommLibrary>(),
                      qv::SettingsLocation(dir.path(), true, qv::SettingsLocation::Environment{}));
  window.SetPrompts({[](const QString&) {}, [](const QString&) { return true; }});
  window.Start("en_US", std::filesystem::path(QV_SOURCE_DIR) / "lang");
  window.show();
  window.ConnectTo("127.0.0.1", sim.port());
  RunLoop(10000, [&] { return window.linkLamp() && qv::Model().rec.HReso != 0; });
  RunLoop(10000, [&] { return !window.waiting().waiting(); });
  RunLoop(500);  // the queries after the read are answered

  qv::ControlApi api(window);
  qv::control::ControlConfig config;
  config.enabled = true;
  config.token = qv::control::AccessToken::Generate();
  if (!api.Open(config).isEmpty() || !window.linkLamp()) {
    std::fprintf(stderr, "bench_control_api: no link or no API\n");
    return 1;
  }
  const quint16 port = api.server()->port();
  const QString token = QString::fromStdString(config.token);

  LatencyProbe probe(window);
  probe.Start();
  RunLoop(kIdleSeconds * 1000);
  PrintLatency("idle", probe.Stop());

  const std::size_t mark = qv::test::ReadTracedCommands(trace).size();
  ClientResult patterns, presets;
  QThread* a = StartClient(port, token, "/api/testpattern", kPatternCount, patterns);
  QThread* b = StartClient(port, token, "/api/preset/save", kPresetCount, presets);
  probe.Start();
  const auto start = Clock::now();
  a->start();
  b->start();
  RunLoop((kLoadSeconds + 20) * 1000, [&] { return a->isFinished() && b->isFinished(); });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  PrintLatency("load", probe.Stop());
  a->wait();
  b->wait();
  delete a;
  delete b;

  constexpr int kSetTestPattern = static_cast<int>(qv::CommandType::SetTestPattern);
  constexpr int kPresetCommand = static_cast<int>(qv::CommandType::PresetCommand);
  constexpr int kSaveOperation = 2;
  int patternsArrived = 0, presetsArrived = 0;
  RunLoop(10000, [&] {
    const auto commands = qv::test::ReadTracedCommands(trace);
    patternsArrived = InOrder(commands, mark, kSetTestPattern, -1, kPatternCount, 1);
    presetsArrived = InOrder(commands, mark, kPresetCommand, kSaveOperation, kPresetCount, 0);
    return patternsArrived >= kActionsPerClient && presetsArrived >= kActionsPerClient;
  });

  std::printf("load_seconds: %.2f\n", seconds);
  std::printf("actions_per_client: %d\n", kActionsPerClient);
  std::printf("actions_per_second: %.1f\n", 2 * kActionsPerClient / seconds);
  std::printf("client_a_accepted: %d\n", patterns.ok);
  std::printf("client_b_accepted: %d\n", presets.ok);
  std::printf("reply_p99_ms: %.3f\n",
              std::max(Percentile(patterns.replyMs, 0.99), Percentile(presets.replyMs, 0.99)));
  // -1: an action arrived twice, out of order, or not at all before a later one.
  std::printf("client_a_arrived_in_order: %d\n", patternsArrived);
  std::printf("client_b_arrived_in_order: %d\n", presetsArrived);
  const bool all = patterns.ok == kActionsPerClient && presets.ok == kActionsPerClient &&
                   patternsArrived == kActionsPerClient && presetsArrived == kActionsPerClient;
  std::printf("every_action_once_in_order: %s\n", all ? "yes" : "no");
  window.close();
  return all ? 0 : 1;
}
