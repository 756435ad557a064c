/*
 * Draws each uploaded caption slot over one output. For every slot that is on and chosen for the
 * output, it reads the little-endian geometry fields, checks that the 1-bit image has exactly the
 * row-padded size, and paints the display area through SceneCanvas::Apply, with ImageLeft giving
 * the scrolled position at the time.
 */
#include "CaptionLayer.h"

#include <algorithm>

#include "RgbImage.h"

namespace qv::sim {

namespace {

// Little-endian 16-bit field at bytes at and at + 1; bytes 0x80, 0x07 give 1920.
int U16(const SimCaptions::Slot& s, int at) {
  return s[static_cast<std::size_t>(at)] | s[static_cast<std::size_t>(at) + 1] << 8;
}

}  // namespace

int64_t CaptionLayer::ImageLeft(int imageWidth, int areaWidth, int direction, int speed,
                                int64_t timeUs) {
  if (speed <= 0) return 0;
  // The image travels image width plus area width, from just off one edge to just off the other;
  // at least 1 so the modulo never divides by zero.
  const int64_t travel = std::max<int64_t>(int64_t{imageWidth} + areaWidth, 1);
  // The double modulo keeps moved in [0, travel) even for negative times. Speed 1 at 1.5 s moves
  // 90 pixels; with width 100 and area 200, travel is 300.
  const int64_t moved =
      (timeUs * speed * kPixelsPerSecondPerStep / 1000000 % travel + travel) % travel;
  // With the numbers above, direction 0 gives 200 - 90 = 110, entering from the right; otherwise
  // 90 - 100 = -10, entering from the left.
  return direction == 0 ? areaWidth - moved : moved - imageWidth;
}

void CaptionLayer::Draw(SceneCanvas& canvas, const SimCaptions& captions, int output,
                        int64_t timeUs) {
  // The per-output flags are bytes 24..27, so only outputs 0..3 exist.
  if (output < 0 || output > 3) return;
  for (int n = 0; n < SimCaptions::kSlotCount; ++n) {
    const SimCaptions::Slot& s = captions.slot(n);
    if (s[12] == 0 || s[static_cast<std::size_t>(24 + output)] == 0) continue;
    const int width = U16(s, 0);
    const int height = U16(s, 2);
    const int areaX = U16(s, 4);
    const int areaY = U16(s, 6);
    const int areaWidth = U16(s, 8);
    const std::vector<uint8_t>& image = captions.Image(n);
    // Rows are padded to 32-bit words: width 100 gives 4 words, 16 bytes.
    const auto rowBytes = static_cast<std::size_t>((width + 31) / 32 * 4);
    // A size mismatch skips the slot, so the bit lookup below stays inside the image for rows of
    // the area.
    if (width <= 0 || height <= 0 || areaWidth <= 0 ||
        image.size() != rowBytes * static_cast<std::size_t>(height)) {
      continue;
    }
    const uint32_t ink = RgbImage::Pack(s[16], s[17], s[18]);
    const uint32_t ground = RgbImage::Pack(s[20], s[21], s[22]);
    const int mode = s[13];
    const int64_t left = areaX + ImageLeft(width, areaWidth, s[10], s[11], timeUs);
    const uint8_t* bits = image.data();
    canvas.Apply(areaX, areaY, areaWidth, height, [&](int32_t x, int32_t y, uint32_t& pixel) {
      const int64_t ix = x - left;
      const int64_t iy = y - areaY;
      // Bit 7 of each byte is the leftmost pixel of its eight.
      if (ix >= 0 && ix < width &&
          (bits[static_cast<std::size_t>(iy) * rowBytes + static_cast<std::size_t>(ix / 8)] >>
           (7 - ix % 8)) &
              1) {
        pixel = ink;
      } else if (mode == 0) {
        pixel = ground;
      } else if (mode == 1) {
        // Masking each halved channel with 0x7F7F7F stops bits crossing channels; the sum of two
        // halves is their average and cannot overflow.
        pixel = (pixel >> 1 & 0x7F7F7F) + (ground >> 1 & 0x7F7F7F);
      }
    });
  }
}

}  // namespace qv::sim
