/*
 * Carries each control API action out through the console window's own controls and reports an
 * Outcome: an empty one on success, 409 with a reason where the console would not allow that
 * press, and 503 while no processor is linked. Perform refuses every action while the console
 * waits for the processor, then lets only Connect through without a link, then dispatches on the
 * action's alternative. View gathers link state, round-trip time, lock, freeze, wait and
 * last-loaded state and the preset and template names into one snapshot.
 */
#include "app/ConsoleControl.h"

#include "app/InputPanel.h"
#include "app/ZulanDlg.h"
#include "logic/shell/InputPanelLayout.h"
#include "pages/misc/ZMiscDlg.h"
#include "pages/switcher/ZSwitcherDlg.h"
#include "pages/testpattern/ZTstPatternDlg.h"

namespace qv {

namespace {

using control::Outcome;

constexpr int kConflict = 409;
constexpr int kUnavailable = 503;

// Lets a set of lambdas act as one visitor for std::visit, each overload handling one alternative
// of control::Action.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// An Outcome built from nothing means the action was carried out.
Outcome Done() {
  return {};
}

Outcome Refused(std::string reason) {
  return {kConflict, std::move(reason)};
}

}  // namespace

// Chooses the list and then the entry as the operator's clicks would, then loads. `number` is
// zero-based, so the message counts from one; e.g. number 4 reads "preset 5".
Outcome ConsoleControl::LoadFromList(PresetControl::List list, int number) {
  window_.ChoosePresetList(list);
  window_.ChoosePreset(number);
  if (window_.LoadChosenPreset() == PresetControl::Outcome::Invalid) {
    return Refused("Preset is Invalid: preset " + std::to_string(number + 1) +
                   " is not stored on the processor");
  }
  return Done();
}

Outcome ConsoleControl::Perform(const control::Action& action) {
  // The operator's buttons wait with the console while it reads the processor.
  if (window_.waiting().waiting()) {
    return Refused("the console is waiting for the processor; try again when it has answered");
  }
  // Connect alone may run with no link, as it is what makes the link.
  const bool linking = std::holds_alternative<control::Connect>(action);
  if (!linking && !window_.linkLamp()) return {kUnavailable, "no processor is linked"};

  // Every lambda returns an Outcome, so all alternatives share the result type std::visit needs.
  return std::visit(
      Overloaded{
          [](const control::GetState&) { return Done(); },
          [this](const control::LoadPreset& a) {
            return LoadFromList(PresetControl::List::Presets, a.preset);
          },
          [this](const control::LoadTemplate& a) {
            return LoadFromList(PresetControl::List::Templates, a.number);
          },
          [this](const control::SavePreset& a) {
            window_.ChoosePresetList(PresetControl::List::Presets);
            window_.ChoosePreset(a.preset);
            window_.SaveChosenPreset();
            return Done();
          },
          [this](const control::Take&) {
            // The TAKE button is there only in switcher mode.
            if (!window_.switcherOn()) return Refused("TAKE is offered only in switcher mode");
            window_.Take();
            return Done();
          },
          [this](const control::Freeze& a) {
            window_.SetFreeze(a.on);
            return Done();
          },
          [this](const control::Route& a) {
            // The panel has no tile to press for an input the processor does not offer.
            if (!InputPanelLayout::Shown(window_.core().model(), a.input)) {
              return Refused("input " + std::to_string(a.input) +
                             " is not offered by the processor");
            }
            // Only a test pattern over the output or a window on program refuses the route; every
            // other click result counts as done.
            switch (window_.inputPanel().RouteTile(a.window, a.input)) {
              case InputPanelControl::Click::PatternOn:
                return Refused("a test pattern covers the output");
              case InputPanelControl::Click::OnProgram:
                return Refused("window " + std::to_string(a.window) +
                               " is on program: its input stays until it goes to preview");
              default:
                return Done();
            }
          },
          [this](const control::SwitchLayer& a) {
            // The lock is checked first, so while the layer switches are locked the panel's
            // SwitchLayer is not called; a false result from it gets the same refusal.
            if (!window_.core().locks().LayerSwitchesEnabled() ||
                !window_.inputPanel().SwitchLayer(a.window, a.on)) {
              return Refused("the layer switches are locked");
            }
            return Done();
          },
          [this](const control::RunTestPattern& a) {
            auto& page = window_.page<ZTstPatternDlg>(PageId::TestPattern);
            // Patterns run while their page is open, as the "TEST PATTERN" button opens it.
            if (a.number != 0 && page.isHidden()) {
              window_.HandlePageRequest(PageRequest::MiscViews,
                                        MiscViewArgument(MiscView::TestPattern, true));
            }
            page.RunPattern(a.number);
            return Done();
          },
          [this](const control::SetSwitcherMode& a) {
            window_.page<ZSwitcherDlg>(PageId::Switcher).SetMode(a.mode);
            return Done();
          },
          [this](const control::Connect& a) {
            window_.ConnectTo(a.host, a.port);
            return Done();
          },
          [this](const control::ReadProcessor&) {
            window_.page<ZMiscDlg>(PageId::Misc).GetDataFromMachine();
            return Done();
          },
      },
      action);
}

control::ConsoleView ConsoleControl::View() const {
  control::ConsoleView view;
  view.linkUp = window_.linkLamp();
  view.linkAddress = window_.linkWhere().toStdString();
  const LinkHealth health = window_.core().link().CommGetHealth();
  // The round trip's count is divided by 1000 for roundTripMs, e.g. 2500 gives 2.5; with no
  // measured round trip the field keeps its default.
  if (health.roundTrip) view.roundTripMs = health.roundTrip->count() / 1000.0;
  // Late exactly when the link lamp for this state would be amber.
  view.late = LampFor(view.linkUp, health) == LinkLamp::Amber;
  view.lastLoadedPreset = window_.lastLoadedPreset();
  view.lastLoadedTemplate = window_.lastLoadedTemplate();
  view.freeze = window_.frozen();
  const LayoutLocks& locks = window_.core().locks();
  view.layersLocked = locks.held(LayoutLocks::Hold::Layers);
  view.outputsLocked = locks.outputsLocked();
  view.waiting = window_.waiting().waiting();
  const InfoSettings& settings = window_.core().settings();
  for (int n = 0; n < kPresetCount; ++n) {
    // PresetName's first argument picks the list: 0 for presets, 1 for templates.
    view.presetNames[n] = settings.PresetName(0, n);
    view.templateNames[n] = settings.PresetName(1, n);
  }
  return view;
}

const DeviceModel& ConsoleControl::model() const {
  return window_.core().model();
}

}  // namespace qv
