#pragma once
// The console window against a qvsim program on this computer, with what
// tests of its pages need: a connection that has read the processor and the
// simulator's trace of what it received.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "support/ConsoleWindow.h"
#include "support/SimTraceFile.h"

namespace qv::test {

class SimConsoleTest : public ConsoleWindowTest {
 protected:
  explicit SimConsoleTest(std::vector<std::string> extra = {"--no-preview"})
      : sim(SimArgs(dir, std::move(extra))) {
    counting_ = QObject::connect(window.get(), &ZulanDlg::notified, [this](ReplyKind kind, int) {
      if (kind == ReplyKind::MiscInfoReply) ++systemInfos;
    });
  }
  // The window outlives this part of the test, and closing it may notify.
  ~SimConsoleTest() override { QObject::disconnect(counting_); }

  // Links to the simulator and reads it, as choosing it does; returns once
  // the queries that follow the processor's state are answered, so that what
  // a test sends next is all the simulator receives.
  bool Connect() {
    window->ConnectTo("127.0.0.1", sim.port());
    const bool read = ProcessUntil([&] { return window->linkLamp() && Model().rec.HReso != 0; }) &&
                      ProcessUntil([&] { return !window->waiting().waiting(); });
    if (read) Settle();
    return read;
  }

  // Waits until the console has nothing more to send of its own: what it
  // sent has reached the simulator, the answers are handled and brought
  // nothing new. Told by markers, not by a quiet time: the simulator answers
  // in order, so once the answer to a marker is handled, so is every answer
  // before it; two rounds in a row whose only command is their marker are quiet.
  void Settle() {
    for (int quiet = 0, round = 0; quiet < 2 && round < kMaxSettleRounds; ++round) {
      ProcessUntil(
          [&] { return !window->waiting().waiting() && !window->core().dispatcher().Waiting(); },
          kPatienceMs);
      const std::size_t before = Received().size();
      const std::size_t markers = Barrier();
      // The simulator answers every marker with its system information.
      ProcessUntil([&] { return systemInfos >= markers; }, kPatienceMs);
      quiet = Received().size() == before + 1 ? quiet + 1 : 0;
    }
  }
  // Everything the console has sent so far has reached the simulator: the
  // link keeps the order, so a marker sent after it comes last. A press on
  // its way lands first (a push button pressed through its accessible
  // action stays down a moment before it clicks). Returns the number of
  // markers the simulator has taken.
  std::size_t Barrier() {
    ProcessUntil(
        [] {
          const QWidgetList widgets = QApplication::allWidgets();
          return std::none_of(widgets.begin(), widgets.end(), [](QWidget* w) {
            const auto* button = qobject_cast<QAbstractButton*>(w);
            return button && button->isDown();
          });
        },
        kPatienceMs);
    const std::size_t before = Count(kMarker);
    window->core().encoder().EncodeAndSend(static_cast<CommandType>(kMarker));
    ProcessUntil([&] { return Count(kMarker) > before; }, kPatienceMs);
    return Count(kMarker);
  }
  // Where what the console sends next begins in the trace: taken once what
  // it sent so far has reached the simulator, since the model shows a sent
  // change before the simulator has logged it.
  std::size_t Mark() {
    Barrier();
    return Received().size();
  }
  std::size_t Count(int type) const {
    std::size_t n = 0;
    for (const TracedCommand& c : Received()) n += c.type == type ? 1 : 0;
    return n;
  }

  static std::vector<std::string> SimArgs(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--listen", "127.0.0.1",      "--port",
        "0",        "--no-discovery", "--package-port",
        "0",        "--trace",        (dir.path() / "trace.jsonl").string()};
    // "@name" stands for a file of that name in the test's folder.
    for (std::string& arg : extra) {
      if (arg.starts_with('@')) arg = (dir.path() / arg.substr(1)).string();
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // Every command the simulator has received so far, in order.
  std::vector<TracedCommand> Received() const {
    return ReadTracedCommands(dir.path() / "trace.jsonl");
  }
  // The commands received after the first `mark`, once `count` of them have
  // arrived (or the wait gave up).
  std::vector<TracedCommand> ReceivedAfter(std::size_t mark, std::size_t count) {
    std::vector<TracedCommand> after;
    ProcessUntil([&] {
      const auto all = Received();
      after.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())),
                   all.end());
      return after.size() >= count;
    });
    return after;
  }
  // The commands of `type` received after the first `mark`, once `count`
  // of them have arrived (or the wait gave up): what the console sends on
  // its own meanwhile (keepalives, status queries) is left out.
  std::vector<TracedCommand> ReceivedOf(int type, std::size_t mark, std::size_t count) {
    std::vector<TracedCommand> of;
    ProcessUntil([&] {
      of.clear();
      const auto all = Received();
      for (std::size_t i = mark; i < all.size(); ++i) {
        if (all[i].type == type) of.push_back(all[i]);
      }
      return of.size() >= count;
    });
    return of;
  }
  // The types of those commands.
  static std::vector<int> Types(const std::vector<TracedCommand>& commands) {
    std::vector<int> types;
    for (const TracedCommand& c : commands) types.push_back(c.type);
    return types;
  }

  // True once the simulator received a command of `type` whose payload
  // starts with `payloadHex`.
  bool Traced(int type, const std::string& payloadHex) {
    return ProcessUntil([&] {
      for (const TracedCommand& c : Received()) {
        if (c.type == type && c.payload.starts_with(payloadHex)) return true;
      }
      return false;
    });
  }
  // True once a line of the trace holds `text` (what the simulator did of its
  // own, a scheduled task say), waiting up to `ms`.
  bool TraceHolds(const std::string& text, int ms = 5000) {
    return ProcessUntil(
        [&] {
          std::ifstream in(dir.path() / "trace.jsonl");
          for (std::string line; std::getline(in, line);) {
            if (line.find(text) != std::string::npos) return true;
          }
          return false;
        },
        ms);
  }
  // Nothing of `type` was sent after `mark`: all that was sent has reached
  // the simulator once a marker sent now has.
  bool NothingOf(int type, std::size_t mark) {
    Barrier();
    const auto all = Received();
    for (std::size_t i = mark; i < all.size(); ++i) {
      if (all[i].type == type) return false;
    }
    return true;
  }

  // A command the console sends on its own too (the system information
  // query), answered with one system information reply and nothing the
  // console answers in turn.
  static constexpr int kMarker = static_cast<int>(CommandType::Request62);
  // Deadlines of waits for what surely comes: they only bound a hang.
  static constexpr int kPatienceMs = 30'000;
  static constexpr int kMaxSettleRounds = 50;

  e2e::SimProcess sim;
  std::size_t systemInfos = 0;  // system information replies handled

 private:
  QMetaObject::Connection counting_;
};

}  // namespace qv::test
