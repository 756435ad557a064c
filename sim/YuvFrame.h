#pragma once
#include <cstdint>
#include <vector>

#include "RgbImage.h"

namespace qv::sim {

// A planar 4:2:0 picture (I420) in studio-range BT.601, the form the preview
// encoder takes: Y at full size, U and V at half size rounded up. The planes
// are kept between frames, so converting frame after frame allocates once.
class YuvFrame {
 public:
  // Converts `rgb` whole; each chroma sample averages its 2 x 2 pixels.
  void FromRgb(const RgbImage& rgb);

  int width() const { return width_; }
  int height() const { return height_; }
  int chromaWidth() const { return (width_ + 1) / 2; }
  int chromaHeight() const { return (height_ + 1) / 2; }
  const uint8_t* y() const { return y_.data(); }
  const uint8_t* u() const { return u_.data(); }
  const uint8_t* v() const { return v_.data(); }

  // The BT.601 studio-range values of one colour, as FromRgb computes them.
  static uint8_t LumaOf(int r, int g, int b) {
    return static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  }
  static uint8_t CbOf(int r, int g, int b) {
    return static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  }
  static uint8_t CrOf(int r, int g, int b) {
    return static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> y_, u_, v_;
};

}  // namespace qv::sim
