#pragma once
// The logo page: window 3 as an ordinary PIP whose picture the four logo
// slots are cut from, or as the logo window showing a stored slot on the
// output; the working rectangle, the slots with their save or load and
// clear buttons, and the logo's switches.

#include <array>

#include "logic/logo/LogoControl.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

class QLabel;
class QPushButton;

namespace qv {

class CGdipButton;
class CSxGroupBox;
class LogoPreview;
class oRealEdit;

class ZLogoDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 164;
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 470;

  explicit ZLogoDlg(const PageContext& context, QWidget* parent = nullptr);

  void ApplyLanguage(const LanguageTexts& texts) override;
  void OnReply(ReplyKind kind, int arg) override;
  void OnPageRequest(PageRequest code, int argument, const QString& text) override;
  void OnPageShown(PageId page, bool shown) override;
  // A geometry still due, and the end of the border it shows, go out.
  void Finish() override { control_.Hidden(); }

  const LogoControl& control() const { return control_; }
  const LogoPreview& preview() const { return *preview_; }

 private:
  void BuildUsage();
  void BuildSetting();
  void BuildSlots();
  void Retext(const LanguageTexts& texts);
  void Carry(const LogoControl::Requests& requests);
  void Show();
  bool ConfirmLoad() const;

  const LanguageTexts& texts_;
  const Prompts& prompts_;
  LogoControl control_;
  bool requesting_ = false;  // the window is carrying out one of this page's requests

  CSxGroupBox* usageGroup_ = nullptr;
  CSxGroupBox* settingGroup_ = nullptr;
  CSxGroupBox* filesGroup_ = nullptr;
  CSxGroupBox* clearGroup_ = nullptr;
  CSxGroupBox* operateGroup_ = nullptr;
  CSxGroupBox* switchesGroup_ = nullptr;
  QPushButton* normal_ = nullptr;
  QPushButton* logo_ = nullptr;
  CGdipButton* onOff_ = nullptr;
  QLabel* pipOff_ = nullptr;
  std::array<oRealEdit*, 4> edits_{};
  std::array<QLabel*, 4> editLabels_{};
  LogoPreview* preview_ = nullptr;
  std::array<QPushButton*, LogoControl::kSlots> slots_{};
  std::array<QPushButton*, LogoControl::kSlots> clears_{};
  std::array<QPushButton*, LogoControl::kSlots> actions_{};
  QPushButton* top_ = nullptr;
  QPushButton* border_ = nullptr;
};

}  // namespace qv
