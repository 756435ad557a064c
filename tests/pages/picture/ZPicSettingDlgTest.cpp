/*
 * Unit tests for the picture settings page, run against a PageHarness. The fixture sets user mode
 * 7, bright level 10 and gamma 2.0. It gives every picture record contrast 50, colour temperature
 * 8 and a Brightness equal to its own index, so the brightness shown tells which record the page
 * is on. A full-state reply then loads the controls. Tests drive the controls by control id and
 * check the commands on harness.link and the records in harness.model.rec. Part of this is how the
 * window buttons and ALL choose which records an edit changes.
 */
#include "pages/picture/ZPicSettingDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "pages/common/WindowButtons.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/CDropButton.h"
#include "widgets/CGdipButton.h"
#include "widgets/ControlId.h"
#include "widgets/oRealEdit.h"
#include "widgets/oSliderEdit.h"

namespace qv {
namespace {

// Command type numbers, followed by the page's control ids for the mode list, the switches and the
// sliders.
constexpr int kSetPicture = 3, kPictureCommand = 52;
constexpr int kModeList = 1800, kBrightSwitch = 1803, kGamma = 1805, kGammaSwitch = 1806,
              kContrast = 1814, kBrightness = 1812, kRed = 1826;

class ZPicSettingDlgTest : public ::testing::Test {
 protected:
  ZPicSettingDlgTest() {
    DeviceStatusRecord& r = harness.model.rec;
    r.PicMode = 7;
    r.BrightLevel = 10;
    r.Gamma = 2.0f;
    for (int i = 0; i < kPictureRecordCount; ++i) {
      PictureSettings& p = r.Picture[i];
      p = {};
      p.Brightness = static_cast<uint8_t>(i);  // tells the records apart
      p.Contrast = 50;
      p.ColorTemp = 8;
    }
    page = std::make_unique<ZPicSettingDlg>(harness.context);
    // The full-state reply comes before show, so the controls hold the seeded record from the
    // start.
    page->OnReply(ReplyKind::FullStateReply, 0);
    page->show();
  }

  template <typename W>
  W& Find(int id) {
    return test::FindControl<W>(*page, id);
  }
  oSliderEdit& Slider(int id) { return Find<oSliderEdit>(id); }
  void Type(int sliderId, const QString& text) { test::TypeInto(Slider(sliderId).box(), text); }
  void Choose(int listId, int index) { test::Choose(Find<CDropButton>(listId), index); }
  QPushButton& Named(const QString& text) {
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
      if (b->text() == text) return *b;
    }
    // A missing button throws, so the test fails instead of returning a null reference.
    throw std::runtime_error("no button " + text.toStdString());
  }
  WindowButtons& Windows() { return *page->findChild<WindowButtons*>(); }

  test::PageHarness harness;
  std::unique_ptr<ZPicSettingDlg> page;
};

TEST_F(ZPicSettingDlgTest, AFixedModeShowsItsValuesAndLocksTheAdjustments) {
  // A fixed mode shows its own values, 48 and 52, instead of the record's, and locks the
  // adjustments. Going back to User shows the record's contrast of 50 again.
  Choose(kModeList, 4);  // " Video "
  ASSERT_EQ(harness.link.SentTypes(), std::vector<int>{kSetPicture});
  EXPECT_EQ(harness.link.sent[0].payload[1], 4);
  EXPECT_EQ(Slider(kBrightness).value(), 48);
  EXPECT_EQ(Slider(kContrast).value(), 52);
  EXPECT_FALSE(Slider(kContrast).isEnabled());
  EXPECT_FALSE(Find<CGdipButton>(kBrightSwitch).isEnabled());
  Choose(kModeList, 7);  // " User "
  EXPECT_TRUE(Slider(kContrast).isEnabled());
  EXPECT_EQ(Slider(kContrast).value(), 50);
}

TEST_F(ZPicSettingDlgTest, TheBrightLevelSwitchTurnsItOffWithSeventeen) {
  CGdipButton& sw = Find<CGdipButton>(kBrightSwitch);
  // A bright level of 10 reads as on. The click sends 17 in byte 2 together with mode 7 in byte 1,
  // and then locks the slider.
  EXPECT_EQ(sw.text(), "0n");
  QTest::mouseClick(&sw, Qt::LeftButton);
  ASSERT_EQ(harness.link.sent.size(), 1u);
  EXPECT_EQ(harness.link.sent[0].payload[1], 7);
  EXPECT_EQ(harness.link.sent[0].payload[2], 17);
  EXPECT_EQ(sw.text(), "0ff");
  EXPECT_FALSE(Slider(1802).isEnabled());
}

TEST_F(ZPicSettingDlgTest, GammaSwitchedOffComesBackOn) {
  // A gamma of 0 reads as off. Switching it on restores 1.0, which is sent as 10 in byte 3.
  harness.model.rec.Gamma = 0;
  page->OnReply(ReplyKind::PictureReply, 0);
  CGdipButton& sw = Find<CGdipButton>(kGammaSwitch);
  ASSERT_EQ(sw.text(), "0ff");
  QTest::mouseClick(&sw, Qt::LeftButton);
  ASSERT_EQ(harness.link.sent.size(), 1u);
  EXPECT_EQ(harness.link.sent[0].payload[1], 7);
  EXPECT_EQ(harness.link.sent[0].payload[3], 10) << "gamma 1.0, sent x 10";
  EXPECT_EQ(sw.text(), "0n");
  EXPECT_TRUE(Slider(kGamma).isEnabled());
  EXPECT_DOUBLE_EQ(Slider(kGamma).value(), 1.0);
}

// The caret left in a field after its commit does not keep the field on the
// window it was typed for.
TEST_F(ZPicSettingDlgTest, AnotherWindowShowsItsOwnRecordAfterAnEditOnAll) {
  // The page is made the active window, because otherwise the box could not hold the focus that
  // the test relies on.
  QApplication::setActiveWindow(page.get());
  QTest::mouseClick(Windows().button(1), Qt::LeftButton);
  QTest::mouseClick(&Named("ALL"), Qt::LeftButton);
  Type(kContrast, "70");
  ASSERT_TRUE(Slider(kContrast).box().hasFocus());
  // The box still has the focus, yet switching to window 0 must show 50 in both the slider and its
  // text.
  QTest::mouseClick(Windows().button(0), Qt::LeftButton);
  ASSERT_EQ(page->window(), 0);
  EXPECT_EQ(Slider(kContrast).value(), 50);
  EXPECT_EQ(Slider(kContrast).box().text(), "50");
  Slider(kContrast).box().clearFocus();
  // Records come in groups of four per source group, one for each window, so index 4 * g + w
  // belongs to window w.
  for (int g = 0; g < kSourceGroupCount; ++g) {
    EXPECT_EQ(harness.model.rec.Picture[4 * g].Contrast, 50) << g;
    EXPECT_EQ(harness.model.rec.Picture[1 + 4 * g].Contrast, 70) << g;
  }
}

TEST_F(ZPicSettingDlgTest, AllEditsEveryRecordOfTheChosenWindowOnly) {
  QTest::mouseClick(Windows().button(1), Qt::LeftButton);
  ASSERT_EQ(page->window(), 1);
  QTest::mouseClick(&Named("ALL"), Qt::LeftButton);
  // Choosing ALL sends nothing by itself. The contrast edit then changes every record with i % 4
  // == 1, in one command whose bytes 4 and 5 are both 1.
  EXPECT_TRUE(harness.link.sent.empty());
  Type(kContrast, "70");
  for (int i = 0; i < kPictureRecordCount; ++i) {
    EXPECT_EQ(harness.model.rec.Picture[i].Contrast, i % 4 == 1 ? 70 : 50) << i;
  }
  ASSERT_EQ(harness.link.sent.size(), 1u);
  EXPECT_EQ(harness.link.sent[0].payload[4], 1);
  EXPECT_EQ(harness.link.sent[0].payload[5], 1);
}

TEST_F(ZPicSettingDlgTest, AnInputChangeShowsThatInputsRecord) {
  DeviceStatusRecord& r = harness.model.rec;
  const int before = harness.model.PictureRecordOf(0);
  EXPECT_EQ(Slider(kBrightness).value(), before);
  // Input 9 lies in another source group, which moves window 0 to a different record. Because
  // brightness equals the index, the slider shows the new index, and typing changes only that
  // record.
  r.Chnl[0].ChnlInput = 9;  // its own source group
  page->OnPageRequest(PageRequest::InputChanged, 0, {});
  const int after = harness.model.PictureRecordOf(0);
  ASSERT_NE(after, before);
  EXPECT_EQ(Slider(kBrightness).value(), after);
  Type(kBrightness, "77");
  EXPECT_EQ(r.Picture[after].Brightness, 77);
  EXPECT_EQ(r.Picture[before].Brightness, before);
}

TEST_F(ZPicSettingDlgTest, ResetPictureSettingsAsksOnceAndTheColourTemperatureOpensTheGains) {
  // Reset sends kSetPicture with byte 0 set to 0 and then kPictureCommand, and leaves record 9's
  // brightness at 50.
  QTest::mouseClick(&Named("Reset Picture Settings"), Qt::LeftButton);
  ASSERT_EQ(harness.link.SentTypes(), (std::vector<int>{kSetPicture, kPictureCommand}));
  EXPECT_EQ(harness.link.sent[0].payload[0], 0);
  EXPECT_EQ(harness.model.rec.Picture[9].Brightness, 50);
  // A preset temperature sends a command whose first byte is 1 and locks the red gain. Entry 8
  // unlocks it.
  Choose(1822, 2);  // " 6500K "
  EXPECT_EQ(harness.link.sent.back().payload[0], 1);
  EXPECT_FALSE(Slider(kRed).isEnabled());
  Choose(1822, 8);
  EXPECT_TRUE(Slider(kRed).isEnabled());
}

TEST_F(ZPicSettingDlgTest, TwoPanelModeChoosesTheFirstPanelsPreviewWindow) {
  DeviceStatusRecord& r = harness.model.rec;
  // In two-panel preview mode, with PGM on windows 0 and 1 and PVW on windows 2 and 3, the page
  // picks window 2 and labels it PVW1. This is only a change of selection, so nothing is sent.
  r.PvwMode = 2;
  r.PgmState[0] = r.PgmState[1] = 1;
  r.PvwState[2] = r.PvwState[3] = 1;
  page->OnReply(ReplyKind::PvwModeReply, 0);
  EXPECT_EQ(page->window(), 2);
  EXPECT_EQ(Windows().buttons()[2].label, "PVW1");
  EXPECT_TRUE(harness.link.sent.empty());
}

}  // namespace
}  // namespace qv
