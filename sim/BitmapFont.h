#pragma once
#include <cstdint>
#include <string_view>

#include "SceneCanvas.h"

namespace qv::sim {

// A 5 x 7 pixel font for the names, time codes and numbers the simulated
// pictures carry: digits, capital letters (small ones are drawn as capitals)
// and - : . / * + ( ) #. Each font pixel is a `scale` x `scale` square of
// the scene, so text stays sharp at any picture size.
class BitmapFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;  // glyph and one column of space

  static int64_t Width(std::string_view text, int64_t scale) {
    return text.empty() ? 0 : (static_cast<int64_t>(text.size()) * kAdvance - 1) * scale;
  }
  static int64_t Height(int64_t scale) { return kGlyphHeight * scale; }
  // Draws `text` with its top left corner at scene point (x, y).
  static void Draw(SceneCanvas& canvas, std::string_view text, int64_t x, int64_t y, int64_t scale,
                   uint32_t colour);
  // Row `row` (0 top) of the glyph of `c`, bit 4 the leftmost column; an
  // unknown character is a blank.
  static uint8_t GlyphRow(char c, int row);
};

}  // namespace qv::sim
