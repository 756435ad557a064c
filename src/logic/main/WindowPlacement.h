#pragma once
// Where a window lies on its screen, how large it is and how it is turned:
// what one SetWindowGeometry carries for it, and what an undo step puts back.

#include "link/DeviceStatusRecord.h"

namespace qv {

struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int rotation = 0;

  static WindowPlacement Of(const ChnlData& ch) {
    return {ch.HPos, ch.VPos, ch.HAct, ch.VAct, ch.ChnlRotation};
  }
  void WriteTo(ChnlData& ch) const {
    ch.HPos = x;
    ch.VPos = y;
    ch.HAct = width;
    ch.VAct = height;
    ch.ChnlRotation = rotation;
  }

  bool operator==(const WindowPlacement&) const = default;
};

}  // namespace qv
