/*
 * Lists, group by group, the project keys whose values differ between two device records. Compare
 * formats each key from both records and keeps those whose text differs. GroupOf labels each kept
 * key: a section in kSections gives its group directly. For any other section, the key's name
 * decides between picture, crop and input settings.
 */
#include "ConfigurationDiff.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ProjectKeys.h"

namespace qv {

namespace {

using Group = ConfigurationDiff::Group;

struct SectionGroup {
  std::string_view section;
  Group group;
};
// Sections whose every key falls in one group; names are compared exactly, case included.
constexpr std::array<SectionGroup, 12> kSections = {{
    {"OUTPUTRESO", Group::Output},
    {"PICCOMMSETT", Group::Picture},
    {"MOSAICSETT", Group::Mosaic},
    {"CHNLDATA", Group::Windows},
    {"EDIDINFO", Group::Edid},
    {"TASKEINFO", Group::Tasks},
    {"LOGOINFO", Group::Logos},
    {"PVWMODEINFO", Group::Switcher},
    {"KEYERINFO", Group::Keyers},
    {"LOOPINFO", Group::LoopOut},
    {"MACHINESYNCMODE", Group::Sync},
    {"COMPOSITEBOARD", Group::CompositeBoard},
}};

// The input section holds each input's timing and, per input and window, its
// picture and crop settings: the key's name tells them apart.
constexpr std::array<std::string_view, 10> kPictureKeys = {
    "BRIGHTNESS", "CONTRAST", "SHARPNESS",  "SATURATION", "HUE",
    "COLORTEMP",  "COLORRED", "COLORGREEN", "COLORBLUE",  "OPTION"};
constexpr std::array<std::string_view, 7> kCropKeys = {"CROPONOFF", "HPOS",   "VPOS",  "HACT",
                                                       "VACT",      "HTOTAL", "VTOTAL"};

template <std::size_t N>
bool NamedBy(const std::array<std::string_view, N>& names, std::string_view key) {
  // The key is the name followed by the indices.
  const std::size_t digits = key.find_first_of("0123456789");
  const std::string_view name = key.substr(0, digits);
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ConfigurationDiff::Group ConfigurationDiff::GroupOf(const std::string& section,
                                                    const std::string& key) {
  for (const SectionGroup& s : kSections) {
    if (s.section == section) return s.group;
  }
  // Keys of unlisted sections that are neither picture nor crop names, such as timings, count as
  // Inputs.
  if (NamedBy(kPictureKeys, key)) return Group::Picture;
  if (NamedBy(kCropKeys, key)) return Group::Crop;
  return Group::Inputs;
}

std::vector<ConfigurationDiff::Change> ConfigurationDiff::Compare(
    const DeviceStatusRecord& processor, const DeviceStatusRecord& project) {
  std::vector<Change> changes;
  for (const ProjectKeys::Key& k : ProjectKeys::All()) {
    std::string before = k.field.Format(processor);
    std::string after = k.field.Format(project);
    // Values are compared as formatted text, so two fields that format alike count as unchanged.
    if (before == after) continue;
    const std::string section(k.section);
    changes.push_back(
        {GroupOf(section, k.name), section, k.name, std::move(before), std::move(after)});
  }
  // A stable sort by group keeps the ProjectKeys::All order within each group.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.group < b.group; });
  return changes;
}

}  // namespace qv
