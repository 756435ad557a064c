/*
 * Tests the logo page against a harness model and link. The fixture fills a 1920 x 1080 record
 * with window 3 on, showing input 1, at x 1000 with a 400 x 200 active area. It then makes and
 * shows the page and clears what showing sent and requested, so each test sees only what it
 * triggers. Tests type into fields and click controls found by id. They then check the logo
 * commands sent, the record, page requests, messages and which controls are enabled.
 */
#include "pages/logo/ZLogoDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "pages/logo/LogoPreview.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/CGdipButton.h"

namespace qv {
namespace {

using test::FindControl;

// Command type of the logo commands; Ops keeps only these.
constexpr int kSetLogo = 9;
// Control ids that FindControl looks up on the page.
constexpr int kLogo = 1315, kOnOff = 1165, kFirstSlot = 1395, kFirstAction = 1412, kHStart = 1356,
              kWidth = 1365;

class ZLogoDlgTest : public ::testing::Test {
 protected:
  ZLogoDlgTest() {
    DeviceStatusRecord& r = harness.model.rec;
    r.HReso = 1920;
    r.VReso = 1080;
    r.Chnl[3].ChnlOnOff = 1;
    r.Chnl[3].ChnlInput = 1;
    r.Chnl[3].HPos = 1000;
    r.Chnl[3].HAct = 400;
    r.Chnl[3].VAct = 200;
    // Input 1 has a signal; the first test clears it to see a save refused.
    r.InputState[1] = 1;
    page = std::make_unique<ZLogoDlg>(harness.context);
    test::RecordRequests(*page, requests);
    QObject::connect(page.get(), &ZBaseDialog::message,
                     [this](const QString& text) { messages.push_back(text); });
    page->show();
    page->OnPageShown(PageId::Logo, true);
    harness.link.sent.clear();
    requests.clear();
  }
  void Click(int id) {
    QTest::mouseClick(&FindControl<QAbstractButton>(*page, id), Qt::LeftButton);
  }
  // The first payload byte of each logo command, in the order sent.
  std::vector<int> Ops() const {
    std::vector<int> ops;
    for (const auto& c : harness.link.sent) {
      if (c.type == kSetLogo) ops.push_back(c.payload[0]);
    }
    return ops;
  }

  test::PageHarness harness;
  std::unique_ptr<ZLogoDlg> page;
  std::vector<test::Request> requests;
  std::vector<QString> messages;
};

TEST_F(ZLogoDlgTest, APartOfWindow3IsMarkedAndSavedIntoASlot) {
  test::TypeInto(FindControl<oRealEdit>(*page, kHStart), "100");
  // Width 500 from start 100 would pass window 3's 400, so the rect keeps 400 - 100 = 300; its
  // height is window 3's 200.
  test::TypeInto(FindControl<oRealEdit>(*page, kWidth), "500");
  EXPECT_EQ(page->control().view().rect, (LogoControl::Rect{100, 0, 300, 200}))
      << "held to window 3";
  ASSERT_TRUE(page->preview().shown());
  EXPECT_GT(page->preview().shown()->x, 0);

  // Saving into the first slot sends three ops of 3 and then one of 2, and stores the 300 width.
  Click(kFirstAction);
  EXPECT_EQ(Ops(), (std::vector<int>{3, 3, 3, 2}));
  EXPECT_EQ(harness.model.rec.LogoHAct[0], 300);
  EXPECT_TRUE(FindControl<QPushButton>(*page, 1420).isEnabled()) << "the slot can be cleared";

  // With input 1 showing no signal, the save only posts a message.
  harness.model.rec.InputState[1] = 0;
  harness.link.sent.clear();
  Click(kFirstAction);
  EXPECT_EQ(messages, std::vector<QString>{"PIP3 Input Source Is  Signal Off"});
  EXPECT_TRUE(harness.link.sent.empty());
}

// The start typed past window 3 is moved back to its width less eight, and
// the field shows it while the caret is still in it.
TEST_F(ZLogoDlgTest, AStartPastWindow3ShowsTheStartMovedBack) {
  // The page must be the active window for the field to keep focus, which each case checks.
  QApplication::setActiveWindow(page.get());
  const struct {
    int start, size;
    const char* typed;
    const char* startShown;
  } cases[] = {{kHStart, kWidth, "396", "392"}, {1357, 1367, "5000", "192"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    oRealEdit& start = FindControl<oRealEdit>(*page, c.start);
    test::TypeInto(start, c.typed);
    ASSERT_TRUE(start.hasFocus());
    EXPECT_EQ(start.text(), c.startShown);
    EXPECT_EQ(start.value(), QString(c.startShown).toInt());
    EXPECT_EQ(FindControl<oRealEdit>(*page, c.size).text(), "8");
  }
  EXPECT_EQ(page->control().view().rect, (LogoControl::Rect{392, 192, 8, 8}));
}

TEST_F(ZLogoDlgTest, TheLogoWindowAsksBeforeAMovedLogoTurnsOn) {
  DeviceStatusRecord& r = harness.model.rec;
  // Slot 2 holds a 200 x 100 logo and is the current one.
  r.LogoValid[2] = 1;
  r.LogoHAct[2] = 200;
  r.LogoVAct[2] = 100;
  r.LogoCurId = 2;
  // Opening the logo window sends op 4 and asks for window 3 to be updated with 1.
  Click(kLogo);
  EXPECT_EQ(Ops(), (std::vector<int>{4}));
  EXPECT_EQ(requests.front(), test::Request(PageRequest::UpdateWindow3, 1));
  EXPECT_FALSE(FindControl<QAbstractButton>(*page, kFirstSlot).isEnabled()) << "an empty slot";
  EXPECT_TRUE(FindControl<QAbstractButton>(*page, kFirstSlot + 2).isEnabled());

  // A new start moves the logo from its stored place, so turning it on needs a confirmation.
  test::TypeInto(FindControl<oRealEdit>(*page, kHStart), "500");
  harness.link.sent.clear();
  // Answered no: nothing is sent, the switch flips back and the view returns to x 0.
  harness.answer = false;
  Click(kOnOff);
  EXPECT_EQ(harness.confirmed, std::vector<QString>{"Logo Position is changed, please Load logo"});
  EXPECT_TRUE(harness.link.sent.empty());
  EXPECT_FALSE(FindControl<CGdipButton>(*page, kOnOff).state()) << "flipped back";
  EXPECT_EQ(page->control().view().rect.x, 0) << "the stored place again";
}

TEST_F(ZLogoDlgTest, ThePip3SwitchOfTheLogoWindowTurnsTheLogo) {
  harness.model.rec.LogoUsage = 1;
  harness.model.rec.LogoValid[0] = 1;
  harness.model.rec.LogoHAct[0] = 100;
  harness.model.rec.LogoVAct[0] = 50;
  // The reply loads usage 1 and the filled slot 0, so the switch request can turn the logo on with
  // op 5.
  page->OnReply(ReplyKind::LogoReply, 0);
  harness.link.sent.clear();
  page->OnPageRequest(PageRequest::LogoSwitched, 1, {});
  EXPECT_EQ(Ops(), (std::vector<int>{5}));
  EXPECT_EQ(harness.model.rec.LogoOnOff, 1);
  EXPECT_TRUE(FindControl<CGdipButton>(*page, kOnOff).state());
}

}  // namespace
}  // namespace qv
