// The LED configuration page against the simulator: a click reaches the
// processor through the real link, and a second later, on the window's own
// timers, the tool its Info.ini names starts.
#include <gtest/gtest.h>

#include <QTest>

#include "pages/led/ZLEDCfgDlg.h"
#include "support/SimConsole.h"
#include "support/StandInLedTool.h"

namespace qv {
namespace {

using test::ProcessUntil;

constexpr int kLedConfigCommand = 37;

class ZLEDCfgDlgSimTest : public test::SimConsoleTest {
 protected:
  void SetUp() override {
    ShowWindow();
    ASSERT_TRUE(Connect());
  }
};

TEST_F(ZLEDCfgDlgSimTest, AClickOnTheThirdPortReachesTheProcessorAndStartsTheTool) {
  const test::StandInLedTool tool(dir.path() / "led", dir.path() / "Info.ini");
  window->HandlePageRequest(PageRequest::LedConfigurationPage, 0);
  ZBaseDialog* page = window->page(PageId::LedConfig);
  ASSERT_TRUE(ProcessUntil([&] { return page->isVisible(); }));

  const std::size_t mark = Mark();
  const QPoint at = ZLEDCfgDlg::PortArea(2, page->width()).center();
  QWidget* area = page->childAt(at);
  ASSERT_NE(area, nullptr);
  QTest::mouseClick(area, Qt::LeftButton, {}, area->mapFrom(page, at));
  const auto sent = ReceivedOf(kLedConfigCommand, mark, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload.substr(0, 4), "0002");

  ASSERT_TRUE(tool.AwaitLines(1));
  EXPECT_EQ(tool.Lines()[0].what, "start");
  EXPECT_EQ(tool.Lines()[0].rest, tool.StartedWithNullHere());
}

}  // namespace
}  // namespace qv
