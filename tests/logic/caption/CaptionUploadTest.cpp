/*
 * Tests CaptionUpload, which sends a monochrome picture to a slot. Start sends one start command
 * and then waits. OnStartAnswer(true) releases the first block of whole rows, and each
 * acknowledgement of the block in flight releases the next; end commands follow the last
 * acknowledgement. ManualScheduler's Advance moves time on, which drives the start timeout, the
 * acknowledgement timeout and the resends. Outcomes reach the test through the callback given to
 * the constructor, and a refused, timed-out, cancelled or destroyed upload must send nothing more.
 */
#include "logic/caption/CaptionUpload.h"

#include <gtest/gtest.h>

#include <memory>

#include "link/CommandEncoder.h"
#include "support/ManualScheduler.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

using Outcome = CaptionUpload::Outcome;
using State = CaptionUpload::State;

// The same command type numbers as in CaptionControlTest, compared with each recorded command's
// type.
constexpr int kCaptionA = 23, kCaptionB = 24, kCaptionQuery = 70;

// A picture whose every row differs, so that a row sent twice or out of
// order shows.
MonoBitmap Striped(int width, int height) {
  MonoBitmap image(width, height);
  for (int y = 0; y < height; ++y) {
    // The low eight pixels hold the row number in binary (bit i of y at x = i), so all of up to
    // 256 rows differ. The last pixel marks every third row, so the right-hand byte varies as
    // well.
    for (int bit = 0; bit < 8; ++bit) image.SetPixel(bit, y, (y >> bit) & 1);
    image.SetPixel(width - 1, y, y % 3 == 0);
  }
  return image;
}

struct Fixture {
  // Each block sent must carry this address, as b.address below checks.
  Fixture() { model.TargetAddress = 7; }

  // Slot 2 and the starts 0x0102 and 0x0304 come back in the size-and-place command as the bytes
  // 2, 1 and 4, 3, low byte first.
  void Start(MonoBitmap image, bool invert = false, bool simple = true) {
    CaptionUpload::Job job;
    job.slot = 2;
    job.image = std::move(image);
    job.invert = invert;
    job.simpleMode = simple;
    job.hStart = 0x0102;
    job.vStart = 0x0304;
    upload->Start(std::move(job));
  }
  // Acknowledges each block as it comes until the upload ends.
  void AcknowledgeAll() {
    // Each acknowledgement names the offset of the last block recorded, which is the one in
    // flight. The guard stops the loop after 1000 rounds, so an upload that never leaves Sending
    // cannot hang the test.
    for (int guard = 0; upload->state() == State::Sending && guard < 1000; ++guard) {
      upload->OnBlockAck(static_cast<uint32_t>(link.blocks.back().offset));
    }
  }
  // Returns the first count payload bytes of the given recorded command; at() throws if that
  // command was never sent.
  std::vector<uint8_t> Arguments(std::size_t sent, int count) const {
    const Payload& p = link.sent.at(sent).payload;
    return std::vector<uint8_t>(p.begin(), p.begin() + count);
  }

  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  test::ManualScheduler ui;
  std::vector<Outcome> outcomes;
  // The callback captures this, so the fixture must outlive the upload. Declared last, upload is
  // destroyed first.
  std::unique_ptr<CaptionUpload> upload =
      std::make_unique<CaptionUpload>(encoder, ui, [this](Outcome o) { outcomes.push_back(o); });
};

TEST(CaptionUpload, WholeRowsGoFromTheTopRowDownOneBlockAtATime) {
  // Blocks hold whole rows up to kBlockBytes. Rows of 3840 pixels are 480 bytes, so two fit in a
  // block. Rows of 600 pixels are 76 bytes (600 bits padded to whole words), so 17 fit in a block.
  // The 128 rows then take 7 full blocks of 17 (119 rows), with 9 rows left for the last.
  const struct {
    int width, height;
    std::vector<int> rowsPerBlock;
  } cases[] = {
      {3840, 6, {2, 2, 2}},                         // 480-byte rows: 960 bytes a block
      {600, 128, {17, 17, 17, 17, 17, 17, 17, 9}},  // 76-byte rows
      {100, 10, {10}},                              // one block holds it all
      {1, 1, {1}},
  };
  for (const auto& c : cases) {
    Fixture f;
    const MonoBitmap image = Striped(c.width, c.height);
    f.Start(image);
    // Before the answer only the start command is sent: slot 2, a 0, the width low byte first,
    // then the height.
    ASSERT_EQ(f.link.SentTypes(), std::vector<int>{kCaptionA});
    EXPECT_EQ(f.Arguments(0, 7), (std::vector<uint8_t>{2, 0, static_cast<uint8_t>(c.width & 0xFF),
                                                       static_cast<uint8_t>(c.width >> 8),
                                                       static_cast<uint8_t>(c.height), 0, 0}));
    EXPECT_TRUE(f.link.blocks.empty()) << "nothing before the processor accepts";
    f.upload->OnStartAnswer(true);
    ASSERT_EQ(f.link.blocks.size(), 1u) << "one block in flight";
    f.AcknowledgeAll();

    ASSERT_EQ(f.link.blocks.size(), c.rowsPerBlock.size()) << c.width << " x " << c.height;
    std::vector<uint8_t> joined;
    std::size_t offset = 0;
    // Blocks must follow each other with no gap or overlap: each offset is the running total of
    // the bytes sent before it.
    for (std::size_t i = 0; i < f.link.blocks.size(); ++i) {
      const test::SentBlock& b = f.link.blocks[i];
      EXPECT_EQ(b.offset, static_cast<int>(offset));
      EXPECT_EQ(b.data.size(), c.rowsPerBlock[i] * image.rowBytes());
      EXPECT_LE(b.data.size(), CaptionUpload::kBlockBytes);
      EXPECT_EQ(b.address, 7);
      joined.insert(joined.end(), b.data.begin(), b.data.end());
      offset += b.data.size();
    }
    std::vector<uint8_t> rows;
    for (int y = 0; y < image.height(); ++y) {
      rows.insert(rows.end(), image.Row(y).begin(), image.Row(y).end());
    }
    EXPECT_EQ(joined, rows) << "every row once, the bottom row last";
    EXPECT_EQ(f.outcomes, std::vector<Outcome>{Outcome::Finished});
  }
}

TEST(CaptionUpload, TheEndCommandsFollowTheLastAcknowledgement) {
  // In simple mode the end adds a kCaptionB command carrying 2, 1 between the size-and-place
  // command and the final query; otherwise that command is left out.
  for (const bool simple : {true, false}) {
    Fixture f;
    f.Start(Striped(100, 10), false, simple);
    f.upload->OnStartAnswer(true);
    EXPECT_EQ(f.link.SentTypes(), std::vector<int>{kCaptionA});
    // The single 10-row block sits at offset 0, so this is its acknowledgement and the last one.
    f.upload->OnBlockAck(0);
    const std::vector<int> end =
        simple ? std::vector<int>{kCaptionA, kCaptionA, kCaptionB, kCaptionQuery}
               : std::vector<int>{kCaptionA, kCaptionA, kCaptionQuery};
    ASSERT_EQ(f.link.SentTypes(), end);
    EXPECT_EQ(f.Arguments(1, 10), (std::vector<uint8_t>{2, 1, 100, 0, 10, 0, 2, 1, 4, 3}))
        << "size and place";
    if (simple) {
      EXPECT_EQ(f.Arguments(2, 2), (std::vector<uint8_t>{2, 1})) << "stored";
    }
    // The query that closes the upload carries the slot, 2.
    EXPECT_EQ(f.Arguments(f.link.sent.size() - 1, 1), std::vector<uint8_t>{2});
    EXPECT_EQ(f.upload->state(), State::Finished);
  }
}

// After a refusal the upload is Failed. A late answer, a block acknowledgement and elapsed timers
// then add nothing to the one start command.
TEST(CaptionUpload, ARefusedStartSendsNothingMore) {
  Fixture f;
  f.Start(Striped(600, 60));
  f.upload->OnStartAnswer(false);
  EXPECT_EQ(f.outcomes, std::vector<Outcome>{Outcome::Refused});
  EXPECT_EQ(f.upload->state(), State::Failed);
  f.upload->OnStartAnswer(true);  // late, and no longer awaited
  f.upload->OnBlockAck(0);
  f.ui.Advance(10 * CaptionUpload::kAckTimeoutMs);
  EXPECT_TRUE(f.link.blocks.empty());
  EXPECT_EQ(f.link.SentTypes(), std::vector<int>{kCaptionA});
}

// An acknowledgement for any offset other than the block in flight neither moves on nor resends.
// Only the timeout resends the same block, at exactly kAckTimeoutMs and not a millisecond earlier.
TEST(CaptionUpload, AnotherOffsetsAcknowledgementWaitsForTheTimeoutThatResends) {
  Fixture f;
  f.Start(Striped(600, 128));
  f.upload->OnStartAnswer(true);
  f.upload->OnBlockAck(0);
  ASSERT_EQ(f.link.blocks.size(), 2u);
  const test::SentBlock second = f.link.blocks[1];
  f.upload->OnBlockAck(0);  // the first block again
  f.upload->OnBlockAck(9999);
  EXPECT_EQ(f.link.blocks.size(), 2u) << "no advance";

  f.ui.Advance(CaptionUpload::kAckTimeoutMs - 1);
  EXPECT_EQ(f.link.blocks.size(), 2u);
  f.ui.Advance(1);
  ASSERT_EQ(f.link.blocks.size(), 3u);
  EXPECT_EQ(f.link.blocks[2].offset, second.offset);
  EXPECT_EQ(f.link.blocks[2].data, second.data);

  // The resent block's acknowledgement carries on with the third.
  f.upload->OnBlockAck(static_cast<uint32_t>(second.offset));
  ASSERT_EQ(f.link.blocks.size(), 4u);
  EXPECT_EQ(f.link.blocks[3].offset, second.offset + static_cast<int>(second.data.size()));
  f.AcknowledgeAll();
  EXPECT_EQ(f.outcomes, std::vector<Outcome>{Outcome::Finished});
}

// The block goes out once and then once more per timeout, kResends times; with four copies at the
// end, that is three resends. The next timeout reports TimedOut, leaves the upload Failed and
// sends no end commands.
TEST(CaptionUpload, ThreeResendsUnansweredGiveUp) {
  Fixture f;
  f.Start(Striped(600, 60));
  f.upload->OnStartAnswer(true);
  for (int resend = 1; resend <= CaptionUpload::kResends; ++resend) {
    f.ui.Advance(CaptionUpload::kAckTimeoutMs);
    EXPECT_EQ(f.link.blocks.size(), 1u + resend);
  }
  EXPECT_TRUE(f.outcomes.empty());
  f.ui.Advance(CaptionUpload::kAckTimeoutMs);
  EXPECT_EQ(f.outcomes, std::vector<Outcome>{Outcome::TimedOut});
  EXPECT_EQ(f.upload->state(), State::Failed);
  f.upload->OnBlockAck(0);  // too late
  f.ui.Advance(10 * CaptionUpload::kAckTimeoutMs);
  EXPECT_EQ(f.link.blocks.size(), 4u);
  EXPECT_EQ(f.link.SentTypes(), std::vector<int>{kCaptionA}) << "no end commands";
}

// With no answer to the start command, the upload ends as TimedOut at kStartTimeoutMs exactly, and
// a later answer sends no block.
TEST(CaptionUpload, AStartNeverAnsweredEndsTheUpload) {
  Fixture f;
  f.Start(Striped(600, 60));
  f.ui.Advance(CaptionUpload::kStartTimeoutMs - 1);
  EXPECT_TRUE(f.outcomes.empty());
  f.ui.Advance(1);
  EXPECT_EQ(f.outcomes, std::vector<Outcome>{Outcome::TimedOut});
  f.upload->OnStartAnswer(true);  // too late
  EXPECT_TRUE(f.link.blocks.empty());
}

// Inverting changes only the bytes: the same picture gives the same number of blocks, and each
// inverted block is the bitwise complement of the plain one.
TEST(CaptionUpload, InvertSendsTheComplementOfEveryByte) {
  Fixture plain, inverted;
  plain.Start(Striped(600, 40));
  inverted.Start(Striped(600, 40), true);
  for (Fixture* f : {&plain, &inverted}) {
    f->upload->OnStartAnswer(true);
    f->AcknowledgeAll();
  }
  ASSERT_EQ(plain.link.blocks.size(), inverted.link.blocks.size());
  for (std::size_t i = 0; i < plain.link.blocks.size(); ++i) {
    std::vector<uint8_t> complement = plain.link.blocks[i].data;
    for (uint8_t& b : complement) b = static_cast<uint8_t>(~b);
    EXPECT_EQ(inverted.link.blocks[i].data, complement);
  }
}

// Cancel returns the upload to Idle without an outcome. Later acknowledgements and timers send
// nothing and report nothing.
TEST(CaptionUpload, ACancelledOrDestroyedUploadIgnoresWhatComesLate) {
  Fixture f;
  f.Start(Striped(600, 60));
  f.upload->OnStartAnswer(true);
  f.upload->Cancel();
  EXPECT_EQ(f.upload->state(), State::Idle);
  f.upload->OnBlockAck(0);
  f.ui.Advance(10 * CaptionUpload::kAckTimeoutMs);
  EXPECT_EQ(f.link.blocks.size(), 1u);
  EXPECT_TRUE(f.outcomes.empty());

  // A new upload over one under way starts afresh.
  f.Start(Striped(100, 10));
  // The second Start replaces the first. Its block holds 20 rows of 16 bytes, since 100 bits are
  // padded to four whole words.
  f.Start(Striped(100, 20));
  f.upload->OnStartAnswer(true);
  EXPECT_EQ(f.link.blocks.back().data.size(), 20u * 16);

  f.upload.reset();  // its timer is still posted
  // The timer still queued fires here after destruction and must not reach the outcome callback.
  f.ui.Advance(10 * CaptionUpload::kAckTimeoutMs);
  EXPECT_TRUE(f.outcomes.empty());
}

}  // namespace
}  // namespace qv
