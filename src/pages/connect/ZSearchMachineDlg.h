#pragma once
// The machine search page: finds processors on the local network, shows each
// as a tile, watches whether each still answers, names them and connects the
// console to one of them. It lives beside the connection page.

#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "logic/connect/AdapterChoice.h"
#include "logic/connect/MachineList.h"
#include "project/InfoSettings.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

class QLabel;
class QPushButton;

namespace qv {

class AdapterWatcher;
class CDropButton;
class CSxGroupBox;
class MachineTiles;

class ZSearchMachineDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 179;
  static constexpr int kWidth = 860;
  static constexpr int kCompletionMs = 1000;

  ZSearchMachineDlg(const PageContext& context, QWidget* parent = nullptr);

  const MachineList& machines() const { return list_; }
  MachineTiles& tiles() { return *tiles_; }

  // Search status, acknowledgements and hosts found.
  void OnReply(ReplyKind kind, int arg) override;
  // A serial line opened: the processors linked by the search let go.
  void OnPageRequest(PageRequest code, int argument, const QString& text) override;
  void HostFound(const std::string& ip, const std::array<uint32_t, 2>& hostInfo,
                 const std::string& adapter = {});
  void LinkStatus(uint8_t address, bool arrived);
  void ReplyArrived(uint8_t address);

  // The operator's buttons, callable from tests as from clicks.
  void Search();
  void ConnectSelected();
  void Connect(int index, bool doubleClick);
  // Re-reads the computer's adapters; the choice stays where it can.
  void ReadLocalAddresses();
  const AdapterChoice& adapters() const { return adapters_; }
  // The operator chose entry `index` of the adapter list.
  void ChooseAdapter(int index);
  // What the page says under its buttons (an adapter gone or back).
  QString status() const;

  void ApplyLanguage(const LanguageTexts& texts) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Apply(const MachineList::Effects& effects);
  void Apply(const AdapterChoice::Effects& effects);
  void CompleteSearch();
  void FillAdapterList();
  void ShowStatus();

  CommandEncoder& encoder_;
  InfoSettings& settings_;
  const LanguageTexts& texts_;
  const Prompts& prompts_;
  MachineList list_;
  MachineTiles* tiles_ = nullptr;
  CSxGroupBox* localGroup_ = nullptr;
  CDropButton* localAddresses_ = nullptr;
  QLabel* status_ = nullptr;
  AdapterChoice adapters_;
  AdapterWatcher* watcher_ = nullptr;
  // The last adapter that went or came back, for the status line.
  std::optional<comm::NetworkAdapter> statusAdapter_;
  bool statusGone_ = false;
  QTimer completion_;
  // One watchdog per listed processor, by its timer id.
  std::map<int, std::unique_ptr<QTimer>> watchdogs_;
};

}  // namespace qv
