#pragma once
#include <cstdint>

namespace qv::sim {

// What a logo slot holds once saved: window 3's picture at that moment,
// kept as the input it showed and the time, so the compositor draws the
// same still picture from then on.
struct LogoCapture {
  bool saved = false;
  int input = 0;       // input code window 3 showed
  int64_t timeUs = 0;  // microseconds of the day of the save
};

}  // namespace qv::sim
