/*
 * Edits the chroma keyers on PIP 3 and PIP 1, one of them chosen at a time, through a KeyerControl
 * that holds each keyer's state and sends the commands. The page shows that state in a keyer list,
 * an on/off button, a mode list and nine numeric fields: six colour-range limits and three gains.
 * Each operator action first checks PageFields::Closed and does nothing when it holds. The page
 * reloads itself from the control after a full-state or keyer reply and when the mosaic mode
 * changes; PIP 1 is offered only while the control says so.
 */
#include "pages/keyer/ZKeyerDlg.h"

#include <QLabel>
#include <QPushButton>

#include "link/CommandEncoder.h"
#include "link/Scheduler.h"
#include "widgets/CDropButton.h"
#include "widgets/CGdipButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/PageFields.h"
#include "widgets/oRealEdit.h"

namespace qv {

namespace {

using Keyer = KeyerControl::Keyer;

constexpr int kKeyerList = 2050;
constexpr int kOnOff = 1165;
constexpr int kModeList = 2051;
constexpr int kReset = 2052;
constexpr int kRangeSeparator = 2056;
// The refusal for the PIP 1 keyer, in the language files beside the
// processor family's "PIP3 Is Off".
constexpr const char* kPip1OffKey = "IDS_PIP1_OFF";
// Used as the text when the language files have no entry for kPip1OffKey.
constexpr const char* kPip1Off = "PIP1 Is Off";

}  // namespace

ZKeyerDlg::ZKeyerDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, kNoTitle, parent),
      model_(context.model),
      texts_(context.texts),
      ui_(context.ui),
      encoder_(context.encoder),
      control_(context.encoder) {
  setFixedSize(kWidth, kHeight);

  keyerGroup_ = new CSxGroupBox(texts_.Ui(UiText::ChromaKeyer), this);
  // kWidth - 16 leaves an 8 px margin on each side.
  keyerGroup_->setGeometry(8, 8, kWidth - 16, 62);
  keyers_ = MakeControl<CDropButton>(keyerGroup_, kKeyerList, QRect(12, 26, 220, 24));
  connect(keyers_, &CDropButton::chosen, this,
          [this](int, int32_t keyer) { ChooseKeyer(static_cast<Keyer>(keyer)); });
  onOff_ = new CGdipButton(QStringLiteral("ON/OFF"), keyerGroup_);
  SetControlId(*onOff_, kOnOff);
  onOff_->setGeometry(248, 26, 90, 24);
  connect(onOff_, &CGdipButton::clicked, this, &ZKeyerDlg::Switch);

  modeGroup_ = new CSxGroupBox(texts_.Ui(UiText::KeyerMode), this);
  modeGroup_->setGeometry(8, 78, kWidth - 16, 176);
  CSxGroupBox& g = *modeGroup_;
  modes_ = MakeControl<CDropButton>(&g, kModeList, QRect(12, 26, 220, 24));
  connect(modes_, &CDropButton::chosen, this, [this](int, int32_t mode) { ChooseMode(mode); });
  reset_ = MakeButton(&g, kReset, "Reset", QRect(248, 26, 90, 24));
  connect(reset_, &QPushButton::clicked, this, &ZKeyerDlg::Reset);
  MakeLabel(&g, 2053, "Color Range", QRect(12, 56, 120, 20));

  struct Colour {
    int labelId;
    const char* label;
  };
  // Each colour's label id n gives the low field n + 1 and the high field n + 3, so Red uses 2054,
  // 2055 and 2057.
  constexpr Colour colours[] = {{2054, "Red :"}, {2058, "Green :"}, {2062, "Blue :"}};
  for (int c = 0; c < 3; ++c) {
    // Rows fall at y 78, 108 and 138; fields_[2c] is a low limit and fields_[2c + 1] the matching
    // high one.
    const int y = 78 + 30 * c;
    colourLabels_[c] = MakeLabel(&g, colours[c].labelId, colours[c].label, QRect(12, y, 60, 24));
    fields_[2 * c] = MakeControl<oRealEdit>(&g, colours[c].labelId + 1, QRect(74, y, 50, 24));
    MakeLabel(&g, kRangeSeparator, " ~ ", QRect(126, y, 20, 24));
    fields_[2 * c + 1] = MakeControl<oRealEdit>(&g, colours[c].labelId + 3, QRect(148, y, 50, 24));
    // The label is tied only to the low field; NameHighFields names the high one.
    colourLabels_[c]->setBuddy(fields_[2 * c]);
  }
  struct Gain {
    int labelId;
    const char* label;
    int maximum;
  };
  constexpr Gain gains[] = {{2066, "Gain In", 64}, {2068, "Gain Out", 64}, {2070, "Gain Bnd", 255}};
  for (int i = 0; i < 3; ++i) {
    const int y = 78 + 30 * i;
    // The gains take fields_ 6 to 8 on the same rows, in the right-hand column: In and Out run
    // from 0 to 64, Bnd from 0 to 255.
    fields_[6 + i] = MakeNumberField(&g, gains[i].labelId, gains[i].label, QRect(248, y, 80, 24),
                                     gains[i].labelId + 1, QRect(330, y, 50, 24), 0,
                                     gains[i].maximum, NumberFormat::Int, false);
  }
  // Only the six colour limits are set here, as integers from 0 to 255; the gains got their ranges
  // from MakeNumberField.
  for (int i = 0; i < 6; ++i) fields_[i]->SetUp(0, 0, 255, false, NumberFormat::Int);
  for (oRealEdit* field : fields_) {
    // A commit on any one field sends all nine values together.
    connect(field, &oRealEdit::committed, this, &ZKeyerDlg::CommitValues);
  }
  FillLists(texts_);
  NameHighFields();
  Reload();
  hide();
}

void ZKeyerDlg::FillLists(const LanguageTexts& texts) {
  keyers_->Clear();
  keyers_->AddEntry(texts.Ui(UiText::ChromaKeyerOnPip3), static_cast<int>(Keyer::Pip3));
  // The last argument is the same "not offered" state that Reload later passes to SetGreyed.
  keyers_->AddEntry(texts.Ui(UiText::ChromaKeyerOnPip1), static_cast<int>(Keyer::Pip1),
                    !control_.Pip1Offered());
  keyers_->SelectByValue(static_cast<int>(keyer_));
  modes_->Clear();
  for (int m = 0; m < KeyerControl::kModeCount; ++m) {
    // Mode m takes the m-th text counted from KeyerUser.
    modes_->AddEntry(texts.Ui(Nth(UiText::KeyerUser, m)), m);
  }
  modes_->SelectByValue(control_.Mode(keyer_));
}

// A high limit is named after its colour's label.
void ZKeyerDlg::NameHighFields() {
  for (int c = 0; c < 3; ++c) {
    // For example "Red :" names its high field "Red : ~".
    fields_[2 * c + 1]->setAccessibleName(colourLabels_[c]->text() + QStringLiteral(" ~"));
  }
}

void ZKeyerDlg::Reload() {
  // Window 1 is keyed only in its mosaic mode: elsewhere the page goes back
  // to the PIP 3 keyer.
  const bool pip1 = control_.Pip1Offered();
  keyers_->SetGreyed(static_cast<int>(Keyer::Pip1), !pip1);
  // When PIP 1 is not offered, the page falls back to the PIP 3 keyer without a message.
  if (!pip1) keyer_ = Keyer::Pip3;
  keyers_->SelectByValue(static_cast<int>(keyer_));
  onOff_->SetState(control_.On(keyer_));
  modes_->SelectByValue(control_.Mode(keyer_));
  ShowFields();
  Enable();
}

void ZKeyerDlg::ShowFields() {
  const KeyerControl::Values values = control_.ValuesOf(keyer_);
  // The values share fields_'s order: colour limits at 0 to 5, gains at 6 to 8.
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->ShowValue(values[i]);
}

void ZKeyerDlg::Enable() {
  // The mode list and Reset follow whether the keyer is on; the fields follow FieldsOpen
  // separately.
  const bool on = control_.On(keyer_);
  modes_->setEnabled(on);
  reset_->setEnabled(on);
  const bool open = control_.FieldsOpen(keyer_);
  for (oRealEdit* field : fields_) field->setEnabled(open);
}

void ZKeyerDlg::ChooseKeyer(Keyer keyer) {
  if (keyer == Keyer::Pip1 && !control_.Pip1Offered()) return;
  keyer_ = keyer;
  // The model's record of the keyer shows at once, so that an edit before
  // the processor's answer carries this keyer's values; the answer refreshes it.
  Reload();
  control_.Query(keyer);
}

void ZKeyerDlg::Switch(bool on) {
  if (PageFields::Closed(*this)) return;
  if (!control_.Switch(keyer_, on)) {
    // A refused switch leaves the button off, and the refusal names whichever keyer was tried.
    onOff_->SetState(false);
    if (keyer_ == Keyer::Pip3) {
      emit message(texts_.Ui(UiText::Pip3Off));
    } else {
      emit message(texts_.Lookup(kPip1OffKey, kPip1Off));
    }
    return;
  }
  Enable();
}

void ZKeyerDlg::ChooseMode(int mode) {
  if (PageFields::Closed(*this)) return;
  control_.ChooseMode(keyer_, mode);
  Enable();
  CommandEncoder& encoder = encoder_;
  const auto channel = static_cast<uint8_t>(KeyerControl::ChannelOf(keyer_));
  // The delayed query holds the encoder by reference and the channel by value, so it asks for the
  // keyer chosen now even if the choice changes before it runs.
  ui_.PostDelayed(kQueryDelayMs, [&encoder, channel] {
    encoder.EncodeAndSend(CommandType::QueryKeyer, {channel});
  });
}

void ZKeyerDlg::CommitValues() {
  if (PageFields::Closed(*this)) return;
  KeyerControl::Values values;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    values[i] = static_cast<int>(fields_[i]->value());
  control_.SetValues(keyer_, values);
}

void ZKeyerDlg::Reset() {
  if (PageFields::Closed(*this)) return;
  control_.Reset(keyer_);
  // After a reset the mode list shows the user mode, and the fields show the values the control
  // now holds.
  modes_->SelectByValue(KeyerControl::kUserMode);
  ShowFields();
  Enable();
}

void ZKeyerDlg::OnReply(ReplyKind kind, int) {
  // Other replies leave the page as it is.
  if (kind == ReplyKind::FullStateReply || kind == ReplyKind::KeyerReply) Reload();
}

void ZKeyerDlg::OnPageRequest(PageRequest code, int, const QString&) {
  if (code == PageRequest::MosaicMode) Reload();
}

void ZKeyerDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  keyerGroup_->SetCaption(texts.Ui(UiText::ChromaKeyer));
  modeGroup_->SetCaption(texts.Ui(UiText::KeyerMode));
  FillLists(texts);
  NameHighFields();
}

}  // namespace qv
