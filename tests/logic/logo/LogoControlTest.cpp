/*
 * Tests LogoControl, which edits a logo rectangle and sends SetLogo commands through the encoder.
 * The rectangle is cut from window 3, or, for a stored logo, placed on the output. The fixture
 * sets a 1920 x 1080 output and window 3 at 1000, 500, 400 x 200, on input 1, which has a signal.
 * It also makes slot 1 a valid 300 x 100 logo at 50, 60 and the current one, then refreshes and
 * clears what the refresh sent. Ops reduces the sent SetLogo commands to their payload bytes 0 and
 * 10, so the tests compare sequences of operations.
 */
#include "logic/logo/LogoControl.h"

#include <gtest/gtest.h>

#include "support/RecordingLink.h"

namespace qv {
namespace {

using Field = LogoControl::Field;
using Usage = LogoControl::Usage;

// Command type that Ops picks out of the recorded commands.
constexpr int kSetLogo = 9;

struct Fixture {
  explicit Fixture(Usage usage = Usage::Normal) {
    DeviceStatusRecord& r = model.rec;
    r.HReso = 1920;
    r.VReso = 1080;
    // Channel 3 is cleared first, so only the fields set below differ from zero.
    r.Chnl[3] = {};
    r.Chnl[3].ChnlOnOff = 1;
    r.Chnl[3].ChnlInput = 1;  // HDMI-1
    r.Chnl[3].HPos = 1000;
    r.Chnl[3].VPos = 500;
    r.Chnl[3].HAct = 400;
    r.Chnl[3].VAct = 200;
    r.InputState[1] = 1;
    r.LogoUsage = static_cast<uint8_t>(usage);
    r.LogoValid[1] = 1;
    r.LogoHAct[1] = 300;
    r.LogoVAct[1] = 100;
    r.LogoHPos[1] = 50;
    r.LogoVPos[1] = 60;
    r.LogoCurId = 1;
    // Refresh reads these values into the control. Its commands are then cleared, so each test
    // sees only its own.
    control.Refresh();
    link.sent.clear();
  }
  // Operation and second argument of each SetLogo sent.
  std::vector<std::pair<int, int>> Ops() const {
    std::vector<std::pair<int, int>> ops;
    for (const auto& c : link.sent) {
      if (c.type == kSetLogo) ops.emplace_back(c.payload[0], c.payload[10]);
    }
    return ops;
  }
  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  LogoControl control{encoder};
};

// Rectangles are relative to window 3's 400 x 200. HStart 100 narrows the width to 300. HStart 396
// would leave 4, so the start goes back to 392 for a width of 8. VStart 5000 ends at 192 with
// height 8, and widths are held between 8 and 400.
TEST(LogoControl, ACutOutStaysInsideWindow3AndNeverNarrowerThanEight) {
  const struct {
    Field field;
    int value;
    LogoControl::Rect kept;
  } cases[] = {
      {Field::HStart, 100, {100, 0, 300, 200}},  // the width gives way
      {Field::HStart, 396, {392, 0, 8, 200}},    // but not below eight
      {Field::VStart, 5000, {0, 192, 400, 8}},  {Field::Width, 9999, {0, 0, 400, 200}},
      {Field::Width, 1, {0, 0, 8, 200}},        {Field::Height, 150, {0, 0, 400, 150}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.control.Edit(c.field, c.value);
    EXPECT_EQ(f.control.view().rect, c.kept) << static_cast<int>(c.field) << " " << c.value;
    // Each edit sends one operation 3; its payload bytes 2 and 3 carry x on the output, low byte
    // first, which is 1000 plus the kept x.
    EXPECT_EQ(f.Ops(), (std::vector<std::pair<int, int>>{{3, 0}}));
    // The rectangle goes as the part of the output it cuts from.
    EXPECT_EQ(f.link.sent[0].payload[2] | f.link.sent[0].payload[3] << 8, 1000 + c.kept.x);
  }
}

// Refresh keeps the width being edited rather than the reported one, but still clips it when
// window 3 shrinks to 100. Reported keeps the working slot until the processor reports another
// current logo.
TEST(LogoControl, TheProcessorsReportKeepsTheRectangleBeingMarked) {
  Fixture f;
  f.control.Edit(Field::Width, 120);
  f.control.Refresh();  // the processor answers each logo command with its logos
  EXPECT_EQ(f.control.view().rect, (LogoControl::Rect{0, 0, 120, 200}));
  f.model.rec.Chnl[3].HAct = 100;  // window 3 shrank under it
  f.control.Refresh();
  EXPECT_EQ(f.control.view().rect, (LogoControl::Rect{0, 0, 100, 200}));

  f.control.ChooseSlot(2);
  f.control.Reported();
  EXPECT_EQ(f.control.workingSlot(), 2) << "the slot worked on stays";
  f.model.rec.LogoCurId = 3;  // another logo shown
  f.control.Reported();
  EXPECT_EQ(f.control.workingSlot(), 3);
}

// In Logo usage the rectangle is the stored logo's own 300 x 100 at 50, 60, and its size cannot be
// edited. An HStart of 1800 is held to 1920 - 300 = 1620.
TEST(LogoControl, AStoredLogoMovesOnTheOutputAtItsOwnSize) {
  Fixture f(Usage::Logo);
  EXPECT_EQ(f.control.view().rect, (LogoControl::Rect{50, 60, 300, 100}));
  EXPECT_FALSE(f.control.view().sizeEnabled);
  f.control.Edit(Field::HStart, 1800);
  EXPECT_EQ(f.control.view().rect.x, 1620) << "held to the output";
  EXPECT_TRUE(f.control.positionChanged());
}

// A slot is usable only when it has a size and fits within 1920 x 1080. Widths of 1921 and 3840, a
// height of 1081 and a zero width are all refused; slot 0, never marked valid, is not choosable.
TEST(LogoControl, OnlyASlotThatFitsTheOutputCanBeLoaded) {
  const struct {
    int w, h;
    bool usable;
  } cases[] = {{300, 100, true},
               {3840, 100, false},
               {1921, 100, false},
               {300, 1081, false},
               {0, 100, false}};
  for (const auto& c : cases) {
    Fixture f(Usage::Logo);
    f.model.rec.LogoHAct[1] = static_cast<uint16_t>(c.w);
    f.model.rec.LogoVAct[1] = static_cast<uint16_t>(c.h);
    f.control.Refresh();
    const auto slot = f.control.view().slotStates[1];
    EXPECT_EQ(slot.actionEnabled, c.usable) << c.w << " x " << c.h;
    EXPECT_EQ(slot.choosable, c.usable) << c.w << " x " << c.h;
    EXPECT_FALSE(f.control.view().slotStates[0].choosable) << "an empty slot";
  }
}

// After a stored logo is moved, switching on asks through the callback. False sends nothing,
// restores the slot's position and still requests window 3's placement. True sends operations 3, 1
// and 5, stores the new vertical position 300 and sets LogoOnOff to 1.
TEST(LogoControl, TurningOnAMovedLogoAsksToLoadItFirst) {
  Fixture cancel(Usage::Logo);
  cancel.control.Edit(Field::VStart, 300);
  cancel.link.sent.clear();
  const auto requests = cancel.control.SwitchOn(true, [] { return false; });
  EXPECT_TRUE(cancel.link.sent.empty()) << "Cancel sends nothing";
  EXPECT_EQ(cancel.model.rec.LogoOnOff, 0);
  EXPECT_EQ(cancel.control.view().rect, (LogoControl::Rect{50, 60, 300, 100})) << "restored";
  EXPECT_TRUE(requests.placeWindow3);
  EXPECT_FALSE(cancel.control.positionChanged());

  Fixture ok(Usage::Logo);
  ok.control.Edit(Field::VStart, 300);
  ok.link.sent.clear();
  bool asked = false;
  ok.control.SwitchOn(true, [&] { return asked = true; });
  EXPECT_TRUE(asked);
  EXPECT_EQ(ok.Ops(), (std::vector<std::pair<int, int>>{{3, 0}, {1, 0}, {5, 0}}));
  EXPECT_EQ(ok.model.rec.LogoVPos[1], 300);
  EXPECT_EQ(ok.model.rec.LogoOnOff, 1);
}

// The usage already in force sends nothing. While PvwMode and PgmState[3] are set, choosing a
// usage and switching on send nothing, and the usage choice is disabled. Once PgmState[3] clears,
// Logo usage sends operation 4 and works on the current logo.
TEST(LogoControl, TheUsageInForceAndAWindowOnTheProgramChangeNothing) {
  Fixture f;
  EXPECT_FALSE(f.control.ChooseUsage(Usage::Normal).updateWindow3);
  EXPECT_TRUE(f.link.sent.empty());

  f.model.rec.PvwMode = 1;
  f.model.rec.PgmState[3] = 1;
  f.control.ChooseUsage(Usage::Logo);
  f.control.SwitchOn(true, [] { return true; });
  EXPECT_TRUE(f.link.sent.empty());
  EXPECT_FALSE(f.control.view().usageEnabled);

  f.model.rec.PgmState[3] = 0;
  EXPECT_TRUE(f.control.ChooseUsage(Usage::Logo).updateWindow3);
  EXPECT_EQ(f.Ops(), (std::vector<std::pair<int, int>>{{4, 0}}));
  EXPECT_EQ(f.control.workingSlot(), 1) << "the current logo";
}

// Saving is refused with signalOff when window 3's input has no signal, or its input number, such
// as 200, is out of reach. Otherwise operation 3 and then operation 2 are sent, and slot 1 takes
// the edited width 120 at x 0.
TEST(LogoControl, SavingNeedsASignalOnWindow3sInput) {
  Fixture f;
  f.model.rec.InputState[1] = 0;
  EXPECT_TRUE(f.control.SaveOrLoad(1).signalOff);
  f.model.rec.Chnl[3].ChnlInput = 200;  // from the wire
  EXPECT_TRUE(f.control.SaveOrLoad(1).signalOff);
  EXPECT_TRUE(f.link.sent.empty());

  f.model.rec.Chnl[3].ChnlInput = 1;
  f.model.rec.InputState[1] = 1;
  f.control.Edit(Field::Width, 120);
  f.link.sent.clear();
  EXPECT_TRUE(f.control.SaveOrLoad(1).waiting);
  EXPECT_EQ(f.Ops(), (std::vector<std::pair<int, int>>{{3, 0}, {2, 0}}));
  EXPECT_EQ(f.model.rec.LogoHAct[1], 120);
  EXPECT_EQ(f.model.rec.LogoHPos[1], 0);
}

// With the border on, the edit sets LogoGeomDirty. The sent sequence is 7, then 3 with second
// argument 1, then 3 with 0. The second Hidden adds nothing, since the mark is back to 0.
TEST(LogoControl, ABorderedGeometryGoesOnceMoreBeforeTheNextStep) {
  Fixture f;
  f.control.SetBorder(true);
  f.control.Edit(Field::HStart, 10);
  EXPECT_EQ(f.model.LogoGeomDirty, 1);
  f.control.Hidden();
  f.control.Hidden();
  EXPECT_EQ(f.Ops(), (std::vector<std::pair<int, int>>{{7, 0}, {3, 1}, {3, 0}}));
  EXPECT_EQ(f.model.LogoGeomDirty, 0);
}

// The preview scales window 3's rectangle into the frame by 200/400 and 100/200, so x 100, width
// 300 and height 200 become 50, 150 and 100. With HAct zero the horizontal factor counts as one,
// so x stays 100. A stored logo that no longer fits a 200-wide output gives no preview.
TEST(LogoControl, ThePreviewScalesTheRectangleIntoItsFrame) {
  Fixture f;
  f.control.Edit(Field::HStart, 100);
  EXPECT_EQ(f.control.PreviewIn(200, 100), (LogoControl::Rect{50, 0, 150, 100}));
  f.model.rec.Chnl[3].HAct = 0;  // a zero factor counts as one
  EXPECT_EQ(f.control.PreviewIn(200, 100)->x, 100);

  Fixture logo(Usage::Logo);
  logo.model.rec.HReso = 200;  // the logo no longer fits the output
  EXPECT_FALSE(logo.control.PreviewIn(200, 100));
}

}  // namespace
}  // namespace qv
