/*
 * Exercises the crop page against a harness model whose crop records all start switched on,
 * unshifted and a full 1920 x 1080. A typed edit must keep the crop inside the input frame and
 * update the record of the current window. It must also send a crop command, raise a CropChanged
 * page request and move the preview. The record a window edits is looked up through
 * PictureRecordOf, so it changes with the window's input.
 */
#include "pages/crop/ZCropDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "pages/crop/CropPreview.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/CGdipButton.h"
#include "widgets/ControlId.h"
#include "widgets/oRealEdit.h"

namespace qv {
namespace {

using test::Request;

constexpr int kSetCrop = 5;
constexpr int kHStart = 1851, kWidth = 1855;

class ZCropDlgTest : public ::testing::Test {
 protected:
  ZCropDlgTest() {
    for (CropSettings& c : harness.model.rec.Crop) {
      c = {.CropOnOff = 1,
           .HPos = 0,
           .VPos = 0,
           .HAct = 1920,
           .VAct = 1080,
           .HTotal = 1920,
           .VTotal = 1080};
    }
    page = std::make_unique<ZCropDlg>(harness.context);
    test::RecordRequests(*page, requests);
    page->OnReply(ReplyKind::FullStateReply, 0);
    page->show();
  }
  template <typename W>
  W& Find(int id) {
    return test::FindControl<W>(*page, id);
  }
  void Type(int id, const QString& text) { test::TypeInto(Find<oRealEdit>(id), text); }
  CropSettings& Record(int window) {
    return harness.model.rec.Crop[harness.model.PictureRecordOf(window)];
  }

  test::PageHarness harness;
  std::unique_ptr<ZCropDlg> page;
  std::vector<Request> requests;
};

TEST_F(ZCropDlgTest, TheCropIsHeldInsideTheInputFrame) {
  page->ChooseWindow(1);
  Type(kWidth, "1000");
  // The width of 1000 is typed first, so a start of 1500 is held at 1920 - 1000 = 920, both in the
  // field and in window 1's record.
  Type(kHStart, "1500");
  EXPECT_EQ(Find<oRealEdit>(kHStart).value(), 920);
  EXPECT_EQ(Record(1).HPos, 920);
  EXPECT_EQ(Record(1).HAct, 1000);
  ASSERT_FALSE(harness.link.sent.empty());
  EXPECT_EQ(harness.link.sent.back().type, kSetCrop);
  EXPECT_EQ(harness.link.sent.back().payload[0], 1);
  EXPECT_EQ(harness.link.sent.back().payload[10], 0);
  const int group = harness.model.SourceGroupOf(1);
  // The request argument packs the window's source group above the window number: group * 256 + 1.
  EXPECT_EQ(requests.back(), Request(PageRequest::CropChanged, group * 256 + 1));
  // 920 of 1920 in a 130 pixel frame: 62.3; 1000: 67.7.
  EXPECT_EQ(page->preview().area(), (Rect{62, 0, 130, 100}));
}

// A start typed beyond the frame less the width is held there, and the
// field shows it while the caret is still in it.
TEST_F(ZCropDlgTest, AStartBeyondTheFrameShowsWhereItIsHeld) {
  QApplication::setActiveWindow(page.get());
  const struct {
    int start, size;
    const char* sizeTyped;
    const char* typed;
    const char* shown;
  } cases[] = {{kHStart, kWidth, "1000", "1500", "920"}, {1853, 1857, "600", "9999", "480"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.size, c.sizeTyped);
    oRealEdit& start = Find<oRealEdit>(c.start);
    Type(c.start, c.typed);
    ASSERT_TRUE(start.hasFocus());
    EXPECT_EQ(start.text(), c.shown);
    EXPECT_EQ(start.value(), QString(c.shown).toInt());
  }
  EXPECT_EQ(Record(0).HPos, 920);
  EXPECT_EQ(Record(0).VPos, 480);
}

TEST_F(ZCropDlgTest, ResetOnlyWhileTheCropIsOn) {
  CGdipButton& onOff = Find<CGdipButton>(1165);
  QTest::mouseClick(&onOff, Qt::LeftButton);
  EXPECT_EQ(Record(0).CropOnOff, 0);
  EXPECT_FALSE(Find<oRealEdit>(kHStart).isEnabled());
  ASSERT_EQ(harness.link.sent.size(), 1u);
  QPushButton& reset = Find<QPushButton>(1858);
  // While the crop is off, reset sends nothing. Once the crop is back on, a reset is the third
  // command, with byte 10 set to 1 where an edit leaves it 0.
  QTest::mouseClick(&reset, Qt::LeftButton);
  EXPECT_EQ(harness.link.sent.size(), 1u);
  QTest::mouseClick(&onOff, Qt::LeftButton);
  QTest::mouseClick(&reset, Qt::LeftButton);
  ASSERT_EQ(harness.link.sent.size(), 3u);
  EXPECT_EQ(harness.link.sent[2].payload[10], 1);
}

TEST_F(ZCropDlgTest, AnInputChangeEditsThatInputsRecordAndTotalsOfZeroStillDraw) {
  CropSettings& before = Record(0);
  harness.model.rec.Chnl[0].ChnlInput = 9;
  CropSettings& after = Record(0);
  // Input 9 maps window 0 to another crop record. References into the record array stay valid, so
  // both records can be checked after the edit.
  ASSERT_NE(&before, &after);
  after = {
      .CropOnOff = 1, .HPos = 10, .VPos = 20, .HAct = 30, .VAct = 40, .HTotal = 0, .VTotal = 0};
  page->OnPageRequest(PageRequest::InputChanged, 0, {});
  EXPECT_EQ(Find<oRealEdit>(kHStart).value(), 10);
  // With totals of zero, the preview takes the values unscaled: the expected corners are 10 + 30 =
  // 40 and 20 + 40 = 60.
  EXPECT_EQ(page->preview().area(), (Rect{10, 20, 40, 60}));
  Type(kHStart, "100");
  EXPECT_EQ(after.HPos, 100);
  EXPECT_EQ(before.HPos, 0);
}

}  // namespace
}  // namespace qv
