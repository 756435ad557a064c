/*
 * The console's main window. It builds the core, the pages listed by PageRegistry, the input
 * panel, the control column, the preset strip and the waiting notice, and it routes requests
 * between them. Pages and widgets raise PageRequest codes, and HandlePageRequest takes all of
 * them. It updates the window's own state, toggles the pages whose row names that code, then
 * passes the code to every page. Processor replies arrive through Notify and reach every page the
 * same way. ShowPage keeps the pages of at most one page button open, tracked by currentPage_, and
 * PlacePages positions them inside middle_. Start must run after construction.
 */
#include "ZulanDlg.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include "app/InputPanel.h"
#include "app/LoggedPrompts.h"
#include "app/NameBox.h"
#include "app/PageRegistry.h"
#include "comm/CommLibrary.h"
#include "link/ReplyKind.h"
#include "logic/shell/InputPanelControl.h"
#include "logic/shell/InputPanelLayout.h"
#include "video/AvLog.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/ControlId.h"
#include "widgets/WidgetColours.h"
#include "widgets/ZBaseDialog.h"

namespace qv {

namespace {

// kTopStrip is the input panel's height, kLeftColumn is the width of the page button column, and
// kBottomStrip is the height of the preset row at the foot of the window.
constexpr int kTopStrip = 112;
constexpr int kLeftColumn = 118;
constexpr int kBottomStrip = 70;
constexpr int kMainTemplate = 102;
// The search notice gives up after 5 s instead of the notice's usual WaitingDialog::kGiveUpMs.
constexpr int kSearchGiveUpMs = 5000;

// An entry with null text gets no button: BuildControls skips it and leaves that slot of
// pageButtons_ null, which LayOut, ShowPage, OnPageClosed and ButtonOf check for.
struct PageButtonSpec {
  int controlId;
  const char* text;
};

// By page index; the LED configuration page (10) has no button of its own.
constexpr std::array<PageButtonSpec, ZulanDlg::kPageCount> kPageButtons = {{
    {1021, "PICTURE"},
    {1025, "OUTPUT"},
    {1180, "MOSAIC"},
    {1245, "KEYER"},
    {1123, "PIP"},
    {1126, "CROP"},
    {1241, "LOGO"},
    {1179, "EDID"},
    {1183, "VGA ADJ."},
    {1244, "MISC"},
    {0, nullptr},
    {1178, "COMM"},
}};

// Preset button n gets control id kFirstPresetId + n, so button 0 is 1223, button 1 is 1224, and
// so on.
constexpr int kFirstPresetId = 1223;

}  // namespace

// presets_, texts_ and context_ are all made from parts of core_, so core_ must come before them
// in declaration order, because members are built in declaration order and not in the order of
// this list.
ZulanDlg::ZulanDlg(std::unique_ptr<CommLink> link, SettingsLocation location, QWidget* parent)
    : QWidget(parent),
      core_(std::make_unique<ConsoleCore>(Model(), std::move(link), std::move(location), *this)),
      presets_(std::make_unique<PresetControl>(core_->encoder())),
      texts_(core_->languages(), core_->strings()),
      context_{core_->encoder(),   core_->model(),      core_->settings(), texts_,
               core_->scheduler(), core_->dispatcher(), prompts_,          core_->locks()} {
  setStyleSheet(AppStyleSheet());
  setMinimumSize(kMinWidth, kMinHeight);
  resize(kMinWidth, kMinHeight);  // Qt scales device-independent pixels by the screen's DPI
  // BuildControls must come first: BuildPages enables the page and view buttons and calls column_,
  // and BuildControls creates both.
  BuildControls();
  BuildPages();
  waiting_ = new WaitingDialog(this);
  // Each show and each hide of the notice becomes one Waiting console event.
  connect(waiting_, &WaitingDialog::waitingChanged, this,
          [this] { emit consoleEvent(control::ConsoleEvent::Waiting); });
  connect(waiting_, &WaitingDialog::gaveUp, this, [this](const QString& text) {
    // A search that found nothing speaks for itself; anything else failed.
    if (text != Ui(UiText::SearchNotice)) prompts_.inform(Ui(UiText::Failed));
  });
  // These are the window's own message boxes; the dialog boxes below return nullopt or an empty
  // string when the operator cancels.
  prompts_.inform = [this](const QString& text) {
    QMessageBox::information(this, Ui(UiText::Tips), text);
  };
  prompts_.confirm = [this](const QString& text) {
    return QMessageBox::question(this, Ui(UiText::Tips), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  prompts_.openProject = [this] { return ChooseProjectFile(QFileDialog::AcceptOpen); };
  prompts_.saveProject = [this] { return ChooseProjectFile(QFileDialog::AcceptSave); };
  prompts_.openPicture = [this] {
    return ChooseFile(QFileDialog::AcceptOpen, QString(), QStringLiteral("BMP File(*.bmp)"),
                      QStringLiteral("bmp"));
  };
  prompts_.chooseColour = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  prompts_.chooseFont = [this](const QFont& initial, const QColor&) -> std::optional<QFont> {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok) return std::nullopt;
    return chosen;
  };
  prompts_.exportLog = [this] {
    return ChooseFile(QFileDialog::AcceptSave, QStringLiteral("qvconsole-log.txt"),
                      QStringLiteral("Text File(*.txt)"), QStringLiteral("txt"));
  };
  // The wrap comes after every callback is set, so all of them are logged. SetPrompts wraps its
  // replacements the same way.
  prompts_ = LoggedPrompts(std::move(prompts_), core_->log());
  // libav messages go to the log under the Video source with their level name. The destructor
  // clears this listener first, because the lambda holds a reference to the core's log.
  AvLog::Process().SetListener(this, [&log = core_->log()](int level, std::string_view text) {
    log.Add(DiagnosticsLog::Source::Video,
            "libav " + std::string(AvLog::LevelName(level)) + ": " + std::string(text));
  });
  // Ctrl+L opens the same log window as the column's log button.
  auto* showLog = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
  connect(showLog, &QShortcut::activated, this, &ZulanDlg::ShowLog);
  healthTimer_.setInterval(kHealthIntervalMs);
  // On each tick the column shows the link's health. TellLinkLamp emits a Link event only when the
  // combined lamp changes, so steady ticks stay quiet.
  connect(&healthTimer_, &QTimer::timeout, this, [this] {
    const LinkHealth health = core_->link().CommGetHealth();
    column_->SetHealth(health);
    TellLinkLamp(health);
  });
  healthTimer_.start();
  // Each tick swaps the title between the product title and the project path. Start starts the
  // timer and closeEvent stops it.
  titleTimer_.setInterval(kTitleTimerMs);
  connect(&titleTimer_, &QTimer::timeout, this, &ZulanDlg::TickTitle);
  setWindowTitle(kProductTitle);
}

ZulanDlg::~ZulanDlg() {
  // Cleared before any teardown, so libav output can no longer reach this window's log while the
  // pages and the core go.
  AvLog::Process().ClearListener(this);
  // The pages hold references into the core (the main page's receivers are
  // the dispatcher's preview sink): they go before it, not after it as
  // children would.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Run uses this when a signal closes the console: the replacements print to the terminal and
// answer every confirm with false, and they are logged like the window's own.
void ZulanDlg::SetPrompts(Prompts prompts) {
  prompts_ = LoggedPrompts(std::move(prompts), core_->log());
}

void ZulanDlg::ShowLog() {
  // The log window is made on first use and kept. The Window flag makes this child a separate
  // top-level window, and the destructor's deletion of direct children also removes it.
  if (!logWindow_) {
    logWindow_ = new LogWindow(core_->log(), prompts_, this);
    logWindow_->setWindowFlag(Qt::Window);
    logWindow_->ApplyLanguage(texts_);
  }
  logWindow_->show();
  logWindow_->raise();
  logWindow_->activateWindow();
}

QString ZulanDlg::Ui(UiText text) const {
  return texts_.Ui(text);
}

// Searches pages_ in a line; nullptr when the registry has no page with that id, which PlacePages
// allows for the connection page.
ZBaseDialog* ZulanDlg::page(PageId id) const {
  for (const BuiltPage& built : pages_) {
    if (built.row->id == id) return built.page;
  }
  return nullptr;
}

void ZulanDlg::BuildControls() {
  // Only indices with text get a button. A click toggles, so pressing the button of the page
  // already shown closes it (see ShowPage).
  for (int i = 0; i < kPageCount; ++i) {
    if (!kPageButtons[i].text) continue;
    pageButtons_[i] = MakeButton(this, kPageButtons[i].controlId, kPageButtons[i].text);
    connect(pageButtons_[i], &QPushButton::clicked, this, [this, i] { ShowPage(i, true); });
  }
  // Their pages are views of the misc area; until the misc page opens them
  // the buttons do: each closes the page shown and shows or hides its view.
  testPatternButton_ = MakeButton(this, 1242, "TEST PATTERN");
  timeTaskButton_ = MakeButton(this, 1243, "TIME/TASK");
  connect(testPatternButton_, &QPushButton::clicked, this,
          [this] { ToggleMiscView(MiscView::TestPattern); });
  connect(timeTaskButton_, &QPushButton::clicked, this,
          [this] { ToggleMiscView(MiscView::TimeTask); });

  // Created here because LayOut, BuildPages and the signal connections below all use the panel and
  // the column.
  inputPanel_ = new InputPanel(core_->encoder(), core_->settings(), this);
  column_ = new ControlColumn(context_, this);
  // The signal switch swaps the composite board source. The switcher button opens the misc page
  // without toggling, so a second press leaves it shown.
  connect(column_, &ControlColumn::signalSwitchClicked, this, &ZulanDlg::SwapBoardSource);
  connect(column_, &ControlColumn::switcherClicked, this, [this] { ShowPage(kMiscPage, false); });
  connect(column_, &ControlColumn::languageChosen, this, &ZulanDlg::SwitchLanguage);
  connect(column_, &ControlColumn::logClicked, this, &ZulanDlg::ShowLog);

  presetListButton_ = MakeButton(this, 1237, "Presets");
  templateListButton_ = MakeButton(this, 1238, "Templates");
  // The two list buttons act as a pair: a click may uncheck the one pressed, but ChoosePresetList
  // calls RefreshPresetButtons, which always checks exactly the button of the current list.
  for (QPushButton* list : {presetListButton_, templateListButton_}) list->setCheckable(true);
  presetListButton_->setChecked(true);
  connect(presetListButton_, &QPushButton::clicked, this,
          [this] { ChoosePresetList(PresetControl::List::Presets); });
  connect(templateListButton_, &QPushButton::clicked, this,
          [this] { ChoosePresetList(PresetControl::List::Templates); });
  for (int n = 0; n < kPresetCount; ++n) {
    // Button n shows the number n + 1, and its name label sits under it (see LayOut).
    presetButtons_[n] = MakeButton(this, kFirstPresetId + n, QString::number(n + 1));
    presetButtons_[n]->setCheckable(true);
    connect(presetButtons_[n], &QPushButton::clicked, this, [this, n] { ChoosePreset(n); });
    presetNames_[n] = new QLabel(this);
    presetNames_[n]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  presetNameBox_ = new NameBox(this);
  connect(presetNameBox_, &NameBox::committed, this, &ZulanDlg::CommitPresetRename);
  loadButton_ = MakeButton(this, 1246, "Load");
  saveButton_ = MakeButton(this, 1236, "Save");
  freezeButton_ = MakeButton(this, 1601, "Freeze");
  freezeButton_->setCheckable(true);
  takeButton_ = MakeButton(this, 1451, "TAKE");
  takeButton_->setObjectName("take");
  // Hidden until the switcher is on; RefreshSwitcher shows it and hides it again.
  takeButton_->hide();
  connect(loadButton_, &QPushButton::clicked, this, &ZulanDlg::LoadPreset);
  connect(saveButton_, &QPushButton::clicked, this, &ZulanDlg::SavePreset);
  connect(takeButton_, &QPushButton::clicked, this, &ZulanDlg::Take);
  // Connected to toggled, not clicked, so a setChecked from SetFreeze also sends SetFreeze, but
  // only when the state really changes.
  connect(freezeButton_, &QPushButton::toggled, this, [this](bool on) {
    core_->encoder().EncodeAndSend(CommandType::SetFreeze, {static_cast<uint8_t>(on ? 1 : 0)});
    emit consoleEvent(control::ConsoleEvent::Freeze);
  });

  // The panel's signals become page requests so the pages hear them through HandlePageRequest.
  // layerSwitched passes window - 1, so PIP window 1 gives LayerState with argument 0.
  connect(inputPanel_, &InputPanel::inputChanged, this,
          [this](int window) { HandlePageRequest(PageRequest::InputChanged, window); });
  connect(inputPanel_, &InputPanel::logoSwitched, this,
          [this](bool on) { HandlePageRequest(PageRequest::LogoSwitched, on ? 1 : 0); });
  connect(inputPanel_, &InputPanel::layerSwitched, this,
          [this](int window, bool) { HandlePageRequest(PageRequest::LayerState, window - 1); });
  connect(inputPanel_, &InputPanel::renameFailed, this,
          [this](const QString& reason) { prompts_.inform(reason); });
  connect(inputPanel_, &InputPanel::raiseWindowRequested, this,
          [this](int window) { HandlePageRequest(PageRequest::RaiseWindow, window); });
  // The column's lock buttons set the holds through HandlePageRequest, which also refreshes the
  // layer switch lock and tells the pages.
  connect(column_, &ControlColumn::layersLockToggled, this,
          [this](bool locked) { HandlePageRequest(PageRequest::LockWindows, locked ? 1 : 0); });
  connect(column_, &ControlColumn::outputsLockToggled, this,
          [this](bool locked) { HandlePageRequest(PageRequest::LockOutputs, locked ? 1 : 0); });
  connect(column_, &ControlColumn::videoSettingsClicked, this,
          [this] { HandlePageRequest(PageRequest::VideoSettingsPage, 0); });
  connect(column_, &ControlColumn::previewClicked, this,
          [this] { HandlePageRequest(PageRequest::ShowPreviewWindow, 0); });
}

// The page buttons stack 34 px apart from 8 px below the input panel, with missing buttons
// skipped. With eleven buttons they end at y = 120 + 11 * 34 = 494, so the test pattern button
// goes at 502.
void ZulanDlg::LayOut() {
  const int w = width(), h = height();
  int y = kTopStrip + 8;
  for (int i = 0; i < kPageCount; ++i) {
    if (!pageButtons_[i]) continue;
    pageButtons_[i]->setGeometry(8, y, kLeftColumn - 16, 28);
    y += 34;
  }
  testPatternButton_->setGeometry(8, y + 8, kLeftColumn - 16, 28);
  timeTaskButton_->setGeometry(8, y + 42, kLeftColumn - 16, 28);

  inputPanel_->setGeometry(0, 0, w, kTopStrip);
  const int middleTop = kTopStrip + 8;
  // Leaves 8 px below the input panel and 8 px above the bottom strip. For a window 800 px high,
  // middleHeight = 800 - 112 - 70 - 16 = 602.
  const int middleHeight = h - kTopStrip - kBottomStrip - 16;
  column_->setGeometry(w - 8 - ControlColumn::kWidth, middleTop, ControlColumn::kWidth,
                       middleHeight);
  // The right edge of middle_ is w - kWidth - 16, which is 8 px left of the column at w - 8 -
  // kWidth.
  middle_ =
      QRect(kLeftColumn, middleTop, w - kLeftColumn - ControlColumn::kWidth - 16, middleHeight);
  // PlacePages reads middle_, so middle_ must be set before the call.
  PlacePages();

  const int by = h - kBottomStrip + 4;
  presetListButton_->setGeometry(8, by, 64, 26);
  templateListButton_->setGeometry(76, by, 84, 26);
  // Preset buttons start at x 172 and sit 46 px apart; Load, Save and Freeze follow after the last
  // one.
  int x = 172;
  for (int n = 0; n < kPresetCount; ++n) {
    presetButtons_[n]->setGeometry(x, by, 40, 26);
    presetNames_[n]->setGeometry(x - 8, by + 30, 56, 18);
    x += 46;
  }
  loadButton_->setGeometry(x + 8, by, 60, 26);
  saveButton_->setGeometry(x + 72, by, 60, 26);
  freezeButton_->setGeometry(x + 148, by, 70, 26);
  // The TAKE button sits under the control column with the same width.
  takeButton_->setGeometry(w - 8 - ControlColumn::kWidth, by - 4, ControlColumn::kWidth, 44);
}

void ZulanDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void ZulanDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colours::kGround);
  p.fillRect(QRect(0, height() - kBottomStrip - 4, width(), 1), colours::kSeparator);
}

void ZulanDlg::Start(const std::string& localeName, const std::filesystem::path& shippedLanguages) {
  // Everything below needs the languages, strings and settings that core_->Start loads.
  core_->Start(localeName, shippedLanguages);
  inputPanel_->LoadDisplayNames();
  // Only a language named "Chinese" selects the Chinese column; any other name shows English.
  column_->SetLanguage(core_->languages().Name() == "Chinese" ? ControlColumn::Language::Chinese
                                                              : ControlColumn::Language::English);
  ApplyLanguage();
  RefreshPresetButtons();
  RefreshSwitcher();
  // The title was set to the product title in the constructor. With this flag false, the first
  // tick shows the product title and the second shows the project path.
  titleShowsProduct_ = false;
  titleTimer_.start();
}

void ZulanDlg::ApplyLanguage() {
  // Every control of the window and its pages by id, then what each caches.
  ZBaseDialog::ApplyDialogTexts(*this, kMainTemplate, texts_);
  // An empty lookup keeps the button's current text instead of blanking it.
  if (!Ui(UiText::Load).isEmpty()) loadButton_->setText(Ui(UiText::Load));
  if (!Ui(UiText::Save).isEmpty()) saveButton_->setText(Ui(UiText::Save));
  column_->ApplyLanguage(texts_);
  if (logWindow_) logWindow_->ApplyLanguage(texts_);
  RefreshSwitcher();
  // Each page translates its own texts. For a page reached by a button, the name set from the
  // registry in BuildPages is then replaced by the button's translated text.
  for (const BuiltPage& built : pages_) {
    built.page->ApplyLanguage(texts_);
    // A page without a title band is named after the button that shows it.
    if (QPushButton* button = ButtonOf(*built.row)) built.page->SetUntitledName(button->text());
  }
  RefreshPresetButtons();
  update();
}

void ZulanDlg::SwitchLanguage(ControlColumn::Language language) {
  core_->SelectLanguage(language == ControlColumn::Language::Chinese ? "Chinese" : "English");
  column_->SetLanguage(language);
  ApplyLanguage();
}

void ZulanDlg::RefreshPresetButtons() {
  // Bank 0 is the preset list and bank 1 the templates. The "stored" property marks saved presets
  // in the preset list only, and Repolish is called after each property change.
  const bool presets = presets_->list() == PresetControl::List::Presets;
  const int bank = presets ? 0 : 1;
  for (int n = 0; n < kPresetCount; ++n) {
    QPushButton* button = presetButtons_[n];
    button->setChecked(presets_->current() == n);
    button->setProperty("stored", presets && core_->model().PresetValid[n] != 0);
    Repolish(*button);
    presetNames_[n]->setText(QString::fromStdString(core_->settings().PresetName(bank, n)));
  }
  presetListButton_->setChecked(presets);
  templateListButton_->setChecked(!presets);
  // The processor's templates cannot be saved over: say why Save is off.
  saveButton_->setEnabled(presets_->CanSave());
  saveButton_->setToolTip(presets_->CanSave() ? QString()
                                              : texts_.Lookup("IDS_SAVE_TEMPLATES_TIP",
                                                              "Templates are the processor's own: "
                                                              "choose Presets to save"));
}

void ZulanDlg::RefreshSwitcher() {
  // The TAKE button and the column follow switcherOn_, which only the SwitcherState request sets.
  takeButton_->setVisible(switcherOn_);
  column_->SetSwitcher(switcherOn_, Ui(switcherOn_ ? UiText::SwitchOn : UiText::SwitchOff));
}

void ZulanDlg::SetLinkLamp(bool on) {
  linkLamp_ = on;
  RefreshLinkColumn();
  TellLinkLamp(core_->link().CommGetHealth());
}

void ZulanDlg::TellLinkLamp(const LinkHealth& health) {
  // LampFor combines the lamp set by replies with the link's health. The Link event goes out only
  // when that combined value differs from the one last told.
  const LinkLamp lamp = LampFor(linkLamp_, health);
  if (lamp == toldLamp_) return;
  toldLamp_ = lamp;
  emit consoleEvent(control::ConsoleEvent::Link);
}

void ZulanDlg::RefreshLinkColumn() {
  // NetworkMode 1 means the network link; any other value means the serial line.
  column_->SetLink(core_->model().NetworkMode == 1, linkLamp_, linkWhere_);
}

void ZulanDlg::RefreshPortSwitch() {
  // The core rebuilds the port switch texts before the column refills from them.
  core_->UpdatePortSwitchTexts();
  column_->RefillPortSwitch();
}

void ZulanDlg::TickTitle() {
  titleShowsProduct_ = !titleShowsProduct_;
  setWindowTitle(titleShowsProduct_ ? QString(kProductTitle)
                                    : QString::fromStdString(core_->project().ProjectPath()));
}

// Prepares a network link to one processor. pendingConnect_ and pendingHost_ let Notify accept
// only this processor's search replies, and let NetworkClosed act only on this host.
// LinkModeChanged goes out only when the mode was not already network. The address list holds just
// this address before the host opens.
void ZulanDlg::ConnectTo(const std::string& host, int port) {
  DeviceModel& model = core_->model();
  const uint8_t address = comm::CommLibrary::DeviceAddressOf(host);
  pendingConnect_ = address;
  pendingHost_ = host;
  // What another processor reported says nothing about this one.
  model.ReportedRecord.reset();
  // The Destination request sets linkWhere_ and tells every page the host.
  HandlePageRequest(PageRequest::Destination, 0, QString::fromStdString(host));
  model.TargetAddress = address;
  if (model.NetworkMode != 1) {
    model.NetworkMode = 1;
    HandlePageRequest(PageRequest::LinkModeChanged, 1);
  }
  const uint8_t list[] = {address};
  core_->link().CommSetAddressList(list);
  core_->link().CommOpenHost(host, port);
  RefreshLinkColumn();
}

void ZulanDlg::Notify(ReplyKind kind, int arg) {
  lastNotifyKind_ = static_cast<int>(kind);
  DeviceModel& model = core_->model();
  switch (kind) {
    case ReplyKind::SearchStatusReply:
      // Replies from any other address, or when no connect is pending, change nothing here;
      // otherwise the lamp follows ReplyArrived.
      if (pendingConnect_ < 0 || model.ReplyAddress != pendingConnect_) break;
      SetLinkLamp(model.ReplyArrived != 0);
      if (model.ReplyArrived != 0) {
        // The target is (back) on the link: read all it holds.
        core_->link().CommSelectHost(pendingHost_);
        // A full state query follows, with the reading notice shown while the answer is awaited.
        core_->encoder().EncodeAndSend(CommandType::QueryFullState);
        ShowWaiting(Ui(UiText::ReadingNotice));
      }
      break;
    case ReplyKind::Ack:
    case ReplyKind::DeviceFlagReply:
    case ReplyKind::EncoderStatusReply:
    case ReplyKind::HostFoundReply:
      break;  // the pages' business alone
    case ReplyKind::FullStateReply:
      // The switcher page tells the switcher state (PageRequest::SwitcherState).
      RefreshPresetButtons();
      RefreshPortSwitch();
      inputPanel_->RefreshLayerSwitches();
      inputPanel_->update();
      update();
      break;
    case ReplyKind::PresetFlagsReply:
      RefreshPresetButtons();
      break;
    case ReplyKind::OutputFlagReply:
      break;  // the column's output lamp follows, below
    case ReplyKind::PvwModeReply:
      inputPanel_->RefreshLayerSwitches();
      break;
    case ReplyKind::CompositeBoardReply:
      RefreshPortSwitch();
      inputPanel_->RefreshLayerSwitches();
      inputPanel_->update();
      break;
    // Any reply kind not listed above is treated as being about windows and inputs.
    default:
      // Replies about windows and inputs: the layer switches and tiles follow.
      inputPanel_->RefreshLayerSwitches();
      inputPanel_->update();
      break;
  }
  // Whatever the reply, the column, the VGA button and the layer switch lock are refreshed. Then
  // each page in registry order gets OnReply, and finally notified is emitted.
  column_->ShowModel();
  RefreshVgaButton();
  RefreshLayerSwitchLock();
  for (const BuiltPage& built : pages_) built.page->OnReply(kind, arg);
  emit notified(kind, arg);
}

void ZulanDlg::RefreshLayerSwitchLock() {
  inputPanel_->SetLayerSwitchesEnabled(core_->locks().LayerSwitchesEnabled());
}

void ZulanDlg::CloseWaitingDialog() {
  waiting_->HideWaiting();
}

void ZulanDlg::ShowWaiting(const QString& text) {
  // A page that sends waitingNotice with empty text closes the notice.
  if (text.isEmpty()) {
    waiting_->HideWaiting();
    return;
  }
  waiting_->ShowWaiting(text);
}

void ZulanDlg::BuildPages() {
  // Pages are built in registry order, which PlacePages follows for BesidePrevious. Pages sharing
  // a button (KEYER holds the switcher and the keyer pages) join one list and are shown together.
  for (const PageRow& row : PageRegistry()) {
    ZBaseDialog* built = row.make(context_, this);
    built->hide();
    if (row.name) built->SetUntitledName(QString::fromUtf8(row.name));
    pages_.push_back({&row, built});
    // The LED configuration row has a button index but no button (its text is null), so only the
    // LedConfigurationPage request shows its page.
    if (row.button >= 0) buttonPages_[row.button].push_back(built);
    connect(built, &ZBaseDialog::pageRequest, this, &ZulanDlg::HandlePageRequest);
    connect(built, &ZBaseDialog::waitingNotice, this, &ZulanDlg::ShowWaiting);
    connect(built, &ZBaseDialog::message, this,
            [this](const QString& text) { prompts_.inform(text); });
    // row refers into the registry's static table, so capturing it by reference stays valid for
    // the whole run.
    connect(built, &ZBaseDialog::closedByUser, this, [this, &row] { OnPageClosed(row); });
  }
  // The filling page is always shown, under the others.
  for (const BuiltPage& built : pages_) {
    if (built.row->place != PagePlace::Fill) continue;
    built.page->show();
    built.page->lower();
  }
  for (int i = 0; i < kPageCount; ++i) {
    // A page button whose list has no page is disabled.
    if (pageButtons_[i]) pageButtons_[i]->setEnabled(!buttonPages_[i].empty());
  }
  for (MiscView view : {MiscView::TestPattern, MiscView::TimeTask}) {
    ViewButton(view)->setEnabled(ViewPage(view) != nullptr);
  }
  // The VGA button also depends on the model's inputs, so it is refreshed here and after every
  // reply.
  RefreshVgaButton();
  // The switch button opens the misc page, once there is one.
  column_->SetSwitcherEnabled(!buttonPages_[kMiscPage].empty());
}

void ZulanDlg::PlacePages() {
  const QRect& middle = middle_;
  const ZBaseDialog* connection = page(PageId::Connection);
  // The search page stands 4 px right of the connection page; with no connection page it starts at
  // the middle's left edge.
  const int besideConnection = middle.left() + (connection ? connection->width() + 4 : 0);
  // While a page that holds the misc area's views is shown, they stand in it
  // and the pages it opens stand beside it.
  const ZBaseDialog* host = nullptr;
  // When more than one such page is shown, the last one in registry order becomes the host.
  for (const BuiltPage& built : pages_) {
    if (!built.page->isHidden() && built.page->ViewOrigin()) host = built.page;
  }
  const auto hosted = [host](const PageRow& row) {
    // The caption page is never placed in the host's view area.
    return host && row.view && row.view != MiscView::Caption;
  };
  // previousRight follows registry order, so a BesidePrevious page stands 4 px right of the row
  // before it whatever that row's place; the keyer page stands beside the switcher this way.
  int previousRight = middle.left();
  for (const BuiltPage& built : pages_) {
    const PageRow& row = *built.row;
    ZBaseDialog& p = *built.page;
    const int top = hosted(row) ? host->y() + host->ViewOrigin()->y() : middle.top();
    switch (row.place) {
      case PagePlace::Fill:
        p.setGeometry(middle);
        break;
      case PagePlace::Corner:
        p.move(hosted(row) ? host->pos() + *host->ViewOrigin() : middle.topLeft());
        break;
      case PagePlace::BesideConnection:
        p.setGeometry(besideConnection, middle.top(), p.width(), middle.height());
        break;
      case PagePlace::BesidePrevious:
        p.move(previousRight + 4, top);
        break;
    }
    // While a host is shown, pages opened by a toggle request move 4 px right of the host at the
    // middle's top, overriding the placement above; the search page keeps its place beside the
    // connection page.
    if (host && row.toggle && row.place != PagePlace::BesideConnection) {
      p.move(host->x() + host->width() + 4, middle.top());
    }
    // previousRight is updated from every page, hidden or shown.
    previousRight = p.x() + p.width();
  }
}

// Tells the pages about every row on that button, so both KEYER pages are announced together.
void ZulanDlg::TellButtonShown(int button, bool shown) {
  for (const BuiltPage& built : pages_) {
    if (built.row->button == button) TellPageShown(built.row->id, shown);
  }
}

QPushButton* ZulanDlg::ViewButton(MiscView view) const {
  switch (view) {
    case MiscView::TestPattern:
      return testPatternButton_;
    case MiscView::TimeTask:
      return timeTaskButton_;
    default:
      return nullptr;
  }
}

QPushButton* ZulanDlg::ButtonOf(const PageRow& row) const {
  if (row.button >= 0) return pageButtons_[row.button];
  // A page without a button of its own is named after its view's button; with neither the result
  // is nullptr.
  return row.view ? ViewButton(*row.view) : nullptr;
}

ZBaseDialog* ZulanDlg::ViewPage(MiscView view) const {
  for (const BuiltPage& built : pages_) {
    if (built.row->view == view) return built.page;
  }
  return nullptr;
}

// Closes whatever button page is open. If the view was hidden, it is shown through a MiscViews
// request so the pages hear of it. If it was shown, the ShowMiscView(MiscView::Misc, false) inside
// ShowPage has already hidden it, so a second press closes it.
void ZulanDlg::ToggleMiscView(MiscView view) {
  const ZBaseDialog* page = ViewPage(view);
  if (!page) return;
  const bool shown = !page->isHidden();
  ShowPage(-1, false);
  if (!shown) HandlePageRequest(PageRequest::MiscViews, MiscViewArgument(view, true));
}

// Showing one non-caption view hides every other view page except the caption. For example,
// ShowMiscView(TestPattern, true) shows the test pattern page and hides the time/task, switcher
// and keyer pages. Hiding any non-caption view hides all of them, and the caption page is shown or
// hidden only by its own view.
void ZulanDlg::ShowMiscView(MiscView view, bool show) {
  // The caption page comes and goes on its own; the others share the area.
  const auto caption = [](MiscView v) { return v == MiscView::Caption; };
  for (const BuiltPage& built : pages_) {
    if (!built.row->view) continue;
    const MiscView own = *built.row->view;
    if (show && own == view) {
      SetPageShown(*built.row, *built.page, true);
    } else if (caption(own) == caption(view)) {
      SetPageShown(*built.row, *built.page, false);
    }
  }
}

// If the VGA page is open when the VGA input goes away, ShowPage with toggle on the current index
// closes it.
void ZulanDlg::RefreshVgaButton() {
  QPushButton* vga = pageButtons_[page_button::kVga];
  const bool available =
      !buttonPages_[page_button::kVga].empty() && InputPanelControl::ShowsVgaInput(core_->model());
  vga->setEnabled(available);
  if (!available && currentPage_ == page_button::kVga) ShowPage(page_button::kVga, true);
}

// Always closes the open button page first. An index of -1 only closes. With toggle, pressing the
// index already open also only closes.
void ZulanDlg::ShowPage(int index, bool toggle) {
  const int previous = currentPage_;
  if (previous >= 0) {
    for (ZBaseDialog* page : buttonPages_[previous]) page->ShowPage(false);
    if (QPushButton* button = pageButtons_[previous]) {
      button->setProperty("selected", false);
      Repolish(*button);
    }
    currentPage_ = -1;
    // currentPage_ is cleared before the pages are told, so they see no page open.
    TellButtonShown(previous, false);
  }
  // The misc area's views stand where the pages do; the page that holds
  // them has gone first, so that it keeps the view it showed.
  ShowMiscView(MiscView::Misc, false);
  // An index out of range, or a button with no pages, leaves nothing open.
  if (index < 0 || index >= kPageCount || buttonPages_[index].empty()) return;
  if (toggle && index == previous) return;
  for (ZBaseDialog* page : buttonPages_[index]) page->ShowPage(true);
  currentPage_ = index;
  PlacePages();
  TellButtonShown(index, true);
  if (pageButtons_[index]) {
    pageButtons_[index]->setProperty("selected", true);
    Repolish(*pageButtons_[index]);
  }
}

// A closed page that does not belong to the current button (a view page, or a page opened by a
// request) only tells of its own closing and hides its view companions. Closing one page of the
// current button closes every page of that button; closing the keyer page closes the switcher page
// too.
void ZulanDlg::OnPageClosed(const PageRow& row) {
  TellPageShown(row.id, false);
  if (currentPage_ < 0 || row.button != currentPage_) {
    // A view's companions close with it.
    if (row.view) ShowMiscView(*row.view, false);
    return;
  }
  // The pages shown together close together.
  for (ZBaseDialog* page : buttonPages_[currentPage_]) page->ShowPage(false);
  if (QPushButton* button = pageButtons_[currentPage_]) {
    button->setProperty("selected", false);
    Repolish(*button);
  }
  currentPage_ = -1;
  update();
}

void ZulanDlg::TellPageShown(PageId id, bool shown) {
  // Every page hears every show and hide, including its own.
  for (const BuiltPage& built : pages_) built.page->OnPageShown(id, shown);
}

// An argument of 0 or 1 toggles: the page is shown if hidden and hidden if shown. An argument of 2
// or more always hides it.
void ZulanDlg::TogglePage(const PageRow& row, ZBaseDialog& page, int argument) {
  SetPageShown(row, page, argument < 2 && page.isHidden());
}

// Showing a page first re-places all pages, then raises this one above the others. Pages are told
// only when the visibility really changes.
void ZulanDlg::SetPageShown(const PageRow& row, ZBaseDialog& page, bool show) {
  const bool wasShown = !page.isHidden();
  page.setVisible(show);
  if (show) {
    PlacePages();
    page.raise();
  }
  if (show != wasShown) TellPageShown(row.id, show);
}

// Works in three stages. The switch below updates the window's own state. Then each page whose row
// names this code as its toggle is toggled. Last, every page gets OnPageRequest, so the pages see
// visibility already changed.
void ZulanDlg::HandlePageRequest(PageRequest code, int argument, const QString& text) {
  DeviceModel& model = core_->model();
  switch (code) {
    case PageRequest::SwitcherState:
      switcherOn_ = argument != 0;
      RefreshSwitcher();
      break;
    case PageRequest::InputChosen:
      // The panel sends it and tells the pages that the input changed.
      if (argument >= 0 && argument < kWindowCount) inputPanel_->InputChanged(argument, true);
      return;
    case PageRequest::InputChanged:
      RefreshVgaButton();
      break;
    case PageRequest::MiscViews:
      // The argument packs the view and whether it is shown (see MiscViewArgument in
      // LoadChosenPreset and ToggleMiscView).
      ShowMiscView(MiscViewOf(argument), MiscViewShown(argument));
      break;
    case PageRequest::TestPatternOn:
      // The layer switches stay as they are while a pattern covers the output
      // (the main page holds the windows likewise).
      core_->locks().Set(LayoutLocks::Hold::Pattern, argument != 0);
      emit consoleEvent(control::ConsoleEvent::TestPattern);
      break;
    case PageRequest::LockWindows:
      core_->locks().Set(LayoutLocks::Hold::Layers, argument != 0);
      emit consoleEvent(control::ConsoleEvent::LayersLocked);
      break;
    case PageRequest::LockOutputs:
      core_->locks().SetOutputsLocked(argument != 0);
      emit consoleEvent(control::ConsoleEvent::OutputsLocked);
      break;
    case PageRequest::LoopOutSource:
      inputPanel_->SetLoopOutSource(argument);
      break;
    case PageRequest::LayerState:
      inputPanel_->RefreshLayerSwitches();
      break;
    case PageRequest::CurrentWindow:
      inputPanel_->FollowWindow(argument);
      break;
    case PageRequest::LinkModeChanged:
      if (model.NetworkMode != 1) {
        // The serial line is the link now: a network processor linked
        // before must no longer light the lamp, start reads or stream.
        if (pendingConnect_ >= 0) core_->link().CommCloseHost(pendingHost_);
        pendingConnect_ = -1;
        model.MultiMachine = 0;
        // The link column then names the serial port from the settings.
        linkWhere_ = QString::fromStdString(core_->settings().SerialPort());
      }
      RefreshLinkColumn();
      break;
    case PageRequest::LockLayers:
      core_->locks().Set(LayoutLocks::Hold::Feather, argument != 0);
      break;
    case PageRequest::LinkLamp:
      SetLinkLamp(argument != 0);
      break;
    case PageRequest::Destination:
      linkWhere_ = text;
      break;
    case PageRequest::TopButtons:
      inputPanel_->SetTopButtonsVisible(argument != 0);
      break;
    case PageRequest::ConnectNetwork:
      // A network connect asked by a page always uses the default link port.
      ConnectTo(text.toStdString(), kDefaultLinkPort);
      break;
    case PageRequest::NetworkClosed:
      // Only the closing of the pending host clears the connect and the lamp; any other host's
      // closing is ignored.
      if (text.toStdString() == pendingHost_) {
        pendingConnect_ = -1;
        SetLinkLamp(false);
      }
      break;
    case PageRequest::LanguageChosen:
      // An argument of 1 selects Chinese; any other value selects English.
      SwitchLanguage(argument == 1 ? ControlColumn::Language::Chinese
                                   : ControlColumn::Language::English);
      break;
    case PageRequest::OpenProject:
    case PageRequest::SaveProject:
      CarryOutProjectRequest(code, text);
      break;
    case PageRequest::LedConfigurationPage:
      // Opens without toggling, so a repeated request keeps the LED configuration page shown.
      ShowPage(page_button::kLedConfiguration, false);
      break;
    case PageRequest::SearchStarted:
      // The search page chooses the target from now on; no answer is a plain
      // result, so its notice gives up sooner than others.
      pendingConnect_ = -1;
      waiting_->ShowWaiting(Ui(UiText::SearchNotice), kSearchGiveUpMs);
      break;
    default:
      break;
  }
  // A hold, the mosaic or the switcher mode may have changed.
  RefreshLayerSwitchLock();
  // Toggles happen before OnPageRequest below, so the pages already see the new visibility.
  for (const BuiltPage& built : pages_) {
    if (built.row->toggle == code) TogglePage(*built.row, *built.page, argument);
  }
  for (const BuiltPage& built : pages_) built.page->OnPageRequest(code, argument, text);
}

QString ZulanDlg::ChooseProjectFile(QFileDialog::AcceptMode mode) {
  // The file dialog opens in the folder of the current project file.
  const QFileInfo current(QString::fromStdString(core_->project().ProjectPath()));
  return ChooseFile(mode, current.absolutePath(), QStringLiteral("ZUL File(*.pro)"),
                    QStringLiteral("pro"));
}

QString ZulanDlg::ChooseFile(QFileDialog::AcceptMode mode, const QString& start,
                             const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, QString(), start, filter);
  dialog.setAcceptMode(mode);
  dialog.setDefaultSuffix(suffix);
  // Open takes only a file that is there; Save asks before it replaces one.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // A cancel, or nothing chosen, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void ZulanDlg::CarryOutProjectRequest(PageRequest code, const QString& path) {
  // The open or save runs before this method returns; the notice is hidden as soon as it ends.
  ShowWaiting(Ui(UiText::WaitOperation));
  ProjectSession& project = core_->project();
  const std::string error = code == PageRequest::OpenProject ? project.Open(path.toStdString())
                                                             : project.Save(path.toStdString());
  waiting_->HideWaiting();
  if (error.empty()) return;
  // A failed open shows a fixed message with the path and the current project stays; a failed save
  // shows the error text itself.
  if (code == PageRequest::OpenProject) {
    prompts_.inform(texts_.Lookup("IDS_PROJECT_REFUSED",
                                  "This project file cannot be read; the current project stays.") +
                    "\n" + path);
  } else {
    prompts_.inform(QString::fromStdString(error));
  }
}

void ZulanDlg::SwapBoardSource() {
  const int32_t active = core_->model().rec.CmpBoardActNoSrc;
  // Only board sources 0 and 1 swap; any other value sends nothing.
  if (active != 0 && active != 1) return;
  core_->encoder().EncodeAndSend(CommandType::CompositeBoardCommand,
                                 {0, static_cast<uint8_t>(active == 0 ? 1 : 0)});
  CommandEncoder& encoder = core_->encoder();
  // After kBoardQueryDelayMs the board state is queried, so the model and column follow the
  // processor's answer. The encoder belongs to the core, which the window keeps for its whole
  // life.
  core_->scheduler().PostDelayed(ControlColumn::kBoardQueryDelayMs, [&encoder] {
    encoder.EncodeAndSend(CommandType::QueryCompositeBoard);
  });
}

void ZulanDlg::ChoosePresetList(PresetControl::List list) {
  presets_->SetList(list);
  RefreshPresetButtons();
}

void ZulanDlg::ChoosePreset(int number) {
  presets_->Choose(number);
  RefreshPresetButtons();
}

void ZulanDlg::LoadPreset() {
  // Only Invalid is told here; LoadChosenPreset already told NotSent.
  if (LoadChosenPreset() == PresetControl::Outcome::Invalid) {
    prompts_.inform(Ui(UiText::PresetInvalid));
  }
}

PresetControl::Outcome ZulanDlg::LoadChosenPreset() {
  // Closing the test pattern page stops its pattern, before the preset goes out.
  if (core_->model().TestPattern != 0) {
    HandlePageRequest(PageRequest::MiscViews, MiscViewArgument(MiscView::TestPattern, false));
  }
  const PresetControl::Outcome outcome = presets_->Load();
  // Only an outcome of Waiting shows the notice, and the TemplateLoaded event goes out only when a
  // template was loaded.
  if (outcome == PresetControl::Outcome::Waiting) {
    ShowWaiting(Ui(UiText::WaitOperation));
    if (presets_->list() == PresetControl::List::Templates) {
      emit consoleEvent(control::ConsoleEvent::TemplateLoaded);
    }
  }
  if (outcome == PresetControl::Outcome::NotSent) prompts_.inform(NotSentText());
  return outcome;
}

void ZulanDlg::SavePreset() {
  // Nothing is saved without a chosen preset, in the templates list, or when the operator cancels.
  if (presets_->current() < 0 || !presets_->CanSave() ||
      !prompts_.confirm(Ui(UiText::SavePresetQuestion))) {
    return;
  }
  SaveChosenPreset();
}

PresetControl::Outcome ZulanDlg::SaveChosenPreset() {
  const PresetControl::Outcome outcome = presets_->Save();
  // Refreshed whatever the outcome, so the stored marks and names follow.
  RefreshPresetButtons();
  if (outcome == PresetControl::Outcome::Saved)
    emit consoleEvent(control::ConsoleEvent::PresetSaved);
  if (outcome == PresetControl::Outcome::NotSent) prompts_.inform(NotSentText());
  return outcome;
}

void ZulanDlg::SetFreeze(bool on) {
  freezeButton_->setChecked(on);  // a change of state sends it
}

void ZulanDlg::Take() {
  // Refused by the link: waiting for an answer that cannot come would end
  // in "Failed" long after the operator needed to know.
  if (core_->encoder().EncodeAndSend(CommandType::Take) < 0) {
    prompts_.inform(NotSentText());
    return;
  }
  // The notice stays until a reply or the give-up timer ends it.
  ShowWaiting(Ui(UiText::WaitOperation));
}

QString ZulanDlg::NotSentText() const {
  return texts_.Lookup("IDS_NOT_SENT",
                       "Not sent: a processor it goes to is not answering. Nothing was changed.");
}

void ZulanDlg::keyPressEvent(QKeyEvent* event) {
  if (waiting_->waiting()) return;  // the operator waits with the console
  const int key = event->key();
  const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
  // A plain S press arms save mode until S is released. Ctrl+S saves the project. Ctrl with a
  // digit chooses and loads the preset of that index; S held with a digit chooses and saves it
  // after the confirm.
  if (key == Qt::Key_S && !event->isAutoRepeat() && !(event->modifiers() & Qt::ControlModifier)) {
    sHeld_ = true;
  } else if (key == Qt::Key_S && (event->modifiers() & Qt::ControlModifier)) {
    ShowWaiting(Ui(UiText::WaitOperation));
    // The save runs before the handler returns; an error is told after the notice is hidden.
    const std::string error = core_->project().SaveCurrent();
    waiting_->HideWaiting();
    if (!error.empty()) prompts_.inform(QString::fromStdString(error));
  } else if (digit && (event->modifiers() & Qt::ControlModifier)) {
    ChoosePreset(key - Qt::Key_0);
    LoadPreset();
  } else if (digit && sHeld_) {
    ChoosePreset(key - Qt::Key_0);
    SavePreset();
  } else if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    return;  // never closes the window
  } else {
    QWidget::keyPressEvent(event);
  }
}

// A double-click in the name strip under a preset button opens the name box there. Any rename
// already open is committed first.
void ZulanDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  for (int n = 0; n < kPresetCount; ++n) {
    const QRect b = presetButtons_[n]->geometry();
    const auto strip =
        InputPanelLayout::PresetNameStrip({b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    if (!strip.Contains(p.x(), p.y())) continue;
    CommitPresetRename();
    renamingPreset_ = n;
    presetNameBox_->Open(QRect(strip.left, strip.top, strip.Width(), strip.Height()),
                         presetNames_[n]->text());
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

void ZulanDlg::mousePressEvent(QMouseEvent* event) {
  CommitPresetRename();  // a press elsewhere keeps the name typed so far
  QWidget::mousePressEvent(event);
}

void ZulanDlg::CommitPresetRename() {
  // Does nothing with no rename open or with the box already hidden, so Enter followed by a press
  // elsewhere commits only once.
  if (renamingPreset_ < 0 || presetNameBox_->isHidden()) return;
  presetNameBox_->hide();
  // The bank is taken from the list shown when the rename is committed.
  const int bank = presets_->list() == PresetControl::List::Presets ? 0 : 1;
  const std::string error =
      core_->settings().SetPresetName(bank, renamingPreset_, presetNameBox_->text().toStdString());
  renamingPreset_ = -1;
  RefreshPresetButtons();
  if (!error.empty()) prompts_.inform(QString::fromStdString(error));
}

void ZulanDlg::keyReleaseEvent(QKeyEvent* event) {
  // Only a real release ends save mode; auto-repeat releases are ignored.
  if (event->key() == Qt::Key_S && !event->isAutoRepeat()) sHeld_ = false;
  QWidget::keyReleaseEvent(event);
}

void ZulanDlg::closeEvent(QCloseEvent* event) {
  titleTimer_.stop();
  // The pages send what they owe while the link still carries it.
  for (const BuiltPage& built : pages_) built.page->Finish();
  const std::string error = core_->Shutdown();
  if (!error.empty()) prompts_.inform(QString::fromStdString(error));
  // The close is always accepted, even when the shutdown reported an error.
  event->accept();
}

}  // namespace qv
