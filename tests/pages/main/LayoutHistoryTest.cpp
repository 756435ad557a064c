/*
 * Tests LayoutHistory's undo stack of window moves. Record pushes a step holding a window's old
 * and new placement without emitting anything. Undo and redo emit placementWanted with the window
 * and the placement to go to, which the fixture collects in order. The tests cover steps extended
 * by a held key, records that change nothing, and DropWindow. DropWindow takes one window's steps
 * out and leaves the others done or undone as they were.
 */
#include "pages/main/LayoutHistory.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "logic/main/WindowPlacementPrinter.h"

namespace qv {
namespace {

using Wanted = std::pair<int, WindowPlacement>;

// x is set; y, rotation and the 640 x 360 size stay fixed.
WindowPlacement At(int x) {
  return {x, 0, 640, 360, 0};
}

class LayoutHistoryTest : public ::testing::Test {
 protected:
  LayoutHistoryTest() {
    QObject::connect(
        &history, &LayoutHistory::placementWanted,
        [this](int window, const WindowPlacement& p) { wanted.emplace_back(window, p); });
  }

  LayoutHistory history;
  std::vector<Wanted> wanted;
};

TEST_F(LayoutHistoryTest, StepsAreUndoneAndRedoneWithoutBeingMadeAgainWhenRecorded) {
  history.Record({0, At(0), At(10)});
  history.Record({1, At(0), At(20)});
  EXPECT_TRUE(wanted.empty());
  history.stack().undo();
  history.stack().undo();
  history.stack().redo();
  // Undo goes back to window 1's At(0), then window 0's; redo gives window 0 At(10) again.
  EXPECT_EQ(wanted, (std::vector<Wanted>{{1, At(0)}, {0, At(0)}, {0, At(10)}}));
  // A change to where the window was already makes no step, and leaves
  // what can be redone.
  history.Record({2, At(5), At(5)});
  EXPECT_EQ(history.stack().count(), 2);
  EXPECT_EQ(history.RedoWindow(), 1);
}

TEST_F(LayoutHistoryTest, AHeldKeyExtendsTheStepItsPressMade) {
  history.Record({0, At(0), At(1)});
  history.Record({0, At(1), At(2)}, true);
  history.Record({0, At(2), At(3)}, true);
  // Another window, or a new press, starts a step of its own.
  history.Record({1, At(0), At(1)}, true);
  // Three steps: window 0's merged one, window 1's held one, and window 1's new press.
  history.Record({1, At(1), At(2)});
  ASSERT_EQ(history.stack().count(), 3);
  while (history.stack().canUndo()) history.stack().undo();
  // The merged step undoes straight to its first old place, At(0).
  EXPECT_EQ(wanted, (std::vector<Wanted>{{1, At(1)}, {1, At(0)}, {0, At(0)}}));
}

TEST_F(LayoutHistoryTest, DroppingAWindowKeepsTheOtherWindowsStepsDoneOrUndone) {
  history.Record({0, At(0), At(10)});
  history.Record({1, At(0), At(20)});
  history.Record({0, At(10), At(30)});
  history.Record({2, At(0), At(40)});
  history.stack().undo();
  history.stack().undo();
  wanted.clear();

  // Window 0's two steps go; window 1's done step and window 2's undone one remain.
  history.DropWindow(0);
  EXPECT_TRUE(wanted.empty()) << "nothing is sent while the steps are pushed again";
  EXPECT_EQ(history.stack().count(), 2);
  EXPECT_EQ(history.UndoWindow(), 1);
  EXPECT_EQ(history.RedoWindow(), 2);
  history.stack().redo();
  history.stack().undo();
  history.stack().undo();
  // Redo sends window 2 to At(40); the two undos send windows 2 and 1 back to At(0).
  EXPECT_EQ(wanted, (std::vector<Wanted>{{2, At(40)}, {2, At(0)}, {1, At(0)}}));
  EXPECT_EQ(history.UndoWindow(), std::nullopt);

  // A window with no steps leaves the count at 2.
  history.DropWindow(3);
  EXPECT_EQ(history.stack().count(), 2);
  history.Clear();
  EXPECT_EQ(history.RedoWindow(), std::nullopt);
}

}  // namespace
}  // namespace qv
