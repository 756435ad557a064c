/*
 * Works out, each time it is asked, whether a window or the layer switches are held. It reads the
 * operator's holds and the processor's state record, keeping nothing between calls.
 */
#include "logic/main/LayoutLocks.h"

namespace qv {
namespace {

constexpr int kLogoWindow = 3;
constexpr int kAllOutputsMosaic = 5;
constexpr int kTwoPanelSwitcher = 2;

}  // namespace

bool LayoutLocks::WindowHeld(int window) const {
  if (window < 0 || window >= kWindowCount) return true;
  if (held(Hold::Layers) || held(Hold::Pattern)) return true;
  const DeviceStatusRecord& r = model_.rec;
  if (window == kLogoWindow && r.LogoUsage == 1) return true;
  // Program state holds a window only in a switcher mode. With PvwMode 0, a window on program can
  // still move.
  return r.PvwMode != 0 && r.PgmState[window] != 0;
}

bool LayoutLocks::LayerSwitchesEnabled() const {
  const DeviceStatusRecord& r = model_.rec;
  return !held(Hold::Pattern) && !held(Hold::Feather) && r.MosaicMode != kAllOutputsMosaic &&
         r.PvwMode != kTwoPanelSwitcher;
}

}  // namespace qv
