/*
 * Unit tests for the misc page, run against a PageHarness instead of the simulator. Each test
 * builds the page in English and records the page requests it raises, its message texts and its
 * waiting notices. It then checks what harness.link sent, or which records it pushed. Values set
 * in harness.model before a click stand for what the processor reported. Set Data To Machine opens
 * a PushReviewDialog that lists the differences, and only its Push button sends anything.
 */
#include "pages/misc/ZMiscDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "pages/misc/PushReviewDialog.h"
#include "support/PageControls.h"
#include "support/PageHarness.h"
#include "widgets/ChoiceButtons.h"

namespace qv {
namespace {

// Command type numbers, compared against harness.link.SentTypes() and the recorded requests.
constexpr int kQueryFullState = 0, kSetLoopOutIp = 18, kResetDevice = 19, kSetFeather = 35;
using test::Request;

class ZMiscDlgTest : public ::testing::Test {
 protected:
  // The language is selected before the page is built, because the tests compare English texts
  // such as "Restart The Machine". The request and signal recorders are attached before show(), so
  // everything the page emits from then on is captured.
  ZMiscDlgTest() : harness(std::filesystem::path(QV_SOURCE_DIR) / "lang") {
    harness.SelectLanguage("English");
    page = std::make_unique<ZMiscDlg>(harness.context);
    test::RecordRequests(*page, requests);
    connect();
    page->show();
  }
  // Messages and waiting notices go into separate vectors, so a test can tell a message text apart
  // from a busy notice.
  void connect() {
    QObject::connect(page.get(), &ZBaseDialog::message,
                     [this](const QString& text) { messages.push_back(text); });
    QObject::connect(page.get(), &ZBaseDialog::waitingNotice,
                     [this](const QString& text) { notices.push_back(text); });
  }
  // Controls are found by their numeric control id; Click sends a real left mouse click to the
  // button.
  QPushButton& Button(int id) { return test::FindControl<QPushButton>(*page, id); }
  void Click(int id) { QTest::mouseClick(&Button(id), Qt::LeftButton); }
  // The review dialog Set Data To Machine opened.
  PushReviewDialog& Review() {
    // The review is created as a child of the page, so this finds it once Click(1481) has opened
    // it.
    auto* review = page->findChild<PushReviewDialog*>();
    EXPECT_NE(review, nullptr);
    return *review;
  }

  test::PageHarness harness;
  std::unique_ptr<ZMiscDlg> page;
  std::vector<Request> requests;
  std::vector<QString> messages, notices;
};

TEST_F(ZMiscDlgTest, ATabShowsItsViewOnceAndTheSettingsMakeWayForIt) {
  QPushButton& keyer = Button(2171);
  QTest::mouseClick(&keyer, Qt::LeftButton);
  QTest::mouseClick(&keyer, Qt::LeftButton);  // already shown: says nothing
  QTest::mouseClick(&Button(2173), Qt::LeftButton);
  // The second click on the already shown keyer tab adds nothing, so only two requests appear,
  // each showing its view.
  EXPECT_EQ(requests, (std::vector<Request>{
                          {PageRequest::MiscViews, MiscViewArgument(MiscView::Keyer, true)},
                          {PageRequest::MiscViews, MiscViewArgument(MiscView::TimeTask, true)}}));
  EXPECT_EQ(page->height(), page->ViewOrigin()->y()) << "only the tabs stay";
  requests.clear();

  // Hiding the misc page hides the view its current tab opened, and also each page that its page
  // buttons can open.
  page->OnPageShown(PageId::Misc, false);
  EXPECT_EQ(requests, (std::vector<Request>{
                          {PageRequest::MiscViews, MiscViewArgument(MiscView::TimeTask, false)},
                          {PageRequest::VideoSettingsPage, kHidePage},
                          {PageRequest::MediaPlayerPage, kHidePage},
                          {PageRequest::FeatheringPage, kHidePage}}));

  // Closing the view with its own button brings the settings back.
  page->OnPageShown(PageId::Keyer, false);
  // The current tab, 3, belongs to the time task view, so closing the keyer view does not reset
  // it.
  EXPECT_EQ(page->tab(), 3) << "not the tab's view";
  page->OnPageShown(PageId::TimeTask, false);
  // Closing the current tab's own view returns the page to tab 0 at its full kHeight.
  EXPECT_EQ(page->tab(), 0);
  EXPECT_EQ(page->height(), ZMiscDlg::kHeight);
}

TEST_F(ZMiscDlgTest, EachPageButtonShowsItsPageAloneAndFollowsIt) {
  using Opens = ZMiscDlg::Opens;
  // Before the media player page is shown with argument 0, the other two pages are hidden, so only
  // one stays open. The button's check then follows OnPageShown, not the click.
  QTest::mouseClick(&page->opens(Opens::MediaPlayer), Qt::LeftButton);
  EXPECT_EQ(requests, (std::vector<Request>{{PageRequest::VideoSettingsPage, kHidePage},
                                            {PageRequest::FeatheringPage, kHidePage},
                                            {PageRequest::MediaPlayerPage, 0}}));
  page->OnPageShown(PageId::MediaPlayer, true);
  EXPECT_TRUE(page->opens(Opens::MediaPlayer).isChecked());
  page->OnPageShown(PageId::MediaPlayer, false);  // closed with its own button
  EXPECT_FALSE(page->opens(Opens::MediaPlayer).isChecked());

  requests.clear();
  // The LED configuration button raises only its own request and does not stay checked.
  QTest::mouseClick(&page->opens(Opens::LedConfiguration), Qt::LeftButton);
  EXPECT_EQ(requests, (std::vector<Request>{{PageRequest::LedConfigurationPage, 0}}));
  EXPECT_FALSE(page->opens(Opens::LedConfiguration).isChecked());
}

TEST_F(ZMiscDlgTest, TheFactoryResetTakesAllFiveInOrder) {
  for (int id : {2187, 2188, 2190}) Click(id);  // "4>" out of order
  // 2187 and 2188 were pressed in sequence and stay down; 2190 skipped 2189, so it does not stay
  // down.
  EXPECT_TRUE(Button(2188).isChecked());
  EXPECT_FALSE(Button(2190).isChecked());
  for (int id : {2189, 2190}) Click(id);
  // Nothing reaches the link before the fifth button.
  EXPECT_TRUE(harness.link.sent.empty());
  Click(2191);
  EXPECT_EQ(harness.link.SentTypes(), (std::vector<int>{kResetDevice}));
  EXPECT_EQ(messages, (std::vector<QString>{"Restart The Machine"}));
  for (int id = 2187; id <= 2191; ++id) EXPECT_FALSE(Button(id).isChecked()) << id;

  for (int id : {2187, 2188, 2187}) Click(id);  // a button already down
  // Pressing 2187 again while it was down leaves neither button down.
  EXPECT_FALSE(Button(2187).isChecked());
  EXPECT_FALSE(Button(2188).isChecked());
}

TEST_F(ZMiscDlgTest, TheInformationTextsComeFromTheProcessorAndTheLinkLibrary) {
  // The library version text is fixed. The system information stays empty until a MiscInfoReply
  // arrives, and then ends with the voltage line built from MiscInfo.
  EXPECT_EQ(page->libraryVersion().text(), "QV-410 Serial\nVideoProcessor,1.29\nSysDLL:1.00");
  EXPECT_TRUE(page->systemInformation().text().isEmpty()) << "until the processor tells";
  harness.model.MiscInfo = {0x08, 0x02, 'Q', 'V', '4', '1', 0x00, 0x01};
  page->OnReply(ReplyKind::MiscInfoReply, 0);
  EXPECT_TRUE(page->systemInformation().text().endsWith("system Voltage:5.20 V"));
}

// The loop-out buttons take their names from InputLabels, and they are all disabled: the page only
// shows the processor's source. It also relays that source as a LoopOutSource request.
TEST_F(ZMiscDlgTest, TheLoopOutShowsTheProcessorsSourceUnderTheExpansionInputsNames) {
  harness.model.InputLabels[6].displayName = "Stage";
  harness.model.rec.LoopOutIp = 6;
  page->OnReply(ReplyKind::FullStateReply, 0);
  ChoiceButtons& loopOut = page->loopOut();
  EXPECT_EQ(loopOut.button(6)->text(), "Stage");
  EXPECT_EQ(loopOut.selected(), 6);
  for (int i = 0; i < loopOut.count(); ++i) EXPECT_FALSE(loopOut.button(i)->isEnabled());
  EXPECT_EQ(requests, (std::vector<Request>{{PageRequest::LoopOutSource, 6}}));
  EXPECT_TRUE(harness.link.sent.empty()) << "showing it sends nothing";

  // An index with no button clears the selection and raises no request.
  harness.model.rec.LoopOutIp = 200;  // from the wire: no such button
  requests.clear();
  page->OnReply(ReplyKind::LoopOutIpReply, 0);
  EXPECT_EQ(loopOut.selected(), -1);
  EXPECT_TRUE(requests.empty());

  // Choosing through ChooseLoopOut is what sends; the payload's first byte is the chosen index, 2.
  page->ChooseLoopOut(2);
  EXPECT_EQ(harness.link.SentTypes(), (std::vector<int>{kSetLoopOutIp}));
  EXPECT_EQ(harness.link.sent[0].payload[0], 2);
}

// 1344 opens a project and 1442 saves one. An empty answer from the prompt counts as cancel and
// raises no request. The chosen path travels as the text argument of pageRequest.
TEST_F(ZMiscDlgTest, ProjectButtonsAskForAFileAndCancelDoesNothing) {
  QString answer;
  harness.prompts.openProject = [&answer] { return answer; };
  harness.prompts.saveProject = [&answer] { return answer; };
  std::vector<QString> paths;
  QObject::connect(page.get(), &ZBaseDialog::pageRequest,
                   [&paths](PageRequest, int, const QString& text) { paths.push_back(text); });
  Click(1344);
  Click(1442);
  EXPECT_TRUE(requests.empty());
  answer = "/shows/a.pro";
  Click(1344);
  answer = "/shows/b.pro";
  Click(1442);
  EXPECT_EQ(requests,
            (std::vector<Request>{{PageRequest::OpenProject, 0}, {PageRequest::SaveProject, 0}}));
  EXPECT_EQ(paths, (std::vector<QString>{"/shows/a.pro", "/shows/b.pro"}));
  EXPECT_TRUE(notices.empty()) << "the window shows the notice while it works";
}

TEST_F(ZMiscDlgTest, GetDataReadsTheProcessorWithTheReadingNotice) {
  // Getting data sends exactly one full-state query and emits the reading notice.
  Click(1480);
  EXPECT_EQ(harness.link.SentTypes(), (std::vector<int>{kQueryFullState}));
  EXPECT_EQ(notices, (std::vector<QString>{"Getting Data From Desitination... "}));
}

// ReportedRecord is the processor's last read. rec holds the opened project and differs from it in
// 15 values: 1 resolution, 1 window position and 13 crop widths. These form three groups, and only
// the short ones open expanded.
TEST_F(ZMiscDlgTest, SetDataShowsWhatWouldChangeAndSendsOnlyOnPush) {
  DeviceStatusRecord processor{};
  processor.HReso = 1920;
  harness.model.ReportedRecord = processor;
  harness.model.ProjectSinceReport = true;  // a file was opened since
  harness.model.rec = processor;
  harness.model.rec.HReso = 3840;
  harness.model.rec.Chnl[0].HPos = 10;
  // Many crop records the file corrected: a long group stays folded.
  for (int r = 0; r < 13; ++r) harness.model.rec.Crop[r].HAct = 32;
  harness.model.FeatherOnOff = 1;

  Click(1481);
  PushReviewDialog* review = &Review();
  ASSERT_TRUE(review);
  EXPECT_EQ(review->changes().size(), 15u);
  const QTreeWidget& list = review->list();
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Output (1)");
  EXPECT_EQ(list.topLevelItem(0)->child(0)->text(0), QString::fromUtf8("HRESO: 1920 → 3840"));
  EXPECT_TRUE(list.topLevelItem(0)->isExpanded());
  EXPECT_EQ(list.topLevelItem(2)->text(0), "Crop (13)");
  EXPECT_FALSE(list.topLevelItem(2)->isExpanded());
  // Cancel closes the review with nothing sent and no record pushed.
  QTest::mouseClick(&review->cancelButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(harness.link.sent.empty());
  EXPECT_TRUE(harness.link.records.empty());

  Click(1481);
  QTest::mouseClick(&Review().pushButton(), Qt::LeftButton);
  // Push first switches feathering off, because the model had it on. It then pushes the project
  // record, whose HReso is 3840.
  ASSERT_EQ(harness.link.SentTypes(), (std::vector<int>{kSetFeather}));
  EXPECT_EQ(harness.link.sent[0].payload[0], 0) << "feathering off";
  ASSERT_EQ(harness.link.records.size(), 1u);
  EXPECT_EQ(harness.link.records[0].HReso, 3840);
  EXPECT_EQ(notices, (std::vector<QString>{"Set Data To Desitination..."}));
}

// ProjectSinceReport stays false, so an edit made in rec after the read counts as already sent.
// The review is still comparable, but it lists nothing and hides its list.
TEST_F(ZMiscDlgTest, ChangesSentSinceTheReadAreNoChangesToReview) {
  harness.model.ReportedRecord = harness.model.rec;
  harness.model.rec.HReso = 3840;  // the output page sent it as it was made
  Click(1481);
  EXPECT_TRUE(Review().comparable());
  EXPECT_TRUE(Review().changes().empty());
  EXPECT_TRUE(Review().list().isHidden());
}

TEST_F(ZMiscDlgTest, WithoutAStateReadTheReviewOffersToReadFirst) {
  // With no ReportedRecord there is nothing to compare against. Read First sends only a full-state
  // query and pushes no record.
  Click(1481);
  PushReviewDialog& review = Review();
  EXPECT_FALSE(review.comparable());
  ASSERT_NE(review.readFirstButton(), nullptr);
  QTest::mouseClick(review.readFirstButton(), Qt::LeftButton);
  EXPECT_EQ(harness.link.SentTypes(), (std::vector<int>{kQueryFullState}));
  EXPECT_TRUE(harness.link.records.empty());
}

}  // namespace
}  // namespace qv
