/*
 * The caption page turns typed text or a chosen picture into a one-bit caption file and uploads it
 * to a slot through CaptionUpload. It edits the slot's area, size, colours, scroll and outputs
 * through CaptionControl, whose settings are the single state that ShowSettings draws every widget
 * from. fileMode_ decides whether the caption is text drawn with font_ or the picture held in
 * image_. Operations the processor confirms later (upload, store, reset) lock the page through
 * Busy, until OnReply, UploadEnded or a fallback timer releases it. In the simple mode the
 * advanced part is hidden, and look and scroll go out with each caption.
 */
#include "pages/caption/ZSubTitleDlg.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "link/Scheduler.h"
#include "pages/caption/CaptionPreview.h"
#include "pages/caption/CaptionRenderer.h"
#include "project/InfoSettings.h"
#include "widgets/CDropButton.h"
#include "widgets/CGdipButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/Prompts.h"
#include "widgets/oRealEdit.h"

namespace qv {

namespace {

using Background = CaptionControl::Background;
using Rgb = CaptionControl::Rgb;

constexpr int kSend = 1517, kText = 1518, kOnOff = 1519, kBrowse = 1520, kForeground = 1521,
              kFont = 1522, kBackgroundColour = 1523, kSave = 1524, kAdvanced = 1530, kReset = 1553,
              kInvert = 1557, kAlignCenter = 1602, kFirstOutput = 1541, kHStart = 1356,
              kVStart = 1357, kWidthField = 1365, kHeightField = 1367, kDisplayWidth = 1529;
constexpr const char* kWelcome = "Welcome";
constexpr const char* kFirstFile = "PFile.BMP";

constexpr const char* kTextKey = "IDS_CAPTION_TEXT";
constexpr const char* kSwitchKey = "IDS_CAPTION_SWITCH";
constexpr const char* kInvalidKey = "IDS_CAPTION_INVALID";
constexpr const char* kTooLargeKey = "IDS_CAPTION_TOO_LARGE";
constexpr const char* kUnreadableKey = "IDS_CAPTION_UNREADABLE";
constexpr const char* kNotWrittenKey = "IDS_CAPTION_NOT_WRITTEN";

QColor ToColour(const Rgb& c) {
  return QColor(c.r, c.g, c.b);
}
Rgb ToRgb(const QColor& c) {
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
          static_cast<uint8_t>(c.blue())};
}

}  // namespace

ZSubTitleDlg::ZSubTitleDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, kNoTitle, parent),
      model_(context.model),
      texts_(context.texts),
      prompts_(context.prompts),
      ui_(context.ui),
      folder_(context.settings.path().parent_path()),
      control_(context.encoder),
      upload_(context.encoder, context.ui,
              [this](CaptionUpload::Outcome outcome) { UploadEnded(outcome); }),
      font_(CaptionRenderer::DefaultFont()),
      captionFile_(folder_ / kFirstFile) {
  setFixedSize(kWidth, kSimpleHeight);
  // No title band, but it stands over other pages: it needs a way out.
  auto* close = new QPushButton(QStringLiteral("\u2715"), this);
  close->setObjectName("pageClose");
  close->setAccessibleName(QStringLiteral("Close"));
  close->setFocusPolicy(Qt::NoFocus);
  close->setGeometry(kWidth - kCloseSize - 1, 1, kCloseSize, kCloseSize);
  // Closing hides the page rather than destroying it, and tells its owner through closedByUser.
  connect(close, &QPushButton::clicked, this, [this] {
    hide();
    emit closedByUser();
  });
  // The advanced widgets are parented to advancedPart_, so it is made before BuildArea and
  // BuildLook; FillLists and ShowSettings then need every list and field those two build.
  BuildInput();
  advancedPart_ = new QWidget(this);
  // The advanced part sits right below the simple part and fills the extra height; SetAdvanced
  // shows it and grows the page.
  advancedPart_->setGeometry(0, kSimpleHeight, kWidth, kAdvancedHeight - kSimpleHeight);
  advancedPart_->hide();
  BuildArea();
  BuildLook();
  FillLists(texts_);
  // A new caption is 600 x 60 until the operator types or chooses a font.
  ShowSettings();
  hide();
}

QLabel* ZSubTitleDlg::Keyed(QWidget* parent, const char* key, const char* fallback,
                            const QRect& place) {
  QLabel* label = MakeLabel(parent, 0, texts_.Lookup(key, fallback), place);
  // Each keyed label is kept with its key and fallback, so that ApplyLanguage can look its text up
  // again.
  keyed_.push_back({label, key, fallback});
  return label;
}

void ZSubTitleDlg::BuildInput() {
  inputGroup_ = new CSxGroupBox(texts_.Ui(UiText::CaptionInput), this);
  inputGroup_->setGeometry(8, 26, kWidth - 16, 100);
  CSxGroupBox& g = *inputGroup_;
  QLabel* label = Keyed(&g, kTextKey, "Text", QRect(12, 22, 60, 30));
  text_ = MakeControl<QLineEdit>(&g, kText, QRect(76, 22, kWidth - 104, 30));
  // setText does not emit textEdited, so neither this call nor later setText calls run TextEdited.
  text_->setText(QString::fromLatin1(kWelcome));
  label->setBuddy(text_);
  connect(text_, &QLineEdit::textEdited, this, &ZSubTitleDlg::TextEdited);

  alignCenter_ = MakeButton(&g, kAlignCenter, "Align Center", QRect(12, 60, 110, 28));
  alignCenter_->setCheckable(true);
  // Only the alignment redraws; the invert state is read only when a caption is sent.
  connect(alignCenter_, &QPushButton::toggled, this, &ZSubTitleDlg::LookChanged);
  invert_ = MakeButton(&g, kInvert, "Invert Foreground/Background", QRect(128, 60, 220, 28));
  invert_->setCheckable(true);
  browse_ = MakeButton(&g, kBrowse, "Browse", QRect(354, 60, 80, 28));
  connect(browse_, &QPushButton::clicked, this, &ZSubTitleDlg::Browse);
  onOff_ = new CGdipButton(QStringLiteral("ON"), &g);
  SetControlId(*onOff_, kOnOff);
  onOff_->setGeometry(440, 60, 70, 28);
  onOff_->setAccessibleName(texts_.Lookup(kSwitchKey, "Caption On/Off"));
  connect(onOff_, &CGdipButton::clicked, this, &ZSubTitleDlg::SwitchCaption);
  send_ = MakeButton(&g, kSend, "Preview", QRect(516, 60, kWidth - 16 - 528, 28));
  connect(send_, &QPushButton::clicked, this, &ZSubTitleDlg::Send);

  previewGroup_ = new CSxGroupBox(texts_.Ui(UiText::LocalPreview), this);
  previewGroup_->setGeometry(8, 130, kWidth - 16, 100);
  preview_ = new CaptionPreview(previewGroup_);
  preview_->setGeometry(12, 20, kWidth - 40, CaptionPreview::kStripHeight + 14);
  preview_->scrollBar().setAccessibleName(previewGroup_->caption());

  advancedButton_ = MakeButton(this, kAdvanced, "Advanced Setting", QRect(8, 236, 150, 28));
  advancedButton_->setCheckable(true);
  connect(advancedButton_, &QPushButton::toggled, this, &ZSubTitleDlg::SetAdvanced);
}

void ZSubTitleDlg::BuildArea() {
  areaGroup_ = new CSxGroupBox(texts_.Ui(UiText::DisplayArea), advancedPart_);
  areaGroup_->setGeometry(8, 0, kWidth - 16, 92);
  CSxGroupBox& g = *areaGroup_;
  const auto field = [&](const char* key, const char* fallback, int id, int x, int y, int minimum,
                         int maximum) {
    QLabel* label = Keyed(&g, key, fallback, QRect(x, y, 100, 26));
    auto* f = MakeControl<oRealEdit>(&g, id, QRect(x + 104, y, 70, 26));
    f->SetUp(minimum, minimum, maximum, true, NumberFormat::Int);
    label->setBuddy(f);
    return f;
  };
  hStart_ = field("IDS_CAPTION_HSTART", "H Start", kHStart, 12, 22, 0, 3840);
  vStart_ = field("IDS_CAPTION_VSTART", "V Start", kVStart, 212, 22, 0, 3840);
  displayWidth_ =
      field("IDS_CAPTION_DISPLAY_WIDTH", "Display Width", kDisplayWidth, 412, 22, 1, 3840);
  width_ = field("IDS_CAPTION_WIDTH", "Width", kWidthField, 12, 56, CaptionControl::kMinSize,
                 CaptionControl::kMaxWidth);
  height_ = field("IDS_CAPTION_HEIGHT", "Height", kHeightField, 212, 56, CaptionControl::kMinSize,
                  CaptionControl::kMaxHeight);
  for (oRealEdit* f : {hStart_, vStart_, displayWidth_}) {
    connect(f, &oRealEdit::committed, this, &ZSubTitleDlg::CommitArea);
  }
  for (oRealEdit* f : {width_, height_}) {
    connect(f, &oRealEdit::committed, this, &ZSubTitleDlg::CommitSize);
  }
}

void ZSubTitleDlg::BuildLook() {
  QWidget* p = advancedPart_;
  const auto list = [&](const char* key, const char* fallback, int x, int y) {
    QLabel* label = Keyed(p, key, fallback, QRect(x, y, 90, 26));
    auto* l = MakeControl<CDropButton>(p, 0, QRect(x + 94, y, 130, 26));
    label->setBuddy(l);
    l->setAccessibleName(label->text());
    return l;
  };
  slot_ = list("IDS_CAPTION_SLOT", "Caption", 20, 98);
  speed_ = list("IDS_CAPTION_SPEED", "Speed", 320, 98);
  direction_ = list("IDS_CAPTION_DIRECTION", "Direction", 20, 130);
  background_ = list("IDS_CAPTION_BACKGROUND", "Background", 320, 130);
  // The slot's record is asked for: "Save" waits until it has come, so
  // that what is stored is what the page shows of that slot.
  connect(slot_, &CDropButton::chosen, this, [this](int index) {
    control_.ChooseSlot(index);
    save_->setEnabled(false);
    ShowSettings();
  });
  connect(speed_, &CDropButton::chosen, this, &ZSubTitleDlg::ChooseScroll);
  connect(direction_, &CDropButton::chosen, this, &ZSubTitleDlg::ChooseScroll);
  connect(background_, &CDropButton::chosen, this, &ZSubTitleDlg::ChooseBackground);

  QPushButton* foreground = MakeButton(p, kForeground, "Foreground Color", QRect(20, 164, 150, 28));
  QPushButton* backgroundColour =
      MakeButton(p, kBackgroundColour, "Background Color", QRect(176, 164, 150, 28));
  QPushButton* font = MakeButton(p, kFont, "Font Setting", QRect(332, 164, 130, 28));
  save_ = MakeButton(p, kSave, "Save", QRect(480, 164, 70, 28));
  QPushButton* reset = MakeButton(p, kReset, "Initialize", QRect(556, 164, 76, 28));
  connect(foreground, &QPushButton::clicked, this, [this] { ChooseColour(true); });
  connect(backgroundColour, &QPushButton::clicked, this, [this] { ChooseColour(false); });
  connect(font, &QPushButton::clicked, this, &ZSubTitleDlg::ChooseFont);

  for (int n = 0; n < CaptionControl::kOutputs; ++n) {
    auto* box = MakeControl<QCheckBox>(p, kFirstOutput + n, QRect(20 + n * 150, 200, 146, 24));
    box->setText(QStringLiteral("Output %1 Caption").arg(n + 1));
    // QCheckBox::clicked comes only from the operator, so ShowSettings checking the boxes sends
    // nothing back.
    connect(box, &QCheckBox::clicked, this,
            [this, n](bool shown) { control_.SetOutput(n, shown); });
    outputs_[static_cast<std::size_t>(n)] = box;
  }
  connect(save_, &QPushButton::clicked, this, &ZSubTitleDlg::Save);
  connect(reset, &QPushButton::clicked, this, &ZSubTitleDlg::ResetAll);
}

void ZSubTitleDlg::FillLists(const LanguageTexts& texts) {
  const auto fill = [&](CDropButton& list, UiText first, int count) {
    // The selection survives the refill, and an index of -1 (nothing chosen) becomes 0.
    const int selected = std::max(0, list.selectedIndex());
    list.Clear();
    // Each entry takes its index as its value, so SelectByValue and selectedIndex agree.
    for (int i = 0; i < count; ++i) list.AddEntry(texts.Ui(Nth(first, i)), i);
    list.SelectByValue(selected);
  };
  fill(*slot_, UiText::Caption1, CaptionControl::kSlots);
  fill(*speed_, UiText::Freeze, 4);
  fill(*direction_, UiText::Left, 2);
  fill(*background_, UiText::Opaque, 3);
}

void ZSubTitleDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  inputGroup_->SetCaption(texts.Ui(UiText::CaptionInput));
  previewGroup_->SetCaption(texts.Ui(UiText::LocalPreview));
  areaGroup_->SetCaption(texts.Ui(UiText::DisplayArea));
  for (const KeyedLabel& k : keyed_) {
    k.label->setText(texts.Lookup(k.key, k.fallback));
    // The drop lists draw their own boxes: they take their label's name here.
    if (auto* list = qobject_cast<CDropButton*>(k.label->buddy())) {
      list->setAccessibleName(k.label->text());
    }
  }
  onOff_->setAccessibleName(texts.Lookup(kSwitchKey, "Caption On/Off"));
  preview_->scrollBar().setAccessibleName(texts.Ui(UiText::LocalPreview));
  // The lists are refilled with the new texts, and ShowSettings then re-selects the settings'
  // values.
  FillLists(texts);
  ShowSettings();
}

void ZSubTitleDlg::TextEdited() {
  // Typing drops a browsed picture: from here on, the caption is the typed text again.
  fileMode_ = false;
  Measure();
}

// A chosen picture keeps its own size and goes as it is: a font or the
// alignment only change how typed text is drawn.
void ZSubTitleDlg::LookChanged() {
  if (fileMode_) {
    RedrawPreview();
  } else {
    // Text is remeasured, since a new font or alignment changes its size.
    Measure();
  }
}

void ZSubTitleDlg::Measure() {
  const QSize size = CaptionRenderer::Measure(text_->text(), font_);
  const auto& s = control_.settings();
  // Centred text keeps the page's width and takes only the measured height. Left-aligned text
  // sizes the caption to itself: 597 pixels measured become a width of 600.
  control_.SetSize(alignCenter_->isChecked() ? s.width : size.width(), size.height());
  ShowSettings();
}

void ZSubTitleDlg::ChooseFont() {
  // Without a font prompt, or when the operator cancels, nothing changes.
  if (!prompts_.chooseFont) return;
  const auto chosen = prompts_.chooseFont(font_, ToColour(control_.settings().foreground));
  if (!chosen) return;
  // The pixel height comes from QFontInfo, so a font chosen in points still sets a whole pixel
  // height.
  font_ = CaptionRenderer::CaptionFont(*chosen, QFontInfo(*chosen).pixelSize());
  // Empty text would measure 0 pixels wide, so the welcome text comes back.
  if (text_->text().isEmpty()) text_->setText(QString::fromLatin1(kWelcome));
  LookChanged();
}

void ZSubTitleDlg::ChooseColour(bool foreground) {
  if (!prompts_.chooseColour) return;
  const auto& s = control_.settings();
  const auto chosen =
      prompts_.chooseColour(ToColour(foreground ? s.foreground : s.backgroundColour));
  if (!chosen) return;
  // Only the chosen colour changes; the other colour and the background mode are kept.
  control_.SetColours(foreground ? ToRgb(*chosen) : s.foreground,
                      foreground ? s.backgroundColour : ToRgb(*chosen), s.background);
  RedrawPreview();
}

void ZSubTitleDlg::ChooseBackground(int mode) {
  const auto& s = control_.settings();
  control_.SetColours(s.foreground, s.backgroundColour, static_cast<Background>(mode));
  RedrawPreview();
}

void ZSubTitleDlg::ChooseScroll() {
  // A list with nothing chosen (-1) sends 0.
  control_.SetScroll(static_cast<uint8_t>(std::max(0, speed_->selectedIndex())),
                     static_cast<uint8_t>(std::max(0, direction_->selectedIndex())));
}

void ZSubTitleDlg::SwitchCaption(bool on) {
  control_.SwitchOn(on);
  ShowSettings();
}

void ZSubTitleDlg::CommitArea() {
  // The values are read back from the settings after SetArea, so the upload place and the fields
  // show what CaptionControl kept.
  control_.SetArea(static_cast<int>(hStart_->value()), static_cast<int>(vStart_->value()),
                   static_cast<int>(displayWidth_->value()));
  upload_.SetPlace(static_cast<uint16_t>(control_.settings().hStart),
                   static_cast<uint16_t>(control_.settings().vStart));
  ShowSettings();
}

void ZSubTitleDlg::CommitSize() {
  control_.SetSize(static_cast<int>(width_->value()), static_cast<int>(height_->value()));
  ShowSettings();
}

void ZSubTitleDlg::Browse() {
  // Without an open prompt, or when the prompt is cancelled, the path is empty and nothing
  // happens.
  const QString path = prompts_.openPicture ? prompts_.openPicture() : QString();
  if (path.isEmpty()) return;
  std::string why;
  bool tooLarge = false;
  std::optional<MonoBitmap> picture = CaptionRenderer::FromPicture(path, &why, &tooLarge);
  if (!picture) {
    emit message(tooLarge ? texts_.Lookup(kTooLargeKey, "图片超过 3840*128 的限制")
                          : texts_.Lookup(kUnreadableKey, "The picture cannot be read"));
    return;
  }
  // The picture is written to the caption file first, since Send reads that file back; when
  // writing fails, the page keeps its state.
  if (!picture->WriteFile(captionFile_)) {
    emit message(texts_.Lookup(kUnreadableKey, "The picture cannot be read"));
    return;
  }
  image_ = std::move(*picture);
  // The picture's own size replaces the caption size, so font and alignment no longer change it.
  control_.TakeImageSize(image_.width(), image_.height());
  fileMode_ = true;
  ShowSettings();
}

void ZSubTitleDlg::Send() {
  const auto& s = control_.settings();
  if (!fileMode_) {
    // Typed text is drawn at the settings' size and written to the slot's own file: slot 2 writes
    // PFile2.BMP.
    image_ =
        CaptionRenderer::Render(text_->text(), font_, s.width, s.height, alignCenter_->isChecked());
    captionFile_ = folder_ / ("PFile" + std::to_string(s.slot) + ".BMP");
    // The file may still hold an older caption: one that was not written
    // must not go up in its place.
    if (!image_.WriteFile(captionFile_)) {
      emit message(
          texts_.Lookup(kNotWrittenKey, "The caption cannot be written; nothing was sent") + "\n" +
          QString::fromStdString(captionFile_.string()));
      return;
    }
  }
  // What goes is what the file holds: the processor shows what the console
  // wrote, and a file that cannot be read back sends nothing.
  std::string why;
  std::optional<MonoBitmap> file = MonoBitmap::ReadFile(captionFile_, &why);
  if (!file) {
    emit message(texts_.Lookup(kUnreadableKey, "The picture cannot be read"));
    return;
  }
  // In the simple mode, the look and the scroll lists' values are sent before each upload.
  if (!advanced_) {
    control_.SendLook();
    ChooseScroll();
  }
  CaptionUpload::Job job;
  job.slot = s.slot;
  job.image = std::move(*file);
  job.fileMode = fileMode_;
  job.invert = invert_->isChecked();
  job.simpleMode = !advanced_;
  upload_.Start(std::move(job));
  // While upload_ reports busy, Busy posts no fallback timer; UploadEnded releases the page.
  Busy(true);
  // The guarded pointer lets the delayed step skip a page that is already destroyed. After the
  // delay, the caption is placed at its start and the upload's place returns to 0,0.
  ui_.PostDelayed(kPlaceAfterStartMs, [page = QPointer<ZSubTitleDlg>(this)] {
    if (!page) return;
    page->control_.PlaceAtStart();
    page->upload_.SetPlace(0, 0);
    page->ShowSettings();
  });
}

void ZSubTitleDlg::UploadEnded(CaptionUpload::Outcome outcome) {
  Busy(false);
  // A caption just taken by the processor is what "Save" keeps.
  if (outcome == CaptionUpload::Outcome::Finished) save_->setEnabled(true);
  // Outcomes other than Refused and TimedOut show no message.
  if (outcome == CaptionUpload::Outcome::Refused) {
    emit message(texts_.Lookup(kInvalidKey, "Caption Invalid"));
  } else if (outcome == CaptionUpload::Outcome::TimedOut) {
    emit message(texts_.Ui(UiText::CaptionTimeOut));
  }
}

void ZSubTitleDlg::Save() {
  // The store is confirmed by a device event (kSaved in OnReply); otherwise the fallback in Busy
  // gives the page back.
  control_.Store();
  Busy(true);
}

void ZSubTitleDlg::ResetAll() {
  // Without a confirm prompt, the reset never runs.
  if (!prompts_.confirm || !prompts_.confirm(texts_.Ui(UiText::ResetCaptionQuestion))) return;
  control_.ResetAll();
  Busy(true);
}

void ZSubTitleDlg::Busy(bool busy) {
  // Each call takes a new number, so a fallback timer from an earlier call finds waits_ changed
  // and does nothing. A Save at 5 posts its timer, the reply's Busy(false) makes waits_ 6, and the
  // timer leaves the page alone.
  const unsigned wait = ++waits_;
  setEnabled(!busy);
  emit waitingNotice(busy ? texts_.Ui(UiText::WaitOperation) : QString());
  if (!busy || upload_.busy()) return;
  // A store or reset the processor never confirms must not leave the page
  // locked: after a while it gives the page back.
  ui_.PostDelayed(kSaveFallbackMs, [page = QPointer<ZSubTitleDlg>(this), wait] {
    if (page && page->waits_ == wait) page->Busy(false);
  });
}

void ZSubTitleDlg::SetAdvanced(bool on) {
  // setChecked below emits toggled, which calls this method again; the unchanged state returns
  // here and ends the loop.
  if (advanced_ == on) return;
  advanced_ = on;
  advancedButton_->setChecked(on);
  advancedPart_->setVisible(on);
  setFixedSize(kWidth, on ? kAdvancedHeight : kSimpleHeight);
  if (on) {
    // Opening asks for the slot's record, and Refresh then takes that record whole into the page.
    control_.Query();
    return;
  }
  // Closing returns to the default font, the stored look and the first speed, direction and
  // background, then resizes the caption to the text.
  font_ = CaptionRenderer::DefaultFont();
  control_.RestoreLook();
  for (CDropButton* l : {speed_, direction_, background_}) l->SelectByValue(0);
  Measure();
}

void ZSubTitleDlg::ShowSettings() {
  const auto& s = control_.settings();
  hStart_->ShowValue(s.hStart);
  vStart_->ShowValue(s.vStart);
  displayWidth_->ShowValue(s.displayWidth);
  width_->ShowValue(s.width);
  height_->ShowValue(s.height);
  slot_->SelectByValue(s.slot);
  speed_->SelectByValue(s.speed);
  direction_->SelectByValue(s.direction);
  background_->SelectByValue(static_cast<int>(s.background));
  onOff_->SetState(s.on);
  onOff_->setText(s.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
  for (std::size_t n = 0; n < outputs_.size(); ++n) outputs_[n]->setChecked(s.outputs[n]);
  // Every settings change ends with a repaint of the preview, which reads the same settings.
  RedrawPreview();
}

void ZSubTitleDlg::RedrawPreview() {
  const auto& s = control_.settings();
  // A browsed picture is shown as it is; typed text is drawn again each time at the current size
  // and alignment.
  const MonoBitmap shown = fileMode_ ? image_
                                     : CaptionRenderer::Render(text_->text(), font_, s.width,
                                                               s.height, alignCenter_->isChecked());
  QColor ground = ToColour(s.backgroundColour);
  // Translucent lets half of the checker through and transparent lets all of it through; an opaque
  // background keeps full alpha.
  if (s.background == Background::Translucent) ground.setAlpha(128);
  if (s.background == Background::Transparent) ground.setAlpha(0);
  preview_->SetPicture(CaptionRenderer::Colour(shown, ToColour(s.foreground), ground));
}

void ZSubTitleDlg::Refresh(int slot) {
  if (slot < 0 || slot >= CaptionControl::kSlots) return;
  const CaptionControl::Settings record =
      CaptionControl::FromRecord(model_.CaptionSlot[static_cast<std::size_t>(slot)]);
  CaptionControl::Settings shown = control_.settings();
  // Outside the advanced mode only the slot number is taken, and the page keeps its own look and
  // size.
  shown.slot = record.slot;
  if (advanced_) {
    shown = record;
    // The font is resized to the record's height, so that redrawn text fits the slot's caption.
    font_ = CaptionRenderer::CaptionFont(font_, record.height);
  }
  control_.Follow(shown);
  save_->setEnabled(true);  // the slot's record has come
  ShowSettings();
}

void ZSubTitleDlg::OnReply(ReplyKind kind, int arg) {
  if (kind == ReplyKind::CaptionSlotReply) {
    Refresh(arg);
    return;
  }
  if (kind != ReplyKind::DeviceEvent) return;
  constexpr int kSaved = 8, kResetDone = 10, kBlockAck = 7, kStartAnswer = 12;
  // A store or reset confirmation releases the page unless an upload holds it; after a reset, the
  // slot's record is asked for again.
  if (arg == kSaved || arg == kResetDone) {
    if (!upload_.busy()) Busy(false);
    if (arg == kResetDone) control_.Query();
    return;
  }
  // Other device events are read from the model's event fields, not from arg. A start answer
  // passes whether EventArg1 is 0, and a block acknowledgement counts only when EventValue8 is 1.
  if (model_.EventCode == kStartAnswer) {
    upload_.OnStartAnswer(model_.EventArg1 == 0);
  } else if (model_.EventCode == kBlockAck && model_.EventValue8 == 1) {
    upload_.OnBlockAck(model_.EventValue32);
  }
}

}  // namespace qv
