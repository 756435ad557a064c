/*
 * Builds the control API's state as JSON from the device model and the console view. SectionOf
 * renders one section by name. Build fills one object with every processor section and every
 * console section. The two Event overloads carry only the sections that a processor reply or a
 * console event changes, along with a list naming them. SectionsChangedBy maps reply kinds to
 * sections, and kConsoleEvents maps each console event to its one section, indexed by the enum's
 * value.
 */
#include "control/StateDocument.h"

#include <nlohmann/json.hpp>
#include <span>

#include "link/InputCode.h"
#include "logic/shell/InputPanelLayout.h"

namespace qv::control {

namespace {

using Json = nlohmann::json;
using Section = StateDocument::Section;

// What a whole read of the processor may change.
constexpr Section kProcessorSections[] = {
    Section::Link,   Section::Presets,     Section::Templates, Section::Windows, Section::Switcher,
    Section::Freeze, Section::TestPattern, Section::Output,    Section::Inputs};
// What only the operator changes at the console.
constexpr Section kConsoleSections[] = {Section::LayersLocked, Section::OutputsLocked,
                                        Section::Waiting};

// Numbers as the operator sees them: preset 1 is the first button.
Json OperatorNumber(int index) {
  // Index 0 becomes 1, and -1 (none) becomes null.
  return index >= 0 ? Json(index + 1) : Json(nullptr);
}

Json Names(const std::array<std::string, kPresetCount>& names) {
  return Json(std::vector<std::string>(names.begin(), names.end()));
}

// With PvwMode 0 no window counts as on program, whatever PgmState holds.
bool OnProgram(const DeviceStatusRecord& rec, int window) {
  return rec.PvwMode != 0 && rec.PgmState[window] != 0;
}

// One entry per window in index order, with window numbers kept 0-based.
Json Windows(const DeviceModel& model) {
  Json windows = Json::array();
  for (int k = 0; k < kWindowCount; ++k) {
    const ChnlData& chnl = model.rec.Chnl[k];
    windows.push_back({{"window", k},
                       {"input", chnl.ChnlInput},
                       {"inputName", model.WindowInputName(k)},
                       {"on", chnl.ChnlOnOff != 0},
                       {"x", chnl.HPos},
                       {"y", chnl.VPos},
                       {"width", chnl.HAct},
                       {"height", chnl.VAct},
                       {"program", OnProgram(model.rec, k)}});
  }
  return windows;
}

Json Switcher(const DeviceStatusRecord& rec) {
  Json program = Json::array(), preview = Json::array();
  // With the switcher off both lists stay empty; otherwise each window goes into exactly one of
  // them.
  if (rec.PvwMode != 0) {
    for (int k = 0; k < kWindowCount; ++k) (OnProgram(rec, k) ? program : preview).push_back(k);
  }
  return {{"mode", rec.PvwMode}, {"program", program}, {"preview", preview}};
}

Json Inputs(const DeviceModel& model) {
  Json inputs = Json::array();
  for (int code = 0; code < kInputCodeCount; ++code) {
    // The slot is the InputCode value divided by ten. A slot beyond kInputSlotCount reports no
    // signal and is not read from InputState.
    const int slot = InputCode(code) / 10;
    const bool signal = slot < kInputSlotCount && model.rec.InputState[slot] != 0;
    inputs.push_back({{"input", code},
                      {"name", model.InputName(code)},
                      {"usable", model.InputLabels[code].usable},
                      {"signal", signal},
                      {"timing", signal ? InputPanelLayout::TimingText(model.rec.InputReso[slot])
                                        : std::string()}});
  }
  return inputs;
}

// Each console event's name and the part of the state it changes.
struct ConsoleEventRow {
  ConsoleEvent event;
  const char* name;
  Section section;
};
// Each console event has one row, and its section is the one the event's message carries.
constexpr ConsoleEventRow kConsoleEvents[] = {
    {ConsoleEvent::Freeze, "freeze", Section::Freeze},
    {ConsoleEvent::TestPattern, "testPattern", Section::TestPattern},
    {ConsoleEvent::TemplateLoaded, "templateLoaded", Section::Templates},
    {ConsoleEvent::PresetSaved, "presetSaved", Section::Presets},
    {ConsoleEvent::Link, "link", Section::Link},
    {ConsoleEvent::LayersLocked, "layersLocked", Section::LayersLocked},
    {ConsoleEvent::OutputsLocked, "outputsLocked", Section::OutputsLocked},
    {ConsoleEvent::Waiting, "waiting", Section::Waiting},
};
// Rows stand in the order of the events, so an event indexes its row.
static_assert(std::size(kConsoleEvents) == static_cast<std::size_t>(ConsoleEvent::Waiting) + 1 &&
              [] {
                // Checked at compile time, so an added enumerator or reordered row fails the build
                // instead of pairing an event with the wrong row.
                for (std::size_t i = 0; i < std::size(kConsoleEvents); ++i) {
                  if (static_cast<std::size_t>(kConsoleEvents[i].event) != i) return false;
                }
                return true;
              }());

// event must be one of the listed enumerators for the index to stay within the table.
constexpr const ConsoleEventRow& RowOf(ConsoleEvent event) {
  return kConsoleEvents[static_cast<std::size_t>(event)];
}

}  // namespace

// These are the keys used by Build, both Event overloads and the changed lists, so a client can
// look a changed section up by the name it is given.
const char* StateDocument::NameOf(Section section) {
  switch (section) {
    case Section::Link:
      return "link";
    case Section::Presets:
      return "presets";
    case Section::Templates:
      return "templates";
    case Section::Windows:
      return "windows";
    case Section::Switcher:
      return "switcher";
    case Section::Freeze:
      return "freeze";
    case Section::TestPattern:
      return "testPattern";
    case Section::Output:
      return "output";
    case Section::Inputs:
      return "inputs";
    case Section::LayersLocked:
      return "layersLocked";
    case Section::OutputsLocked:
      return "outputsLocked";
    case Section::Waiting:
      return "waiting";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

Json StateDocument::SectionOf(Section section, const DeviceModel& model, const ConsoleView& view) {
  const DeviceStatusRecord& rec = model.rec;
  switch (section) {
    case Section::Link:
      return {{"up", view.linkUp},
              {"address", view.linkAddress},
              {"rttMs", view.roundTripMs ? Json(*view.roundTripMs) : Json(nullptr)},
              {"late", view.late}};
    case Section::Presets: {
      Json valid = Json::array();
      // One boolean per stored flag, in preset order.
      for (const uint8_t flag : model.PresetValid) valid.push_back(flag != 0);
      return {{"valid", valid},
              {"lastLoaded", OperatorNumber(view.lastLoadedPreset)},
              {"names", Names(view.presetNames)}};
    }
    case Section::Templates:
      return {{"lastLoaded", OperatorNumber(view.lastLoadedTemplate)},
              {"names", Names(view.templateNames)}};
    case Section::Windows:
      return Windows(model);
    case Section::Switcher:
      return Switcher(rec);
    case Section::Freeze:
      return view.freeze;
    case Section::TestPattern:
      return model.TestPattern;
    case Section::Output:
      // rateHz is Fps over 100: a stored 6000 gives 60.
      return {{"width", rec.HReso}, {"height", rec.VReso}, {"rateHz", rec.Fps / 100}};
    case Section::Inputs:
      return Inputs(model);
    case Section::LayersLocked:
      return view.layersLocked;
    case Section::OutputsLocked:
      return view.outputsLocked;
    case Section::Waiting:
      return view.waiting;
  }
  return nullptr;
}

Json StateDocument::Build(const DeviceModel& model, const ConsoleView& view) {
  Json document = Json::object();
  // nlohmann::json keeps object keys sorted, so the output order does not follow this loop.
  for (const auto& sections :
       {std::span<const Section>(kProcessorSections), std::span<const Section>(kConsoleSections)}) {
    for (const Section section : sections) {
      document[NameOf(section)] = SectionOf(section, model, view);
    }
  }
  return document;
}

std::vector<Section> StateDocument::SectionsChangedBy(ReplyKind kind) {
  // A full state reply can change every processor section but no console section. Kinds not listed
  // change nothing shown, so Event sends nothing for them.
  switch (kind) {
    case ReplyKind::SearchStatusReply:
      return {Section::Link};
    case ReplyKind::FullStateReply:
      return {std::begin(kProcessorSections), std::end(kProcessorSections)};
    case ReplyKind::InputTimingReply:
    case ReplyKind::InputStateReply:
    case ReplyKind::DpModeReply:
    case ReplyKind::CompositeBoardReply:
      // Input replies also touch windows because each window shows its input's name.
      return {Section::Inputs, Section::Windows};
    case ReplyKind::OutputNotice:
      return {Section::Output, Section::Windows};
    case ReplyKind::WindowGeometryReply:
    case ReplyKind::WindowSourcesReply:
    case ReplyKind::LogoReply:
      return {Section::Windows};
    case ReplyKind::PresetFlagsReply:
      return {Section::Presets};
    case ReplyKind::PvwModeReply:
      return {Section::Switcher, Section::Windows};
    default:
      return {};
  }
}

std::string StateDocument::Event(ReplyKind kind, int arg, const DeviceModel& model,
                                 const ConsoleView& view) {
  const std::vector<Section> sections = SectionsChangedBy(kind);
  if (sections.empty()) return {};
  // kind goes out as its enum number and arg as the caller gave it. Each changed section is then
  // added under its own key.
  Json event = {{"event", "change"}, {"kind", static_cast<int>(kind)}, {"arg", arg}};
  Json changed = Json::array();
  for (const Section section : sections) {
    changed.push_back(NameOf(section));
    event[NameOf(section)] = SectionOf(section, model, view);
  }
  event["changed"] = changed;
  return event.dump();
}

const char* StateDocument::NameOf(ConsoleEvent event) {
  return RowOf(event).name;
}

std::string StateDocument::Event(ConsoleEvent event, const DeviceModel& model,
                                 const ConsoleView& view) {
  const Section section = RowOf(event).section;
  // A console event names itself and carries exactly one section, both in changed and under that
  // section's key.
  const Json json = {{"event", NameOf(event)},
                     {"changed", Json::array({NameOf(section)})},
                     {NameOf(section), SectionOf(section, model, view)}};
  return json.dump();
}

}  // namespace qv::control
