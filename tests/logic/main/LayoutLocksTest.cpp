/*
 * Checks how LayoutLocks combines the operator's three holds (Layers, Pattern, Feather) with the
 * record's switcher mode, mosaic mode, program flags and logo usage. It answers two questions:
 * which windows are held, and whether the layer switches are enabled. Each table case fills a
 * fresh DeviceModel, builds LayoutLocks on it, sets all three holds and then queries. The second
 * test turns holds on before the modes change, so its results show the answer comes from the
 * record and holds as they are at query time.
 */
#include "logic/main/LayoutLocks.h"

#include <gtest/gtest.h>

#include <array>

namespace qv {
namespace {

using Hold = LayoutLocks::Hold;

// The record fields a case sets; all zeros is the plain mode with no switcher and no logo.
struct State {
  uint8_t pvwMode = 0;
  uint8_t mosaicMode = 0;
  uint8_t logoUsage = 0;
  std::array<uint8_t, kWindowCount> program{};
};

// Lock Layer and a test pattern hold all four windows, and feathering holds none. Otherwise a
// window is held only when its program flag is set in switcher mode 1 or 2, or when it is window 3
// with the logo in use; a mosaic mode alone holds nothing.
TEST(LayoutLocks, AWindowIsHeldByAHoldByProgramInASwitcherModeOrAsTheLogo) {
  struct Case {
    const char* name;
    State state;
    bool layers, pattern, feather;
    std::array<bool, kWindowCount> held;
  };
  const Case cases[] = {
      {"nothing holds", {}, false, false, false, {false, false, false, false}},
      {"Lock Layer", {}, true, false, false, {true, true, true, true}},
      {"a test pattern", {}, false, true, false, {true, true, true, true}},
      {"feathering leaves the windows", {}, false, false, true, {false, false, false, false}},
      {"program outside the switcher modes",
       {.program = {1, 1, 0, 0}},
       false,
       false,
       false,
       {false, false, false, false}},
      {"program in the single-panel mode",
       {.pvwMode = 1, .program = {1, 0, 1, 0}},
       false,
       false,
       false,
       {true, false, true, false}},
      {"program in the two-panel mode",
       {.pvwMode = 2, .program = {0, 1, 0, 0}},
       false,
       false,
       false,
       {false, true, false, false}},
      {"the logo window", {.logoUsage = 1}, false, false, false, {false, false, false, true}},
      {"the logo window on preview",
       {.pvwMode = 1, .logoUsage = 1},
       false,
       false,
       false,
       {false, false, false, true}},
      {"every mosaic mode leaves the windows",
       {.mosaicMode = 5},
       false,
       false,
       false,
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    DeviceModel model;
    model.rec.PvwMode = c.state.pvwMode;
    model.rec.MosaicMode = c.state.mosaicMode;
    model.rec.LogoUsage = c.state.logoUsage;
    for (int k = 0; k < kWindowCount; ++k) model.rec.PgmState[k] = c.state.program[k];
    LayoutLocks locks(model);
    locks.Set(Hold::Layers, c.layers);
    locks.Set(Hold::Pattern, c.pattern);
    locks.Set(Hold::Feather, c.feather);
    for (int k = 0; k < kWindowCount; ++k) {
      EXPECT_EQ(locks.WindowHeld(k), c.held[k]) << c.name << ", window " << k;
    }
    // An index one past the last window reports held in every case, whatever the holds and modes.
    EXPECT_TRUE(locks.WindowHeld(kWindowCount)) << c.name << ": no such window";
  }
}

TEST(LayoutLocks, TheLayerSwitchesFollowTheHoldsAndTheModesOfNow) {
  struct Case {
    const char* name;
    State state;
    bool layers, pattern, feather;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing holds", {}, false, false, false, true},
      {"Lock Layer leaves them", {}, true, false, false, true},
      {"a test pattern", {}, false, true, false, false},
      {"feathering", {}, false, false, true, false},
      {"all four outputs in use", {.mosaicMode = 5}, false, false, false, false},
      {"the two-panel switcher mode", {.pvwMode = 2}, false, false, false, false},
      {"the single-panel switcher mode", {.pvwMode = 1}, false, false, false, true},
      {"three outputs", {.mosaicMode = 4}, false, false, false, true},
  };
  for (const Case& c : cases) {
    DeviceModel model;
    LayoutLocks locks(model);
    locks.Set(Hold::Pattern, true);
    locks.Set(Hold::Feather, true);
    // The modes change while the holds are on; the holds end later.
    model.rec.PvwMode = c.state.pvwMode;
    model.rec.MosaicMode = c.state.mosaicMode;
    locks.Set(Hold::Layers, c.layers);
    locks.Set(Hold::Pattern, c.pattern);
    locks.Set(Hold::Feather, c.feather);
    // Lock Layer leaves the switches on, while a pattern or feathering turns them off; of the
    // modes, only mosaic 5 and switcher mode 2 turn them off.
    EXPECT_EQ(locks.LayerSwitchesEnabled(), c.enabled) << c.name;
  }
}

TEST(LayoutLocks, TheOutputsStartLockedAndCanBeReleased) {
  DeviceModel model;
  LayoutLocks locks(model);
  EXPECT_TRUE(locks.outputsLocked());
  locks.SetOutputsLocked(false);
  EXPECT_FALSE(locks.outputsLocked());
  // The output lock is separate from the window holds: with the outputs released, window 0 is
  // still free.
  EXPECT_FALSE(locks.WindowHeld(0)) << "the windows are not the screens";
}

}  // namespace
}  // namespace qv
