#pragma once
// An arrow key on the layout canvas: the current window moves, or (with Alt)
// its right or bottom edge does, by exactly `amount` device pixels; no
// snapping, so that a nudge can take a window one pixel off an edge it was
// snapped to. It stays within the limits a drag keeps: inside its screen and
// no smaller than a drag can make it. A window already beyond a limit is not
// pulled in by a nudge the other way.

#include "logic/main/WindowPlacement.h"

namespace qv {

struct WindowNudge {
  enum class Direction { Left, Right, Up, Down };

  // Plain arrows move by 1, Shift+arrows by 10.
  static constexpr int kStep = 1;
  static constexpr int kShiftStep = 10;

  Direction direction = Direction::Right;
  int amount = kStep;
  // Alt: Right and Down grow the window, Left and Up shrink it.
  bool resize = false;

  // Device pixels the window stays in, and its least size.
  struct Limits {
    int screenWidth = 0;
    int screenHeight = 0;
    int minWidth = 1;
    int minHeight = 1;
  };
  WindowPlacement Apply(const WindowPlacement& placement, const Limits& limits) const;
};

}  // namespace qv
