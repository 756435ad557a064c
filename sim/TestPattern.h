#pragma once
#include <cstdint>

#include "SceneCanvas.h"

namespace qv::sim {

// The processor's built-in test patterns, numbered 1 to 111, drawn over a
// whole output. Patterns 1 to 22 are: 1 colour bars (75 %), 2 colour bars
// (100 %), 3 grid, 4 horizontal grey ramp, 5 vertical grey ramp, 6
// checkerboard, 7 to 15 solid white, red, green, blue, cyan, magenta,
// yellow, black and 50 % grey, 16 to 18 red, green and blue ramps, 19 fine
// grid, 20 fine checkerboard, 21 alignment frame with centre cross, 22
// diagonal stripes. From 23 on eight families come in turn, each round in
// another colour and size: grid, checkerboard, horizontal and vertical
// ramps (falling from the left or top), a solid colour at half strength,
// diagonal stripes, eight brightness steps and the alignment frame, lines
// and squares over a dark shade of the colour. No two patterns look alike,
// even in a preview too small to show their finest lines.
class TestPattern {
 public:
  static constexpr int kCount = 111;

  enum class Family { Bars75, Bars100, Grid, HRamp, VRamp, Checker, Solid, Frame, Stripes, Steps };
  struct Pattern {
    Family family = Family::Bars75;
    uint32_t colour = 0xFFFFFF;  // lines, squares, ramp end or solid colour
    int cell = 64;               // grid, square or stripe size in output pixels
    bool falling = false;        // a ramp from full colour down to black
    uint32_t ground = 0;         // between a grid's lines, a checkerboard's other squares
  };
  static Pattern Of(int number);

  // Draws pattern `number` over an output of `width` x `height` pixels.
  static void Draw(SceneCanvas& canvas, int number, int width, int height);
};

}  // namespace qv::sim
