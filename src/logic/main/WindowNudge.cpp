/*
 * Applies one arrow-key nudge: direction and Alt pick x, y, width or height, the sign of the step
 * picks the bound, and Towards clamps.
 */
#include "logic/main/WindowNudge.h"

#include <algorithm>

namespace qv {
namespace {

// `value` moved by `delta` but not past `bound`, unless it lies past it
// already; then it stays.
int Towards(int value, int delta, int bound) {
  // With bound 100 and delta 10: 95 gives 100, and 120 stays 120. With bound 1 and delta -10, 3
  // gives 1.
  const int moved = value + delta;
  return delta > 0 ? std::min(moved, std::max(value, bound))
                   : std::max(moved, std::min(value, bound));
}

}  // namespace

WindowPlacement WindowNudge::Apply(const WindowPlacement& p, const Limits& limits) const {
  WindowPlacement n = p;
  const bool horizontal = direction == Direction::Left || direction == Direction::Right;
  const int delta = direction == Direction::Left || direction == Direction::Up ? -amount : amount;
  if (resize) {
    if (horizontal) {
      // Growing stops at the screen's right edge, shrinking at the least width.
      n.width = Towards(p.width, delta, delta > 0 ? limits.screenWidth - p.x : limits.minWidth);
    } else {
      n.height = Towards(p.height, delta, delta > 0 ? limits.screenHeight - p.y : limits.minHeight);
    }
  } else if (horizontal) {
    n.x = Towards(p.x, delta, delta > 0 ? limits.screenWidth - p.width : 0);
  } else {
    n.y = Towards(p.y, delta, delta > 0 ? limits.screenHeight - p.height : 0);
  }
  return n;
}

}  // namespace qv
