/*
 * Turns a device status record into the four-quadrant plan: which windows count as on, and for
 * each quadrant the bitmask of windows composed there and the output it shows. Switcher mode
 * (PvwMode 1 or 2) splits the windows that are on by program and preview state. Otherwise the
 * mosaic mode's two panel tables group them, and MainQuadrant reads the plan for the quadrant that
 * shows output 0.
 */
#include "WallLayout.h"

namespace qv::sim {

namespace {

// The panel of each window, and the panel each quadrant shows, by mosaic mode.
constexpr int kWindowPanel[6][kWindowCount] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1},
                                               {0, 0, 1, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
// Quadrant q holds window k when kWindowPanel[mode][k] equals kQuadrantPanel[mode][q]; e.g. mode 3
// puts windows 0 and 1 on panel 0, which quadrants 0 and 2 show.
constexpr int kQuadrantPanel[6][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1},
                                      {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};

}  // namespace

bool WallLayout::WindowOn(const DeviceStatusRecord& rec, int k) {
  if (k == 3 && rec.LogoUsage == 1) return rec.LogoOnOff != 0;
  return rec.Chnl[k].ChnlOnOff != 0;
}

WallLayout::Plan WallLayout::Of(const DeviceStatusRecord& rec) {
  Plan plan;
  uint8_t on = 0;
  for (int k = 0; k < kWindowCount; ++k) {
    if (WindowOn(rec, k)) on |= static_cast<uint8_t>(1 << k);
  }
  const auto bit = [](int k) { return static_cast<uint8_t>(1 << k); };

  if (rec.PvwMode == 1 || rec.PvwMode == 2) {
    uint8_t program = 0, preview = 0;
    for (int k = 0; k < kWindowCount; ++k) {
      // A window on program is never also counted on preview, even with its preview state set.
      if (rec.PgmState[k] != 0) {
        program |= bit(k);
      } else if (rec.PvwState[k] != 0) {
        preview |= bit(k);
      }
    }
    program &= on;
    preview &= on;
    if (rec.PvwMode == 1) {
      plan[0] = {true, preview, 1};
      plan[1] = {true, program, 0};
    } else {
      constexpr uint8_t kFirst = 0b0101;   // windows 0 and 2
      constexpr uint8_t kSecond = 0b1010;  // windows 1 and 3
      plan[0] = {true, static_cast<uint8_t>(preview & kFirst), 2};
      plan[1] = {true, static_cast<uint8_t>(preview & kSecond), 3};
      plan[2] = {true, static_cast<uint8_t>(program & kFirst), 0};
      plan[3] = {true, static_cast<uint8_t>(program & kSecond), 1};
    }
    return plan;
  }

  // Mosaic modes outside 0..5 fall back to mode 0, where every quadrant holds every window that is
  // on.
  const int mode = rec.MosaicMode >= 0 && rec.MosaicMode <= 5 ? rec.MosaicMode : 0;
  for (int q = 0; q < 4; ++q) {
    uint8_t windows = 0;
    for (int k = 0; k < kWindowCount; ++k) {
      if (kWindowPanel[mode][k] == kQuadrantPanel[mode][q]) windows |= bit(k);
    }
    plan[static_cast<std::size_t>(q)] = {true, static_cast<uint8_t>(windows & on), q};
  }
  return plan;
}

int WallLayout::MainQuadrant(const DeviceStatusRecord& rec) {
  const Plan plan = Of(rec);
  for (int q = 0; q < 4; ++q) {
    if (plan[static_cast<std::size_t>(q)].output == 0) return q;
  }
  return 0;
}

}  // namespace qv::sim
