#pragma once
// What the console knows beyond the device model that an operator's panel
// shows: the link, the preset last loaded, the freeze button, the names the
// operator gave presets and templates, the layout's locks and whether the
// console waits for the processor.

#include <array>
#include <optional>
#include <string>

#include "link/DeviceModel.h"

namespace qv::control {

struct ConsoleView {
  bool linkUp = false;
  std::string linkAddress;
  // The keepalive's round trip, once measured; late while the processor
  // leaves a command or keepalive unanswered for over a second (amber lamp).
  std::optional<double> roundTripMs;
  bool late = false;
  int lastLoadedPreset = -1;    // 0..9, -1 for none
  int lastLoadedTemplate = -1;  // 0..9, -1 for none
  bool freeze = false;
  // "Lock Layer" held; "Lock Output" pressed (the output screens stay put).
  bool layersLocked = false;
  bool outputsLocked = true;
  // The console shows its waiting notice: a read or a recall is under way.
  bool waiting = false;
  std::array<std::string, kPresetCount> presetNames;
  std::array<std::string, kPresetCount> templateNames;
};

}  // namespace qv::control
