#pragma once
// The factory reset's five buttons, "1>" .. "4>" and ">OK": a reset wipes the
// processor's configuration, so it takes all five pressed in order. A button
// pressed out of order pops up again; pressing one already down starts over.

#include <array>

namespace qv {

class FactoryResetSequence {
 public:
  static constexpr int kButtons = 5;

  // The operator pressed button `index` (0 "1>" .. 4 ">OK"). True when that
  // completed the sequence: the reset is due, and every button is up again.
  bool Press(int index);

  bool down(int index) const { return index >= 0 && index < kButtons && down_[index]; }

 private:
  std::array<bool, kButtons> down_{};
};

}  // namespace qv
