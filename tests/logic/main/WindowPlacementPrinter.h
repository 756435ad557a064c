#pragma once
// How test failures show a window placement.

#include <ostream>

#include "logic/main/WindowPlacement.h"

namespace qv {

inline void PrintTo(const WindowPlacement& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.width << " x " << p.height << ", rotation "
      << p.rotation << ")";
}

}  // namespace qv
