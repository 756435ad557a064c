#pragma once
// What the console knows beyond the device model that an operator's panel
// shows: the link, the preset last loaded, the freeze button, the names the
// operator gave presets and templates.

#include <array>
#include <optional>
#include <string>

#include "link/DeviceModel.h"

namespace qv::control {

struct ConsoleView {
  bool linkUp = false;
  std::string linkAddress;
  // The link's round trip, once something measures it.
  std::optional<int> roundTripMs;
  int lastLoadedPreset = -1;  // 0..9, -1 for none
  bool freeze = false;
  std::array<std::string, kPresetCount> presetNames;
  std::array<std::string, kPresetCount> templateNames;
};

}  // namespace qv::control
