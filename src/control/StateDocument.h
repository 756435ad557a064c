#pragma once
// The control API's picture of the console: one JSON document of what an
// operator's panel shows, built from the device model and the console's
// view, and the small events that tell a client which part of it changed
// after a processor reply.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "control/ConsoleEvent.h"
#include "control/ConsoleView.h"
#include "link/DeviceModel.h"
#include "link/ReplyKind.h"

namespace qv::control {

class StateDocument {
 public:
  enum class Section {
    Link,
    Presets,
    Templates,
    Windows,
    Switcher,
    Freeze,
    TestPattern,
    Output,
    Inputs,
    LayersLocked,
    OutputsLocked,
    Waiting
  };

  static nlohmann::json Build(const DeviceModel& model, const ConsoleView& view);
  static nlohmann::json SectionOf(Section section, const DeviceModel& model,
                                  const ConsoleView& view);
  static const char* NameOf(Section section);

  // The sections a reply of `kind` may change; none for a reply that
  // changes nothing a panel shows.
  static std::vector<Section> SectionsChangedBy(ReplyKind kind);
  // {"event": ..., "kind": <reply kind>, "arg": ..., <section>: <new values>...};
  // empty when the reply changes nothing a panel shows.
  static std::string Event(ReplyKind kind, int arg, const DeviceModel& model,
                           const ConsoleView& view);
  // {"event": <name>, "changed": [<section>], <section>: <new values>}.
  static std::string Event(ConsoleEvent event, const DeviceModel& model, const ConsoleView& view);
  static const char* NameOf(ConsoleEvent event);
};

}  // namespace qv::control
