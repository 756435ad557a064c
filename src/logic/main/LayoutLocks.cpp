#include "logic/main/LayoutLocks.h"

namespace qv {
namespace {

constexpr int kLogoWindow = 3;
constexpr int kAllOutputsMosaic = 5;
constexpr int kTwoPanelSwitcher = 2;

}  // namespace

void LayoutLocks::Set(Hold hold, bool on) {
  bool& flag = hold == Hold::Layers ? layers_ : hold == Hold::Pattern ? pattern_ : feather_;
  flag = on;
}

bool LayoutLocks::held(Hold hold) const {
  switch (hold) {
    case Hold::Layers:
      return layers_;
    case Hold::Pattern:
      return pattern_;
    case Hold::Feather:
      return feather_;
  }
  return false;
}

bool LayoutLocks::WindowHeld(int window) const {
  if (window < 0 || window >= kWindowCount) return true;
  if (layers_ || pattern_) return true;
  const DeviceStatusRecord& r = model_.rec;
  if (window == kLogoWindow && r.LogoUsage == 1) return true;
  return r.PvwMode != 0 && r.PgmState[window] != 0;
}

bool LayoutLocks::LayerSwitchesEnabled() const {
  const DeviceStatusRecord& r = model_.rec;
  return !pattern_ && !feather_ && r.MosaicMode != kAllOutputsMosaic &&
         r.PvwMode != kTwoPanelSwitcher;
}

}  // namespace qv
