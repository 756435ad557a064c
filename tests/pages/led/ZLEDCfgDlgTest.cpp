#include "pages/led/ZLEDCfgDlg.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <memory>

#include "pages/led/LedPortArea.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "support/StandInLedTool.h"
#include "widgets/WidgetColours.h"

namespace qv {
namespace {

using test::StandInLedTool;

constexpr int kLedConfigCommand = 37;

class ZLEDCfgDlgTest : public ::testing::Test {
 protected:
  // There are no languages by default; the shipped-texts subclass passes the source tree's lang
  // folder instead.
  explicit ZLEDCfgDlgTest(std::filesystem::path languages = {}) : harness(std::move(languages)) {}

  std::filesystem::path Settings() const { return harness.dir.path() / "Info.ini"; }
  std::unique_ptr<StandInLedTool> MakeTool() {
    return std::make_unique<StandInLedTool>(harness.dir.path() / "led", Settings());
  }
  void Build() {
    page = std::make_unique<ZLEDCfgDlg>(harness.context);
    page->resize(560, 200);
    page->show();
  }
  // A click where the operator points: on whatever the page shows there.
  void ClickAt(QPoint at) {
    // childAt finds the port area under the point, if there is one. A click beside every area goes
    // to the page itself, mapped into its coordinates.
    QWidget* target = page->childAt(at);
    if (!target) target = page.get();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page.get(), at));
  }
  void Click(int port) { ClickAt(ZLEDCfgDlg::PortArea(port, page->width()).center()); }
  void Wait(int ms) { harness.core.scheduler.Advance(ms); }
  // Every command sent must be the LED configuration command with byte 0 set to zero. Ports are
  // collected from byte 1 in the order they were sent.
  std::vector<int> SentPorts() const {
    std::vector<int> ports;
    for (const auto& c : harness.link.sent) {
      EXPECT_EQ(c.type, kLedConfigCommand);
      EXPECT_EQ(c.payload[0], 0);
      ports.push_back(c.payload[1]);
    }
    return ports;
  }

  test::PageHarness harness;
  std::unique_ptr<ZLEDCfgDlg> page;
};

TEST_F(ZLEDCfgDlgTest, TheFourPortsStandInTwoRowsAsWideAsThePageAllows) {
  struct Case {
    int width;
    QRect first, second, third, fourth;
  };
  // Port areas are (width - 60) / 2 wide, rounded down, and 40 high. They sit at x 5 and at 5 +
  // area width + 30, in rows at y 46 and 116. A page of 560 gives 250 and 285; a page of 401 gives
  // 170 and 205.
  const Case cases[] = {
      {560, {5, 46, 250, 40}, {285, 46, 250, 40}, {5, 116, 250, 40}, {285, 116, 250, 40}},
      {401, {5, 46, 170, 40}, {205, 46, 170, 40}, {5, 116, 170, 40}, {205, 116, 170, 40}},
      {300, {5, 46, 120, 40}, {155, 46, 120, 40}, {5, 116, 120, 40}, {155, 116, 120, 40}},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    page->resize(c.width, 200);
    const QRect expected[] = {c.first, c.second, c.third, c.fourth};
    for (int port = 0; port < ZLEDCfgDlg::kPortCount; ++port) {
      EXPECT_EQ(test::FindControl<LedPortArea>(*page, 2150 + port).geometry(), expected[port])
          << port;
    }
  }
}

TEST_F(ZLEDCfgDlgTest, AClickOnAPortSendsItAtOnceAndAClickBesideThePortsNothing) {
  struct Case {
    const char* name;
    QPoint at;
    std::vector<int> sent;
  };
  // At width 560 the second port spans x 285 to 534 and y 46 to 85, so (534, 85) is its last
  // pixel. The gaps are x 255 to 284 and y 86 to 115.
  const Case cases[] = {
      {"the first port", {130, 66}, {0}},
      {"the second port, its right edge", {534, 85}, {1}},
      {"the third port, not drawn", {20, 130}, {2}},
      {"the fourth port, not drawn", {300, 150}, {3}},
      {"between the columns", {270, 66}, {}},
      {"between the rows", {130, 100}, {}},
      {"in the title band", {130, 10}, {}},
      {"below the ports", {130, 170}, {}},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness.link.sent.clear();
    ClickAt(c.at);
    EXPECT_EQ(SentPorts(), c.sent);
  }
}

TEST_F(ZLEDCfgDlgTest, ASecondLaterTheFirstChosenPortStartsTheToolOnceInItsFolder) {
  const auto tool = MakeTool();
  Build();
  Click(0);
  // The step after a click waits 1000 ms on the harness scheduler, so after 999 ms there is no
  // active port and no tool.
  Wait(999);
  EXPECT_EQ(page->activePort(), -1);
  EXPECT_FALSE(page->tool().Running());

  Wait(1);
  EXPECT_EQ(page->activePort(), 0);
  EXPECT_TRUE(page->tool().Running());
  ASSERT_TRUE(tool->AwaitLines(1));
  const auto lines = tool->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].what, "start");
  EXPECT_EQ(lines[0].rest, tool->StartedWithNullHere());
}

TEST_F(ZLEDCfgDlgTest, TheActivePortAgainOnlySendsAnotherPortRestartsTheTool) {
  const auto tool = MakeTool();
  Build();
  Click(1);
  Wait(1000);
  ASSERT_TRUE(tool->AwaitLines(1));

  // Clicking the active port again sends the port but keeps the running tool. Clicking another
  // port asks that tool to end and starts a new process.
  Click(1);
  Wait(1000);
  EXPECT_TRUE(page->tool().Running());
  Click(0);
  Wait(1000);
  EXPECT_EQ(page->activePort(), 0);
  ASSERT_TRUE(tool->AwaitLines(3));

  EXPECT_EQ(SentPorts(), (std::vector<int>{1, 1, 0}));
  const auto lines = tool->Lines();
  ASSERT_EQ(lines.size(), 3u) << "one tool for the port chosen twice, then one more";
  EXPECT_EQ(lines[0].what, "start");
  EXPECT_EQ(lines[1].what, "term");
  EXPECT_EQ(lines[1].pid, lines[0].pid);
  EXPECT_EQ(lines[2].what, "start");
  EXPECT_NE(lines[2].pid, lines[0].pid);
  EXPECT_EQ(lines[2].rest, tool->StartedWithNullHere());
}

TEST_F(ZLEDCfgDlgTest, TheActivePortStartsTheToolAgainOnceTheOperatorClosedIt) {
  const auto tool = MakeTool();
  Build();
  Click(2);
  Wait(1000);
  ASSERT_TRUE(tool->AwaitLines(1));
  ::kill(static_cast<pid_t>(tool->Lines()[0].pid), SIGTERM);
  // The tool is ended from outside, as an operator closing it would. The page must notice, so the
  // next click on the same port starts the tool again, and it logs start, term, start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->tool().Running(); }));

  Click(2);
  Wait(1000);
  ASSERT_TRUE(tool->AwaitLines(3));
  EXPECT_EQ(tool->Lines()[2].what, "start");
}

TEST_F(ZLEDCfgDlgTest, AClickDuringTheWaitReplacesTheStepTheEarlierOneHadPending) {
  const auto tool = MakeTool();
  Build();
  Click(0);
  Wait(500);
  // The second click, at 500 ms, replaces the first click's pending step, so at 1000 ms nothing is
  // active. The second click's own step runs at 1500 ms and leaves no timers.
  Click(1);
  Wait(500);
  EXPECT_EQ(page->activePort(), -1) << "the first click's step gave way";
  EXPECT_FALSE(page->tool().Running());

  Wait(500);
  EXPECT_EQ(page->activePort(), 1);
  EXPECT_FALSE(harness.core.scheduler.HasTimers());
  EXPECT_EQ(SentPorts(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(tool->AwaitLines(1));
  EXPECT_EQ(tool->Lines().size(), 1u);
}

TEST_F(ZLEDCfgDlgTest, WithoutAToolFolderThePortIsChosenAndNothingStarts) {
  struct Case {
    const char* name;
    std::function<void()> configure;
  };
  const std::filesystem::path empty = harness.dir.path() / "empty";
  std::filesystem::create_directories(empty);
  const Case cases[] = {
      {"no entry", [&] { StandInLedTool::Configure(Settings(), nullptr); }},
      {"an empty entry", [&] { StandInLedTool::Configure(Settings(), ""); }},
      {"a folder without the tool", [&] { StandInLedTool::Configure(Settings(), empty.string()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.configure();
    // Build runs for each case and replaces the page, so each configuration is met by a fresh
    // page.
    Build();
    Click(3);
    Wait(1000);
    EXPECT_EQ(page->activePort(), 3);
    EXPECT_FALSE(page->tool().Running());
  }
}

TEST_F(ZLEDCfgDlgTest, OnlyTheFirstTwoPortsAreDrawnAndTheActiveOneIsMarked) {
  Build();
  // holds looks for any pixel of the colour inside a port's area. plain requires every pixel there
  // to be the ground colour, that is, nothing drawn.
  const auto holds = [&](const QImage& image, int port, const QColor& colour) {
    const QRect area = ZLEDCfgDlg::PortArea(port, page->width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (image.pixelColor(x, y) == colour) return true;
      }
    }
    return false;
  };
  const auto plain = [&](const QImage& image, int port) {
    const QRect area = ZLEDCfgDlg::PortArea(port, page->width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (image.pixelColor(x, y) != colours::kGround) return false;
      }
    }
    return true;
  };

  QImage image = page->grab().toImage();
  for (int port : {0, 1}) EXPECT_FALSE(plain(image, port)) << port;
  for (int port : {2, 3}) EXPECT_TRUE(plain(image, port)) << port;
  for (int port : {0, 1}) EXPECT_FALSE(holds(image, port, colours::kAccent)) << port;

  Click(1);
  Wait(1000);
  image = page->grab().toImage();
  EXPECT_FALSE(holds(image, 0, colours::kAccent));
  EXPECT_TRUE(holds(image, 1, colours::kAccent));

  Click(2);
  Wait(1000);
  image = page->grab().toImage();
  // Choosing the undrawn port 2 takes the accent mark off port 1 and still draws nothing in port
  // 2's area.
  EXPECT_FALSE(holds(image, 1, colours::kAccent)) << "the mark left with the port";
  EXPECT_TRUE(plain(image, 2)) << "an undrawn port stays undrawn when chosen";
}

class ZLEDCfgDlgShippedTextsTest : public ZLEDCfgDlgTest {
 protected:
  ZLEDCfgDlgShippedTextsTest() : ZLEDCfgDlgTest(std::filesystem::path(QV_SOURCE_DIR) / "lang") {}
};

TEST_F(ZLEDCfgDlgShippedTextsTest, ThePageIsNamedByItsOwnTitleAndEachPortIsAButton) {
  struct Case {
    const char* language;
    const char* title;
  };
  const Case cases[] = {{"English", "LED Configuration"}, {"Chinese", "LED 配置"}};
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    harness.SelectLanguage(c.language);
    page->ApplyLanguage(harness.texts);
    EXPECT_EQ(page->title(), QString::fromUtf8(c.title));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(page.get());
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.title));

    std::vector<QString> names;
    for (int i = 0; i < iface->childCount(); ++i) {
      QAccessibleInterface* child = iface->child(i);
      if (qobject_cast<LedPortArea*>(child->object())) {
        EXPECT_EQ(child->role(), QAccessible::Button);
        names.push_back(child->text(QAccessible::Name));
      }
    }
    EXPECT_EQ(names, (std::vector<QString>{"DVI-1", "DVI-2", "DVI-3", "DVI-4"}));
  }

  harness.link.sent.clear();
  // Id 2153 is the fourth port area: 2150 plus its index, as in the layout test.
  QAccessibleInterface* fourth =
      QAccessible::queryAccessibleInterface(&test::FindControl<LedPortArea>(*page, 2153));
  fourth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The press is animated: the click comes a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.link.sent.empty(); }));
  EXPECT_EQ(SentPorts(), (std::vector<int>{3}));
}

}  // namespace
}  // namespace qv
