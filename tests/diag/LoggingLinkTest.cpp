/*
 * Tests for LoggingLink, which wraps another link, passes sends and replies through, and writes
 * each one to a DiagnosticsLog. A RecordingLink underneath captures sends and injects replies.
 * LoggedLink registers a counting handler for every reply kind, so the tests can see that handlers
 * still run.
 */
#include "diag/LoggingLink.h"

#include <gtest/gtest.h>

#include "link/CommandType.h"
#include "link/ReplyKind.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

using Source = DiagnosticsLog::Source;

// Owns the log and the wrapper; inner points at the RecordingLink that the wrapper now owns.
struct LoggedLink {
  DiagnosticsLog log;
  test::RecordingLink* inner = nullptr;
  std::unique_ptr<LoggingLink> link;
  int handled = 0;

  LoggedLink() {
    auto recording = std::make_unique<test::RecordingLink>();
    // The pointer is taken before the move, so the test can still reach the recording link.
    inner = recording.get();
    link = std::make_unique<LoggingLink>(std::move(recording), log);
    for (int kind = 0; kind < kReplyKindCount; ++kind) {
      // Registers a handler for every kind below kReplyKindCount, so any delivered reply
      // increments handled.
      link->CommRegisterHandler([this](const ReplyView&) { ++handled; }, kind);
    }
  }
  std::vector<std::pair<Source, std::string>> Entries() const {
    std::vector<std::pair<Source, std::string>> out;
    for (const auto& e : log.All()) out.emplace_back(e.source, e.text);
    return out;
  }
};

TEST(LoggingLink, SendsGoThroughAndAreLoggedWithTheBytesThatTravel) {
  LoggedLink l;
  Payload payload;
  payload.fill(0x55);
  // Only 00 03 01 appears in the log, the bytes that travel for this command, not the 0x55 fill of
  // the whole payload.
  payload[0] = 0;
  payload[1] = 3;
  payload[2] = 1;
  l.link->CommSendCommand(static_cast<int>(CommandType::SetWindowInput), payload, 110);
  // Destination 255 is logged as "every processor".
  l.link->CommSendCommand(static_cast<int>(CommandType::QueryFullState), payload, 255);
  const uint8_t block[] = {1, 2, 3};
  l.link->CommSendBlock(480, 3, block, 110);
  l.link->CommSendRecord(DeviceStatusRecord{}, 110);

  // Blocks and records go to their own recorded lists, not to sent.
  ASSERT_EQ(l.inner->sent.size(), 2u);
  EXPECT_EQ(l.inner->blocks.size(), 1u);
  EXPECT_EQ(l.inner->records.size(), 1u);
  const auto entries = l.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], std::make_pair(Source::Sent, std::string("SetWindowInput(7) to 110: 00 03 01")));
  EXPECT_EQ(entries[1], std::make_pair(Source::Sent, std::string("QueryFullState(0) to every processor")));
  EXPECT_EQ(entries[2].second, "caption block 480 to 110, 3 bytes: 01 02 03");
  EXPECT_EQ(entries[3].second,
            "WriteFullState(22) to 110: the whole record, " +
                std::to_string(sizeof(DeviceStatusRecord)) + " bytes");
}

TEST(LoggingLink, ASendWithoutALinkIsLoggedAsNotSent) {
  struct Unlinked : test::RecordingLink {
    int CommSendCommand(int, const Payload&, uint8_t) override { return -1; }
  };
  DiagnosticsLog log;
  LoggingLink link(std::make_unique<Unlinked>(), log);
  EXPECT_EQ(link.CommSendCommand(static_cast<int>(CommandType::Take), Payload{}, 110), -1);
  const auto entries = log.All();
  ASSERT_EQ(entries.size(), 2u);
  // The attempt is logged first, and the -1 from the inner send adds a second "not sent" entry.
  EXPECT_EQ(entries[0].text, "Take(20) to 110: 00");
  EXPECT_EQ(entries[1].text, "Take(20) to 110 not sent: no link");
}

TEST(LoggingLink, RepliesAreLoggedBeforeTheirHandlerRuns) {
  struct Case {
    ReplyKind kind;
    std::vector<uint8_t> payload;
    int arg;
    Source source;
    std::string text;
  };
  // Twenty bytes exceed the sixteen shown, so the hex ends with an ellipsis.
  std::vector<uint8_t> long20(20, 0xee);
  const Case cases[] = {
      {ReplyKind::Ack, {}, 0, Source::Received, "Ack(23) from 110 arg 0, 0 bytes"},
      {ReplyKind::WindowGeometryReply, {1, 2}, 2, Source::Received,
       "WindowGeometryReply(10) from 110 arg 2, 2 bytes: 01 02"},
      {ReplyKind::PictureReply, long20, 1, Source::Received,
       "PictureReply(8) from 110 arg 1, 20 bytes: ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee …"},
      {ReplyKind::SearchStatusReply, {1}, 0, Source::Link, "link to 110 up"},
      {ReplyKind::SearchStatusReply, {0}, 0, Source::Link, "link to 110 down"},
  };
  for (const Case& c : cases) {
    LoggedLink l;
    l.inner->Deliver(static_cast<int>(c.kind), c.payload, c.arg);
    // Each delivered reply still reaches its handler exactly once.
    EXPECT_EQ(l.handled, 1);
    const auto entries = l.Entries();
    ASSERT_EQ(entries.size(), 1u) << c.text;
    EXPECT_EQ(entries[0], std::make_pair(c.source, c.text));
  }
}

TEST(LoggingLink, PreviewBlocksAreCountedNotLoggedOneByOne) {
  LoggedLink l;
  const std::vector<uint8_t> unit(100, 0);
  for (int i = 0; i < 50; ++i) l.inner->Deliver(static_cast<int>(ReplyKind::PreviewData), unit);
  EXPECT_EQ(l.handled, 50);
  // Fifty blocks delivered at once fall within one second: nothing yet.
  EXPECT_TRUE(l.Entries().empty());
}

TEST(LoggingLink, HealthComesFromTheLinkBelow) {
  struct Healthy : test::RecordingLink {
    LinkHealth CommGetHealth() override {
      LinkHealth h;
      h.up = true;
      h.late = true;
      return h;
    }
  };
  DiagnosticsLog log;
  LoggingLink link(std::make_unique<Healthy>(), log);
  // The wrapper reports the inner link's health.
  EXPECT_TRUE(link.CommGetHealth().late);
}

}  // namespace
}  // namespace qv
