/*
 * Runs the processor's test patterns and reads back one output pixel's colour. The constructor
 * builds a pattern group (switch, previous/next buttons, number slider), a grab group (switch, H
 * and V start fields, colour swatch) and a caption button. Each operator action goes to
 * TestPatternControl (control_), then ShowSwitches redraws both switches from control_'s state and
 * enables the controls each one governs. The window is told through pageRequest: TestPatternOn
 * with 1 or 0 as a pattern starts or stops, and MiscViews to show or hide the caption view.
 * Actions return early while PageFields::Closed is true.
 */
#include "pages/testpattern/ZTstPatternDlg.h"

#include <QLabel>
#include <QPushButton>

#include "widgets/AccessibleName.h"
#include "widgets/CGdipButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/PageFields.h"
#include "widgets/WidgetColours.h"
#include "widgets/oRealEdit.h"
#include "widgets/oSliderEdit.h"

namespace qv {

namespace {

using Axis = TestPatternControl::Axis;

constexpr int kPatternSwitch = 1940, kPatternNumber = 1941, kPrevious = 1942, kNext = 1943,
              kGrabSwitch = 1944, kHStartLabel = 1945, kHStart = 1946, kVStartLabel = 1947,
              kVStart = 1948, kColourText = 1949, kSwatch = 1950, kCaptionSetting = 1951;

// The switches say their state.
QString SwitchCaption(bool on) {
  return on ? QStringLiteral("0n") : QStringLiteral("0ff");
}

// Fills the swatch with the colour's "#rrggbb" name inside a 1 px colours::kLine border.
QString SwatchSheet(const QColor& fill) {
  return QStringLiteral("background: %1; border: 1px solid %2;")
      .arg(fill.name(), colours::kLine.name());
}

}  // namespace

// The switches are created showing off; ShowSwitches then sets them, and what they enable, from
// control_.
ZTstPatternDlg::ZTstPatternDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, kNoTitle, parent),
      model_(context.model),
      texts_(context.texts),
      control_(context.encoder) {
  setFixedSize(kWidth, kHeight);
  BuildPattern();
  BuildGrab();
  QPushButton* caption =
      MakeButton(this, kCaptionSetting, "Caption Setting", QRect(8, 208, 180, 28));
  connect(caption, &QPushButton::clicked, this, &ZTstPatternDlg::OpenCaption);
  NameSwitches();
  ShowSwitches();
  hide();
}

void ZTstPatternDlg::BuildPattern() {
  patternGroup_ = new CSxGroupBox(texts_.Ui(UiText::TestPatternGroup), this);
  patternGroup_->setGeometry(8, 8, kWidth - 16, 72);
  CSxGroupBox& g = *patternGroup_;
  patternSwitch_ = new CGdipButton(SwitchCaption(false), &g);
  SetControlId(*patternSwitch_, kPatternSwitch);
  patternSwitch_->setGeometry(12, 30, 64, 26);
  connect(patternSwitch_, &CGdipButton::clicked, this, &ZTstPatternDlg::SwitchPattern);
  previous_ = MakeButton(&g, kPrevious, "<<", QRect(90, 30, 40, 26));
  // The number starts at kFirstPattern and is bounded by kFirstPattern..kLastPattern.
  number_ = MakeControl<oSliderEdit>(&g, kPatternNumber, QRect(138, 30, 330, 26));
  // The switch enables the pair as a whole.
  number_->SetUp(TestPatternControl::kFirstPattern, TestPatternControl::kFirstPattern,
                 TestPatternControl::kLastPattern, true, NumberFormat::Int);
  next_ = MakeButton(&g, kNext, ">>", QRect(476, 30, 40, 26));
  connect(previous_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
  connect(number_, &oSliderEdit::committed, this, &ZTstPatternDlg::ChoosePattern);
}

void ZTstPatternDlg::BuildGrab() {
  grabGroup_ = new CSxGroupBox(texts_.Ui(UiText::PixelGrab), this);
  grabGroup_->setGeometry(8, 88, kWidth - 16, 112);
  CSxGroupBox& g = *grabGroup_;
  grabSwitch_ = new CGdipButton(SwitchCaption(false), &g);
  SetControlId(*grabSwitch_, kGrabSwitch);
  grabSwitch_->setGeometry(12, 30, 64, 26);
  connect(grabSwitch_, &CGdipButton::clicked, this, &ZTstPatternDlg::SwitchGrab);

  // Each position row puts a label at x 90 and a field at x 172, starting from control_'s stored
  // position and bounded to 0..9999; the field is passed to CommitPosition so the accepted value
  // can be written back into it.
  const auto position = [&](int labelId, const char* text, int id, int y, Axis axis) {
    QLabel* label = MakeLabel(&g, labelId, QString::fromUtf8(text), QRect(90, y, 80, 26));
    auto* field = MakeControl<oRealEdit>(&g, id, QRect(172, y, 70, 26));
    field->SetUp(control_.grabPosition(axis), 0, 9999, false, NumberFormat::Int);
    label->setBuddy(field);
    connect(field, &oRealEdit::committed, this,
            [this, axis, field](double value) { CommitPosition(axis, *field, value); });
    return field;
  };
  hStart_ = position(kHStartLabel, "H Start : ", kHStart, 30, Axis::Horizontal);
  vStart_ = position(kVStartLabel, "V Start : ", kVStart, 70, Axis::Vertical);

  // The swatch starts in the background colour until OnReply fills it.
  swatch_ = MakeControl<QLabel>(&g, kSwatch, QRect(270, 30, 96, 66));
  swatch_->setStyleSheet(SwatchSheet(colours::kGround));
  colour_ = MakeControl<QLabel>(&g, kColourText, QRect(380, 52, 150, 26));
  // Nothing shows in them until a pixel is grabbed.
  NameValueText(*swatch_);
  NameValueText(*colour_);
}

void ZTstPatternDlg::NameSwitches() {
  // A switch's caption is its state: it is named after its group.
  patternSwitch_->setAccessibleName(patternGroup_->caption());
  grabSwitch_->setAccessibleName(grabGroup_->caption());
}

void ZTstPatternDlg::ShowSwitches() {
  const bool patternOn = control_.switchOn();
  patternSwitch_->SetState(patternOn);
  patternSwitch_->setText(SwitchCaption(patternOn));
  // The pattern switch enables the number and both step buttons; the grab switch enables the two
  // start fields.
  for (QWidget* w : std::initializer_list<QWidget*>{number_, previous_, next_}) {
    w->setEnabled(patternOn);
  }
  const bool grabOn = control_.grabOn();
  grabSwitch_->SetState(grabOn);
  grabSwitch_->setText(SwitchCaption(grabOn));
  hStart_->setEnabled(grabOn);
  vStart_->setEnabled(grabOn);
}

void ZTstPatternDlg::SwitchPattern(bool on) {
  if (PageFields::Closed(*this)) return;
  // Switch returns a nonzero value while a pattern runs; the window gets 1 or 0 from it, and the
  // caption view is hidden.
  const int running = control_.Switch(on, static_cast<int>(number_->value()));
  ShowSwitches();
  emit pageRequest(PageRequest::TestPatternOn, running != 0 ? 1 : 0);
  emit pageRequest(PageRequest::MiscViews, MiscViewArgument(MiscView::Caption, false));
}

// Stopping (0) or starting from off goes through SwitchPattern; e.g. RunPattern(5) while off puts
// 5 in the box, then switches on with it. A running pattern just changes number.
void ZTstPatternDlg::RunPattern(int number) {
  if (number == 0 || !control_.switchOn()) {
    if (number != 0) number_->SetValue(number);
    SwitchPattern(number != 0);
  } else {
    ChoosePattern(number);
  }
}

void ZTstPatternDlg::Step(int delta) {
  if (PageFields::Closed(*this) || !control_.switchOn()) return;
  // The box takes the number Choose returns, which need not be the current number plus delta.
  number_->SetValue(control_.Choose(static_cast<int>(number_->value()) + delta));
}

void ZTstPatternDlg::ChoosePattern(double number) {
  if (PageFields::Closed(*this) || !control_.switchOn()) return;
  // The slider commits a double, truncated to the pattern number.
  number_->SetValue(control_.Choose(static_cast<int>(number)));
}

void ZTstPatternDlg::SwitchGrab(bool on) {
  if (PageFields::Closed(*this)) return;
  control_.SwitchGrab(on);
  ShowSwitches();
  // Turning the grab on hides the caption view; turning it off leaves the view alone.
  if (on) emit pageRequest(PageRequest::MiscViews, MiscViewArgument(MiscView::Caption, false));
}

void ZTstPatternDlg::OpenCaption() {
  if (PageFields::Closed(*this)) return;
  emit pageRequest(PageRequest::MiscViews, MiscViewArgument(MiscView::Caption, true));
  // The caption is set up on an output that shows the program, not a pattern.
  if (control_.Stop()) emit pageRequest(PageRequest::TestPatternOn, 0);
  if (control_.grabOn()) control_.SwitchGrab(false);
  ShowSwitches();
}

// Ignored unless the grab is on; the field shows the position SetGrabPosition returns.
void ZTstPatternDlg::CommitPosition(Axis axis, oRealEdit& field, double value) {
  if (PageFields::Closed(*this) || !control_.grabOn()) return;
  field.SetValue(control_.SetGrabPosition(axis, static_cast<int>(value)));
}

void ZTstPatternDlg::OnReply(ReplyKind kind, int) {
  if (kind != ReplyKind::TestPatternInfoReply) return;
  const std::array<uint16_t, 3>& rgb = model_.TestPatternInfo;
  // The swatch uses the low 8 bits of each channel while the text shows the whole value: 0x1FF
  // paints 255 but reads 511.
  swatch_->setStyleSheet(SwatchSheet(QColor(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF)));
  colour_->setText(QStringLiteral("R:%1   G:%2    B:%3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]));
}

void ZTstPatternDlg::OnPageShown(PageId page, bool shown) {
  // The window closed the page (not the console minimised): the pattern stops.
  if (page != PageId::TestPattern || shown || !control_.Stop()) return;
  ShowSwitches();
  emit pageRequest(PageRequest::TestPatternOn, 0);
}

// NameSwitches runs after the captions change so the switches' accessible names follow.
void ZTstPatternDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  patternGroup_->SetCaption(texts.Ui(UiText::TestPatternGroup));
  grabGroup_->SetCaption(texts.Ui(UiText::PixelGrab));
  NameSwitches();
}

}  // namespace qv
