/*
 * Tests FactoryResetSequence over five buttons: pressing 0 to 4 in order gives one reset and lifts
 * every button. Pressing a button ahead of the next one leaves it up and keeps the earlier ones
 * down. Pressing a button that is already down lifts all of them, and indices outside 0 to 4 are
 * ignored.
 */
#include "logic/misc/FactoryResetSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

struct Case {
  const char* name;
  std::vector<int> presses;
  int resets;
  std::string downAfter;  // one character a button, 'x' down
};

TEST(FactoryResetSequence, OnlyAllFivePressedInOrderReset) {
  // In the starts-over case, 2, 3 and 4 after the clear do not count, because a run must begin at
  // button 0.
  const Case cases[] = {
      {"in order", {0, 1, 2, 3, 4}, 1, "....."},
      {"a skipped button pops up again", {0, 1, 3}, 0, "xx..."},
      {"and the sequence goes on from there", {0, 1, 3, 2, 3, 4}, 1, "....."},
      {"starting anywhere but the first", {1, 2, 3, 4}, 0, "....."},
      {"a button already down clears all", {0, 1, 2, 1}, 0, "....."},
      {"and the sequence starts over", {0, 1, 2, 1, 2, 3, 4}, 0, "....."},
      {"twice in a row resets twice", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, 2, "....."},
      {"indices outside the five", {-1, 5, 0}, 0, "x...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FactoryResetSequence sequence;
    int resets = 0;
    // Counts how many of the presses reported a reset.
    for (int i : c.presses) resets += sequence.Press(i) ? 1 : 0;
    EXPECT_EQ(resets, c.resets);
    std::string down;
    for (int i = 0; i < FactoryResetSequence::kButtons; ++i) down += sequence.down(i) ? 'x' : '.';
    EXPECT_EQ(down, c.downAfter);
  }
}

}  // namespace
}  // namespace qv
