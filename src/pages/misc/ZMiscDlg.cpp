/*
 * Builds the misc page: a tab row above a body holding language, file, loop-out, page-opening,
 * system-information and factory-reset groups. Operator actions go out as pageRequest, message and
 * waitingNotice signals, or as commands sent through the encoder. Tab 0 shows the body; the other
 * tabs hide it and shrink the page to the tab row, so the misc area's views stand beneath.
 * OnPageShown keeps the tabs and the checkable page buttons in step with pages shown or hidden
 * elsewhere. OnReply refreshes the loop-out buttons and the system information from the model
 * after the processor answers. Sending the configuration passes through PushReviewDialog first.
 */
#include "pages/misc/ZMiscDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "link/CommLink.h"
#include "link/CommandEncoder.h"
#include "logic/misc/SystemInfoText.h"
#include "pages/misc/PushReviewDialog.h"
#include "project/ProjectSession.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ChoiceButtons.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/Prompts.h"

namespace qv {

namespace {

constexpr int kGap = 8;
// The tab row sits just under the base dialog's band.
constexpr int kTabsTop = ZBaseDialog::kBandHeight + 6;
constexpr int kTabsHeight = 28;
// The misc area's views stand from here down, in place of this page's own.
constexpr int kViewTop = kTabsTop + kTabsHeight + 6;
// The width every group takes between the two side gaps.
constexpr int kInner = ZMiscDlg::kWidth - 2 * kGap;

// A tab's index is its meaning: 0 is this page's own settings, and 1 to 3 pick the views ShowsView
// lists and MiscView receives.
constexpr std::array<ChoiceButtons::Choice, 4> kTabs = {
    {{2170, "Setting"}, {2171, "Keyer"}, {2172, "TEST PATTERN"}, {2173, "TIME/TASK"}}};
constexpr std::array<ChoiceButtons::Choice, 2> kLanguages = {{{1251, "English"}, {1252, "中文"}}};
// The connectors the loop-out can repeat; the last two take the names of
// the inputs in the expansion slots, and no language file renames them.
constexpr std::array<ChoiceButtons::Choice, 8> kLoopOut = {{{0, "DVI-1"},
                                                            {0, "HDMI-1"},
                                                            {0, "DVI-2"},
                                                            {0, "HDMI-2"},
                                                            {0, "DP1"},
                                                            {0, "SDI"},
                                                            {0, "Ext-1"},
                                                            {0, "Ext-2"}}};
// These are the input numbers whose names go on the last two loop-out buttons, in order: input 6
// names button 6 and input 7 names button 7.
constexpr std::array<int, 2> kExtInputs = {6, 7};
// The order must match the Opens enumeration, since Open casts the index. The first three also
// match kPageToggles and kOpenedPages by index.
constexpr std::array<const char*, 4> kOpens = {"Video Setting >>", "Media Player >>", "Feathering",
                                               "LED Configuration >>"};
constexpr int kFirstOpensId = 2183;
// Holds one label per FactoryResetSequence button, in the order the sequence expects them pressed.
constexpr std::array<const char*, FactoryResetSequence::kButtons> kReset = {"1>", "2>", "3>", "4>",
                                                                            ">OK"};
constexpr int kFirstResetId = 2187;
constexpr const char* kLanguageGroupKey = "IDS_MISC_LANGUAGE";
constexpr const char* kLanguageGroup = "Language / 语言";

// The pages the three page buttons show, each hidden while another shows.
constexpr std::array<PageRequest, 3> kPageToggles = {
    PageRequest::VideoSettingsPage, PageRequest::MediaPlayerPage, PageRequest::FeatheringPage};
// Index i is the page whose showing checks page button i.
constexpr std::array<PageId, 3> kOpenedPages = {PageId::VideoSettings, PageId::MediaPlayer,
                                                PageId::Feathering};
// The argument asking for a toggle, as opposed to kHidePage.
constexpr int kTogglePage = 0;

// Returns a margin-less grid on its own child widget, placed at `geometry`, so buttons can be laid
// out in a fixed rectangle inside a group box.
QGridLayout* Grid(QWidget* parent, const QRect& geometry) {
  auto* area = new QWidget(parent);
  area->setGeometry(geometry);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  return grid;
}

// The misc-area views that stand for each tab, beside this page's own (0).
bool ShowsView(int tab, PageId page) {
  // OnPageShown uses this to tell whether a page that closed was the view the current tab put up.
  // Tab 1 accounts for two pages.
  switch (tab) {
    case 1:
      return page == PageId::Switcher || page == PageId::Keyer;
    case 2:
      return page == PageId::TestPattern;
    case 3:
      return page == PageId::TimeTask;
    default:
      return false;
  }
}

}  // namespace

ZMiscDlg::ZMiscDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, UiText::MiscTitle, parent),
      encoder_(context.encoder),
      model_(context.model),
      texts_(context.texts),
      prompts_(context.prompts) {
  setFixedSize(kWidth, kHeight);
  tabs_ = new ChoiceButtons(kTabs, 4, this);
  tabs_->setGeometry(kGap, kTabsTop, kInner, kTabsHeight);
  tabs_->Select(0);
  connect(tabs_, &ChoiceButtons::chosen, this, &ZMiscDlg::ChooseTab);
  body_ = new QWidget(this);
  body_->setGeometry(0, kViewTop, kWidth, kHeight - kViewTop);
  BuildGroups();
  // BuildGroups must already have created libraryVersion_. This label is set only here, because
  // OnReply never rewrites it.
  libraryVersion_->setText(
      QString::fromStdString(SystemInfoText::LibraryVersion(encoder_.link().CommGetVersion())));
  ReloadLoopOutNames();
  hide();
}

void ZMiscDlg::BuildGroups() {
  languageGroup_ = new CSxGroupBox(texts_.Lookup(kLanguageGroupKey, kLanguageGroup), body_);
  languageGroup_->setGeometry(kGap, 0, kInner, 54);
  language_ = new ChoiceButtons(kLanguages, 2, languageGroup_);
  language_->setGeometry(12, 20, 220, 26);
  connect(language_, &ChoiceButtons::chosen, this,
          [this](int chosen) { emit pageRequest(PageRequest::LanguageChosen, chosen); });

  fileGroup_ = new CSxGroupBox(texts_.Ui(UiText::FileSetting), body_);
  fileGroup_->setGeometry(kGap, 58, kInner, 88);
  QGridLayout* files = Grid(fileGroup_, QRect(12, 22, kInner - 24, 58));
  const std::array<std::pair<int, const char*>, 4> fileButtons = {{{1344, "Open Project"},
                                                                   {1442, "Save Project"},
                                                                   {1480, "Get Data From Machine"},
                                                                   {1481, "Set Data To Machine"}}};
  // Parallels fileButtons. Button i lands at row i/2, column i%2, so "Set Data To Machine" (i=3)
  // sits at row 1, column 1.
  const std::array<void (ZMiscDlg::*)(), 4> fileActions = {
      &ZMiscDlg::OpenProject, &ZMiscDlg::SaveProject, &ZMiscDlg::GetDataFromMachine,
      &ZMiscDlg::SetDataToMachine};
  for (std::size_t i = 0; i < fileButtons.size(); ++i) {
    QPushButton* b = MakeButton(nullptr, fileButtons[i].first, fileButtons[i].second);
    files->addWidget(b, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    connect(b, &QPushButton::clicked, this, fileActions[i]);
  }

  loopOutGroup_ = new CSxGroupBox(texts_.Ui(UiText::LoopoutSetting), body_);
  loopOutGroup_->setGeometry(kGap, 150, kInner, 88);
  loopOut_ = new ChoiceButtons(kLoopOut, 4, loopOutGroup_);
  loopOut_->setGeometry(12, 22, kInner - 24, 58);
  connect(loopOut_, &ChoiceButtons::chosen, this, &ZMiscDlg::ChooseLoopOut);

  QGridLayout* opens = Grid(body_, QRect(kGap + 12, 244, kInner - 24, 58));
  for (std::size_t i = 0; i < kOpens.size(); ++i) {
    QPushButton* b = MakeButton(nullptr, kFirstOpensId + static_cast<int>(i), kOpens[i]);
    b->setCheckable(true);
    opens->addWidget(b, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    // i is captured by value and cast to Opens, which relies on kOpens following that enumeration.
    connect(b, &QPushButton::clicked, this, [this, i] { Open(static_cast<Opens>(i)); });
    opens_[i] = b;
  }

  infoGroup_ = new CSxGroupBox(texts_.Ui(UiText::SystemInformation), body_);
  infoGroup_->setGeometry(kGap, 308, kInner, 84);
  systemInfo_ = MakeLabel(infoGroup_, 0, QString(), QRect(12, 18, 196, 62));
  libraryVersion_ = MakeLabel(infoGroup_, 0, QString(), QRect(212, 18, kInner - 224, 62));
  for (QLabel* l : {systemInfo_, libraryVersion_}) {
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  // Empty until the processor reports: named after its group, what it
  // says read as its description.
  systemInfo_->setAccessibleName(infoGroup_->caption());

  resetGroup_ = new CSxGroupBox(texts_.Ui(UiText::FactoryReset), body_);
  resetGroup_->setGeometry(kGap, 396, kInner, 52);
  QGridLayout* reset = Grid(resetGroup_, QRect(12, 20, kInner - 24, 26));
  // The reset buttons are checkable so that each one shows whether resetSequence_ counts it as
  // down. PressReset re-sets all of them after each press.
  for (int i = 0; i < FactoryResetSequence::kButtons; ++i) {
    QPushButton* b = MakeButton(nullptr, kFirstResetId + i, kReset[static_cast<std::size_t>(i)]);
    b->setCheckable(true);
    reset->addWidget(b, 0, i);
    connect(b, &QPushButton::clicked, this, [this, i] { PressReset(i); });
    reset_[static_cast<std::size_t>(i)] = b;
  }
}

// The misc area's views stand just below the tabs, in this page's coordinates.
std::optional<QPoint> ZMiscDlg::ViewOrigin() const {
  return QPoint(0, kViewTop);
}

// Uses the texts passed in rather than texts_. The system-information name is renamed too, so that
// it follows its new caption.
void ZMiscDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  languageGroup_->SetCaption(texts.Lookup(kLanguageGroupKey, kLanguageGroup));
  fileGroup_->SetCaption(texts.Ui(UiText::FileSetting));
  loopOutGroup_->SetCaption(texts.Ui(UiText::LoopoutSetting));
  infoGroup_->SetCaption(texts.Ui(UiText::SystemInformation));
  systemInfo_->setAccessibleName(infoGroup_->caption());
  resetGroup_->SetCaption(texts.Ui(UiText::FactoryReset));
  ShowLanguage(texts);
}

void ZMiscDlg::ShowLanguage(const LanguageTexts& texts) {
  // Only "Chinese" selects the second button; any other language shows English.
  language_->Select(texts.LanguageName() == "Chinese" ? 1 : 0);
}

void ZMiscDlg::ChooseTab(int tab) {
  // Reselecting the current tab, or a tab out of range, does nothing, so no duplicate MiscViews
  // request goes out.
  if (tab == tab_ || tab < 0 || tab >= tabs_->count()) return;
  tab_ = tab;
  tabs_->Select(tab);
  ShowOwnView(tab == 0);
  emit pageRequest(PageRequest::MiscViews, MiscViewArgument(static_cast<MiscView>(tab), true));
}

void ZMiscDlg::ShowOwnView(bool shown) {
  body_->setVisible(shown);
  // The view below the tabs takes the page's place.
  setFixedSize(kWidth, shown ? kHeight : kViewTop);
}

void ZMiscDlg::OnPageShown(PageId page, bool shown) {
  // When this page itself shows or hides, the current tab's view follows. The three toggled pages
  // are hidden, and their buttons unchecked.
  if (page == PageId::Misc) {
    emit pageRequest(PageRequest::MiscViews, MiscViewArgument(static_cast<MiscView>(tab_), shown));
    for (std::size_t i = 0; i < kPageToggles.size(); ++i) {
      opens_[i]->setChecked(false);
      emit pageRequest(kPageToggles[i], kHidePage);
    }
    return;
  }
  for (std::size_t i = 0; i < kOpenedPages.size(); ++i) {
    // Pages opened from here check or uncheck their buttons whichever way they were shown or
    // hidden.
    if (page == kOpenedPages[i]) opens_[i]->setChecked(shown);
  }
  // A view closed with its own button leaves this page's settings in view.
  if (!shown && !isHidden() && ShowsView(tab_, page)) {
    // Falls back to tab 0 without a MiscViews request, since the view has already closed.
    tab_ = 0;
    tabs_->Select(0);
    ShowOwnView(true);
  }
}

void ZMiscDlg::Open(Opens page) {
  const auto index = static_cast<std::size_t>(page);
  // LED configuration is not among the toggled pages. Its button is unchecked straight away and
  // its request carries 0.
  if (page == Opens::LedConfiguration) {
    opens_[index]->setChecked(false);
    emit pageRequest(PageRequest::LedConfigurationPage, 0);
    return;
  }
  // The others go first, so that the one shown stands alone.
  for (std::size_t i = 0; i < kPageToggles.size(); ++i) {
    if (i != index) emit pageRequest(kPageToggles[i], kHidePage);
  }
  // The chosen page gets kTogglePage. Its button's checked state then follows what OnPageShown
  // hears back.
  emit pageRequest(kPageToggles[index], kTogglePage);
}

void ZMiscDlg::ChooseLoopOut(int source) {
  // The value goes into model_.rec before EncodeAndSend, which is given only the command type.
  if (source < 0 || source >= loopOut_->count()) return;
  loopOut_->Select(source);
  model_.rec.LoopOutIp = static_cast<uint8_t>(source);
  emit pageRequest(PageRequest::LoopOutSource, source);
  encoder_.EncodeAndSend(CommandType::SetLoopOutIp);
}

void ZMiscDlg::ReloadLoopOut() {
  // The source is whatever byte the processor reported, possibly beyond the buttons' range.
  const int source = model_.rec.LoopOutIp;
  loopOut_->Select(source);
  // The marker under the input tiles follows; a source the console has no
  // tile for shows none.
  if (source < loopOut_->count()) emit pageRequest(PageRequest::LoopOutSource, source);
}

void ZMiscDlg::ReloadLoopOutNames() {
  for (std::size_t i = 0; i < kExtInputs.size(); ++i) {
    // For i = 1 this gives button 8 − 2 + 1 = 7, which takes input 7's name, or "Ext-2" when that
    // name is empty.
    const std::size_t button = kLoopOut.size() - kExtInputs.size() + i;
    const std::string name = model_.InputName(kExtInputs[i]);
    loopOut_->button(static_cast<int>(button))
        ->setText(name.empty() ? QString::fromUtf8(kLoopOut[button].text)
                               : QString::fromStdString(name));
  }
  // The processor picks its loop-out source itself; the buttons show it.
  for (int i = 0; i < loopOut_->count(); ++i) loopOut_->button(i)->setEnabled(false);
}

void ZMiscDlg::PressReset(int index) {
  // Press returns true only when the sequence completes. down(i) then gives each button's state
  // after this press.
  const bool reset = resetSequence_.Press(index);
  for (int i = 0; i < FactoryResetSequence::kButtons; ++i) {
    reset_[static_cast<std::size_t>(i)]->setChecked(resetSequence_.down(i));
  }
  if (!reset) return;
  encoder_.EncodeAndSend(CommandType::ResetDevice);
  emit message(texts_.Ui(UiText::RestartMachine));
}

void ZMiscDlg::OpenProject() {
  // Nothing is sent when no prompt is set or the prompt returns an empty path.
  const QString path = prompts_.openProject ? prompts_.openProject() : QString();
  if (!path.isEmpty()) emit pageRequest(PageRequest::OpenProject, 0, path);
}

void ZMiscDlg::SaveProject() {
  const QString path = prompts_.saveProject ? prompts_.saveProject() : QString();
  if (!path.isEmpty()) emit pageRequest(PageRequest::SaveProject, 0, path);
}

void ZMiscDlg::GetDataFromMachine() {
  // Only the query goes out here, and the notice asks the operator to wait for the answer.
  encoder_.EncodeAndSend(CommandType::QueryFullState);
  emit waitingNotice(texts_.Ui(UiText::ReadingNotice));
}

void ZMiscDlg::SetDataToMachine() {
  // The review is parented to this page and deletes itself. Cancel does nothing here, and after
  // Read First the review is not shown again.
  auto* review = new PushReviewDialog(model_, texts_, this);
  connect(review, &PushReviewDialog::decided, this, [this](PushReviewDialog::Decision d) {
    if (d == PushReviewDialog::Decision::Push) Push();
    if (d == PushReviewDialog::Decision::ReadFirst) GetDataFromMachine();
  });
  // open() shows the review window-modal and returns at once, so the result arrives only through
  // decided.
  review->open();
}

void ZMiscDlg::Push() {
  // The notice goes up before the configuration is sent.
  emit waitingNotice(texts_.Ui(UiText::SendingNotice));
  ProjectSession::SendConfiguration(model_, encoder_);
}

void ZMiscDlg::OnReply(ReplyKind kind, int) {
  switch (kind) {
    case ReplyKind::FullStateReply:
      // A full state can change both the expansion inputs' names and the selected source.
      ReloadLoopOutNames();
      ReloadLoopOut();
      break;
    case ReplyKind::LoopOutIpReply:
      ReloadLoopOut();
      break;
    case ReplyKind::CompositeBoardReply:
      ReloadLoopOutNames();
      break;
    case ReplyKind::MiscInfoReply:
      systemInfo_->setText(
          QString::fromStdString(SystemInfoText::SystemInformation(model_.MiscInfo)));
      // The description repeats the text, so assistive tools read the information under the
      // group's caption, which is set as its name.
      systemInfo_->setAccessibleDescription(systemInfo_->text());
      break;
    default:
      break;
  }
}

}  // namespace qv
