/*
 * Checks that CaptionControl sends the right command and argument bytes for each setting, and that
 * it keeps the area, size and records from the wire within the output and caption limits. Each
 * case builds a fresh Fixture, so no slot, area or sent command carries over from one case to the
 * next. The fixture's 1920 x 1080 output is what the area and size limits below are worked out
 * against.
 */
#include "logic/caption/CaptionControl.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/RecordingLink.h"

namespace qv {
namespace {

// Command type numbers that the tests compare with each recorded command's type; CaptionUploadTest
// repeats the same three.
constexpr int kCaptionA = 23, kCaptionB = 24, kCaptionQuery = 70;

// Members are built in declaration order, and encoder and control take references to the members
// declared above them, so this order must stay as it is.
struct Fixture {
  Fixture() {
    model.rec.HReso = 1920;
    model.rec.VReso = 1080;
  }
  // Returns the first count payload bytes of the i-th recorded command; at() throws when fewer
  // than i + 1 commands were recorded, so a missing command shows up as a test error.
  std::vector<uint8_t> Sent(std::size_t i, int count) const {
    const Payload& p = link.sent.at(i).payload;
    return std::vector<uint8_t>(p.begin(), p.begin() + count);
  }
  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  CaptionControl control{encoder};
};

TEST(CaptionControl, EachSettingGoesWithItsOperation) {
  using Rgb = CaptionControl::Rgb;
  // In each case the first argument byte is the slot chosen beforehand, 1, except the reset of
  // every slot, which leads with 0x55. SetScroll(9, 9) comes out as 3 and 1, so each value is held
  // to its list. In the area case 0x102, 0x10 and 0x200 go as little-endian pairs 02 01, 10 00, 00
  // 02. SetOutput(2, true) sets the third of four output bytes.
  const struct {
    const char* what;
    std::function<void(CaptionControl&)> act;
    int type;
    std::vector<uint8_t> args;
  } cases[] = {
      {"scroll", [](auto& c) { c.SetScroll(2, 1); }, kCaptionB, {1, 0, 2, 1}},
      {"scroll held to the lists", [](auto& c) { c.SetScroll(9, 9); }, kCaptionB, {1, 0, 3, 1}},
      {"colours",
       [](auto& c) {
         c.SetColours(Rgb{1, 2, 3}, Rgb{4, 5, 6}, CaptionControl::Background::Transparent);
       },
       kCaptionB,
       {1, 3, 1, 2, 3, 255, 4, 5, 6, 2}},
      {"an output", [](auto& c) { c.SetOutput(2, true); }, kCaptionB, {1, 4, 0, 0, 1, 0}},
      {"on", [](auto& c) { c.SwitchOn(true); }, kCaptionB, {1, 2, 1}},
      {"store", [](auto& c) { c.Store(); }, kCaptionB, {1, 1}},
      {"reset of every slot", [](auto& c) { c.ResetAll(); }, kCaptionB, {0x55, 5}},
      {"area",
       [](auto& c) { c.SetArea(0x102, 0x10, 0x200); },
       kCaptionA,
       {1, 2, 2, 1, 0x10, 0, 0, 2, 0x55, 0x55}},
  };
  // ChooseSlot itself sends commands, as the next test shows, so the record is cleared after it
  // and only the action's own commands are compared.
  for (const auto& c : cases) {
    Fixture f;
    f.control.ChooseSlot(1);
    f.link.sent.clear();
    c.act(f.control);
    // ASSERT ends this case before sent[0] is read when the action sent nothing.
    ASSERT_FALSE(f.link.sent.empty()) << c.what;
    EXPECT_EQ(f.link.sent[0].type, c.type) << c.what;
    EXPECT_EQ(f.Sent(0, static_cast<int>(c.args.size())), c.args) << c.what;
  }
}

// Choosing a slot sends the on/off state for the new slot first (slot 3, then 2, 1) and then a
// query carrying the slot, in that order.
TEST(CaptionControl, ASlotChosenTakesItsOnOffAndIsRead) {
  Fixture f;
  f.control.SwitchOn(true);
  f.link.sent.clear();
  f.control.ChooseSlot(3);
  ASSERT_EQ(f.link.SentTypes(), (std::vector<int>{kCaptionB, kCaptionQuery}));
  EXPECT_EQ(f.Sent(0, 3), (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(f.Sent(1, 1), std::vector<uint8_t>{3});
  f.control.ChooseSlot(7);
  // Seven lies outside the four slots, and the slot read back is still 3.
  EXPECT_EQ(f.control.settings().slot, 3) << "held to the four slots";
}

TEST(CaptionControl, TheDisplayAreaStaysOnTheOutput) {
  // Worked against 1920 x 1080: a start of 1500 with width 600 moves back to 1920 - 600 = 1320, a
  // vertical start of 1050 becomes 1080 - 60 = 1020, a width of 3000 is cut to 1920, and in the
  // last case a start of 3840 is held to 1919 and a zero width is raised to 1.
  const struct {
    int hStart, vStart, displayWidth;
    int keptH, keptV, keptWidth;
  } cases[] = {
      {100, 100, 600, 100, 100, 600},
      {1500, 0, 600, 1320, 0, 600},  // moved back so that the width fits
      {0, 1050, 600, 0, 1020, 600},  // the caption's 60 rows stay on the output
      {0, 0, 3000, 0, 0, 1920},      // no wider than the output
      {3840, 3840, 0, 1919, 1020, 1},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.control.SetArea(c.hStart, c.vStart, c.displayWidth);
    const auto& s = f.control.settings();
    EXPECT_EQ(s.hStart, c.keptH) << c.hStart;
    EXPECT_EQ(s.vStart, c.keptV) << c.vStart;
    EXPECT_EQ(s.displayWidth, c.keptWidth) << c.displayWidth;
  }
}

// The width is held to the 3840-wide largest caption less hStart and the height to the output
// height less vStart. Each is raised to at least 10.
TEST(CaptionControl, TheSizeIsHeldToTheOutputAndTheLargestCaption) {
  Fixture f;
  f.control.SetArea(3000, 1000, 100);
  f.control.SetSize(5000, 500);
  EXPECT_EQ(f.control.settings().width, 3840 - f.control.settings().hStart);
  EXPECT_EQ(f.control.settings().height, 1080 - f.control.settings().vStart);
  f.control.SetSize(1, 1);
  EXPECT_EQ(f.control.settings().width, 10);
  EXPECT_EQ(f.control.settings().height, 10);

  Fixture unread;  // no output size yet
  // Zero resolutions are how an output not yet read is given. Then the 700 display width and the
  // 128 height are kept as asked.
  unread.model.rec.HReso = unread.model.rec.VReso = 0;
  unread.control.SetArea(200, 20, 700);
  unread.control.SetSize(3000, 128);
  EXPECT_EQ(unread.control.settings().displayWidth, 700);
  EXPECT_EQ(unread.control.settings().height, 128);
}

// A height of 200 comes back as 128, the tallest caption. The all-0xFF record below shows slot,
// speed and direction held to 3, 3 and 1, the background to Transparent and the width to 3840.
TEST(CaptionControl, ARecordFromTheWireIsHeldToTheLimits) {
  std::array<uint8_t, 32> r{};
  const uint8_t bytes[] = {0x00, 0x0F, 200, 0, 10, 0, 20, 0, 0x58, 0x02, 1, 2, 1, 1};
  std::copy(std::begin(bytes), std::end(bytes), r.begin());
  r[16] = 9, r[17] = 8, r[18] = 7;
  r[24] = 1, r[27] = 1, r[28] = 2;
  auto s = CaptionControl::FromRecord(r);
  EXPECT_EQ(s.width, 3840);
  EXPECT_EQ(s.height, 128);
  EXPECT_EQ(s.hStart, 10);
  EXPECT_EQ(s.vStart, 20);
  EXPECT_EQ(s.displayWidth, 600);
  EXPECT_EQ(s.direction, 1);
  EXPECT_EQ(s.speed, 2);
  EXPECT_TRUE(s.on);
  EXPECT_EQ(s.background, CaptionControl::Background::Translucent);
  EXPECT_EQ(s.foreground, (CaptionControl::Rgb{9, 8, 7}));
  EXPECT_EQ(s.outputs, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(s.slot, 2);

  r.fill(0xFF);
  s = CaptionControl::FromRecord(r);
  EXPECT_EQ(s.slot, 3);
  EXPECT_EQ(s.speed, 3);
  EXPECT_EQ(s.direction, 1);
  EXPECT_EQ(s.background, CaptionControl::Background::Transparent);
  EXPECT_EQ(s.width, 3840);
}

}  // namespace
}  // namespace qv
