#pragma once
// What changed at the console itself, beside the processor's reports: the
// operator's (or a button panel's) freeze, test pattern, recalls, saves and
// locks, the link's lamp and the waiting notice. Each names the parts of the
// control API's state it changes.

namespace qv::control {

enum class ConsoleEvent {
  Freeze,
  TestPattern,
  TemplateLoaded,
  PresetSaved,
  Link,
  LayersLocked,
  OutputsLocked,
  Waiting,
};

}  // namespace qv::control
