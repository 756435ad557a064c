#pragma once
#include <array>
#include <cstdint>

#include "link/DeviceStatusRecord.h"

namespace qv::sim {

// What each quadrant of the preview picture shows: the console's main page
// cuts each window's cell out of the quadrant it expects the window in, so
// the quadrants follow that expectation. The preview holds four outputs, one
// a quadrant, each composed over an output-sized area:
// - normally (no mosaic) all four outputs show the same picture: every
//   window that is on, in stacking order (main layer first);
// - with a mosaic, each panel shows the windows the main page puts on it
//   (two panels: windows 0 and 2 on the first, 1 and 3 on the second with
//   "Panel x 2"; 0 and 1, 2 and 3 with "Panel x2_1"; three panels: 0 | 1
//   and 3 | 2; four: one each), and a quadrant shows the panel its windows
//   are looked for in;
// - in switcher mode the windows on program and on preview: one panel puts
//   preview in quadrant 0 and program in quadrant 1; two panels put the
//   previews of windows 0/2 and 1/3 in quadrants 0 and 1 and their programs
//   in quadrants 2 and 3.
// The logo (window 3 when it serves as the logo) counts as on while the
// logo is.
class WallLayout {
 public:
  struct Quadrant {
    bool shown = false;
    uint8_t windows = 0;  // bit k: window k is composed here
    int output = -1;      // the output shown, whose captions it carries
    bool operator==(const Quadrant&) const = default;
  };
  using Plan = std::array<Quadrant, 4>;

  static Plan Of(const DeviceStatusRecord& rec);
  // Whether window k takes part at all: on, or the logo on.
  static bool WindowOn(const DeviceStatusRecord& rec, int k);
  // The quadrant that shows the processor's first output (program, in
  // switcher mode): where a pixel grab looks.
  static int MainQuadrant(const DeviceStatusRecord& rec);
};

}  // namespace qv::sim
