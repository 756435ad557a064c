#pragma once
#include <cstdint>

#include "RgbImage.h"
#include "SceneCanvas.h"
#include "WallLayout.h"
#include "link/DeviceModel.h"

namespace qv::sim {

class SimDevice;

// Composes the picture the simulated processor's preview encoder sends: its
// outputs as the processor would show them, from the device's state. Each
// output shows, in stacking order (main layer first), the windows that are
// on at their geometry, each showing its input's live picture
// (InputPicture) cut to its crop, turned by its rotation or flip, blended
// by its alpha (PIP layers) and with the keyer's colour cut out (the keyer
// on PIP 3 and the one on PIP 1); window 3 serving as the logo shows the
// saved logo instead. Over the windows come the captions (CaptionLayer); a
// test pattern replaces the whole output; freezing holds the last picture.
// WallLayout tells which quadrant of the preview shows what.
//
// Only pixels that are seen are drawn, each once per layer, with integer
// arithmetic and no call through a pointer per pixel; the picture and the
// window buffer are kept from frame to frame, so composing allocates
// nothing once the sizes settle. The keyers are a hard cut (a pixel inside
// the key range disappears, gains are not modelled), and the fixed keyer
// modes cut black (below 40 or 80) or white (above 215 or 175).
class WallCompositor {
 public:
  // The preview picture of `device`, `width` x `height`, at `timeUs`
  // (microseconds of the day: what the inputs' time codes show). Valid
  // until the next call. While the device is frozen the last picture of that
  // size comes again.
  const RgbImage& Compose(const SimDevice& device, int width, int height, int64_t timeUs);

  // The colour of pixel (x, y) of the processor's first output at `timeUs`,
  // composed at the output's own resolution: what a pixel grab reads.
  static uint32_t PixelAt(const SimDevice& device, int x, int y, int64_t timeUs);

  // A window's rectangle in a picture of `pixels` showing scene span
  // [origin, origin + span): the console's rounding of a window's cell.
  static int64_t Place(int64_t at, int64_t origin, int64_t span, int64_t pixels) {
    return SceneCanvas::RoundedScale(at - origin, pixels, span);
  }

 private:
  // One output drawn over a rectangle of `target`: `view` of the output's
  // pixels spread over `width` x `height` at (atX, atY).
  struct Area {
    RgbImage* target;
    int atX, atY;
    SceneCanvas::Box view;
    int width, height;
  };
  void ComposeOutput(const SimDevice& device, const WallLayout::Quadrant& quadrant,
                     const Area& area, int64_t timeUs);
  void DrawWindow(const SimDevice& device, int k, const Area& area, int64_t timeUs);
  // Takes the input names the console gives the hardware in `rec`.
  void Relabel(const DeviceStatusRecord& rec);

  RgbImage picture_;
  RgbImage scratch_;    // the visible part of one window's content
  DeviceModel inputs_;  // the console's input names for the current hardware
  bool held_ = false;
};

}  // namespace qv::sim
