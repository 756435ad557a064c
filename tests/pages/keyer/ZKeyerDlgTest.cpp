/*
 * Drives the keyer page against a harness model in which windows 1 and 3 are on and every keyer
 * record is on with the same red range and gains. A set command carries the mode in byte 1, nine
 * keyer values in bytes 2 to 10, and the channel in its last byte. A query names its keyer in byte
 * 0: 3 for PIP 3 and 1 for PIP 1. Keyer record 0 belongs to PIP 3 and record 1 to PIP 1.
 */
#include "pages/keyer/ZKeyerDlg.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/CDropButton.h"
#include "widgets/CGdipButton.h"
#include "widgets/oRealEdit.h"

namespace qv {
namespace {

using Keyer = KeyerControl::Keyer;

constexpr int kSetKeyer = 11, kQueryKeyer = 59;
constexpr int kKeyerList = 2050, kModeList = 2051, kReset = 2052, kRedLow = 2055, kGainOut = 2069;

class ZKeyerDlgTest : public ::testing::Test {
 protected:
  ZKeyerDlgTest() {
    DeviceStatusRecord& r = harness.model.rec;
    r.Chnl[1].ChnlOnOff = r.Chnl[3].ChnlOnOff = 1;
    for (KeyerInfo& k : r.Keyer) {
      k = {};
      k.KeyerOnOff = 1;
      k.KeyerRedL = 10;
      k.KeyerRedH = 200;
      k.KeyerGainIn = 20;
      k.KeyerGainOut = 30;
      k.KeyerGainBnd = 40;
    }
    page = std::make_unique<ZKeyerDlg>(harness.context);
    QObject::connect(page.get(), &ZKeyerDlg::message,
                     [this](const QString& text) { messages.push_back(text); });
    page->OnReply(ReplyKind::FullStateReply, 0);
    page->show();
  }
  template <typename W>
  W& Find(int id) {
    return test::FindControl<W>(*page, id);
  }
  const Payload& LastSent() const { return harness.link.sent.back().payload; }

  test::PageHarness harness;
  std::unique_ptr<ZKeyerDlg> page;
  std::vector<QString> messages;
};

TEST_F(ZKeyerDlgTest, AKeyerOfAWindowOffIsRefusedWithAMessage) {
  harness.model.rec.Chnl[3].ChnlOnOff = 0;
  harness.model.rec.Keyer[0].KeyerOnOff = 0;
  // The reply for keyer 3 reloads the page from the records just changed, so the on/off button
  // starts off and the click is refused.
  page->OnReply(ReplyKind::KeyerReply, 3);
  CGdipButton& onOff = Find<CGdipButton>(1165);
  QTest::mouseClick(&onOff, Qt::LeftButton);
  EXPECT_FALSE(onOff.state());
  EXPECT_TRUE(harness.link.sent.empty());
  EXPECT_EQ(messages, std::vector<QString>{"PIP3 Is Off"});
}

TEST_F(ZKeyerDlgTest, AFixedModeLocksTheFieldsAndIsAskedForAgainAMomentLater) {
  test::Choose(Find<CDropButton>(kModeList), 11);  // " Red On White1"
  ASSERT_EQ(harness.link.SentTypes(), std::vector<int>{kSetKeyer});
  EXPECT_EQ(LastSent()[1], 11);
  EXPECT_FALSE(Find<oRealEdit>(kRedLow).isEnabled());
  // The follow-up query is timed on the harness scheduler. One millisecond short of kQueryDelayMs
  // nothing more is sent; the last millisecond sends it.
  harness.core.scheduler.Advance(ZKeyerDlg::kQueryDelayMs - 1);
  EXPECT_EQ(harness.link.sent.size(), 1u);
  harness.core.scheduler.Advance(1);
  ASSERT_EQ(harness.link.SentTypes(), (std::vector<int>{kSetKeyer, kQueryKeyer}));
  EXPECT_EQ(LastSent()[0], 3);
}

TEST_F(ZKeyerDlgTest, AGainCommitSendsAllNineValuesAndResetKeepsTheGains) {
  test::TypeInto(Find<oRealEdit>(kGainOut), "50");
  ASSERT_EQ(harness.link.sent.size(), 1u);
  // All nine values go with any single commit: the red range 10 and 200, four zeros, then the
  // three gains with the new 50 in the middle.
  EXPECT_EQ(std::vector<uint8_t>(LastSent().begin() + 2, LastSent().begin() + 11),
            (std::vector<uint8_t>{10, 200, 0, 0, 0, 0, 20, 50, 40}));
  QTest::mouseClick(&Find<QPushButton>(kReset), Qt::LeftButton);
  // Reset clears the mode byte and sets the six range bytes to 0 and 255 pairs. It keeps the three
  // gains, including the 50 just typed, and unlocks the fields.
  EXPECT_EQ(std::vector<uint8_t>(LastSent().begin() + 1, LastSent().begin() + 11),
            (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 20, 50, 40}));
  EXPECT_EQ(Find<oRealEdit>(kRedLow).value(), 0);
  EXPECT_TRUE(Find<oRealEdit>(kRedLow).isEnabled());
}

TEST_F(ZKeyerDlgTest, ThePip1KeyerIsOfferedOnlyInItsMosaicMode) {
  CDropButton& keyers = Find<CDropButton>(kKeyerList);
  // Entry 1 is the PIP 1 keyer. It stays greyed until the model's mosaic mode is 3 and the page is
  // told of the change.
  EXPECT_TRUE(keyers.entry(1).greyed);
  harness.model.rec.MosaicMode = 3;
  page->OnPageRequest(PageRequest::MosaicMode, 3, {});
  EXPECT_FALSE(keyers.entry(1).greyed);
  test::Choose(keyers, 1);
  EXPECT_EQ(page->keyer(), Keyer::Pip1);
  ASSERT_EQ(harness.link.SentTypes(), std::vector<int>{kQueryKeyer});
  EXPECT_EQ(LastSent()[0], 1);
  // Its gains are the PIP 1 keyer's own.
  harness.model.rec.Keyer[1].KeyerGainOut = 7;
  page->OnReply(ReplyKind::KeyerReply, 1);
  EXPECT_EQ(Find<oRealEdit>(kGainOut).value(), 7);
  // Leaving mode 3 through a full state reply falls back to the PIP 3 keyer and greys the entry
  // again.
  harness.model.rec.MosaicMode = 2;
  page->OnReply(ReplyKind::FullStateReply, 0);
  EXPECT_EQ(page->keyer(), Keyer::Pip3);
  EXPECT_TRUE(keyers.entry(1).greyed);
}

// The keyer chosen shows its own record at once: an edit before the
// processor's answer goes to that keyer with its values, not the other's.
TEST_F(ZKeyerDlgTest, TheChosenKeyerShowsItsOwnValuesBeforeTheAnswer) {
  DeviceStatusRecord& r = harness.model.rec;
  r.MosaicMode = 3;
  r.Keyer[0].KeyerOnOff = 0;
  r.Keyer[1] = {};
  r.Keyer[1].KeyerOnOff = 1;
  r.Keyer[1].KeyerRedL = 5;
  r.Keyer[1].KeyerRedH = 99;
  r.Keyer[1].KeyerGainIn = 1;
  r.Keyer[1].KeyerGainOut = 2;
  r.Keyer[1].KeyerGainBnd = 3;
  // Keyer 3 is loaded while off. Choosing PIP 1 must switch the button, the fields and their lock
  // to record 1 at once, before any answer.
  page->OnReply(ReplyKind::KeyerReply, 3);
  ASSERT_FALSE(Find<CGdipButton>(1165).state());
  test::Choose(Find<CDropButton>(kKeyerList), 1);
  EXPECT_TRUE(Find<CGdipButton>(1165).state());
  EXPECT_EQ(Find<oRealEdit>(kRedLow).value(), 5);
  EXPECT_EQ(Find<oRealEdit>(kGainOut).value(), 2);
  EXPECT_TRUE(Find<oRealEdit>(kRedLow).isEnabled());
  test::TypeInto(Find<oRealEdit>(kGainOut), "9");
  ASSERT_EQ(harness.link.SentTypes(), (std::vector<int>{kQueryKeyer, kSetKeyer}));
  EXPECT_EQ(std::vector<uint8_t>(LastSent().begin() + 2, LastSent().begin() + 11),
            (std::vector<uint8_t>{5, 99, 0, 0, 0, 0, 1, 9, 3}));
  EXPECT_EQ(LastSent().back(), 1) << "the PIP 1 keyer's channel";
  EXPECT_EQ(r.Keyer[0].KeyerGainOut, 30) << "the PIP 3 keyer is left as it was";
}

}  // namespace
}  // namespace qv
