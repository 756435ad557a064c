#pragma once
#include <cstdint>

#include "SceneCanvas.h"
#include "SimCaptions.h"

namespace qv::sim {

// The uploaded captions over an output: each caption that is on and chosen
// for the output shows in its display area (H start, V start, display width,
// the caption's height) in its colours: ink in the foreground colour, the
// rest in the background colour when the background is opaque, half way to
// it when translucent, untouched when transparent. The image scrolls through
// the area at its speed (1, 2, 3: 60, 120, 240 output pixels a second; 0
// holds it at the area's left edge), entering from the right edge when it
// moves left and from the left edge when it moves right.
class CaptionLayer {
 public:
  static constexpr int kPixelsPerSecondPerStep = 60;

  // Where the image's left edge lies in its display area at `timeUs`.
  static int64_t ImageLeft(int imageWidth, int areaWidth, int direction, int speed, int64_t timeUs);
  // Draws the captions of `captions` shown on output `output` (0..3).
  static void Draw(SceneCanvas& canvas, const SimCaptions& captions, int output, int64_t timeUs);
};

}  // namespace qv::sim
