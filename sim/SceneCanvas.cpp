/*
 * Maps scene coordinates to target pixels. view is the scene rectangle spread over a picture of
 * width_ x height_ pixels, and only part of that picture, placed at (atX, atY) in the target, is
 * written. Span turns a scene interval into a clipped pixel range, which FillRect uses; Columns
 * caches each part column's scene x.
 */
#include "SceneCanvas.h"

#include <algorithm>

namespace qv::sim {

SceneCanvas::SceneCanvas(RgbImage& target, int atX, int atY, Box part, Box view,
                         int64_t pictureWidth, int64_t pictureHeight)
    : target_(target),
      atX_(atX),
      atY_(atY),
      part_(part),
      view_(view),
      width_(std::max<int64_t>(pictureWidth, 1)),
      height_(std::max<int64_t>(pictureHeight, 1)) {
  view_.w = std::max<int64_t>(view_.w, 1);
  view_.h = std::max<int64_t>(view_.h, 1);
  // The part is cut so it ends within the target's right and bottom edges; a part entirely outside
  // becomes 0 wide or high.
  part_.w = std::max<int64_t>(0, std::min<int64_t>(part_.w, target.width() - atX));
  part_.h = std::max<int64_t>(0, std::min<int64_t>(part_.h, target.height() - atY));
}

// Maps [a, a + w) to picture pixels, shifts by the part's offset and clips to [0, size); first and
// last are set only when it returns true.
bool SceneCanvas::Span(int64_t a, int64_t w, bool vertical, int& first, int& last) const {
  if (w <= 0) return false;
  const int64_t origin = vertical ? view_.y : view_.x;
  const int64_t span = vertical ? view_.h : view_.w;
  const int64_t pixels = vertical ? height_ : width_;
  const int64_t offset = vertical ? part_.y : part_.x;
  const int64_t size = vertical ? part_.h : part_.w;
  const int64_t from = std::max<int64_t>(Pixel(origin, span, pixels, a) - offset, 0);
  const int64_t to = std::min<int64_t>(Pixel(origin, span, pixels, a + w) - offset, size);
  if (from >= to) return false;
  first = static_cast<int>(from);
  last = static_cast<int>(to);
  return true;
}

void SceneCanvas::FillRect(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour) {
  int x0, x1, y0, y1;
  // Nothing is drawn unless both spans are non-empty.
  if (!Span(x, w, false, x0, x1) || !Span(y, h, true, y0, y1)) return;
  for (int j = y0; j < y1; ++j) {
    uint32_t* row = target_.Row(atY_ + j) + atX_;
    std::fill(row + x0, row + x1, colour);
  }
}

const std::vector<int32_t>& SceneCanvas::Columns() {
  // Rebuilt only when the part width changes.
  if (columns_.size() != static_cast<std::size_t>(part_.w)) {
    columns_.resize(static_cast<std::size_t>(part_.w));
    for (int i = 0; i < part_.w; ++i) {
      columns_[static_cast<std::size_t>(i)] = static_cast<int32_t>(SceneX(i));
    }
  }
  return columns_;
}

}  // namespace qv::sim
