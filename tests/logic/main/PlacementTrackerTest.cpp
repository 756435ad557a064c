/*
 * Tests PlacementTracker against a real CommandEncoder that writes into a RecordingLink. The
 * fixture stands in for the reply handler: it writes each reported placement into the model before
 * it calls Reported. The table test sorts reports into Own or OnItsOwn. The other tests check
 * three things: SendWhenAnswered holds a placement until an answer comes or kAnswerWait runs out,
 * a change on its own drops what is held, and FullRead starts again from the model. Sent decodes
 * every SetWindowGeometry payload back into placements, so the tests can compare what actually
 * went out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/CommandEncoder.h"
#include "logic/main/PlacementTracker.h"
#include "logic/main/WindowPlacementPrinter.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

using Clock = PlacementTracker::Clock;
using Report = PlacementTracker::Report;
using namespace std::chrono_literals;

// Every test works on this one window, and Sent checks that each payload names it.
constexpr int kWindow = 1;
constexpr WindowPlacement kStart{100, 50, 640, 360, 0};
// kA and kB differ from kStart only in the first field, by one and by two, while kC differs in
// every field but the last.
constexpr WindowPlacement kA{101, 50, 640, 360, 0};
constexpr WindowPlacement kB{102, 50, 640, 360, 0};
constexpr WindowPlacement kC{0, 0, 1920, 1080, 0};

// A model whose window 1 starts at kStart, the tracker on it, and the
// processor's reports as the reply handler stores them: into the model.
class PlacementTrackerTest : public ::testing::Test {
 protected:
  // Used as the default initializer of model, so window 1 already holds kStart when the encoder
  // and tracker are built from it.
  static DeviceModel Starting() {
    DeviceModel m;
    kStart.WriteTo(m.rec.Chnl[kWindow]);
    return m;
  }

  // Writes into the model first and then calls Reported, the same order the reply handler uses;
  // the default time is 50ms after t0.
  Report ReportOf(const WindowPlacement& p, Clock::duration after = 50ms) {
    p.WriteTo(model.rec.Chnl[kWindow]);
    return tracker.Reported(kWindow, t0 + after);
  }
  WindowPlacement InModel() const { return WindowPlacement::Of(model.rec.Chnl[kWindow]); }
  // What each SetWindowGeometry sent carried for the window.
  std::vector<WindowPlacement> Sent() const {
    std::vector<WindowPlacement> sent;
    for (const test::SentCommand& c : link.sent) {
      // Fails the test if anything but a geometry command for this window was sent.
      EXPECT_EQ(c.type, static_cast<int>(CommandType::SetWindowGeometry));
      EXPECT_EQ(c.payload[0], kWindow);
      // Reads a little-endian 16-bit value: the low byte at at and the high byte at at + 1, so 640
      // is read from 0x80, 0x02. Because | binds looser than <<, only the second byte is shifted.
      const auto u16 = [&c](int at) { return c.payload[at] | c.payload[at + 1] << 8; };
      // Payload bytes 1 to 8 hold four 16-bit fields and byte 10 the fifth; byte 9 is not read.
      sent.push_back({u16(1), u16(3), u16(5), u16(7), c.payload[10]});
    }
    return sent;
  }

  // Declaration order matters here, since encoder takes model and link, and tracker takes encoder,
  // by construction.
  DeviceModel model = Starting();
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  PlacementTracker tracker{encoder};
  // The clock's epoch; every time in these tests is an offset from it.
  const Clock::time_point t0{};
};

TEST_F(PlacementTrackerTest, ReportsOfWhatWasSentAreTheConsolesOwnAndOthersTheProcessors) {
  struct Event {
    bool send;  // else the processor reports it
    WindowPlacement placement;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Report> reports;
  };
  // In the lost-answer case only kB's answer comes, and it still counts as Own. A width of 5000
  // answered as 1819 matches nothing sent, so it is OnItsOwn. The turned case changes only the
  // last field, which shows that the match covers that field too.
  const Case cases[] = {
      {"the answer to a command", {{true, kA}, {false, kA}}, {Report::Own}},
      {"the window read again, nothing sent", {{false, kStart}}, {Report::Own}},
      {"read again before the answer",
       {{true, kA}, {false, kStart}, {false, kA}},
       {Report::Own, Report::Own}},
      {"answers in order",
       {{true, kA}, {true, kB}, {false, kA}, {false, kB}},
       {Report::Own, Report::Own}},
      {"an answer after one was lost", {{true, kA}, {true, kB}, {false, kB}}, {Report::Own}},
      {"a recall moved it", {{false, kC}}, {Report::OnItsOwn}},
      {"the processor limited what was sent",
       {{true, {101, 50, 5000, 360, 0}}, {false, {101, 50, 1819, 360, 0}}},
       {Report::OnItsOwn}},
      {"moved after the answer",
       {{true, kA}, {false, kA}, {false, kC}},
       {Report::Own, Report::OnItsOwn}},
      {"the same place turned", {{false, {100, 50, 640, 360, 3}}}, {Report::OnItsOwn}},
  };
  for (const Case& c : cases) {
    // All cases share one fixture, so each one resets the model to kStart and calls FullRead to
    // clear what earlier cases sent or held.
    kStart.WriteTo(model.rec.Chnl[kWindow]);
    tracker.FullRead();
    std::vector<Report> reports;
    for (const Event& e : c.events) {
      if (e.send) {
        tracker.Send(kWindow, e.placement, t0);
      } else {
        reports.push_back(ReportOf(e.placement));
      }
    }
    EXPECT_EQ(reports, c.reports) << c.name;
  }
}

// Both answers count as Own, but the model still shows kB after the older answer kA was written
// into it, so Reported puts the newest sent placement back.
TEST_F(PlacementTrackerTest, TheModelKeepsTheNewestPlacementWhileOlderAnswersArrive) {
  tracker.Send(kWindow, kA, t0);
  tracker.Send(kWindow, kB, t0);
  EXPECT_EQ(ReportOf(kA), Report::Own);
  EXPECT_EQ(InModel(), kB);
  EXPECT_EQ(ReportOf(kB), Report::Own);
  EXPECT_EQ(InModel(), kB);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kB}));
}

// While kA's answer is awaited, each SendWhenAnswered replaces the held placement, kB then kC. The
// model and Expected already show kC, and the answer to kA at 90ms sends kC.
TEST_F(PlacementTrackerTest, AHeldKeySendsOnlyOnceTheAnswerCame) {
  tracker.Send(kWindow, kA, t0);
  tracker.SendWhenAnswered(kWindow, kB, t0 + 30ms);
  tracker.SendWhenAnswered(kWindow, kC, t0 + 60ms);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA}));
  EXPECT_TRUE(tracker.Holding(kWindow));
  EXPECT_EQ(InModel(), kC);
  EXPECT_EQ(tracker.Expected(kWindow), kC);

  EXPECT_EQ(ReportOf(kA, 90ms), Report::Own);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kC}));
  EXPECT_FALSE(tracker.Holding(kWindow));
  EXPECT_EQ(InModel(), kC);
  // The next repeat waits for that answer in turn.
  tracker.SendWhenAnswered(kWindow, kB, t0 + 120ms);
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(ReportOf(kC, 150ms), Report::Own);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kC, kB}));
}

// kAnswerWait counts from the send at t0, not from the hold at 10ms: 1ms short of it sends
// nothing, and exactly at it the held kB goes. At 3 * kAnswerWait, kB's send is already 2 *
// kAnswerWait old, so kC goes at once.
TEST_F(PlacementTrackerTest, WhatIsHeldGoesOnceTheAnswerIsOverdue) {
  tracker.Send(kWindow, kA, t0);
  tracker.SendWhenAnswered(kWindow, kB, t0 + 10ms);
  tracker.SendOverdue(t0 + PlacementTracker::kAnswerWait - 1ms);
  EXPECT_EQ(Sent().size(), 1u);
  tracker.SendOverdue(t0 + PlacementTracker::kAnswerWait);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kB}));
  // Without an answer for a while, a repeat goes at once.
  tracker.SendWhenAnswered(kWindow, kC, t0 + 3 * PlacementTracker::kAnswerWait);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kB, kC}));
}

// Once kC is reported on its own, kB is no longer held and nothing goes out later, even long past
// kAnswerWait.
TEST_F(PlacementTrackerTest, AChangeOnItsOwnDropsWhatWasHeld) {
  tracker.Send(kWindow, kA, t0);
  tracker.SendWhenAnswered(kWindow, kB, t0 + 10ms);
  EXPECT_EQ(ReportOf(kC), Report::OnItsOwn);
  EXPECT_FALSE(tracker.Holding(kWindow));
  EXPECT_EQ(InModel(), kC);
  EXPECT_EQ(tracker.Expected(kWindow), kC);
  tracker.SendOverdue(t0 + 10 * PlacementTracker::kAnswerWait);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA}));
}

// The model was changed to kA behind the tracker, so NoteSent returns kStart, the placement it was
// expecting. A second call sees no change and returns nullopt, yet both answers of kA still count
// as Own.
TEST_F(PlacementTrackerTest, APlacementSentElsewhereGivesThePlacementItReplaced) {
  kA.WriteTo(model.rec.Chnl[kWindow]);
  EXPECT_EQ(tracker.NoteSent(kWindow, t0), kStart);
  // Sent again unchanged: no change, but its answer is still the console's.
  EXPECT_EQ(tracker.NoteSent(kWindow, t0), std::nullopt);
  EXPECT_EQ(ReportOf(kA), Report::Own);
  EXPECT_EQ(ReportOf(kA), Report::Own);
}

// FullRead drops both the held kB and the wait for kA's answer, and takes kC from the model as the
// expected placement.
TEST_F(PlacementTrackerTest, AFullReadStartsAgainFromTheModel) {
  tracker.Send(kWindow, kA, t0);
  tracker.SendWhenAnswered(kWindow, kB, t0 + 10ms);
  kC.WriteTo(model.rec.Chnl[kWindow]);
  tracker.FullRead();
  EXPECT_EQ(tracker.Expected(kWindow), kC);
  EXPECT_FALSE(tracker.Holding(kWindow));
  // Nothing waits: a repeat goes at once.
  tracker.SendWhenAnswered(kWindow, kB, t0 + 20ms);
  EXPECT_EQ(Sent(), (std::vector<WindowPlacement>{kA, kB}));
}

}  // namespace
}  // namespace qv
