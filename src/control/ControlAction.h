#pragma once
// What a client of the control API asks the console to do, decoded and
// checked: numbers here are the console's own (preset 0..9), not the
// operator's (preset 1..10) that travel on the wire.

#include <string>
#include <variant>

namespace qv::control {

struct GetState {};
struct LoadPreset {
  int preset = 0;
};
struct SavePreset {
  int preset = 0;
};
struct LoadTemplate {
  int number = 0;
};
struct Take {};
struct Freeze {
  bool on = false;
};
struct Route {
  int window = 0;
  int input = 0;
};
struct SwitchLayer {
  int window = 1;  // the PIP layer's window, 1..3
  bool on = false;
};
struct RunTestPattern {
  int number = 0;  // 0 stops the pattern
};
struct SetSwitcherMode {
  int mode = 0;
};
struct Connect {
  std::string host;
  int port = 0;
};
struct ReadProcessor {};

using Action = std::variant<GetState, LoadPreset, SavePreset, LoadTemplate, Take, Freeze, Route,
                            SwitchLayer, RunTestPattern, SetSwitcherMode, Connect, ReadProcessor>;

// An HTTP status and, for anything but success, why.
struct Outcome {
  int status = 200;
  std::string reason;

  bool ok() const { return status == 200; }
};

}  // namespace qv::control
