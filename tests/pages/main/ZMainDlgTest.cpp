// The main page alone: its canvas as assistive tools see it, the arrow keys,
// undo and redo and what holds them, and Fit.
#include "pages/main/ZMainDlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <utility>
#include <vector>

#include "logic/main/WindowPlacementPrinter.h"
#include "pages/main/CPictureCtrl.h"
#include "support/PageHarness.h"

namespace qv {
namespace {

using Sent = std::pair<int, WindowPlacement>;

// Windows 0 and 1 start here: x, y, width, height, rotation.
constexpr WindowPlacement kMain{100, 50, 960, 540, 0};
constexpr WindowPlacement kPip1{1280, 60, 560, 315, 0};

// A copy of p shifted by dx and dy.
WindowPlacement Moved(WindowPlacement p, int dx, int dy = 0) {
  p.x += dx;
  p.y += dy;
  return p;
}

class ZMainDlgTest : public ::testing::Test {
 protected:
  // Windows 0 and 1 are on in a 1920 x 1080 record. The page is made active so it takes focus and
  // keys, and a full state reply loads the record. Anything sent before a test starts is cleared.
  ZMainDlgTest() : harness(std::filesystem::path(QV_SOURCE_DIR) / "lang") {
    harness.SelectLanguage("English");
    DeviceStatusRecord& r = harness.model.rec;
    r.HReso = 1920;
    r.VReso = 1080;
    r.Chnl[0].ChnlOnOff = 1;
    kMain.WriteTo(r.Chnl[0]);
    r.Chnl[1].ChnlOnOff = 1;
    kPip1.WriteTo(r.Chnl[1]);
    page = std::make_unique<ZMainDlg>(harness.context);
    page->ApplyLanguage(harness.texts);
    page->resize(950, 530);
    page->show();
    QApplication::setActiveWindow(page.get());
    page->OnReply(ReplyKind::FullStateReply, 0);
    harness.link.sent.clear();
  }

  CPictureCtrl& canvas() { return page->canvas(); }
  MainPageLayout& layout() { return page->layout(); }
  void PressWindow(int k) { ASSERT_TRUE(canvas().PressCell(layout().cell(k))); }
  // The key goes straight to the canvas; held marks it as an auto-repeat.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, bool held = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), held);
    QApplication::sendEvent(&canvas(), &press);
  }
  // The processor reports the window as the reply handling stores it.
  void Report(int k, const WindowPlacement& p) {
    // As if the processor answered: the record first, then the reply.
    p.WriteTo(harness.model.rec.Chnl[k]);
    page->OnReply(ReplyKind::WindowGeometryReply, k);
  }
  // The output page changed and sent the window.
  void ChangedOnTheOutputPage(int k, const WindowPlacement& p) {
    p.WriteTo(harness.model.rec.Chnl[k]);
    // The command goes out as the output page sends it, then the main page is told of the change.
    harness.encoder.EncodeAndSend(CommandType::SetWindowGeometry, {static_cast<uint8_t>(k)});
    page->OnPageRequest(PageRequest::PlaceWindow, k, {});
  }
  // The window and placement of every SetWindowGeometry sent.
  std::vector<Sent> SentPlacements() const {
    std::vector<Sent> sent;
    for (const test::SentCommand& c : harness.link.sent) {
      if (c.type != static_cast<int>(CommandType::SetWindowGeometry)) continue;
      // Little-endian: low byte at `at`, high at `at + 1`. Byte 0 is the window, bytes 1 to 8 are
      // x, y, width and height, and byte 10 is the rotation.
      const auto u16 = [&c](int at) { return c.payload[at] | c.payload[at + 1] << 8; };
      sent.emplace_back(c.payload[0],
                        WindowPlacement{u16(1), u16(3), u16(5), u16(7), c.payload[10]});
    }
    return sent;
  }
  // Found by shown text, so after a language change the translated text is needed; throws if no
  // button matches.
  QPushButton& Button(const char* text) {
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
      if (b->text() == QString::fromUtf8(text)) return *b;
    }
    throw std::runtime_error(std::string("no button ") + text);
  }

  test::PageHarness harness;
  std::unique_ptr<ZMainDlg> page;
};

TEST_F(ZMainDlgTest, TheCanvasIsOneObjectNamedLayoutWithItsCellsAsChildren) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&canvas());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Canvas);
  EXPECT_EQ(iface->text(QAccessible::Name), "Layout");
  QStringList names;
  QAccessibleInterface* pip = nullptr;
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    // Only the cells count; the canvas may have other children.
    if (child->role() != QAccessible::Graphic) continue;
    EXPECT_EQ(iface->indexOfChild(child), i);
    names << child->text(QAccessible::Name);
    if (names.back().startsWith("PIP-1 : ")) pip = child;
  }
  EXPECT_EQ(names, (QStringList{"Main : DVI-1", "PIP-1 : DVI-1", "OUTPUT:DVI-1"}));
  ASSERT_NE(pip, nullptr);
  EXPECT_EQ(pip->text(QAccessible::Description), "Pos:[1280,60] Size:[560,315]");

  // Pressed as a screen reader presses it: current, and the keys go to the canvas.
  pip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(layout().currentWindow(), 1);
  EXPECT_TRUE(canvas().hasFocus());
  EXPECT_TRUE(pip->state().selected);
  EXPECT_TRUE(pip->state().focused);
  EXPECT_EQ(iface->focusChild(), pip);

  // The canvas name and the button texts follow the chosen language.
  harness.SelectLanguage("Chinese");
  page->ApplyLanguage(harness.texts);
  EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("布局"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&Button("撤销"))->text(QAccessible::Name),
            QString::fromUtf8("撤销"));
}

TEST_F(ZMainDlgTest, EachArrowKeyPressSendsOneNudgeAndAHeldKeyNeverQueuesMore) {
  PressWindow(0);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::AltModifier);
  // x goes 100 to 101 to 111, Alt+Down grows the height by 1, and Ctrl+Right sends nothing.
  Key(Qt::Key_Right, Qt::ControlModifier);  // not a nudge
  WindowPlacement grown = Moved(kMain, 11);
  grown.height += 1;
  EXPECT_EQ(SentPlacements(),
            (std::vector<Sent>{{0, Moved(kMain, 1)}, {0, Moved(kMain, 11)}, {0, grown}}));

  // Held: the press goes at once, its repeats wait for the answers. A
  // repeat comes marked, or as a release and a press at the same moment.
  Key(Qt::Key_Left);
  // One press, three marked repeats and two release-press pairs: six steps left.
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, {}, true);
  for (quint64 at : {5000, 5040}) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, {});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, {});
    release.setTimestamp(at);
    press.setTimestamp(at);
    QApplication::sendEvent(&canvas(), &release);
    QApplication::sendEvent(&canvas(), &press);
  }
  // Only the press went; the record already holds 111 - 6 = 105, as the cell shows.
  EXPECT_EQ(SentPlacements().size(), 4u);
  EXPECT_EQ(WindowPlacement::Of(harness.model.rec.Chnl[0]), Moved(grown, -6));
  EXPECT_EQ(layout().canvas().Cell(layout().cell(0))->ShownPosition(), (Point{105, 50}));
  // Answering the sent placements lets the waiting repeats go as one command to the final place.
  for (const auto& [window, placement] : std::vector<Sent>(SentPlacements())) {
    Report(window, placement);
  }
  EXPECT_EQ(SentPlacements().back(), (Sent{0, Moved(grown, -6)}));
  EXPECT_EQ(SentPlacements().size(), 5u);

  // Three presses and a held key: four steps.
  EXPECT_EQ(page->history().stack().count(), 4);
  harness.link.sent.clear();
  // The held-key step undoes to grown, and the Alt+Down step to x 111.
  page->Undo();
  page->Undo();
  EXPECT_EQ(SentPlacements(), (std::vector<Sent>{{0, grown}, {0, Moved(kMain, 11)}}));
}

TEST_F(ZMainDlgTest, WindowsHeldInPlaceAreNeitherNudgedNorUndone) {
  PressWindow(0);
  Key(Qt::Key_Right);
  ASSERT_TRUE(page->CanUndo());
  harness.link.sent.clear();

  // The window sets the hold and tells the pages.
  harness.locks.Set(LayoutLocks::Hold::Layers, true);
  // With layers held, undo is off and Ctrl+Z, Left and Undo send nothing.
  page->OnPageRequest(PageRequest::LockWindows, 1, {});
  EXPECT_FALSE(page->CanUndo());
  EXPECT_FALSE(Button("Undo").isEnabled());
  QTest::keyClick(&canvas(), Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Left);
  page->Undo();
  EXPECT_TRUE(SentPlacements().empty());

  harness.locks.Set(LayoutLocks::Hold::Layers, false);
  page->OnPageRequest(PageRequest::LockWindows, 0, {});
  EXPECT_TRUE(Button("Undo").isEnabled());
  QTest::keyClick(&canvas(), Qt::Key_Z, Qt::ControlModifier);
  // Released, Ctrl+Z undoes the earlier nudge back to kMain.
  EXPECT_EQ(SentPlacements(), (std::vector<Sent>{{0, kMain}}));
  EXPECT_TRUE(Button("Redo").isEnabled());

  // Window 3 becomes the logo after a change of it: the change stays.
  harness.model.rec.Chnl[3].ChnlOnOff = 1;
  ChangedOnTheOutputPage(3, {10, 10, 200, 100, 0});
  ASSERT_TRUE(page->CanUndo());
  harness.model.rec.LogoUsage = 1;
  harness.model.rec.LogoOnOff = 1;
  page->OnPageRequest(PageRequest::UpdateWindow3, 1, {});
  // Once window 3 is the logo, its step goes and nudging it sends nothing.
  EXPECT_FALSE(page->CanUndo());
  harness.link.sent.clear();
  PressWindow(3);
  Key(Qt::Key_Right);
  EXPECT_TRUE(SentPlacements().empty());
}

TEST_F(ZMainDlgTest, AWindowMovedOnItsOwnTakesOnlyItsStepsAndAFullReadTakesThemAll) {
  PressWindow(0);
  Key(Qt::Key_Right);
  ChangedOnTheOutputPage(1, Moved(kPip1, 0, 100));
  // Three steps: window 0, window 1 from the output page, window 0 again.
  Key(Qt::Key_Right);
  // The answers are the console's own: nothing goes.
  for (const auto& [window, placement] : std::vector<Sent>(SentPlacements())) {
    Report(window, placement);
  }
  ASSERT_EQ(page->history().stack().count(), 3);

  // Another console puts PIP-1 elsewhere.
  Report(1, Moved(kPip1, -500));
  EXPECT_EQ(page->history().stack().count(), 2);
  harness.link.sent.clear();
  page->Undo();
  page->Undo();
  EXPECT_FALSE(page->CanUndo());
  // Only window 0's steps are left: x 102 goes to 101, then to 100.
  EXPECT_EQ(SentPlacements(), (std::vector<Sent>{{0, Moved(kMain, 1)}, {0, kMain}}));

  page->Redo();
  ASSERT_TRUE(page->CanRedo());
  // With a step still to redo, a full state reply clears both undo and redo.
  page->OnReply(ReplyKind::FullStateReply, 0);
  EXPECT_EQ(page->history().stack().count(), 0);
  EXPECT_FALSE(Button("Undo").isEnabled());
  EXPECT_FALSE(Button("Redo").isEnabled());
}

TEST_F(ZMainDlgTest, FitReturnsFromTheOperatorsZoom) {
  ASSERT_TRUE(layout().fitting());
  const double fitted = layout().zoom();
  // Ctrl with a wheel turn changes the zoom and leaves fitting.
  QWheelEvent wheel(QPointF(400, 300), page->mapToGlobal(QPointF(400, 300)), {}, {0, -120},
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page.get(), &wheel);
  EXPECT_FALSE(layout().fitting());
  EXPECT_NE(layout().zoom(), fitted);
  QTest::mouseClick(&Button("Fit"), Qt::LeftButton);
  EXPECT_TRUE(layout().fitting());
  EXPECT_EQ(layout().zoom(), fitted);

  // In switcher mode 1, Fit is disabled.
  harness.model.rec.PvwMode = 1;
  page->OnReply(ReplyKind::PvwModeReply, 0);
  EXPECT_FALSE(Button("Fit").isEnabled());
}

}  // namespace
}  // namespace qv
