#pragma once
// The misc page: the console's housekeeping. Its tabs switch the misc area
// among this page's own settings, the switcher and keyers, the test patterns
// and the clock and tasks; below them stand the language, the project files
// and the whole-configuration transfer, the loop-out source, the pages of
// the preview, media player, feathering and LED configuration, what the
// processor says about itself, and the factory reset.

#include <array>

#include "logic/misc/FactoryResetSequence.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

class QLabel;
class QPushButton;

namespace qv {

class ChoiceButtons;
class CSxGroupBox;

class ZMiscDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 158;
  static constexpr int kWidth = 384;
  static constexpr int kHeight = 516;
  // The buttons of the pages this page opens, in the order they stand.
  enum class Opens { VideoSettings, MediaPlayer, Feathering, LedConfiguration };

  explicit ZMiscDlg(const PageContext& context, QWidget* parent = nullptr);

  void ApplyLanguage(const LanguageTexts& texts) override;
  void OnReply(ReplyKind kind, int arg) override;
  void OnPageShown(PageId page, bool shown) override;
  std::optional<QPoint> ViewOrigin() const override;

  // The operator's buttons, callable from tests as from clicks.
  void ChooseTab(int tab);
  void ChooseLoopOut(int source);
  void PressReset(int index);
  void OpenProject();
  void SaveProject();
  void GetDataFromMachine();
  // Shows what sending would change; the configuration goes only on Push.
  void SetDataToMachine();

  int tab() const { return tab_; }
  const QLabel& systemInformation() const { return *systemInfo_; }
  const QLabel& libraryVersion() const { return *libraryVersion_; }
  QPushButton& resetButton(int index) const { return *reset_[static_cast<std::size_t>(index)]; }
  QPushButton& opens(Opens page) const { return *opens_[static_cast<std::size_t>(page)]; }
  ChoiceButtons& loopOut() const { return *loopOut_; }

 private:
  void BuildGroups();
  void Open(Opens page);
  void ShowOwnView(bool shown);
  void ReloadLoopOut();
  void ReloadLoopOutNames();
  void ShowLanguage(const LanguageTexts& texts);
  void Push();

  CommandEncoder& encoder_;
  DeviceModel& model_;
  const LanguageTexts& texts_;
  const Prompts& prompts_;
  FactoryResetSequence resetSequence_;
  int tab_ = 0;

  ChoiceButtons* tabs_ = nullptr;
  QWidget* body_ = nullptr;
  ChoiceButtons* language_ = nullptr;
  CSxGroupBox* languageGroup_ = nullptr;
  CSxGroupBox* fileGroup_ = nullptr;
  CSxGroupBox* loopOutGroup_ = nullptr;
  CSxGroupBox* infoGroup_ = nullptr;
  CSxGroupBox* resetGroup_ = nullptr;
  ChoiceButtons* loopOut_ = nullptr;
  std::array<QPushButton*, 4> opens_{};
  QLabel* systemInfo_ = nullptr;
  QLabel* libraryVersion_ = nullptr;
  std::array<QPushButton*, FactoryResetSequence::kButtons> reset_{};
};

}  // namespace qv
