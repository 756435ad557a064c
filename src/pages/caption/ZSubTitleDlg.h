#pragma once
// The caption page: a scrolling text band the processor lays over its
// outputs. The typed text is drawn here into a one-bit image (or a BMP file
// is taken in), written beside the settings as "PFile<slot>.BMP" and sent to
// the processor's caption slot block by block; the advanced settings place
// the caption, colour it and make it scroll, per slot and output.

#include <QFont>
#include <array>
#include <filesystem>
#include <vector>

#include "logic/caption/CaptionControl.h"
#include "logic/caption/CaptionUpload.h"
#include "logic/caption/MonoBitmap.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CDropButton;
class CGdipButton;
class CSxGroupBox;
class CaptionPreview;
class oRealEdit;

class ZSubTitleDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 1514;
  static constexpr int kWidth = 640;
  static constexpr int kSimpleHeight = 270;
  static constexpr int kAdvancedHeight = 502;
  static constexpr int kSaveFallbackMs = 15000;
  static constexpr int kPlaceAfterStartMs = 200;

  explicit ZSubTitleDlg(const PageContext& context, QWidget* parent = nullptr);

  void ApplyLanguage(const LanguageTexts& texts) override;
  void OnReply(ReplyKind kind, int arg) override;

  // The operator's buttons, callable from tests as from clicks.
  void Send();
  void Browse();
  void SetAdvanced(bool on);

  const CaptionControl& control() const { return control_; }
  const CaptionUpload& upload() const { return upload_; }
  const MonoBitmap& image() const { return image_; }
  const std::filesystem::path& captionFile() const { return captionFile_; }
  bool fileMode() const { return fileMode_; }
  bool advanced() const { return advanced_; }
  const QFont& captionFont() const { return font_; }
  QLineEdit& text() const { return *text_; }
  const CaptionPreview& preview() const { return *preview_; }

 private:
  struct KeyedLabel {
    QLabel* label;
    const char* key;
    const char* fallback;
  };

  void BuildInput();
  void BuildArea();
  void BuildLook();
  QLabel* Keyed(QWidget* parent, const char* key, const char* fallback, const QRect& place);
  void FillLists(const LanguageTexts& texts);
  void TextEdited();
  void LookChanged();
  void Measure();
  void ChooseFont();
  void ChooseColour(bool foreground);
  void ChooseBackground(int mode);
  void ChooseScroll();
  void SwitchCaption(bool on);
  void Save();
  void ResetAll();
  void CommitArea();
  void CommitSize();
  void UploadEnded(CaptionUpload::Outcome outcome);
  void Busy(bool busy);
  void ShowSettings();
  void RedrawPreview();
  void Refresh(int slot);

  DeviceModel& model_;
  const LanguageTexts& texts_;
  const Prompts& prompts_;
  Scheduler& ui_;
  const std::filesystem::path folder_;
  CaptionControl control_;
  CaptionUpload upload_;
  QFont font_;
  MonoBitmap image_;
  std::filesystem::path captionFile_;
  bool fileMode_ = false;
  bool advanced_ = false;
  unsigned waits_ = 0;  // the wait a fallback timer belongs to

  std::vector<KeyedLabel> keyed_;
  CSxGroupBox* inputGroup_ = nullptr;
  CSxGroupBox* previewGroup_ = nullptr;
  CSxGroupBox* areaGroup_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* browse_ = nullptr;
  CGdipButton* onOff_ = nullptr;
  QPushButton* invert_ = nullptr;
  QPushButton* alignCenter_ = nullptr;
  QPushButton* advancedButton_ = nullptr;
  CaptionPreview* preview_ = nullptr;
  QWidget* advancedPart_ = nullptr;
  oRealEdit* hStart_ = nullptr;
  oRealEdit* vStart_ = nullptr;
  oRealEdit* width_ = nullptr;
  oRealEdit* height_ = nullptr;
  oRealEdit* displayWidth_ = nullptr;
  CDropButton* slot_ = nullptr;
  CDropButton* speed_ = nullptr;
  CDropButton* direction_ = nullptr;
  CDropButton* background_ = nullptr;
  QPushButton* save_ = nullptr;
  std::array<QCheckBox*, CaptionControl::kOutputs> outputs_{};
};

}  // namespace qv
