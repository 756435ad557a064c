#pragma once
#include <cstdint>
#include <vector>

#include "RgbImage.h"

namespace qv::sim {

// Draws a rectangle of a scene (an input's picture or an output, in its own
// pixels) into a picture of another size: each picture pixel shows the scene
// point under its centre. Only `part` of the picture is drawn, into `target`
// with the part's top left corner at (atX, atY), so a window that is mostly
// outside the output, or a single grabbed pixel, costs only what is seen.
// Everything is integer arithmetic.
class SceneCanvas {
 public:
  struct Box {
    int64_t x = 0, y = 0, w = 0, h = 0;
  };

  // `view` of the scene spread over a `pictureWidth` x `pictureHeight`
  // picture; `part` is a rectangle of that picture, inside `target` when
  // moved to (atX, atY).
  SceneCanvas(RgbImage& target, int atX, int atY, Box part, Box view, int64_t pictureWidth,
              int64_t pictureHeight);

  // The scene coordinate under the centre of column `i` / row `j` of the part.
  int64_t SceneX(int i) const { return Scene(view_.x, view_.w, width_, part_.x + i); }
  int64_t SceneY(int j) const { return Scene(view_.y, view_.h, height_, part_.y + j); }
  int partWidth() const { return static_cast<int>(part_.w); }
  int partHeight() const { return static_cast<int>(part_.h); }

  // Fills the pixels whose centres lie in scene rectangle (x, y, w, h).
  void FillRect(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour);

  // Sets every pixel of the part to colourAt(sceneX, sceneY); the call is
  // inlined, so a pattern costs no indirect call per pixel.
  template <class F>
  void Paint(F&& colourAt) {
    const std::vector<int32_t>& columns = Columns();
    for (int j = 0; j < part_.h; ++j) {
      const auto sy = static_cast<int32_t>(SceneY(j));
      uint32_t* row = target_.Row(atY_ + j) + atX_;
      for (int i = 0; i < part_.w; ++i) row[i] = colourAt(columns[i], sy);
    }
  }

  // Calls change(sceneX, sceneY, pixel) for every pixel whose centre lies in
  // scene rectangle (x, y, w, h), the pixel given by reference.
  template <class F>
  void Apply(int64_t x, int64_t y, int64_t w, int64_t h, F&& change) {
    int x0, x1, y0, y1;
    if (!Span(x, w, false, x0, x1) || !Span(y, h, true, y0, y1)) return;
    const std::vector<int32_t>& columns = Columns();
    for (int j = y0; j < y1; ++j) {
      const auto sy = static_cast<int32_t>(SceneY(j));
      uint32_t* row = target_.Row(atY_ + j) + atX_;
      for (int i = x0; i < x1; ++i) change(columns[i], sy, row[i]);
    }
  }

  static int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
  }
  static int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
  // a * b / c rounded half up, as the console places a window's cell.
  static int64_t RoundedScale(int64_t a, int64_t b, int64_t c) {
    return FloorDiv(2 * a * b + c, 2 * c);
  }

 private:
  // Scene coordinate under the centre of picture pixel p.
  static int64_t Scene(int64_t origin, int64_t span, int64_t pixels, int64_t p) {
    return origin + FloorDiv((2 * p + 1) * span, 2 * pixels);
  }
  // The first picture pixel whose centre is at or after scene coordinate a.
  static int64_t Pixel(int64_t origin, int64_t span, int64_t pixels, int64_t a) {
    return CeilDiv(2 * (a - origin) * pixels - span, 2 * span);
  }
  // The part's pixel range [first, last) along one axis for scene [a, a + w).
  bool Span(int64_t a, int64_t w, bool vertical, int& first, int& last) const;
  const std::vector<int32_t>& Columns();

  RgbImage& target_;
  int atX_, atY_;
  Box part_, view_;
  int64_t width_, height_;
  std::vector<int32_t> columns_;
};

}  // namespace qv::sim
