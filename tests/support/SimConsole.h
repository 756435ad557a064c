#pragma once
// The console window against a qvsim program on this computer, with what
// tests of its pages need: a connection that has read the processor and the
// simulator's trace of what it received.

#include <QElapsedTimer>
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
      : sim(SimArgs(dir, std::move(extra))) {}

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

  // Waits until nothing more arrives at the simulator for a moment.
  void Settle() {
    constexpr int kQuietMs = 300;
    std::size_t seen = Received().size();
    QElapsedTimer quiet;
    quiet.start();
    ProcessUntil([&] {
      const std::size_t now = Received().size();
      if (now != seen) {
        seen = now;
        quiet.restart();
      }
      return quiet.elapsed() >= kQuietMs;
    });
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
  // Nothing of `type` arrives after `mark` within a short while: the link is
  // a local socket, so anything sent would be there by then.
  bool NothingOf(int type, std::size_t mark) {
    ProcessUntil([] { return false; }, 300);
    const auto all = Received();
    for (std::size_t i = mark; i < all.size(); ++i) {
      if (all[i].type == type) return false;
    }
    return true;
  }

  e2e::SimProcess sim;
};

}  // namespace qv::test
