// The link library, the console's reply handling and qvctl against the qvsim
// program, over TCP on loopback, a pty serial line and UDP search.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "SimProcess.h"
#include "comm/CommLibrary.h"
#include "link/EventLoop.h"
#include "link/ReplyDispatcher.h"
#include "project/ProjectFile.h"
#include "support/TempDir.h"

namespace qv::e2e {
namespace {

using namespace std::chrono_literals;

// The console's side without a window: library, model, reply handling.
class Console : public NotificationSink {
 public:
  explicit Console(comm::CommLibrary::Options options = {}) : link(options) {
    dispatcher.RegisterHandlers(link);
  }
  ~Console() override { link.CommShutdown(); }

  void Notify(ReplyKind kind, int) override {
    if (kind == ReplyKind::SearchStatusReply) linkUp[model.ReplyAddress] = model.ReplyArrived != 0;
    if (kind == ReplyKind::FullStateReply) ++fullStates;
    if (kind == ReplyKind::HostFoundReply) found.insert(model.HostText + " " + model.HostName);
  }
  void CloseWaitingDialog() override { ++closed; }

  // Deadlines here only bound a hang.
  bool WaitLink(uint8_t address, bool up, std::chrono::milliseconds timeout = 30s) {
    return loop.RunUntil([&] { return linkUp.count(address) && linkUp[address] == up; }, timeout);
  }
  bool FullRead() {
    const int states = fullStates, closes = closed;
    encoder.EncodeAndSend(CommandType::QueryFullState);
    return loop.RunUntil(
        [&] { return fullStates > states && closed > closes && !dispatcher.Waiting(); }, 30s);
  }

  EventLoop loop;
  DeviceModel model;
  comm::CommLibrary link;
  CommandEncoder encoder{model, link};
  ReplyDispatcher dispatcher{model, encoder, loop, *this};
  std::map<uint8_t, bool> linkUp;
  std::set<std::string> found;
  int fullStates = 0, closed = 0;
};

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SimLink, FullReadOverTcpAndCommandsInTheTrace) {
  test::TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--trace", trace.string()});
  ASSERT_TRUE(sim.running());
  Console console;
  console.model.TargetAddress = 1;
  console.link.CommOpenHost("127.0.0.1", sim.port());
  ASSERT_TRUE(console.WaitLink(1, true));
  ASSERT_TRUE(console.FullRead());
  EXPECT_EQ(console.model.rec.HReso, 1920);
  EXPECT_EQ(console.model.rec.VReso, 1080);
  EXPECT_TRUE(console.model.InputLabels[0].usable);

  console.model.rec.Chnl[1].ChnlInput = 3;
  console.encoder.EncodeAndSend(CommandType::SetWindowInput, {1});
  const std::string expected =
      R"({"dir":"rx","type":7,"addr":1,"payload":"010300)" + std::string(58, '5') + "\"}";
  // The simulator writes the line when the command arrives; replies still
  // coming from the full read say nothing about when that is.
  bool traced = false;
  for (int i = 0; i < 600 && !traced; ++i) {
    console.loop.RunFor(50ms);
    const auto lines = Lines(trace);
    traced = std::find(lines.begin(), lines.end(), expected) != lines.end();
  }
  EXPECT_TRUE(traced) << expected;
}

TEST(SimLink, FullReadOverAPtySerialLine) {
  test::TempDir dir;
  const auto tty = dir.path() / "ttyQV0";
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--no-preview", "--serial", tty.string()});
  ASSERT_TRUE(sim.running());
  Console console;
  const uint8_t all[] = {255};
  console.link.CommSetAddressList(all);
  ASSERT_NE(console.link.CommOpenSerial(tty.string(), 115200), 0);
  ASSERT_TRUE(console.WaitLink(255, true));
  ASSERT_TRUE(console.FullRead());
  EXPECT_EQ(console.model.rec.HReso, 1920);
  // The serial processor answers as 110, the console's starting target: input states count.
  EXPECT_NE(console.model.rec.InputState[0], 0);
}

TEST(SimLink, SearchFindsThreeProcessors) {
  std::vector<std::unique_ptr<SimProcess>> sims;
  for (int n = 2; n <= 4; ++n) {
    sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{
        "--listen", "127.0.0." + std::to_string(n), "--port", "0", "--no-preview", "--package-port",
        "0", "--mac", "02:51:56:00:00:0" + std::to_string(n), "--name",
        "SIM" + std::to_string(n)}));
    ASSERT_TRUE(sims.back()->running());
  }
  Console console;
  console.link.CommSetDiscoveryTargets({"127.0.0.2", "127.0.0.3", "127.0.0.4"});
  console.encoder.EncodeAndSend(CommandType::SearchPing, {0xFF});
  ASSERT_TRUE(console.loop.RunUntil([&] { return console.found.size() == 3; }, 30s));
  EXPECT_EQ(console.found,
            (std::set<std::string>{"127.0.0.2 SIM2", "127.0.0.3 SIM3", "127.0.0.4 SIM4"}));
}

TEST(SimLink, KilledProcessorIsReportedDownAndComesBack) {
  auto sim = std::make_unique<SimProcess>(std::vector<std::string>{
      "--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0"});
  ASSERT_TRUE(sim->running());
  const int port = sim->port();
  Console console;  // the library's own keepalive settings
  console.link.CommOpenHost("127.0.0.1", port);
  ASSERT_TRUE(console.WaitLink(1, true));

  sim->Kill();
  // The deadline only bounds a hang: the keepalive notices the loss.
  ASSERT_TRUE(console.WaitLink(1, false, 30s));

  sim = std::make_unique<SimProcess>(
      std::vector<std::string>{"--listen", "127.0.0.1", "--port", std::to_string(port),
                               "--no-discovery", "--package-port", "0"});
  ASSERT_TRUE(sim->running());
  ASSERT_TRUE(console.WaitLink(1, true, 30s));
  EXPECT_TRUE(console.FullRead());
}

TEST(SimLink, GarbageOnTheLineDoesNotStopAFullRead) {
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--garbage-every", "1"});
  ASSERT_TRUE(sim.running());
  Console console;
  console.link.CommOpenHost("127.0.0.1", sim.port());
  ASSERT_TRUE(console.WaitLink(1, true));
  ASSERT_TRUE(console.FullRead());
  EXPECT_GT(console.link.GetStats().skippedBytes, 0u);
  EXPECT_EQ(console.link.GetStats().badFrames, 0u);
}

// Polls the link's health on the loop until `wanted` holds; the deadline
// only bounds a hang. A poll still queued when it returns finds itself ended
// and refers to nothing of this call.
bool WaitHealth(Console& console, const std::function<bool(const LinkHealth&)>& wanted,
                std::chrono::milliseconds timeout = 30s) {
  struct Poll {
    bool seen = false;
    bool ended = false;
  };
  const auto state = std::make_shared<Poll>();
  std::function<void()> poll = [&console, &wanted, state, &poll] {
    if (state->ended) return;
    state->seen = wanted(console.link.CommGetHealth());
    if (!state->seen) {
      console.loop.PostDelayed(20, [state, &poll] {
        if (!state->ended) poll();
      });
    }
  };
  console.loop.Post([state, &poll] {
    if (!state->ended) poll();
  });
  const bool done = console.loop.RunUntil([&] { return state->seen; }, timeout);
  state->ended = true;
  return done;
}

TEST(SimLink, HealthTurnsLateWhileRepliesAreHeldBackAndClearsWhenTheyCome) {
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--delay-ms", "1500"});
  ASSERT_TRUE(sim.running());
  Console console;
  console.link.CommOpenHost("127.0.0.1", sim.port());
  ASSERT_TRUE(console.WaitLink(1, true));
  // What the processor says on connect arrives late too; it must not pass for an answer.
  ASSERT_TRUE(console.FullRead());
  // Keepalives are answered at once: a round trip is measured, and once the
  // held-back answers to the full read are in, nothing is late.
  ASSERT_TRUE(
      WaitHealth(console, [](const LinkHealth& h) { return h.roundTrip.has_value() && !h.late; }));

  // The Take's acknowledgement is held back longer than the link waits
  // before it calls the processor late; its arrival clears it. Which comes
  // first is the order of events, not a measured time.
  console.encoder.EncodeAndSend(CommandType::Take);
  ASSERT_TRUE(WaitHealth(console, [](const LinkHealth& h) { return h.late; }));
  ASSERT_TRUE(WaitHealth(console, [](const LinkHealth& h) { return !h.late; }));
  const LinkHealth health = console.link.CommGetHealth();
  EXPECT_TRUE(health.up);
  EXPECT_EQ(health.badFrames, 0u);
  EXPECT_TRUE(health.sinceLastReply);
}

TEST(Qvctl, PullPushAndErrors) {
  test::TempDir dir;
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0"});
  ASSERT_TRUE(sim.running());
  const std::string port = std::to_string(sim.port());
  const auto project = (dir.path() / "show.pro").string();

  const auto pull =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", port, "pull", project});
  ASSERT_EQ(pull.exitCode, 0) << pull.err;
  const auto record = ProjectFile::ReadProjectRecord(project);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->HReso, 1920);

  const auto push =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", port, "push", project});
  EXPECT_EQ(push.exitCode, 0) << push.err;
  const auto route =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", port, "route", "2", "1"});
  EXPECT_EQ(route.exitCode, 0) << route.err;
  const auto status = RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", port, "status"});
  EXPECT_EQ(status.exitCode, 0) << status.err;
  EXPECT_NE(status.out.find("window 2 (PIP 2): on, input HDMI-1"), std::string::npos) << status.out;

  const auto usage = RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "route", "9", "1"});
  EXPECT_EQ(usage.exitCode, 2);
  const auto unreachable =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", "1", "--timeout", "500", "take"});
  EXPECT_EQ(unreachable.exitCode, 1);
  EXPECT_NE(unreachable.err.find("no link"), std::string::npos);
}

TEST(Qvctl, AProcessorThatDoesNotAnswerInTimeIsAFailure) {
  // Every answer is held back longer than the test runs: qvctl's own time-out
  // ends the wait, however long linking or the wait itself take here.
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--delay-ms", "60000"});
  ASSERT_TRUE(sim.running());
  const auto route =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", std::to_string(sim.port()),
                               "--timeout", "2000", "route", "1", "2"});
  EXPECT_EQ(route.exitCode, 1);
  EXPECT_NE(route.err.find("acknowledge"), std::string::npos);
}

TEST(Qvctl, VerbosePrintsEachCommandAndItsAnswerOnStandardError) {
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0"});
  ASSERT_TRUE(sim.running());
  const auto route = RunProgram(QV_CTL_PATH, {"--verbose", "--host", "127.0.0.1", "--port",
                                              std::to_string(sim.port()), "route", "1", "2"});
  ASSERT_EQ(route.exitCode, 0) << route.err;
  const auto sent = route.err.find(" send SetWindowInput(7) to 1: 01 02");
  ASSERT_NE(sent, std::string::npos) << route.err;
  EXPECT_NE(route.err.find(" recv Ack(23) from 1", sent), std::string::npos) << route.err;
  EXPECT_NE(route.err.find(" link link to 1 up"), std::string::npos) << route.err;
  EXPECT_EQ(route.out.find(" send "), std::string::npos);
}

TEST(Qvctl, MissingAcknowledgementIsAFailure) {
  SimProcess sim({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--package-port", "0",
                  "--no-ack"});
  ASSERT_TRUE(sim.running());
  const auto route =
      RunProgram(QV_CTL_PATH, {"--host", "127.0.0.1", "--port", std::to_string(sim.port()),
                               "--timeout", "500", "route", "1", "2"});
  EXPECT_EQ(route.exitCode, 1);
  EXPECT_NE(route.err.find("acknowledge"), std::string::npos);
}

}  // namespace
}  // namespace qv::e2e
