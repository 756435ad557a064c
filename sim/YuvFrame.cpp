/*
 * Converts a packed RGB image into I420 planes, walking it in 2 x 2 blocks. Each of a block's four
 * pixels gets its own luma, and the block's rounded average colour gives its single Cb and Cr.
 */
#include "YuvFrame.h"

namespace qv::sim {

void YuvFrame::FromRgb(const RgbImage& rgb) {
  width_ = rgb.width();
  height_ = rgb.height();
  const int cw = chromaWidth();
  const int ch = chromaHeight();
  y_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  u_.resize(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
  v_.resize(u_.size());

  for (int cy = 0; cy < ch; ++cy) {
    const int y0 = 2 * cy;
    // For an odd height the last block reads its top row twice; e.g. height 5 gives 3 chroma rows,
    // and chroma row 2 uses image row 4 as both top and bottom.
    const int y1 = y0 + 1 < height_ ? y0 + 1 : y0;
    const uint32_t* top = rgb.Row(y0);
    const uint32_t* bottom = rgb.Row(y1);
    uint8_t* lumaTop = y_.data() + static_cast<std::ptrdiff_t>(y0) * width_;
    uint8_t* lumaBottom = y_.data() + static_cast<std::ptrdiff_t>(y1) * width_;
    uint8_t* cb = u_.data() + static_cast<std::ptrdiff_t>(cy) * cw;
    uint8_t* cr = v_.data() + static_cast<std::ptrdiff_t>(cy) * cw;
    for (int cx = 0; cx < cw; ++cx) {
      const int x0 = 2 * cx;
      const int x1 = x0 + 1 < width_ ? x0 + 1 : x0;
      const uint32_t p[4] = {top[x0], top[x1], bottom[x0], bottom[x1]};
      int r = 0, g = 0, b = 0;
      for (const uint32_t c : p) {
        r += RgbImage::Red(c);
        g += RgbImage::Green(c);
        b += RgbImage::Blue(c);
      }
      // Written in this order, a last odd column or row simply repeats.
      lumaTop[x1] = LumaOf(RgbImage::Red(p[1]), RgbImage::Green(p[1]), RgbImage::Blue(p[1]));
      lumaTop[x0] = LumaOf(RgbImage::Red(p[0]), RgbImage::Green(p[0]), RgbImage::Blue(p[0]));
      lumaBottom[x1] = LumaOf(RgbImage::Red(p[3]), RgbImage::Green(p[3]), RgbImage::Blue(p[3]));
      lumaBottom[x0] = LumaOf(RgbImage::Red(p[2]), RgbImage::Green(p[2]), RgbImage::Blue(p[2]));
      // (sum + 2) >> 2 is the rounded mean of four samples; e.g. 10 + 11 + 11 + 11 = 43 gives 11.
      cb[cx] = CbOf((r + 2) >> 2, (g + 2) >> 2, (b + 2) >> 2);
      cr[cx] = CrOf((r + 2) >> 2, (g + 2) >> 2, (b + 2) >> 2);
    }
  }
}

}  // namespace qv::sim
