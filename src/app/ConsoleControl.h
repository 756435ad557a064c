#pragma once
// The console as the control API drives it: each action is handed to the
// code the console's own button for it runs (the preset and template
// buttons, TAKE, Freeze, the input panel's tiles and layer switches, the
// test pattern and switcher pages, the connection and "Get Data From
// Machine"), and refused, with nothing sent, where the console would not
// let the operator press that button.

#include "control/ControlTarget.h"
#include "logic/shell/PresetControl.h"

namespace qv {

class ZulanDlg;

class ConsoleControl final : public control::ControlTarget {
 public:
  explicit ConsoleControl(ZulanDlg& window) : window_(window) {}

  control::Outcome Perform(const control::Action& action) override;
  control::ConsoleView View() const override;
  const DeviceModel& model() const override;

 private:
  control::Outcome LoadFromList(PresetControl::List list, int number);

  ZulanDlg& window_;
};

}  // namespace qv
