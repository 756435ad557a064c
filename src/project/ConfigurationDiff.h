#pragma once
// What sending a configuration would change on the processor: every project
// file key whose value differs between what the processor last reported and
// the record about to be sent. Pushing a stale project over a running show is
// the mistake this lets an operator catch before anything leaves.

#include <string>
#include <vector>

#include "link/DeviceStatusRecord.h"

namespace qv {

class ConfigurationDiff {
 public:
  // What an operator calls the part of the configuration a key belongs to;
  // the order is the order they are listed in.
  enum class Group {
    Output,
    Windows,
    Picture,
    Crop,
    Inputs,
    Mosaic,
    Keyers,
    Switcher,
    Edid,
    Tasks,
    Logos,
    LoopOut,
    Sync,
    CompositeBoard,
  };
  static constexpr int kGroupCount = static_cast<int>(Group::CompositeBoard) + 1;

  struct Change {
    Group group;
    std::string section;  // the key's section in a project file
    std::string key;      // the key, as a project file names it
    std::string processorValue;
    std::string projectValue;
    bool operator==(const Change&) const = default;
  };

  // The differing keys, by group and, within a group, in project file order.
  static std::vector<Change> Compare(const DeviceStatusRecord& processor,
                                     const DeviceStatusRecord& project);

  static Group GroupOf(const std::string& section, const std::string& key);
};

}  // namespace qv
