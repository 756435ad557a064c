#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv::sim {

// A picture the compositor draws into: one 32-bit word a pixel, 0x00RRGGBB,
// rows top to bottom without padding. Resizing keeps the allocation when the
// picture gets smaller, so a buffer reused frame after frame allocates once.
class RgbImage {
 public:
  static constexpr uint32_t Pack(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
  }
  static constexpr int Red(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
  static constexpr int Green(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
  static constexpr int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

  RgbImage() = default;
  RgbImage(int width, int height) { Resize(width, height); }

  void Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  }
  void Fill(uint32_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
  const uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
  }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  uint32_t* data() { return pixels_.data(); }
  const uint32_t* data() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace qv::sim
