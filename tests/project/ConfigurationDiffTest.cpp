/*
 * Checks that ConfigurationDiff compares a processor record with a project record key by key. Each
 * change is named by its section and key, with both values given as decimal text, and each key is
 * assigned to the page group it belongs to.
 */
#include "project/ConfigurationDiff.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Change = ConfigurationDiff::Change;
using Group = ConfigurationDiff::Group;

TEST(ConfigurationDiff, IdenticalRecordsChangeNothing) {
  DeviceStatusRecord a{};
  a.HReso = 1920;
  a.Chnl[2].HPos = 100;
  EXPECT_TRUE(ConfigurationDiff::Compare(a, a).empty());
}

// Unset fields of the zero-initialised records read as 0. Indexed keys carry their indices as a
// suffix: Chnl[1] gives HPOS1, and Picture[4 * 2 + 1] gives BRIGHTNESS21.
TEST(ConfigurationDiff, NamesEachChangedKeyWithBothValuesGroupedAsThePagesAre) {
  DeviceStatusRecord processor{}, project{};
  processor.HReso = 1920;
  project.HReso = 3840;
  project.Chnl[1].HPos = 64;
  project.Picture[4 * 2 + 1].Brightness = 40;  // input group 2, window 1
  project.Crop[4 * 2 + 1].HAct = 800;
  project.Keyer[1].KeyerOnOff = 1;
  project.LoopOutIp = 3;
  processor.Fps = 6000;
  project.Fps = 5994;

  const std::vector<Change> expected = {
      {Group::Output, "OUTPUTRESO", "HRESO", "1920", "3840"},
      {Group::Output, "OUTPUTRESO", "FPS", "6000", "5994"},
      {Group::Windows, "CHNLDATA", "HPOS1", "0", "64"},
      {Group::Picture, "INPUTINFO", "BRIGHTNESS21", "0", "40"},
      {Group::Crop, "INPUTINFO", "HACT21", "0", "800"},
      {Group::Keyers, "KEYERINFO", "KEYERONOFF1", "0", "1"},
      {Group::LoopOut, "LOOPINFO", "LOOPOUTIP", "0", "3"},
  };
  // The comparison is against an ordered vector, so the changes must come in this order, grouped
  // as listed.
  EXPECT_EQ(ConfigurationDiff::Compare(processor, project), expected);
}

TEST(ConfigurationDiff, KeysOfTheInputSectionGoToInputsPictureOrCrop) {
  struct Case {
    const char* section;
    const char* key;
    Group group;
  };
  // The same key HPOS0 lands in a different group depending on its section, and the keys of
  // INPUTINFO split three ways by their names.
  const Case cases[] = {
      {"INPUTINFO", "INPUTSRC3", Group::Inputs},   {"INPUTINFO", "INPUTRESOHACT0", Group::Inputs},
      {"INPUTINFO", "DPMDE1", Group::Inputs},      {"INPUTINFO", "HUE113", Group::Picture},
      {"INPUTINFO", "OPTION00", Group::Picture},   {"INPUTINFO", "CROPONOFF00", Group::Crop},
      {"INPUTINFO", "VTOTAL113", Group::Crop},     {"CHNLDATA", "HPOS0", Group::Windows},
      {"MOSAICSETT", "HPOS0", Group::Mosaic},      {"LOGOINFO", "HPOS0", Group::Logos},
      {"PICCOMMSETT", "GAMMA", Group::Picture},    {"EDIDINFO", "HACT2", Group::Edid},
      {"PVWMODEINFO", "PVWMODE", Group::Switcher}, {"TASKEINFO", "YEAR0", Group::Tasks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ConfigurationDiff::GroupOf(c.section, c.key), c.group);
  }
}

}  // namespace
}  // namespace qv
