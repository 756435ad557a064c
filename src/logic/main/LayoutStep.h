#pragma once
// One change of one window's placement the operator made: a drag, a nudge
// (a held key is one), a field or button of the output page. Undoing it
// sends `before`, redoing it `after`.

#include "logic/main/WindowPlacement.h"

namespace qv {

struct LayoutStep {
  int window = 0;
  WindowPlacement before;
  WindowPlacement after;

  bool operator==(const LayoutStep&) const = default;
};

}  // namespace qv
