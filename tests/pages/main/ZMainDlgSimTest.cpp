// Layout editing on the main page against the simulator, as an operator
// does it: drags, arrow keys and the output page's fields make steps that
// Undo and Redo send again, and a preset recall clears them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "logic/main/WindowPlacement.h"
#include "pages/main/ZMainDlg.h"
#include "pages/output/ZOutputDlg.h"
#include "support/SimConsole.h"

namespace qv {
namespace {

using test::ProcessUntil;

constexpr int kSetWindowGeometry = 4;

class LayoutEditSimTest : public test::SimConsoleTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    ShowWindow();
    ASSERT_NE(Layout(), nullptr);
  }

  ZMainDlg& page() { return window->page<ZMainDlg>(PageId::Main); }
  QAccessibleInterface* Layout() { return Find(QAccessible::Canvas, "Layout"); }
  QWidget* Canvas() { return qobject_cast<QWidget*>(Layout()->object()); }
  // PIP-1 on the canvas; the simulator has it at 1280, 60, 560 x 315.
  QAccessibleInterface* Pip1() { return Find(Layout(), QAccessible::Graphic, "PIP-1 : "); }
  static WindowPlacement Of(int k) { return WindowPlacement::Of(Model().rec.Chnl[k]); }
  // What the canvas writes for the window placed so.
  static QString Shown(const WindowPlacement& p) {
    return QStringLiteral("Pos:[%1,%2] Size:[%3,%4]").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
  }
  // The first bytes of SetWindowGeometry for window k placed so.
  static std::string Payload(int k, const WindowPlacement& p) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x%02x%02x%02x%02x%02x", k, p.x & 0xff, p.x >> 8,
                  p.y & 0xff, p.y >> 8, p.width & 0xff, p.width >> 8, p.height & 0xff,
                  p.height >> 8);
    return hex;
  }
  std::vector<test::TracedCommand> Geometry(std::size_t mark, std::size_t count) {
    return ReceivedOf(kSetWindowGeometry, mark, count);
  }
};

TEST_F(LayoutEditSimTest, ADragIsOneStepThatUndoSendsBackAndRedoAgain) {
  const WindowPlacement before = Of(1);
  ASSERT_EQ(before, (WindowPlacement{1280, 60, 560, 315, 0}));
  const std::size_t mark = Mark();
  const QPoint from = Canvas()->mapFromGlobal(Pip1()->rect().center());
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(Canvas(), from + QPoint(-40, 20) * i / 4);
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, from + QPoint(-40, 20));
  const WindowPlacement after = Of(1);
  ASSERT_NE(after, before);
  EXPECT_EQ(page().history().stack().count(), 1);

  Press(Find(QAccessible::PushButton, "Undo"));
  EXPECT_TRUE(
      ProcessUntil([&] { return Pip1()->text(QAccessible::Description) == Shown(before); }));
  Press(Find(QAccessible::PushButton, "Redo"));
  EXPECT_TRUE(ProcessUntil([&] { return Pip1()->text(QAccessible::Description) == Shown(after); }));

  const auto sent = Geometry(mark, 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[0].payload.starts_with(Payload(1, after))) << sent[0].payload;
  EXPECT_TRUE(sent[1].payload.starts_with(Payload(1, before))) << sent[1].payload;
  EXPECT_TRUE(sent[2].payload.starts_with(Payload(1, after))) << sent[2].payload;
  EXPECT_TRUE(ProcessUntil([&] { return Of(1) == after; }));
}

TEST_F(LayoutEditSimTest, ThreeNudgesAreThreeStepsUndoneOneAtATime) {
  const WindowPlacement start = Of(1);
  Press(Pip1());
  ASSERT_TRUE(Canvas()->hasFocus());
  const std::size_t mark = Mark();
  QTest::keyClick(Canvas(), Qt::Key_Right);
  QTest::keyClick(Canvas(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(Canvas(), Qt::Key_Up);
  WindowPlacement a = start, b = start, c = start;
  a.x += 1;
  b.x += 11;
  c.x += 11;
  c.y -= 1;
  for (int i = 0; i < 3; ++i) QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);

  const auto sent = Geometry(mark, 6);
  ASSERT_EQ(sent.size(), 6u);
  const WindowPlacement expected[] = {a, b, c, b, a, start};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(sent[i].payload.starts_with(Payload(1, expected[i])))
        << i << ": " << sent[i].payload;
  }
  EXPECT_TRUE(ProcessUntil([&] { return Pip1()->text(QAccessible::Description) == Shown(start); }));
  EXPECT_FALSE(page().CanUndo());
}

TEST_F(LayoutEditSimTest, TheOutputPagesFieldsAndRotationsAreStepsToo) {
  Press(Find(QAccessible::PushButton, "OUTPUT"));
  ASSERT_NE(Await(QAccessible::ComboBox, "Output Resolution"), nullptr);
  // The page's own, not the input panel's layer switch of that name.
  QAccessibleInterface* output =
      QAccessible::queryAccessibleInterface(window->page(PageId::Output));
  Press(Find(output, QAccessible::CheckBox, "PIP-1"));
  ASSERT_TRUE(ProcessUntil([&] { return window->page<ZOutputDlg>(PageId::Output).window() == 1; }));
  const WindowPlacement start = Of(1);
  std::size_t mark = Mark();
  TypeInto(Find(output, QAccessible::EditableText, "Width"), "400");
  Press(Find(output, QAccessible::CheckBox, "H Flip"));
  WindowPlacement narrow = start;
  narrow.width = 400;
  WindowPlacement flipped = narrow;
  flipped.rotation = 3;
  ASSERT_TRUE(ProcessUntil([&] { return Of(1) == flipped; }));
  EXPECT_TRUE(
      ProcessUntil([&] { return Pip1()->text(QAccessible::Description) == Shown(narrow); }));

  mark = Mark();
  // A button pressed through its interface clicks a moment later.
  Press(Find(QAccessible::PushButton, "Undo"));
  ASSERT_TRUE(ProcessUntil([&] { return Of(1) == narrow; }));
  Press(Find(QAccessible::PushButton, "Undo"));
  const auto sent = Geometry(mark, 2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].payload.starts_with(Payload(1, narrow)));
  EXPECT_EQ(sent[0].payload.substr(20, 2), "00");
  EXPECT_TRUE(sent[1].payload.starts_with(Payload(1, start)));
  // The canvas and the output page follow the processor.
  EXPECT_TRUE(ProcessUntil([&] { return Pip1()->text(QAccessible::Description) == Shown(start); }));
  EXPECT_TRUE(ProcessUntil([&] {
    return Find(output, QAccessible::EditableText, "Width")->text(QAccessible::Value) == "560";
  }));
}

TEST_F(LayoutEditSimTest, APresetRecallClearsTheHistory) {
  window->ChoosePreset(1);
  window->SavePreset();
  Press(Pip1());
  QTest::keyClick(Canvas(), Qt::Key_Left);
  ASSERT_TRUE(page().CanUndo());
  ASSERT_TRUE(Find(QAccessible::PushButton, "Undo")->state().disabled == false);

  window->LoadPreset();
  EXPECT_TRUE(ProcessUntil([&] { return !page().CanUndo(); }));
  EXPECT_TRUE(Find(QAccessible::PushButton, "Undo")->state().disabled);
  // The recall put PIP-1 back where it was saved.
  EXPECT_TRUE(ProcessUntil([&] { return Of(1) == (WindowPlacement{1280, 60, 560, 315, 0}); }));
  const std::size_t mark = Mark();
  QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(NothingOf(kSetWindowGeometry, mark));
}

// "Lock Layer" held while the processor's state is read and changed under
// it: no window can be moved on the way, and the release leaves held exactly
// what the state holds then.
TEST_F(LayoutEditSimTest, LockLayerHoldsEveryWindowThroughPresetsSwitcherModesAndTake) {
  const auto held = [&] {
    std::array<bool, kWindowCount> locked{};
    for (int k = 0; k < kWindowCount; ++k) {
      locked[k] = page().layout().canvas().Cell(page().layout().cell(k))->locked();
    }
    return locked;
  };
  constexpr std::array<bool, kWindowCount> kAll{true, true, true, true};
  const auto settled = [&] { return ProcessUntil([&] { return !window->waiting().waiting(); }); };
  // A button pressed through its interface clicks a moment later.
  const auto toggleLockLayer = [&] {
    const bool before = window->core().locks().held(LayoutLocks::Hold::Layers);
    Press(Find(QAccessible::CheckBox, "Lock Layer"));
    return ProcessUntil(
        [&] { return window->core().locks().held(LayoutLocks::Hold::Layers) != before; });
  };
  window->ChoosePreset(1);
  window->SavePreset();
  ASSERT_TRUE(toggleLockLayer());
  ASSERT_EQ(held(), kAll);
  const std::size_t mark = Mark();

  window->LoadPreset();
  ASSERT_TRUE(settled());
  EXPECT_EQ(held(), kAll) << "after a preset load";

  Press(Find(QAccessible::PushButton, "KEYER"));
  QAccessibleInterface* mode = Await(QAccessible::Grouping, "Switch Mode");
  ASSERT_NE(mode, nullptr);
  Press(Find(mode, QAccessible::CheckBox, "ON/OFF"));
  ASSERT_TRUE(ProcessUntil([] { return Model().rec.PvwMode == 1; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(held(), kAll) << "in the single-panel switcher mode";
  Press(Find(mode, QAccessible::CheckBox, "Panel x 2"));
  ASSERT_TRUE(ProcessUntil([] { return Model().rec.PvwMode == 2; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(held(), kAll) << "in the two-panel switcher mode";
  Press(Await(QAccessible::PushButton, "TAKE"));
  ASSERT_TRUE(settled());
  Settle();
  EXPECT_EQ(held(), kAll) << "after TAKE";
  EXPECT_TRUE(NothingOf(kSetWindowGeometry, mark)) << "no window was moved";

  // Released in the two-panel mode: what is on program stays held.
  ASSERT_TRUE(toggleLockLayer());
  for (int k = 0; k < kWindowCount; ++k) {
    EXPECT_EQ(held()[k], Model().rec.PgmState[k] != 0) << "released, window " << k;
  }

  ASSERT_TRUE(toggleLockLayer());
  Press(Find(mode, QAccessible::CheckBox, "ON/OFF"));
  ASSERT_TRUE(ProcessUntil([] { return Model().rec.PvwMode == 0; }));
  ASSERT_TRUE(settled());
  Settle();
  EXPECT_EQ(held(), kAll) << "after leaving the switcher mode";

  ASSERT_TRUE(toggleLockLayer());
  EXPECT_EQ(held(),
            (std::array<bool, kWindowCount>{false, false, false, Model().rec.LogoUsage == 1}))
      << "released outside the switcher modes";
}

// "Lock Output" released: an output screen is dragged and takes nothing to
// the processor; the windows hide meanwhile and come back with the lock.
TEST_F(LayoutEditSimTest, AReleasedOutputScreenIsDraggedAndSendsNothing) {
  QAccessibleInterface* lock = Find(QAccessible::CheckBox, "Lock Output");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->state().checked);
  QAccessibleInterface* screen = Find(Layout(), QAccessible::Graphic, "OUTPUT:DVI-1");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->state().readOnly);
  const std::size_t mark = Mark();
  Press(lock);
  ASSERT_TRUE(ProcessUntil([&] { return !window->core().locks().outputsLocked(); }));
  screen = Find(Layout(), QAccessible::Graphic, "OUTPUT:DVI-1");
  EXPECT_FALSE(screen->state().readOnly);
  EXPECT_EQ(Pip1(), nullptr) << "the windows hide while the screens are arranged";

  const QRect before = screen->rect();
  const QPoint from = Canvas()->mapFromGlobal(before.center());
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(Canvas(), from + QPoint(30, 20) * i / 4);
  EXPECT_NE(Find(Layout(), QAccessible::Graphic, "OUTPUT:DVI-1")->rect(), before);
  // Fitted, a lone screen goes back to the middle of the page on release.
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, from + QPoint(30, 20));
  EXPECT_TRUE(NothingOf(kSetWindowGeometry, mark));

  Press(lock);
  ASSERT_TRUE(ProcessUntil([&] { return window->core().locks().outputsLocked(); }));
  EXPECT_TRUE(Find(Layout(), QAccessible::Graphic, "OUTPUT:DVI-1")->state().readOnly);
  EXPECT_NE(Pip1(), nullptr);
}

}  // namespace
}  // namespace qv
