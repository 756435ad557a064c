#pragma once
// The LED configuration page: the operator picks the output port the
// processor routes for LED-wall configuration, and the console (re)starts
// the LED configuration tool for it.
//
// A click on a port sends the choice at once; a second later, when the
// processor has switched the port, the tool follows: a new port stops the
// tool the console started and starts it again, the port already chosen
// only starts it when it is not running. A click during that second replaces
// the step the earlier one had pending: the tool follows the port the
// processor was told last, once, a second after that.

#include <array>

#include "pages/led/LedToolLauncher.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

namespace qv {

class CommandEncoder;
class LedPortArea;

class ZLEDCfgDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 188;
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 200;
  static constexpr int kPortCount = 4;
  // The ports drawn; the others answer a click where they would stand.
  static constexpr int kDrawnPorts = 2;
  static constexpr int kFirstPortId = 2150;
  // How long the processor takes to route a port before the tool can reach it.
  static constexpr int kToolDelayMs = 1000;

  explicit ZLEDCfgDlg(const PageContext& context, QWidget* parent = nullptr);

  // Where port 0..3 lies on a page `width` wide.
  static QRect PortArea(int port, int width);

  // A click on port 0..3.
  void ChoosePort(int port);
  // -1 until a port has been chosen.
  int activePort() const { return active_; }
  const LedToolLauncher& tool() const { return tool_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowPort(int port);

  CommandEncoder& encoder_;
  Scheduler& ui_;
  LedToolLauncher tool_;
  std::array<LedPortArea*, kPortCount> areas_{};
  int active_ = -1;
  // Counts the clicks, so that a step knows whether a later click replaced it.
  unsigned clicks_ = 0;
};

}  // namespace qv
