/*
 * Builds the logo page's usage, setting, slot and switch groups, hands each operator action to a
 * LogoControl and passes the Requests it returns to Carry. Carry redraws every control through
 * Show, which reads the whole state from control_.view(), and then emits the messages and page
 * requests those Requests ask for. Replies from the processor, other pages' requests and the page
 * being shown or hidden feed control_ the same way.
 */
#include "pages/logo/ZLogoDlg.h"

#include <QLabel>
#include <QPushButton>

#include "pages/logo/LogoPreview.h"
#include "widgets/CGdipButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/Prompts.h"
#include "widgets/oRealEdit.h"

namespace qv {

namespace {

using Field = LogoControl::Field;
using Usage = LogoControl::Usage;

// These are control ids; the slot, clear and action ids count up from their first id by slot
// index.
constexpr int kNormal = 1318, kLogo = 1315, kOnOff = 1165, kPipOff = 1491, kFirstSlot = 1395,
              kFirstClear = 1420, kFirstAction = 1412, kTop = 1500, kBorder = 1497;
constexpr std::array<int, 4> kEdits = {1356, 1357, 1365, 1367};
constexpr std::array<Field, 4> kFields = {Field::HStart, Field::VStart, Field::Width,
                                          Field::Height};
struct Keyed {
  const char* key;
  const char* fallback;
};
constexpr std::array<Keyed, 4> kEditLabels = {{{"IDS_LOGO_HSTART", "H Start :"},
                                               {"IDS_LOGO_VSTART", "V Start :"},
                                               {"IDS_LOGO_WIDTH", "Width :"},
                                               {"IDS_LOGO_HEIGHT", "Height :"}}};
// Group captions by the ids the language files know them by.
constexpr Keyed kUsageGroup = {"IDS_1393", "PIP-3 Usage"};
constexpr Keyed kSettingGroup = {"IDS_1394", "Setting"};
constexpr Keyed kFilesGroup = {"IDS_1401", "Files"};
constexpr Keyed kClearGroup = {"IDS_1399", "Clear"};
constexpr Keyed kSwitchesGroup = {"IDS_1499", "Setting"};

// The slot buttons' colours: the logo shown, a stored one, an empty one.
QString SlotSheet(LogoControl::SlotColour colour) {
  // Any colour other than Current or Stored takes the empty slot's grey.
  const char* fill = colour == LogoControl::SlotColour::Current  ? "rgb(0,255,0)"
                     : colour == LogoControl::SlotColour::Stored ? "rgb(239,156,0)"
                                                                 : "rgb(235,235,235)";
  return QStringLiteral(
             "QPushButton { color: black; background: %1; }"
             "QPushButton:disabled { color: rgb(96,96,96); background: rgb(60,60,60); }")
      .arg(QLatin1String(fill));
}

QString Say(const LanguageTexts& texts, const Keyed& k) {
  return texts.Lookup(k.key, k.fallback);
}

}  // namespace

ZLogoDlg::ZLogoDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, UiText::LogoTitle, parent),
      texts_(context.texts),
      prompts_(context.prompts),
      control_(context.encoder) {
  setFixedSize(kWidth, kHeight);
  BuildUsage();
  BuildSetting();
  BuildSlots();
  // Texts are set and the state refreshed before the first Show, so the hidden page starts with
  // its controls matching control_; the Requests from this Refresh are not carried.
  Retext(texts_);
  control_.Refresh();
  Show();
  hide();
}

void ZLogoDlg::BuildUsage() {
  usageGroup_ = new CSxGroupBox(QString(), this);
  usageGroup_->setGeometry(8, kBandHeight + 6, kWidth - 16, 62);
  normal_ = MakeButton(usageGroup_, kNormal, "Normal", QRect(12, 24, 84, 28));
  logo_ = MakeButton(usageGroup_, kLogo, "Logo", QRect(102, 24, 84, 28));
  for (QPushButton* b : {normal_, logo_}) b->setCheckable(true);
  connect(normal_, &QPushButton::clicked, this,
          [this] { Carry(control_.ChooseUsage(Usage::Normal)); });
  connect(logo_, &QPushButton::clicked, this, [this] { Carry(control_.ChooseUsage(Usage::Logo)); });
  onOff_ = new CGdipButton(QStringLiteral("ON/OFF"), usageGroup_);
  SetControlId(*onOff_, kOnOff);
  onOff_->setGeometry(198, 24, 80, 28);
  // Switching on hands LogoControl ConfirmLoad as a callback rather than its answer, so the
  // question is put only if LogoControl calls it.
  connect(onOff_, &CGdipButton::clicked, this,
          [this](bool on) { Carry(control_.SwitchOn(on, [this] { return ConfirmLoad(); })); });
  pipOff_ = MakeLabel(usageGroup_, kPipOff, QStringLiteral("PIP3 Is Off"), QRect(288, 24, 110, 28));
}

void ZLogoDlg::BuildSetting() {
  settingGroup_ = new CSxGroupBox(QString(), this);
  settingGroup_->setGeometry(8, kBandHeight + 74, kWidth - 16, 150);
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    const int y = 24 + static_cast<int>(i) * 30;
    // Start fields allow values from 0 and size fields from LogoControl::kMinSize, all up to
    // kMaxEdit.
    oRealEdit* edit = MakeNumberField(settingGroup_, 0, Say(texts_, kEditLabels[i]),
                                      QRect(12, y, 80, 26), kEdits[i], QRect(96, y, 80, 26),
                                      i < 2 ? 0 : LogoControl::kMinSize, LogoControl::kMaxEdit);
    const Field field = kFields[i];
    connect(edit, &oRealEdit::committed, this, [this, field](double value) {
      if (isHidden()) return;  // edits count only while the page is open
      // The committed value is truncated to an int for LogoControl.
      Carry(control_.Edit(field, static_cast<int>(value)));
    });
    edits_[i] = edit;
    // The label whose buddy is this edit is kept, so Retext can translate it later.
    for (QLabel* label : settingGroup_->findChildren<QLabel*>()) {
      if (label->buddy() == edit) editLabels_[i] = label;
    }
  }
  // The right half of the group, inset from its frame.
  const int half = settingGroup_->width() / 2;
  preview_ = new LogoPreview(settingGroup_);
  preview_->setGeometry(half, 25, settingGroup_->width() - half - 30,
                        settingGroup_->height() - 25 - 15);
}

void ZLogoDlg::BuildSlots() {
  const int top = kBandHeight + 230;
  const auto group = [&](int x, int width) {
    auto* g = new CSxGroupBox(QString(), this);
    g->setGeometry(x, top, width, 150);
    return g;
  };
  filesGroup_ = group(8, 130);
  clearGroup_ = group(142, 130);
  // The three groups sit side by side with 4-pixel gaps: 8 to 138, 142 to 272, and 276 to kWidth -
  // 8, the right edge of the other groups.
  operateGroup_ = group(276, kWidth - 284);
  for (int i = 0; i < LogoControl::kSlots; ++i) {
    const int y = 24 + i * 30;
    const auto s = static_cast<std::size_t>(i);
    // Slot i gets its LOGO button, its clear button and its action button in one row at y = 24 +
    // 30 i across the three groups.
    slots_[s] = MakeButton(filesGroup_, kFirstSlot + i, QStringLiteral("LOGO%1").arg(i + 1),
                           QRect(12, y, 106, 26));
    clears_[s] =
        MakeButton(clearGroup_, kFirstClear + i, QStringLiteral("O"), QRect(12, y, 106, 26));
    actions_[s] = MakeButton(operateGroup_, kFirstAction + i, QString(),
                             QRect(12, y, operateGroup_->width() - 24, 26));
    connect(slots_[s], &QPushButton::clicked, this, [this, i] { Carry(control_.ChooseSlot(i)); });
    connect(clears_[s], &QPushButton::clicked, this, [this, i] { Carry(control_.Clear(i)); });
    connect(actions_[s], &QPushButton::clicked, this, [this, i] { Carry(control_.SaveOrLoad(i)); });
  }
  switchesGroup_ = new CSxGroupBox(QString(), this);
  switchesGroup_->setGeometry(8, top + 156, kWidth - 16, 58);
  top_ = MakeButton(switchesGroup_, kTop, "Logo Top", QRect(12, 22, 120, 28));
  border_ = MakeButton(switchesGroup_, kBorder, "Logo Border", QRect(140, 22, 120, 28));
  for (QPushButton* b : {top_, border_}) b->setCheckable(true);
  connect(top_, &QPushButton::clicked, this, [this](bool on) {
    // Top and border return no Requests, so the page only redraws.
    control_.SetTop(on);
    Show();
  });
  connect(border_, &QPushButton::clicked, this, [this](bool on) {
    control_.SetBorder(on);
    Show();
  });
}

void ZLogoDlg::Retext(const LanguageTexts& texts) {
  usageGroup_->SetCaption(Say(texts, kUsageGroup));
  settingGroup_->SetCaption(Say(texts, kSettingGroup));
  filesGroup_->SetCaption(Say(texts, kFilesGroup));
  clearGroup_->SetCaption(Say(texts, kClearGroup));
  operateGroup_->SetCaption(texts.Ui(UiText::Operate));
  switchesGroup_->SetCaption(Say(texts, kSwitchesGroup));
  for (std::size_t i = 0; i < editLabels_.size(); ++i) {
    if (editLabels_[i]) editLabels_[i]->setText(Say(texts, kEditLabels[i]));
  }
  pipOff_->setText(texts.Ui(UiText::Pip3Off));
  onOff_->setAccessibleName(texts.Lookup("IDS_1165", "ON/OFF"));
}

void ZLogoDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  Retext(texts);
  // Show runs again after retexting because it also sets the clear and action buttons' texts from
  // texts_.
  Show();
}

bool ZLogoDlg::ConfirmLoad() const {
  // When there is no confirm prompt, the answer counts as a refusal.
  return prompts_.confirm && prompts_.confirm(texts_.Ui(UiText::LogoPositionChanged));
}

void ZLogoDlg::Carry(const LogoControl::Requests& r) {
  // Show runs first, so the page matches control_ before any message or request leaves it.
  Show();
  if (r.signalOff) emit message(texts_.Ui(UiText::Pip3SignalOff));
  // While this is set, OnPageRequest ignores every request, so a request emitted here that reaches
  // this page during the emit is not acted on again.
  requesting_ = true;
  // Requests go out in this order: window 3 updated, then its layer state, then its place, each
  // with its own argument.
  if (r.updateWindow3) emit pageRequest(PageRequest::UpdateWindow3, 1);
  if (r.showWindow3) emit pageRequest(PageRequest::LayerState, 2);
  if (r.placeWindow3) emit pageRequest(PageRequest::PlaceWindow, 3);
  requesting_ = false;
  if (r.waiting) emit waitingNotice(texts_.Ui(UiText::WaitOperation));
}

void ZLogoDlg::Show() {
  const LogoControl::View v = control_.view();
  const bool logo = v.usage == Usage::Logo;
  normal_->setChecked(!logo);
  logo_->setChecked(logo);
  // The usage buttons and the top and border switches are enabled together by usageEnabled.
  for (QPushButton* b : {normal_, logo_, top_, border_}) b->setEnabled(v.usageEnabled);
  onOff_->SetState(v.on);
  onOff_->setEnabled(v.onEnabled);
  pipOff_->setVisible(v.pipOffNote);
  top_->setChecked(v.top);
  border_->setChecked(v.border);
  const std::array<int, 4> values = {v.rect.x, v.rect.y, v.rect.w, v.rect.h};
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    edits_[i]->ShowValue(values[i]);
    // H and V start follow startEnabled; width and height follow sizeEnabled.
    edits_[i]->setEnabled(i < 2 ? v.startEnabled : v.sizeEnabled);
  }
  // Action buttons read Load in Logo use and Save otherwise.
  const QString action = texts_.Ui(logo ? UiText::Load : UiText::Save);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const LogoControl::Slot& s = v.slotStates[i];
    slots_[i]->setStyleSheet(SlotSheet(s.colour));
    slots_[i]->setEnabled(s.choosable);
    // A slot with a stored logo shows the Clear text, and an empty one shows O.
    clears_[i]->setText(s.stored ? texts_.Ui(UiText::Clear) : QStringLiteral("O"));
    clears_[i]->setAccessibleName(texts_.Ui(UiText::Clear) + QStringLiteral(" %1").arg(i + 1));
    clears_[i]->setEnabled(s.clearEnabled);
    actions_[i]->setText(action);
    actions_[i]->setAccessibleName(action + QStringLiteral(" %1").arg(i + 1));
    actions_[i]->setEnabled(s.actionEnabled);
  }
  // The preview rectangle is computed for the preview's current size.
  preview_->Show(control_.PreviewIn(preview_->width(), preview_->height()));
}

void ZLogoDlg::OnReply(ReplyKind kind, int) {
  switch (kind) {
    case ReplyKind::LogoReply:
      Carry(control_.Reported());
      break;
    case ReplyKind::FullStateReply:
      // A full state reply rereads control_ and redraws without carrying any Requests.
      control_.Refresh();
      Show();
      break;
    default:
      // Window 3, the output and the switcher decide what may be done.
      Show();
      break;
  }
}

void ZLogoDlg::OnPageRequest(PageRequest code, int argument, const QString&) {
  if (requesting_) return;
  switch (code) {
    case PageRequest::LogoSwitched:
      // A nonzero argument means window 3 was switched on.
      Carry(control_.Window3Switched(argument != 0, [this] { return ConfirmLoad(); }));
      break;
    case PageRequest::SelectWindow:
      // Only a selection of window 3 is passed on as a move; any selection redraws.
      if (argument == 3) control_.Window3Moved();
      Show();
      break;
    default:
      Show();
      break;
  }
}

void ZLogoDlg::OnPageShown(PageId page, bool shown) {
  if (page != PageId::Logo) return;
  if (shown) {
    // Showing the page carries the result of a fresh Refresh; hiding it only tells control_.
    Carry(control_.Refresh());
  } else {
    control_.Hidden();
  }
}

}  // namespace qv
