/*
 * Tests the console window by driving it as an operator and as the processor would. A fixture
 * hands the window a recording link and a temporary settings folder, swaps its prompts for
 * recorders, starts it in English, resets the shared device model and clears whatever start-up
 * sent, so each test sees only its own traffic. Tests then call window methods, click its buttons
 * or feed processor messages through Deliver. They check what the link recorded, what the operator
 * was told or asked, the waiting state and which pages are visible.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/InputPanel.h"
#include "app/LayerSwitches.h"
#include "app/ZulanDlg.h"
#include "pages/connect/ZConnectDlg.h"
#include "pages/main/CPictureCtrl.h"
#include "pages/main/ZMainDlg.h"
#include "pages/main/ZShowVideoDlg.h"
#include "pages/misc/ZMiscDlg.h"
#include "pages/testpattern/ZTstPatternDlg.h"
#include "support/PageControls.h"
#include "support/ProcessUntil.h"
#include "support/RecordingLink.h"
#include "support/TempDir.h"
#include "widgets/CDropButton.h"
#include "widgets/CSxGroupBox.h"

namespace qv {
namespace {

// Each test gets a fresh window, link and settings folder. `link` keeps a raw pointer into the
// link the window owns, so the test can read what was sent.
class ZulanDlgTest : public ::testing::Test {
 protected:
  // `dir` is declared before `link` and `window`, so it is built first and its path exists when
  // the window reads its settings location.
  ZulanDlgTest()
      : link(new test::RecordingLink),
        window(std::unique_ptr<CommLink>(link),
               SettingsLocation(dir.path(), true, SettingsLocation::Environment{})) {
    // The inform prompt records its text. The confirm prompt records its text and answers yes, so
    // any confirmation in these tests goes ahead.
    window.SetPrompts({[this](const QString& text) { informed.push_back(text); },
                       [this](const QString& text) {
                         confirmed.push_back(text);
                         return true;
                       }});
    // The window reads its texts from the language files in the source tree, which the language
    // tests below rely on.
    window.Start("en_US", std::filesystem::path(QV_SOURCE_DIR) / "lang");
    Model() = DeviceModel();  // the process-wide model, fresh for each test
    // Start may already have sent messages. Clearing them lets tests compare the link's record
    // from an empty list.
    link->sent.clear();
  }
  // The window is closed in the destructor body, before any member is destroyed, so anything
  // closing sends or tells still reaches the link and the recorders.
  ~ZulanDlgTest() override { window.close(); }

  // Hands the link a message as if the processor at address `source` sent it, then runs pending
  // events so the window's handlers have run before the test checks.
  void Deliver(int kind, std::vector<uint8_t> payload, uint8_t source = 110) {
    link->Deliver(kind, payload, 0, source);
    QCoreApplication::processEvents();
  }

  test::TempDir dir;
  test::RecordingLink* link;  // owned by the window
  ZulanDlg window;
  std::vector<QString> informed, confirmed;
};

// Each case sets the link state and health figures, then reads the lamp and the health line. Round
// trip 25300 us shows as "25 ms" and 1250 ms since the last reply as "1.3 s". With no round trip
// the line shows "–".
TEST_F(ZulanDlgTest, TheLinkLampAndHealthLineFollowTheLinksFigures) {
  using namespace std::chrono_literals;
  struct Case {
    bool answering;
    LinkHealth health;
    LinkLamp lamp;
    QString line;
  };
  const Case cases[] = {
      {false, {}, LinkLamp::Off, ""},
      {true,
       {.up = true, .roundTrip = 400us, .sinceLastReply = 200ms},
       LinkLamp::Green,
       "RTT 0.4 ms · last reply 0.2 s"},
      {true,
       {.up = true, .roundTrip = 25300us, .sinceLastReply = 1250ms, .late = true},
       LinkLamp::Amber,
       "RTT 25 ms · last reply 1.3 s"},
      {true, {.up = true, .sinceLastReply = 0ms}, LinkLamp::Green, "RTT – ms · last reply 0.0 s"},
      // The processor reported the link down: the figures cannot light the lamp.
      {false,
       {.up = true, .sinceLastReply = 0ms, .late = true},
       LinkLamp::Off,
       "RTT – ms · last reply 0.0 s"},
  };
  ControlColumn& column = window.controlColumn();
  for (const Case& c : cases) {
    // The answering flag comes from the processor. When it is false the lamp stays off, even when
    // the health figures say the link is up.
    column.SetLink(true, c.answering, "127.0.0.1");
    column.SetHealth(c.health);
    EXPECT_EQ(column.lamp(), c.lamp) << c.line.toStdString();
    EXPECT_EQ(column.healthLine().text(), c.line);
  }
  // Damaged frames and skipped bytes show only in the tooltip, not on the health line.
  column.SetHealth({.up = true, .sinceLastReply = 0ms, .badFrames = 2, .skippedBytes = 17});
  EXPECT_EQ(column.healthLine().toolTip(),
            "Damaged frames: 2 · skipped bytes: 17 since the link opened");
}

// Preset 4 was never saved, so loading it produces the "Preset is Invalid" notice, and the log
// keeps that notice under the Console source.
TEST_F(ZulanDlgTest, WhatTheConsoleTellsTheOperatorGoesToTheLog) {
  window.ChoosePreset(4);
  window.LoadPreset();
  const auto entries = window.core().log().All();
  const auto told = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
    return e.source == DiagnosticsLog::Source::Console &&
           e.text == "told the operator: Preset is Invalid";
  });
  EXPECT_NE(told, entries.end());
}

// Loading a slot that is not valid tells the operator once, sends nothing and starts no wait.
TEST_F(ZulanDlgTest, LoadingAPresetNeverSavedSaysSoAndSendsNothing) {
  window.ChoosePreset(4);
  window.LoadPreset();
  EXPECT_EQ(informed, std::vector<QString>{"Preset is Invalid"});
  EXPECT_TRUE(link->sent.empty());
  EXPECT_FALSE(window.waiting().waiting());
}

// Saving asks for confirmation first. The recorder says yes, so the preset becomes loadable.
TEST_F(ZulanDlgTest, SavedPresetLoadsAndWaitsForTheProcessor) {
  window.ChoosePreset(2);
  window.SavePreset();
  EXPECT_EQ(confirmed, std::vector<QString>{"Save The Preset?"});
  window.LoadPreset();
  // Loading sends three messages of types 1, 1 and 0. The second carries the chosen slot, 2, in
  // its second byte.
  EXPECT_EQ(link->SentTypes(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(link->sent[1].payload[0], 1);
  EXPECT_EQ(link->sent[1].payload[1], 2);
  // The window keeps waiting until the processor answers.
  EXPECT_TRUE(window.waiting().waiting());
  EXPECT_EQ(window.waiting().text(), "Waitting Operation ...");
  // The preset flags end the wait.
  Deliver(17, std::vector<uint8_t>(10, 0));
  EXPECT_FALSE(window.waiting().waiting());
  EXPECT_EQ(window.lastNotifyKind(), 23);
}

// The window's own button with `text`, not a page's.
QPushButton* OwnButton(ZulanDlg& window, const QString& text) {
  for (QPushButton* b : window.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

// A "save" on the template list would recall the template on the wall and
// mark a preset stored that was not: Save is off there, and says why.
TEST_F(ZulanDlgTest, SaveIsOffWhileTheTemplatesAreChosen) {
  QPushButton* templates = OwnButton(window, "Templates");
  QPushButton* presets = OwnButton(window, "Presets");
  QPushButton* save = OwnButton(window, "Save");
  ASSERT_TRUE(templates && presets && save);
  EXPECT_TRUE(save->isEnabled());
  templates->click();
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(save->toolTip().isEmpty());
  // Holding S and pressing a digit saves as Save does: not a template.
  QTest::keyPress(&window, Qt::Key_S);
  QTest::keyClick(&window, Qt::Key_4);
  QTest::keyRelease(&window, Qt::Key_S);
  window.SavePreset();
  EXPECT_TRUE(confirmed.empty());
  EXPECT_TRUE(link->sent.empty());
  EXPECT_FALSE(Model().PresetValid[4]);
  // Going back to the presets enables Save again and clears its tooltip.
  presets->click();
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(save->toolTip().isEmpty());
}

// A kind-31 message carries one flag byte. Any nonzero value, 4 included, shows "On". The reply is
// noted as notification kind 23, and nothing is sent back.
TEST_F(ZulanDlgTest, TheOutputLampShowsWhatTheProcessorReportsOfItsOutput) {
  const auto* lamp = window.findChild<QLabel*>("outputLamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->text(), "Output");
  for (const uint8_t flag : {1, 0, 4}) {
    Deliver(31, {flag});
    EXPECT_EQ(window.lastNotifyKind(), 23) << "noted as a reply";
    EXPECT_EQ(lamp->accessibleDescription(), flag != 0 ? "On" : "Off") << int(flag);
  }
  EXPECT_TRUE(link->sent.empty());
}

// The last octet of the address, 20, becomes the target address and is handed to the link.
TEST_F(ZulanDlgTest, ConnectingReadsTheProcessorOnceItsLinkIsUp) {
  window.ConnectTo("192.168.1.20", 61213);
  EXPECT_EQ(Model().TargetAddress, 20);
  EXPECT_EQ(link->addresses, std::vector<uint8_t>{20});
  // Messages from another source address are ignored. A kind-0 message from the target with
  // payload 1 lights the lamp and starts a read (type 0) with a wait. Payload 0 puts the lamp out.
  Deliver(0, {1}, 21);  // another processor: nothing happens
  EXPECT_TRUE(link->sent.empty());
  EXPECT_FALSE(window.linkLamp());
  Deliver(0, {1}, 20);
  EXPECT_TRUE(window.linkLamp());
  EXPECT_EQ(link->SentTypes(), std::vector<int>{0});
  EXPECT_TRUE(window.waiting().waiting());
  Deliver(0, {0}, 20);
  EXPECT_FALSE(window.linkLamp());
}

// Take sends a type-20 message whose first byte is the model's MultiMachine value, then waits for
// the processor.
TEST_F(ZulanDlgTest, TakeSendsTheMultiMachineSwitchAndWaits) {
  Model().MultiMachine = 1;
  window.Take();
  ASSERT_EQ(link->SentTypes(), std::vector<int>{20});
  EXPECT_EQ(link->sent[0].payload[0], 1);
  EXPECT_TRUE(window.waiting().waiting());
}

// The first byte of a kind-20 message decides whether Take is shown: 1 shows it, 0 hides it.
TEST_F(ZulanDlgTest, TheSwitcherPageShowsTakeWhileTheProcessorIsInSwitcherMode) {
  const QPushButton* take = window.findChild<QPushButton*>("take");
  ASSERT_NE(take, nullptr);
  // Mode, fade duration, then the program and preview flags of the four windows.
  Deliver(20, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});
  EXPECT_FALSE(take->isHidden());
  Deliver(20, std::vector<uint8_t>(16, 0));
  EXPECT_TRUE(take->isHidden());
}

// A page button toggles its page. currentPage is -1 when no page is open. The page's own close
// button also brings it back to -1.
TEST_F(ZulanDlgTest, PageButtonsOpenTheirPageAndCloseItAgain) {
  QPushButton* comm = window.pageButton(ZulanDlg::kConnectionPage);
  ZConnectDlg& page = window.page<ZConnectDlg>(PageId::Connection);
  ASSERT_TRUE(comm->isEnabled());
  EXPECT_TRUE(window.pageButton(page_button::kLogo)->isEnabled());
  comm->click();
  EXPECT_TRUE(page.isVisibleTo(&window));
  EXPECT_EQ(window.currentPage(), ZulanDlg::kConnectionPage);
  comm->click();
  EXPECT_FALSE(page.isVisibleTo(&window));
  EXPECT_EQ(window.currentPage(), -1);
  comm->click();
  page.closeButton()->click();  // the page's own close button
  EXPECT_FALSE(page.isVisibleTo(&window));
  EXPECT_EQ(window.currentPage(), -1);
}

// The keyer button opens the switcher and the keyers together, with the keyers 4 pixels right of
// the switcher. Closing the switcher closes both, and opening another page closes both.
TEST_F(ZulanDlgTest, KeyerShowsTheSwitcherAndTheKeyersTogetherAndTheyCloseTogether) {
  window.resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  window.show();
  ZBaseDialog& switcher = *window.page(PageId::Switcher);
  ZBaseDialog& keyers = *window.page(PageId::Keyer);
  window.pageButton(page_button::kKeyer)->click();
  EXPECT_TRUE(switcher.isVisible());
  EXPECT_TRUE(keyers.isVisible());
  EXPECT_EQ(keyers.x(), switcher.x() + switcher.width() + 4);
  switcher.closeButton()->click();
  EXPECT_FALSE(keyers.isVisible());
  EXPECT_EQ(window.currentPage(), -1);
  window.pageButton(page_button::kKeyer)->click();
  window.pageButton(page_button::kPip)->click();
  EXPECT_FALSE(switcher.isVisible());
  EXPECT_FALSE(keyers.isVisible());
}

QPushButton* OwnButton(const QWidget& window, const QString& text) {
  for (QPushButton* b : window.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

// These two buttons show views in the page area. Opening one closes the page that was open
// (currentPage goes to -1). The two views exclude each other, a second click closes a view, and
// any page button closes it.
TEST_F(ZulanDlgTest, TheTestPatternAndTimeTaskButtonsShowTheirViewsWhereThePagesGo) {
  QPushButton* pattern = OwnButton(window, "TEST PATTERN");
  QPushButton* tasks = OwnButton(window, "TIME/TASK");
  ASSERT_TRUE(pattern && tasks);
  ASSERT_TRUE(pattern->isEnabled() && tasks->isEnabled());
  ZBaseDialog* patternPage = window.page(PageId::TestPattern);
  ZBaseDialog* taskPage = window.page(PageId::TimeTask);
  window.pageButton(ZulanDlg::kConnectionPage)->click();
  pattern->click();
  EXPECT_EQ(window.currentPage(), -1) << "the page shown closes";
  EXPECT_TRUE(patternPage->isVisibleTo(&window));
  tasks->click();
  EXPECT_FALSE(patternPage->isVisibleTo(&window));
  EXPECT_TRUE(taskPage->isVisibleTo(&window));
  tasks->click();
  EXPECT_FALSE(taskPage->isVisibleTo(&window));
  tasks->click();
  window.pageButton(ZulanDlg::kConnectionPage)->click();
  EXPECT_FALSE(taskPage->isVisibleTo(&window)) << "a page button closes the view";
}

// The logo page leaves a geometry due while its border shows; closing the
// console sends it, without the border, before the link shuts down.
TEST_F(ZulanDlgTest, ClosingSendsTheLogoGeometryStillDueBeforeTheLinkShutsDown) {
  window.core().model().LogoGeomDirty = 1;
  window.close();
  ASSERT_TRUE(link->shutDown);
  ASSERT_EQ(link->sentBeforeShutdown, 1u);
  EXPECT_EQ(link->sent[0].type, static_cast<int>(CommandType::SetLogo));
  EXPECT_EQ(link->sent[0].payload[0], 3) << "the geometry";
  EXPECT_EQ(link->sent[0].payload[1], 0) << "without the border";
  EXPECT_EQ(window.core().model().LogoGeomDirty, 0);
}

// A button panel hears of the lamp only when its colour changes.
TEST_F(ZulanDlgTest, TheLinkLampsColourChangesAreConsoleEvents) {
  std::vector<control::ConsoleEvent> events;
  QObject::connect(&window, &ZulanDlg::consoleEvent,
                   [&](control::ConsoleEvent e) { events.push_back(e); });
  window.HandlePageRequest(PageRequest::LinkLamp, 1);
  window.HandlePageRequest(PageRequest::LinkLamp, 1);
  window.HandlePageRequest(PageRequest::LinkLamp, 0);
  EXPECT_EQ(events, (std::vector<control::ConsoleEvent>{control::ConsoleEvent::Link,
                                                        control::ConsoleEvent::Link}));
}

// Slot 2 is saved first so the later load is valid. The traffic from saving is cleared.
TEST_F(ZulanDlgTest, APatternHoldsTheLayoutAndStopsBeforeAPresetLoads) {
  window.ChoosePreset(2);
  window.SavePreset();
  link->sent.clear();
  OwnButton(window, "TEST PATTERN")->click();
  auto& page = window.page<ZTstPatternDlg>(PageId::TestPattern);
  page.SwitchPattern(true);
  auto& main = window.page<ZMainDlg>(PageId::Main);
  // True when every window cell of the main page is locked, which is how a running pattern holds
  // the layout.
  const auto windowsHeld = [&] {
    for (int k = 0; k < kWindowCount; ++k) {
      if (!main.layout().canvas().Cell(main.layout().cell(k))->locked()) return false;
    }
    return true;
  };
  const auto switches = window.inputPanel().findChildren<LayerSwitches*>();
  ASSERT_FALSE(switches.empty());
  EXPECT_TRUE(windowsHeld());
  EXPECT_FALSE(switches[0]->isEnabled());

  // Loading stops the pattern first, with two type-12 messages (the second has first byte 0), then
  // sends the preset as types 1 and 0. The pattern page closes, the cells unlock and the layer
  // switches are enabled again.
  window.LoadPreset();
  // The pattern stops, then the preset goes out.
  ASSERT_EQ(link->SentTypes(), (std::vector<int>{12, 12, 1, 0}));
  EXPECT_EQ(link->sent[1].payload[0], 0);
  EXPECT_FALSE(page.isVisibleTo(&window));
  EXPECT_FALSE(windowsHeld());
  EXPECT_TRUE(switches[0]->isEnabled());
}

// The button depends on what a window shows. Here window 2 shows input 7, whose source value is
// set to 3. InputChanged makes the window re-check. Routing window 2 elsewhere disables the button
// and closes the open page.
TEST_F(ZulanDlgTest, VgaAdjustmentOpensOnlyWhileAWindowShowsAVgaInput) {
  QPushButton* vga = window.pageButton(page_button::kVga);
  EXPECT_FALSE(vga->isEnabled());
  Model().rec.InputSrc[7] = 3;
  Model().rec.Chnl[2].ChnlInput = 7;
  window.HandlePageRequest(PageRequest::InputChanged, 2);
  ASSERT_TRUE(vga->isEnabled());
  vga->click();
  EXPECT_TRUE(window.page(PageId::Vga)->isVisibleTo(&window));
  Model().rec.Chnl[2].ChnlInput = 1;
  window.HandlePageRequest(PageRequest::InputChanged, 2);
  EXPECT_FALSE(vga->isEnabled());
  EXPECT_FALSE(window.page(PageId::Vga)->isVisibleTo(&window));
  EXPECT_EQ(window.currentPage(), -1);
}

// The misc page places the views it opens at its own view origin. Closing a view restores the page
// to its full kHeight. Leaving and reopening the page brings back the view it last showed.
TEST_F(ZulanDlgTest, TheMiscPageHoldsTheMiscAreasViewsBelowItsTabs) {
  window.resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  window.show();
  ZBaseDialog& misc = *window.page(PageId::Misc);
  ZBaseDialog& switcher = *window.page(PageId::Switcher);
  ZBaseDialog& keyers = *window.page(PageId::Keyer);
  ZBaseDialog& tasks = *window.page(PageId::TimeTask);
  QPushButton& switchButton = test::FindControl<QPushButton>(window, 1240);
  ASSERT_TRUE(switchButton.isEnabled()) << "there is a misc page to open";
  switchButton.click();
  ASSERT_TRUE(misc.isVisible());

  test::FindControl<QPushButton>(misc, 2171).click();  // Keyer
  EXPECT_TRUE(switcher.isVisible());
  EXPECT_TRUE(keyers.isVisible());
  EXPECT_EQ(switcher.pos(), misc.pos() + *misc.ViewOrigin());
  EXPECT_EQ(keyers.pos(), QPoint(switcher.x() + switcher.width() + 4, switcher.y()));
  switcher.closeButton()->click();
  EXPECT_FALSE(keyers.isVisible()) << "the view closes whole";
  EXPECT_TRUE(misc.isVisible());
  EXPECT_EQ(misc.height(), ZMiscDlg::kHeight) << "its settings are back";

  test::FindControl<QPushButton>(misc, 2173).click();  // TIME/TASK
  EXPECT_TRUE(tasks.isVisible());
  window.pageButton(page_button::kPip)->click();
  EXPECT_FALSE(misc.isVisible());
  EXPECT_FALSE(tasks.isVisible());
  window.pageButton(page_button::kMisc)->click();
  EXPECT_TRUE(tasks.isVisible()) << "the misc page comes back with the view it showed";

  // The KEYER button shows the same pages where the pages stand.
  window.pageButton(page_button::kKeyer)->click();
  EXPECT_FALSE(tasks.isVisible());
  EXPECT_EQ(switcher.pos(), misc.pos());
}

// Pages opened from misc stand 4 pixels right of it and end before the control column. Opening one
// closes the other and moves the checked state. Closing misc closes the one that is open.
TEST_F(ZulanDlgTest, ThePagesTheMiscPageOpensStandBesideIt) {
  window.resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  window.show();
  ZMiscDlg& misc = window.page<ZMiscDlg>(PageId::Misc);
  ZBaseDialog& video = *window.page(PageId::VideoSettings);
  ZBaseDialog& media = *window.page(PageId::MediaPlayer);
  window.pageButton(page_button::kMisc)->click();
  misc.opens(ZMiscDlg::Opens::VideoSettings).click();
  EXPECT_TRUE(video.isVisible());
  EXPECT_EQ(video.x(), misc.x() + misc.width() + 4);
  EXPECT_LE(video.geometry().right(), window.controlColumn().x()) << "clear of the column";
  misc.opens(ZMiscDlg::Opens::MediaPlayer).click();
  EXPECT_FALSE(video.isVisible());
  EXPECT_TRUE(media.isVisible());
  EXPECT_TRUE(misc.opens(ZMiscDlg::Opens::MediaPlayer).isChecked());
  EXPECT_FALSE(misc.opens(ZMiscDlg::Opens::VideoSettings).isChecked());
  window.pageButton(page_button::kMisc)->click();  // closing the misc page closes them
  EXPECT_FALSE(media.isVisible());
}

// Both project dialogs return `chosen`, so the test sets the path before each call.
TEST_F(ZulanDlgTest, OpenProjectTakesAReadableFileAndSaveProjectOnlyCopies) {
  ZMiscDlg& misc = window.page<ZMiscDlg>(PageId::Misc);
  QString chosen;
  Prompts prompts{[this](const QString& text) { informed.push_back(text); },
                  [](const QString&) { return true; }};
  prompts.openProject = [&chosen] { return chosen; };
  prompts.saveProject = [&chosen] { return chosen; };
  window.SetPrompts(prompts);
  const std::string started = window.core().project().ProjectPath();

  // A file that does not exist produces one message naming it, and the current project stays as it
  // was.
  chosen = QString::fromStdString((dir.path() / "missing.pro").string());
  misc.OpenProject();
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_TRUE(informed[0].contains("missing.pro"));
  EXPECT_EQ(window.core().project().ProjectPath(), started);

  // HReso 2560 is written into the copy. Saving does not switch the current project.
  Model().rec.HReso = 2560;
  chosen = QString::fromStdString((dir.path() / "copy.pro").string());
  misc.SaveProject();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "copy.pro"));
  EXPECT_EQ(window.core().project().ProjectPath(), started);

  // Opening the copy switches the project and restores 2560 over the 1024 set just before. No new
  // message is shown and no wait starts.
  Model().rec.HReso = 1024;
  misc.OpenProject();
  EXPECT_EQ(window.core().project().ProjectPath(), chosen.toStdString());
  EXPECT_EQ(Model().rec.HReso, 2560);
  EXPECT_EQ(informed.size(), 1u);
  EXPECT_FALSE(window.waiting().waiting());
}

// The texts come from the language file, not built-in defaults, and switching language changes
// them both ways.
TEST_F(ZulanDlgTest, TheMainPageAndItsWindowsTakeTheLanguageFilesTexts) {
  ZMainDlg& main = window.page<ZMainDlg>(PageId::Main);
  const auto texts = [&] {
    return std::pair(main.canvas().topSetText(), main.previewWindow().windowTitle());
  };
  // At start, the English file's texts rather than the built-in ones.
  EXPECT_EQ(texts(), std::pair(QString("Set Top"), QString("Video Display")));
  window.SwitchLanguage(ControlColumn::Language::Chinese);
  EXPECT_EQ(texts(), std::pair(QString::fromUtf8("置顶"), QString::fromUtf8("视频显示")));
  window.SwitchLanguage(ControlColumn::Language::English);
  EXPECT_EQ(texts(), std::pair(QString("Set Top"), QString("Video Display")));
}

// At start and after every output size change, the outputs fill the canvas
// with a margin, however large the window.
TEST_F(ZulanDlgTest, TheOutputsFillTheCanvasAtTheSmallestWindowAndAtALargeOne) {
  struct Case {
    const char* name;
    QSize size;
    uint8_t mosaicMode;
    int arrangement;  // -1: none
  };
  const QSize smallest(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  const Case cases[] = {
      {"one 1920 x 1080 output, smallest window", smallest, 0, -1},
      {"one 1920 x 1080 output, 2560 x 1440", {2560, 1440}, 0, -1},
      {"four panels two by two, smallest window", smallest, 5, 5},
      {"four panels two by two, 2560 x 1440", {2560, 1440}, 5, 5},
  };
  window.show();
  ZMainDlg& main = window.page<ZMainDlg>(PageId::Main);
  for (const Case& c : cases) {
    window.resize(c.size);
    QCoreApplication::processEvents();
    DeviceStatusRecord rec = Model().rec;
    rec.HReso = 1920;
    rec.VReso = 1080;
    rec.MosaicMode = c.mosaicMode;
    // The status record is sent as its raw bytes, sizeof rec long, as a kind-2 payload.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&rec);
    Deliver(2, std::vector<uint8_t>(bytes, bytes + sizeof rec));
    // The record may be handled on a later event turn, so the test runs events until the model
    // shows the new mode.
    ASSERT_TRUE(test::ProcessUntil([&] { return Model().rec.MosaicMode == c.mosaicMode; }))
        << c.name;
    if (c.arrangement >= 0) window.HandlePageRequest(PageRequest::Arrangement, c.arrangement);

    // Clipped to the page, so any part of the canvas outside the page does not count as room.
    const QRect canvas = main.canvas().geometry().intersected(main.rect());
    const MainPageLayout& layout = main.layout();
    QRect outputs;
    int shown = 0;
    // The four output screen cells start at kFirstOutputScreen. Hidden ones are skipped. Mode 5
    // shows all four, other modes one.
    for (int s = 0; s < 4; ++s) {
      const CCell& screen =
          *layout.canvas().Cell(layout.cell(MainPageLayout::kFirstOutputScreen + s));
      if (screen.hidden()) continue;
      ++shown;
      const Rect& r = screen.canvasRect();
      const QRect onCanvas(r.left, r.top, r.Width(), r.Height());
      EXPECT_TRUE(canvas.contains(onCanvas)) << c.name << ", screen " << s;
      outputs |= onCanvas;
    }
    EXPECT_EQ(shown, c.mosaicMode == 5 ? 4 : 1) << c.name;
    // Only the margins are left, on one side or the other.
    const QSize within(canvas.width() - 2 * MainPageLayout::kFitMargin,
                       canvas.height() - MainPageLayout::kFitTopBand - MainPageLayout::kFitMargin);
    // The outputs keep their proportions, so only one dimension must reach the room left after the
    // margins, within 2 pixels.
    EXPECT_TRUE(outputs.width() >= within.width() - 2 || outputs.height() >= within.height() - 2)
        << c.name << ": " << outputs.width() << " x " << outputs.height() << " on "
        << canvas.width() << " x " << canvas.height();
  }
}

// Switching language re-texts the page buttons, page titles and group captions, and stores the
// language in the settings. The helper finds the serial group under either caption.
TEST_F(ZulanDlgTest, LanguageSwitchRetextsEveryWindowAtOnce) {
  const auto serialCaption = [&] {
    for (auto* group : window.page<ZConnectDlg>(PageId::Connection).findChildren<CSxGroupBox*>()) {
      if (group->caption() == "Com Connection" ||
          group->caption() == QString::fromUtf8("串口连接")) {
        return group->caption();
      }
    }
    return QString();
  };
  window.SwitchLanguage(ControlColumn::Language::Chinese);
  EXPECT_EQ(window.pageButton(ZulanDlg::kConnectionPage)->text(), QString::fromUtf8("通讯"));
  EXPECT_EQ(window.page<ZConnectDlg>(PageId::Connection).title(), QString::fromUtf8("连接设置"));
  EXPECT_EQ(serialCaption(), QString::fromUtf8("串口连接"));
  EXPECT_EQ(window.controlColumn().findChild<QPushButton*>()->text().isEmpty(), false);
  EXPECT_EQ(window.core().settings().Language(), "Chinese");
  window.SwitchLanguage(ControlColumn::Language::English);
  EXPECT_EQ(window.pageButton(ZulanDlg::kConnectionPage)->text(), "COMM");
  EXPECT_EQ(window.page<ZConnectDlg>(PageId::Connection).title(), "Connection Setting");
  EXPECT_EQ(serialCaption(), "Com Connection");
}

TEST_F(ZulanDlgTest, SyncAndPortSwitchListsSendTheirCommands) {
  ControlColumn& column = window.controlColumn();
  // Opens the drop list and clicks the centre of row `index`, as the operator would.
  const auto choose = [](CDropButton& list, int index) {
    list.ShowList();
    QTest::mouseClick(&list.list(), Qt::LeftButton, {}, list.list().rowRect(index).center());
  };
  // Each choice updates the model and sends a type-21 message of [which list, index]: genlock 3
  // gives [0, 3], sync mode 2 gives [1, 2].
  choose(column.genlockList(), 3);
  choose(column.syncModeList(), 2);
  EXPECT_EQ(Model().rec.SyncLockMode, 3);
  EXPECT_EQ(Model().rec.SyncMode, 2);
  ASSERT_EQ(link->SentTypes(), (std::vector<int>{21, 21}));
  EXPECT_EQ(link->sent[0].payload[0], 0);
  EXPECT_EQ(link->sent[0].payload[1], 3);
  EXPECT_EQ(link->sent[1].payload[0], 1);
  EXPECT_EQ(link->sent[1].payload[1], 2);

  link->sent.clear();
  // ShowModel must run after the board flag is set for the column to take the new state.
  Model().rec.CmpBoardExist = 1;  // the port switch needs a composite board
  column.ShowModel();
  // Port switch 4 sends type 33 with [1, 4]. The type-67 state query follows later, on a timer, so
  // the test waits for it.
  choose(column.portSwitchList(), 4);
  EXPECT_EQ(Model().rec.CmpBoardMode, 4);
  ASSERT_EQ(link->SentTypes(), std::vector<int>{33});
  EXPECT_EQ(link->sent[0].payload[0], 1);
  EXPECT_EQ(link->sent[0].payload[1], 4);
  // The board is asked for its state a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return link->SentTypes() == std::vector<int>{33, 67}; }));
}

// With source 0 or 1 active, the switch sends type 33 with [0, other source] and then the type-67
// query. With any other value it sends nothing.
TEST_F(ZulanDlgTest, SignalSwitchSwapsOnlyAKnownActiveSource) {
  struct Case {
    int32_t active;
    std::vector<int> sent;
    int swapTo;
  };
  for (const Case& c : {Case{0, {33, 67}, 1}, Case{1, {33, 67}, 0}, Case{2, {}, -1}}) {
    link->sent.clear();
    Model().rec.CmpBoardActNoSrc = c.active;
    Model().rec.CmpBoardExist = 1;
    window.controlColumn().ShowModel();
    window.controlColumn().signalSwitch().click();
    QTest::qWaitFor([&] { return link->SentTypes() == c.sent; });
    ASSERT_EQ(link->SentTypes(), c.sent) << c.active;
    if (c.swapTo >= 0) {
      EXPECT_EQ(link->sent[0].payload[0], 0);
      EXPECT_EQ(link->sent[0].payload[1], c.swapTo);
    }
  }
}

// Double-clicking 10 pixels below a preset button opens a name box. For button "4" it holds the
// default name "0-3". Escape keeps the typed name, and it is stored in the settings under (0, 3).
TEST_F(ZulanDlgTest, DoubleClickUnderAPresetRenamesItInInfoIni) {
  window.resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  window.show();
  // The window's own preset button, not a page's "4".
  const auto own = window.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  // Falls back to the first button when none reads "4". The later checks then fail instead of
  // dereferencing null.
  QPushButton* button = own.at(0);
  for (QPushButton* b : own) {
    if (b->text() == "4") button = b;
  }
  const QPoint under(button->geometry().center().x(), button->geometry().bottom() + 10);
  QTest::mouseDClick(&window, Qt::LeftButton, {}, under);
  auto* box = window.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(box && box->isVisible());
  EXPECT_EQ(box->text(), "0-3");
  box->setText("Walk-in");
  QTest::keyClick(box, Qt::Key_Escape);  // Esc keeps the name, as Enter does
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(window.presetName(3), "Walk-in");
  EXPECT_EQ(window.core().settings().PresetName(0, 3), "Walk-in");
}

// An empty name is not kept: button "6" shows its default name "0-5" again.
TEST_F(ZulanDlgTest, APresetRenamedToNothingShowsItsDefaultName) {
  window.resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
  window.show();
  QPushButton* button = OwnButton(window, "6");
  ASSERT_NE(button, nullptr);
  const QPoint under(button->geometry().center().x(), button->geometry().bottom() + 10);
  QTest::mouseDClick(&window, Qt::LeftButton, {}, under);
  auto* box = window.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(box && box->isVisible());
  box->clear();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(window.presetName(5), "0-5");
}

// No processor answers here. The test's own bound is 30000 for ProcessUntil, and when the wait
// gives up the operator is told "Failed".
TEST_F(ZulanDlgTest, AProcessorThatNeverAnswersDoesNotLockTheWindow) {
  window.waiting().ShowWaiting("Getting Data From Desitination... ", 30);
  // The deadline only bounds a hang: the waiting gives up by itself.
  EXPECT_TRUE(test::ProcessUntil([&] { return !window.waiting().waiting(); }, 30'000));
  EXPECT_EQ(informed, std::vector<QString>{"Failed"});
}

}  // namespace
}  // namespace qv
