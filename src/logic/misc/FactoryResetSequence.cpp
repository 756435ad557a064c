/*
 * Tracks which reset buttons are down, accepting each only after the one before it.
 */
#include "FactoryResetSequence.h"

namespace qv {

bool FactoryResetSequence::Press(int index) {
  if (index < 0 || index >= kButtons) return false;
  // Pressed twice: every button up again.
  if (down_[index]) {
    down_.fill(false);
    return false;
  }
  if (index > 0 && !down_[index - 1]) return false;
  if (index == kButtons - 1) {
    down_.fill(false);
    return true;
  }
  down_[index] = true;
  return false;
}

}  // namespace qv
