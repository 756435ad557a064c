/*
 * Tests for ZSubTitleDlg on a PageHarness that provides the model, a recording link, a scheduler,
 * file prompts and confirmations. Controls are clicked by their ids, and processor answers are fed
 * in through OnReply after writing the model's event fields. Send writes PFile0.BMP, sends the
 * settings commands and a start (type 23), and disables the page. On an event 12 start answer,
 * blocks go up one per acknowledgement (event 7), followed by a query of type 70. The checks cover
 * the commands, blocks, messages, waiting notice and page enabled state.
 */
#include "pages/caption/ZSubTitleDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>

#include "support/FileSizeLimit.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/CGdipButton.h"

namespace qv {
namespace {

using test::FindControl;

// Command types, then control ids, as the page and the link use them.
constexpr int kCaptionA = 23, kCaptionB = 24, kCaptionQuery = 70;
constexpr int kSend = 1517, kBrowse = 1520, kFont = 1522, kSave = 1524, kAdvanced = 1530,
              kReset = 1553, kInvert = 1557, kAlignCenter = 1602, kHStart = 1356,
              kDisplayWidth = 1529, kWidthField = 1365, kHeightField = 1367;

class ZSubTitleDlgTest : public ::testing::Test {
 protected:
  ZSubTitleDlgTest() {
    // The resolution is set before the page is built; the hStart clamp in the advanced-settings
    // test relies on the 1920 width.
    harness.model.rec.HReso = 1920;
    harness.model.rec.VReso = 1080;
    page = std::make_unique<ZSubTitleDlg>(harness.context);
    QObject::connect(page.get(), &ZBaseDialog::message,
                     [this](const QString& text) { messages.push_back(text); });
    QObject::connect(page.get(), &ZBaseDialog::waitingNotice,
                     [this](const QString& text) { waiting = !text.isEmpty(); });
    page->show();
  }
  void Click(int id) {
    QTest::mouseClick(&FindControl<QAbstractButton>(*page, id), Qt::LeftButton);
  }
  // The processor's device events, as the reply handling leaves them.
  void StartAnswer(bool accepted) {
    // An EventArg1 of 0 accepts the start; any other value here refuses it.
    harness.model.EventCode = 12;
    harness.model.EventArg1 = accepted ? 0 : 1;
    page->OnReply(ReplyKind::DeviceEvent, 0);
  }
  void Acknowledge(uint32_t offset, bool taken = true) {
    harness.model.EventCode = 7;
    // EventValue8 says whether the block was taken, and EventValue32 gives the offset being
    // acknowledged.
    harness.model.EventValue8 = taken ? 1 : 0;
    harness.model.EventValue32 = offset;
    page->OnReply(ReplyKind::DeviceEvent, 0);
  }
  std::vector<std::pair<int, int>> Sent() const {  // type and operation
    std::vector<std::pair<int, int>> sent;
    for (const auto& c : harness.link.sent) {
      // The caption commands carry their operation after the slot.
      sent.emplace_back(c.type, c.type == kCaptionQuery ? 0 : c.payload[1]);
    }
    return sent;
  }

  test::PageHarness harness;
  std::unique_ptr<ZSubTitleDlg> page;
  std::vector<QString> messages;
  bool waiting = false;
};

TEST_F(ZSubTitleDlgTest, TypedTextGoesUpAsTheBmpWrittenBesideTheSettings) {
  QLineEdit& text = page->text();
  text.selectAll();
  QTest::keyClicks(&text, "Hello wall");
  Click(kSend);

  const std::filesystem::path file = harness.dir.path() / "PFile0.BMP";
  ASSERT_EQ(page->captionFile(), file);
  const auto written = MonoBitmap::ReadFile(file, nullptr);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->height(), page->control().settings().height);
  EXPECT_EQ(written->width() % 4, 0) << "the width measured in 4-pixel steps";
  bool ink = false;
  // Scanning the middle row for any set pixel shows that text was drawn, without depending on the
  // font's glyph shapes.
  for (int x = 0; x < written->width() && !ink; ++x) ink = written->Pixel(x, written->height() / 2);
  EXPECT_TRUE(ink) << "the text is drawn";
  // Colours and scrolling first, as the advanced settings are closed, then the start.
  EXPECT_EQ(Sent(),
            (std::vector<std::pair<int, int>>{{kCaptionB, 3}, {kCaptionB, 0}, {kCaptionA, 0}}));
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(page->isEnabled());

  StartAnswer(true);
  std::vector<uint8_t> sent;
  // Acknowledging the last block's offset releases the next one. The guard ends the loop if the
  // upload never finishes, instead of hanging the test.
  for (int guard = 0; page->upload().busy() && guard < 100; ++guard) {
    const test::SentBlock& b = harness.link.blocks.back();
    sent.insert(sent.end(), b.data.begin(), b.data.end());
    Acknowledge(static_cast<uint32_t>(b.offset));
  }
  std::vector<uint8_t> rows;
  for (int y = 0; y < written->height(); ++y) {
    rows.insert(rows.end(), written->Row(y).begin(), written->Row(y).end());
  }
  EXPECT_EQ(sent, rows);
  EXPECT_EQ(Sent().back(), std::make_pair(kCaptionQuery, 0));
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ZSubTitleDlgTest, ACaptionThatCannotBeWrittenSendsNothingNotTheOlderFile) {
  // An older caption is still in the slot's file.
  const std::filesystem::path file = harness.dir.path() / "PFile0.BMP";
  MonoBitmap older(32, 2);
  older.SetPixel(0, 0, true);
  ASSERT_TRUE(older.WriteFile(file));

  {
    // Far below the 600 x 60 caption's file.
    test::FileSizeLimit limit(1024);
    Click(kSend);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("The caption cannot be written")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("PFile0.BMP"));
  EXPECT_TRUE(harness.link.sent.empty());
  EXPECT_TRUE(harness.link.blocks.empty());
  EXPECT_FALSE(page->upload().busy());
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(page->isEnabled());
  // The older bitmap must be left byte for byte, not truncated by the failed write.
  EXPECT_EQ(MonoBitmap::ReadFile(file, nullptr), older);
}

TEST_F(ZSubTitleDlgTest, ARefusedStartOrMissingAcknowledgementsGiveThePageBack) {
  Click(kSend);
  // A refused start reports "Caption Invalid" and no block is ever sent.
  StartAnswer(false);
  EXPECT_EQ(messages, std::vector<QString>{"Caption Invalid"});
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(harness.link.blocks.empty());

  messages.clear();
  Click(kSend);
  StartAnswer(true);
  // A block acknowledged as not taken still counts as unanswered, so the timeouts below resend it.
  Acknowledge(0, false);  // refused, not taken
  // Each advance fires one acknowledgement timeout: three resends, then on the fourth the time-out
  // message.
  for (int i = 0; i < 4; ++i) harness.core.scheduler.Advance(CaptionUpload::kAckTimeoutMs);
  EXPECT_EQ(harness.link.blocks.size(), 4u) << "the block and three resends";
  EXPECT_EQ(messages, std::vector<QString>{"Send Caption Time Out"});
  EXPECT_TRUE(page->isEnabled());
  EXPECT_FALSE(waiting);
}

TEST_F(ZSubTitleDlgTest, APictureIsTakenInOnlyWithinTheCaptionLimits) {
  const std::filesystem::path large = harness.dir.path() / "large.bmp";
  // 4000 pixels is wider than the 3840 limit the message names, so the picture is refused and the
  // page stays in text mode.
  QImage(4000, 20, QImage::Format_RGB32).save(QString::fromStdString(large.string()), "BMP");
  const std::filesystem::path logo = harness.dir.path() / "logo.bmp";
  QImage picture(200, 40, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // Pixels 0 to 99 of row 10 are white, so in the written bitmap pixel 99 is set and pixel 100 is
  // not.
  for (int x = 0; x < 100; ++x) picture.setPixel(x, 10, qRgb(255, 255, 255));
  picture.save(QString::fromStdString(logo.string()), "BMP");

  std::filesystem::path chosen = large;
  harness.prompts.openPicture = [&chosen] { return QString::fromStdString(chosen.string()); };
  Click(kBrowse);
  EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8("图片超过 3840*128 的限制")});
  EXPECT_FALSE(page->fileMode());

  chosen = logo;
  Click(kBrowse);
  ASSERT_TRUE(page->fileMode());
  EXPECT_EQ(page->control().settings().width, 200);
  EXPECT_EQ(page->control().settings().height, 40);
  const auto written = MonoBitmap::ReadFile(page->captionFile(), nullptr);
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->Pixel(99, 10));
  EXPECT_FALSE(written->Pixel(100, 10));

  Click(kInvert);
  Click(kSend);
  StartAnswer(true);
  ASSERT_EQ(harness.link.blocks.size(), 1u);
  // Invert is applied to the bytes sent, not the file: the first block byte is the complement of
  // the file's first row byte.
  EXPECT_EQ(harness.link.blocks[0].data[0], static_cast<uint8_t>(~written->Row(0)[0]));
  EXPECT_EQ(harness.link.sent.back().payload[6], 1) << "file mode";
  Acknowledge(0);

  QTest::keyClicks(&page->text(), "x");
  EXPECT_FALSE(page->fileMode()) << "typing takes the text again";
}

TEST_F(ZSubTitleDlgTest, TheAdvancedSettingsFollowTheSlotAndCloseToTheDefaults) {
  const int width = page->control().settings().width;
  std::array<uint8_t, 32>& record = harness.model.CaptionSlot[2];
  record = {};
  // Width and shown width are two bytes, low byte first: 0x20, 0x03 gives 800 and 0x40, 0x01 gives
  // 320. Byte 2 is the font pixel size.
  record[0] = 0x20, record[1] = 0x03;  // 800 wide
  record[2] = 48;
  record[8] = 0x40, record[9] = 0x01;  // 320 shown
  record[11] = 2;                      // speed 2
  record[13] = 1;                      // translucent
  record[28] = 2;
  // With the advanced settings closed, a slot reply changes only the slot.
  page->OnReply(ReplyKind::CaptionSlotReply, 2);
  EXPECT_EQ(page->control().settings().slot, 2) << "the slot follows always";
  EXPECT_EQ(page->control().settings().width, width) << "the rest only while advanced";

  harness.link.sent.clear();
  // Opening the advanced settings queries the current slot (payload[0] is 2), and that reply is
  // then taken in full.
  Click(kAdvanced);
  EXPECT_EQ(page->height(), ZSubTitleDlg::kAdvancedHeight);
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{kCaptionQuery, 0}}));
  EXPECT_EQ(harness.link.sent[0].payload[0], 2);
  page->OnReply(ReplyKind::CaptionSlotReply, 2);
  EXPECT_EQ(page->control().settings().width, 800);
  EXPECT_EQ(page->control().settings().speed, 2);
  EXPECT_EQ(page->captionFont().pixelSize(), 48);

  test::TypeInto(FindControl<oRealEdit>(*page, kHStart), "1800");
  // With 320 pixels shown on a 1920 output, a start of 1800 is clamped to 1920 - 320 = 1600.
  EXPECT_EQ(page->control().settings().hStart, 1600) << "the 320 shown stay on the output";
  test::TypeInto(FindControl<oRealEdit>(*page, kDisplayWidth), "1000");

  // Closing restores the defaults: speed 0, an opaque background and a 32-pixel font.
  Click(kAdvanced);
  EXPECT_EQ(page->height(), ZSubTitleDlg::kSimpleHeight);
  EXPECT_EQ(page->control().settings().speed, 0);
  EXPECT_EQ(page->control().settings().background, CaptionControl::Background::Opaque);
  EXPECT_EQ(page->captionFont().pixelSize(), 32);
}

TEST_F(ZSubTitleDlgTest, SaveAndResetWaitForTheProcessorButNotForever) {
  Click(kAdvanced);
  Click(kSave);
  EXPECT_FALSE(page->isEnabled());
  // Event 8 re-enables the page at once, before the fallback timer runs out.
  page->OnReply(ReplyKind::DeviceEvent, 8);  // stored
  EXPECT_TRUE(page->isEnabled());

  Click(kSave);
  // The fallback is exact: one millisecond short leaves the page disabled, and the next
  // millisecond releases it and clears the waiting notice.
  harness.core.scheduler.Advance(ZSubTitleDlg::kSaveFallbackMs - 1);
  EXPECT_FALSE(page->isEnabled());
  harness.core.scheduler.Advance(1);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_FALSE(waiting);

  // A declined confirmation sends nothing; an accepted one sends operation 5, and event 10
  // re-enables the page and queries the slot.
  harness.answer = false;
  harness.link.sent.clear();
  Click(kReset);
  EXPECT_TRUE(harness.link.sent.empty()) << "cancelled";
  harness.answer = true;
  Click(kReset);
  EXPECT_EQ(harness.confirmed.back(), "Reset Caption ?");
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{kCaptionB, 5}}));
  page->OnReply(ReplyKind::DeviceEvent, 10);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(Sent().back(), std::make_pair(kCaptionQuery, 0));
}

TEST_F(ZSubTitleDlgTest, ANewCaptionIs600By60) {
  EXPECT_EQ(page->control().settings().width, 600);
  EXPECT_EQ(page->control().settings().height, 60);
  EXPECT_EQ(FindControl<oRealEdit>(*page, kWidthField).value(), 600);
  EXPECT_EQ(FindControl<oRealEdit>(*page, kHeightField).value(), 60);
}

// "Save" waits for the chosen slot's record, and a caption just taken by the
// processor can always be stored.
TEST_F(ZSubTitleDlgTest, SaveComesBackWithTheSlotsRecordAndAfterAnUpload) {
  Click(kAdvanced);
  QAbstractButton& save = FindControl<QAbstractButton>(*page, kSave);
  ASSERT_TRUE(save.isEnabled());
  CDropButton* found = nullptr;
  // The slot list is found by its accessible name, since it has no control id here.
  for (CDropButton* list : page->findChildren<CDropButton*>()) {
    if (list->accessibleName() == "Caption") found = list;
  }
  ASSERT_NE(found, nullptr);
  CDropButton& slotList = *found;
  test::Choose(slotList, 2);
  EXPECT_FALSE(save.isEnabled()) << "until the slot's record has come";
  // A record with byte 28 set to 2 is what this test treats as a stored record; its arrival makes
  // Save available again.
  harness.model.CaptionSlot[2] = {};
  harness.model.CaptionSlot[2][28] = 2;
  page->OnReply(ReplyKind::CaptionSlotReply, 2);
  EXPECT_TRUE(save.isEnabled());

  test::Choose(slotList, 1);
  ASSERT_FALSE(save.isEnabled());
  // Choosing slot 1 disables Save until its record arrives, but a completed upload enables it, and
  // Save then sends operation 1.
  Click(kSend);
  StartAnswer(true);
  for (int guard = 0; page->upload().busy() && guard < 100; ++guard) {
    Acknowledge(static_cast<uint32_t>(harness.link.blocks.back().offset));
  }
  ASSERT_FALSE(page->upload().busy());
  EXPECT_TRUE(save.isEnabled()) << "the caption sent can be stored";
  harness.link.sent.clear();
  Click(kSave);
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{kCaptionB, 1}}));
}

// A chosen picture goes as it is: neither a font nor the alignment turns the
// caption back into typed text.
TEST_F(ZSubTitleDlgTest, AFontOrAlignmentKeepsAChosenPicture) {
  const std::filesystem::path logo = harness.dir.path() / "logo.bmp";
  QImage picture(200, 40, QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (int x = 0; x < 100; ++x) picture.setPixel(x, 10, qRgb(255, 255, 255));
  picture.save(QString::fromStdString(logo.string()), "BMP");
  harness.prompts.openPicture = [&logo] { return QString::fromStdString(logo.string()); };
  // The font prompt always answers with a 48-pixel font, so a redraw as text would change the
  // bitmap's size.
  harness.prompts.chooseFont = [](const QFont& font, const QColor&) -> std::optional<QFont> {
    QFont bigger = font;
    bigger.setPixelSize(48);
    return bigger;
  };
  Click(kAdvanced);  // where the font is set
  const struct {
    const char* name;
    int button;
  } cases[] = {{"Align Center", kAlignCenter}, {"Font Setting", kFont}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Browse runs in each case, so every button is tried on a freshly taken picture.
    Click(kBrowse);
    ASSERT_TRUE(page->fileMode());
    Click(c.button);
    EXPECT_TRUE(page->fileMode());
    EXPECT_EQ(page->control().settings().width, 200);
    EXPECT_EQ(page->control().settings().height, 40);
    harness.link.sent.clear();
    harness.link.blocks.clear();
    Click(kSend);
    EXPECT_EQ(harness.link.sent.back().payload[6], 1) << "file mode";
    StartAnswer(true);
    ASSERT_FALSE(harness.link.blocks.empty());
    const auto written = MonoBitmap::ReadFile(page->captionFile(), nullptr);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 200);
    EXPECT_TRUE(written->Pixel(99, 10));
    EXPECT_FALSE(written->Pixel(100, 10));
    // The upload is finished before the next case so the page is not busy when Browse is clicked
    // again.
    for (int guard = 0; page->upload().busy() && guard < 100; ++guard) {
      Acknowledge(static_cast<uint32_t>(harness.link.blocks.back().offset));
    }
  }
}

}  // namespace
}  // namespace qv
