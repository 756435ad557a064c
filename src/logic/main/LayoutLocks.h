#pragma once
// What holds the layout's windows and screens and the input panel's layer
// switches in place. The holds are what the operator and the pages set
// ("Lock Layer", "Lock Output", a test pattern, feathering); whether a window
// may move is worked out from them and the processor's state each time it
// matters, never restored from a snapshot: a window that went on program or
// became the logo while a hold was on stays held when the hold ends.

#include <array>

#include "link/DeviceModel.h"

namespace qv {

class LayoutLocks {
 public:
  enum class Hold {
    Layers,   // "Lock Layer": every window stays where it is
    Pattern,  // a test pattern covers the output: windows and layer switches
    Feather,  // feathering is on: the layer switches
  };

  explicit LayoutLocks(const DeviceModel& model) : model_(model) {}

  void Set(Hold hold, bool on) { holds_[static_cast<std::size_t>(hold)] = on; }
  bool held(Hold hold) const { return holds_[static_cast<std::size_t>(hold)]; }
  // The output screens start locked; released, they can be dragged.
  void SetOutputsLocked(bool locked) { outputsLocked_ = locked; }
  bool outputsLocked() const { return outputsLocked_; }

  // Window 0..3 can be neither dragged, resized nor nudged: a hold on every
  // window, on program in a switcher mode, or window 3 showing the logo.
  bool WindowHeld(int window) const;
  // The "PIP" layer switches take presses: no test pattern or feathering
  // holds them, and neither all four outputs in use (mosaic mode 5) nor the
  // two-panel switcher mode ties the layers.
  bool LayerSwitchesEnabled() const;

 private:
  const DeviceModel& model_;
  // By Hold.
  std::array<bool, 3> holds_{};
  bool outputsLocked_ = true;
};

}  // namespace qv
