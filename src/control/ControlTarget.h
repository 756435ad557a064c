#pragma once
// What the control API drives: the console, carrying out each action with
// the code its own buttons run, and telling what its panel shows.

#include "control/ConsoleView.h"
#include "control/ControlAction.h"
#include "link/DeviceModel.h"

namespace qv::control {

class ControlTarget {
 public:
  virtual ~ControlTarget() = default;

  // Carries `action` out, or refuses it with nothing sent.
  virtual Outcome Perform(const Action& action) = 0;
  virtual ConsoleView View() const = 0;
  virtual const DeviceModel& model() const = 0;
};

}  // namespace qv::control
