/*
 * Lets the operator pick one of four quality presets for the video encoder and send them, and
 * uploads an update package to the encoder. Choosing a preset or a resolution sends a
 * VideoEncoderSettings command and asks the page to resize its preview with a pageRequest. Encoder
 * status replies come in through OnReply and keep several things in step: the encoder's address,
 * the version label, preset_ and the hidden per-setting controls. For an update, Browse puts a
 * path in the read-only field only when the file has the accepted package name. Update then starts
 * the upload to the address learned from status, and ShowProgress receives the progress through
 * toPage_.
 */
#include "pages/video/ZVideoSettingDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "link/CommandEncoder.h"
#include "widgets/AccessibleName.h"
#include "widgets/CDropButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/oRealEdit.h"

namespace qv {

namespace {

// Control ids passed to MakeControl and MakeButton to create the dialog's widgets.
constexpr int kQualityList = 65398;
constexpr int kResolutionList = 65397;
constexpr int kFrameRate = 1565;
constexpr int kBitRate = 1566;
constexpr int kPackagePath = 1555;
constexpr int kBrowse = 1556;
constexpr int kUpdate = 1552;
constexpr int kStatus = 1570;
constexpr int kVersion = 1571;

// One quality choice, whose three values ChooseQuality sends together; its index in kPresets is
// both the quality list's entry value and what preset_ holds.
struct Preset {
  int frameRate;
  int code;     // resolution code
  int bitRate;  // kbit/s
};
// "Fluency", "Standard Definition", "High Definition", "Ultra Clear".
constexpr std::array<Preset, 4> kPresets = {
    {{15, 21, 1024}, {15, 7, 3072}, {7, 16, 6144}, {7, 17, 8192}}};
// The last preset, {7, 17, 8192}; code 17 is the "1920*1080" entry, so the dialog starts showing
// the largest size until a status reply says otherwise.
constexpr int kInitialPreset = 3;

struct Resolution {
  const char* text;
  int code;
};
// Entries of the resolution list; the code, not the position, is the entry value that
// SelectByValue looks for and that goes into the size byte.
constexpr std::array<Resolution, 7> kResolutions = {{{"352*240", 1},
                                                     {"480*270", 21},
                                                     {"640*360", 20},
                                                     {"640*480", 7},
                                                     {"960*540", 19},
                                                     {"1280*720", 16},
                                                     {"1920*1080", 17}}};

// Linear search for the preset with this resolution code. The preset codes 21, 7, 16 and 17 are
// distinct, so at most one matches: code 16 gives 2, and code 1 (352*240) gives nullopt.
std::optional<int> PresetOfCode(int code) {
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    if (kPresets[i].code == code) return static_cast<int>(i);
  }
  return std::nullopt;
}

// High and Low split a value into two bytes, high first: 6144 (0x1800) gives 0x18 and 0x00; only
// the low 16 bits are carried.
uint8_t High(int value) {
  return static_cast<uint8_t>(value >> 8);
}
uint8_t Low(int value) {
  return static_cast<uint8_t>(value);
}

}  // namespace

ZVideoSettingDlg::ZVideoSettingDlg(const PageContext& context, QWidget* parent,
                                   EncoderUpload::Options upload)
    : ZBaseDialog(kTemplateId, UiText::VideoSettingsTitle, parent),
      encoder_(context.encoder),
      texts_(context.texts),
      preset_(kInitialPreset),
      upload_(upload) {
  setFixedSize(kWidth, kHeight);

  displayGroup_ = new CSxGroupBox(texts_.Ui(UiText::VideoDisplay), this);
  displayGroup_->setGeometry(8, 36, kWidth - 16, 64);
  QLabel* qualityLabel = MakeLabel(displayGroup_, 1590, "Quality:", QRect(12, 26, 84, 24));
  quality_ = MakeControl<CDropButton>(displayGroup_, kQualityList, QRect(100, 26, 200, 24));
  qualityLabel->setBuddy(quality_);
  // Needs quality_ created and preset_ already set by the initializer list, since the list
  // reselects preset_.
  FillQualityList(texts_);
  version_ = MakeControl<QLabel>(displayGroup_, kVersion, QRect(320, 26, 212, 24));
  version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The encoder's settings one by one: kept up to date from its status
  // replies but not shown, the presets being what the operator chooses from.
  std::vector<QWidget*> details = {
      MakeLabel(displayGroup_, 1591, "Resolution:", QRect(12, 60, 84, 24)),
      resolution_ =
          MakeControl<CDropButton>(displayGroup_, kResolutionList, QRect(100, 60, 120, 24)),
      MakeLabel(displayGroup_, 1592, "Frame Rate:", QRect(228, 60, 72, 24)),
      frameRate_ = MakeControl<oRealEdit>(displayGroup_, kFrameRate, QRect(300, 60, 40, 24)),
      MakeLabel(displayGroup_, 1593, "FPS", QRect(344, 60, 30, 24)),
      MakeLabel(displayGroup_, 1594, "Bit Rate:", QRect(380, 60, 56, 24)),
      bitRate_ = MakeControl<oRealEdit>(displayGroup_, kBitRate, QRect(436, 60, 56, 24)),
      MakeLabel(displayGroup_, 1595, "Kbps", QRect(496, 60, 36, 24)),
  };
  for (QWidget* w : details) w->hide();
  // Each label names the control after it.
  for (std::size_t i = 0; i + 1 < details.size(); ++i) {
    // A label followed by a control becomes its buddy. "FPS" is followed by another label and gets
    // none, and the last label, "Kbps", has no successor.
    if (auto* label = qobject_cast<QLabel*>(details[i]);
        label && !qobject_cast<QLabel*>(details[i + 1])) {
      label->setBuddy(details[i + 1]);
    }
  }
  for (const Resolution& r : kResolutions) resolution_->AddEntry(r.text, r.code);
  // Matches the resolution list to the initial preset's code.
  resolution_->SelectByValue(kPresets[kInitialPreset].code);
  frameRate_->SetUp(15, 1, 60, true, NumberFormat::Int);
  bitRate_->SetUp(6144, 2, 40960, true, NumberFormat::Int);

  updateGroup_ = new CSxGroupBox(texts_.Ui(UiText::Update), this);
  updateGroup_->setGeometry(8, 112, kWidth - 16, 128);
  path_ = MakeControl<QLineEdit>(updateGroup_, kPackagePath, QRect(12, 26, 400, 24));
  // Only "Browse" fills it, so that nothing but the package is ever sent.
  path_->setReadOnly(true);
  // The path field takes the group's caption as its accessible name; ApplyLanguage copies it again
  // when the caption changes.
  path_->setAccessibleName(updateGroup_->caption());
  auto* browse = MakeButton(updateGroup_, kBrowse, "Browse", QRect(420, 26, 112, 24));
  progress_ = new QProgressBar(updateGroup_);
  progress_->setGeometry(12, 62, 400, 20);
  // A 0..100 range, so ShowProgress can show a percent directly after clamping.
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  auto* update = MakeButton(updateGroup_, kUpdate, "Update", QRect(420, 59, 112, 26));
  status_ = MakeControl<QLabel>(updateGroup_, kStatus, QRect(12, 92, 520, 24));
  // Empty until the encoder or an update reports.
  NameValueText(*version_);
  NameValueText(*status_);

  // The chosen signal's value is the entry value: a preset index for the quality list, a
  // resolution code for the resolution list.
  connect(quality_, &CDropButton::chosen, this,
          [this](int, int32_t preset) { ChooseQuality(preset); });
  connect(resolution_, &CDropButton::chosen, this,
          [this](int, int32_t code) { ChooseResolution(code); });
  connect(frameRate_, &oRealEdit::committed, this, &ZVideoSettingDlg::SendEdits);
  connect(bitRate_, &oRealEdit::committed, this, &ZVideoSettingDlg::SendEdits);
  connect(browse, &QPushButton::clicked, this, &ZVideoSettingDlg::Browse);
  connect(update, &QPushButton::clicked, this, &ZVideoSettingDlg::Update);
  // The dialog starts hidden.
  hide();
}

// Rebuilds the list from the given texts: entry i is labelled with the i-th text counted from
// UiText::Fluency and carries value i. Reselecting preset_ keeps the operator's choice across a
// language change.
void ZVideoSettingDlg::FillQualityList(const LanguageTexts& texts) {
  quality_->Clear();
  for (int i = 0; i < static_cast<int>(kPresets.size()); ++i) {
    quality_->AddEntry(texts.Ui(Nth(UiText::Fluency, i)), i);
  }
  quality_->SelectByValue(preset_);
}

// The payload is a leading 0, then frame rate, size code and bit rate (high, low), with the same
// four repeated as a second set. Preset 1 {15, 7, 3072} gives {0, 15, 7, 0x0C, 0x00, 15, 7, 0x0C,
// 0x00}. Each byte keeps only the low 8 bits of its value.
void ZVideoSettingDlg::SendSettings(int frameRate, int code, int bitRate) {
  const uint8_t rate = static_cast<uint8_t>(frameRate);
  const uint8_t size = static_cast<uint8_t>(code);
  encoder_.EncodeAndSend(
      CommandType::VideoEncoderSettings,
      {0, rate, size, High(bitRate), Low(bitRate), rate, size, High(bitRate), Low(bitRate)});
}

void ZVideoSettingDlg::ChooseQuality(int preset) {
  // An index outside the four presets is ignored: nothing is sent and preset_ is kept.
  if (preset < 0 || preset >= static_cast<int>(kPresets.size())) return;
  const Preset& p = kPresets[preset];
  preset_ = preset;
  // The hidden resolution, frame-rate and bit-rate controls are not changed here; they follow the
  // next settings report from the encoder.
  SendSettings(p.frameRate, p.code, p.bitRate);
  emit pageRequest(PageRequest::PreviewSize, p.code);
}

void ZVideoSettingDlg::ChooseResolution(int code) {
  // Frame rate and bit rate come from the hidden edits, which hold the last reported or the
  // initial values. preset_ is left unchanged.
  SendSettings(static_cast<int>(frameRate_->value()), code, static_cast<int>(bitRate_->value()));
  emit pageRequest(PageRequest::PreviewSize, code);
}

// A typed value goes with the resolution chosen in the list; the second set
// of settings is sent empty (255).
void ZVideoSettingDlg::SendEdits() {
  const int bitRate = static_cast<int>(bitRate_->value());
  // The size byte is the value of whichever resolution entry is selected, that is, a resolution
  // code.
  encoder_.EncodeAndSend(
      CommandType::VideoEncoderSettings,
      {0, static_cast<uint8_t>(frameRate_->value()),
       static_cast<uint8_t>(resolution_->entry(resolution_->selectedIndex()).value), High(bitRate),
       Low(bitRate), 255, 255, 255, 255});
}

void ZVideoSettingDlg::OnReply(ReplyKind kind, int) {
  // Only encoder status replies matter here, and the status bytes are read from the model rather
  // than from the reply.
  if (kind == ReplyKind::EncoderStatusReply) OnEncoderStatus(encoder_.model().EncoderStatus);
}

void ZVideoSettingDlg::OnEncoderStatus(const std::array<uint8_t, 10>& status) {
  // Byte 0 selects the kind of report; kinds other than 0, 1 and 2 are ignored.
  switch (status[0]) {
    case 0:
      // Bytes 5..8 form a dotted address, which Update uses as the upload target.
      encoderAddress_ =
          QStringLiteral("%1.%2.%3.%4").arg(status[5]).arg(status[6]).arg(status[7]).arg(status[8]);
      break;
    case 1:
      // Bytes 1 and 2 form one 16-bit number shown as four hex digits: 1 and 2 give
      // "Version:0102".
      version_->setText(QString::asprintf("Version:%04x", status[1] * 256 + status[2]));
      break;
    case 2:
      ShowEncoderSettings(status);
      break;
    default:
      break;
  }
}

// Settings report layout: byte 2 is the frame rate, byte 3 the resolution code, and bytes 4 and 5
// the bit rate (high, low). For example, 0x18 and 0x00 give 6144, and code 16 selects preset 2.
void ZVideoSettingDlg::ShowEncoderSettings(const std::array<uint8_t, 10>& status) {
  const int code = status[3];
  // The preview decodes pictures of the size the encoder makes, whatever the
  // page shows: it follows every report, the first one included.
  emit pageRequest(PageRequest::PreviewSize, code);
  // A size no preset has (the encoder's factory 352 x 240 among them) is not
  // one the page can show: it keeps what it shows, frame rate included.
  const std::optional<int> preset = PresetOfCode(code);
  if (!preset) return;
  // Storing the reported preset lets a later FillQualityList reselect it.
  preset_ = *preset;
  quality_->SelectByValue(preset_);
  resolution_->SelectByValue(code);
  frameRate_->SetValue(status[2]);
  bitRate_->SetValue(status[4] * 256 + status[5]);
}

bool ZVideoSettingDlg::AcceptsPackage(const QString& path) {
  // Only the file name is compared, exactly and without the folder, so a package in any folder is
  // accepted.
  return QFileInfo(path).fileName() == QLatin1String(kPackageName);
}

void ZVideoSettingDlg::ChoosePackage(const QString& path) {
  // A cancelled dialog returns an empty name and a wrong name is refused; in both cases the
  // previous path stays.
  if (AcceptsPackage(path)) path_->setText(path);
}

QString ZVideoSettingDlg::packagePath() const {
  return path_->text();
}

void ZVideoSettingDlg::Browse() {
  // Opens in the current package's folder, or at the dialog's default place while no package has
  // been chosen.
  const QString folder = path_->text().isEmpty() ? QString() : QFileInfo(path_->text()).path();
  ChoosePackage(QFileDialog::getOpenFileName(this, QString(), folder, "All Filter (*)"));
}

void ZVideoSettingDlg::Update() {
  // The file name is encoded with QFile::encodeName. The progress callback does not touch widgets
  // itself; it posts through toPage_, which runs ShowProgress.
  const bool started = upload_.Start(
      encoderAddress_.toStdString(), QFile::encodeName(path_->text()).toStdString(),
      [this](int percent) { toPage_.Post([this, percent] { ShowProgress(percent); }); });
  // A press during an upload changes nothing: one package at a time.
  if (!started) return;
  // The bar and status are reset only once an upload has actually started.
  progress_->setValue(0);
  status_->clear();
}

void ZVideoSettingDlg::ShowProgress(int percent) {
  // A failure shows its text and leaves the bar where it stopped.
  if (percent == EncoderUpload::kFailed) {
    status_->setText(texts_.Ui(UiText::UpdateFailure));
    return;
  }
  progress_->setValue(std::clamp(percent, progress_->minimum(), progress_->maximum()));
  if (percent == EncoderUpload::kDone) {
    status_->setText(texts_.Ui(UiText::UpdateSuccess));
  } else if (percent % 10 == 0) {
    status_->setText(QStringLiteral("%1%").arg(percent));
  }
}

void ZVideoSettingDlg::ApplyLanguage(const LanguageTexts& texts) {
  // Base class first; then both captions, the path's accessible name and the quality list are
  // redone for the new language.
  ZBaseDialog::ApplyLanguage(texts);
  displayGroup_->SetCaption(texts_.Ui(UiText::VideoDisplay));
  updateGroup_->SetCaption(texts.Ui(UiText::Update));
  path_->setAccessibleName(updateGroup_->caption());
  FillQualityList(texts);
}

}  // namespace qv
