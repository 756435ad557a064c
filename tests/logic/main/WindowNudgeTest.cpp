/*
 * Table test of WindowNudge::Apply on a 1920 x 1080 screen with a least size of 48 x 27. A move
 * shifts the window by the amount, but it stops where the window would leave the screen. A window
 * already past an edge does not move further out, though it can move back in. A resize changes the
 * width or height up to the screen edge and down to the least size, and the first case shows the
 * last field passing through unchanged.
 */
#include <gtest/gtest.h>

#include "logic/main/WindowNudge.h"
#include "logic/main/WindowPlacementPrinter.h"

namespace qv {
namespace {

using Direction = WindowNudge::Direction;

TEST(WindowNudge, MovesOrResizesByExactlyItsAmountWithinTheScreenAndTheLeastSize) {
  // A move ends at x + width = 1920 and y + height = 1080.
  const WindowNudge::Limits limits{
      .screenWidth = 1920, .screenHeight = 1080, .minWidth = 48, .minHeight = 27};
  struct Case {
    const char* name;
    WindowPlacement from;
    // When the third field is true the nudge resizes: Right and Left widen and narrow, Down and Up
    // make the window taller and shorter.
    WindowNudge nudge;
    WindowPlacement to;
  };
  // For example, 1275 + 640 = 1915 leaves five to the right edge, so a nudge of ten stops at 1280.
  // A width of 20, already below 48, does not shrink further. A window 2000 wide cannot move right
  // at all.
  const Case cases[] = {
      {"right by one",
       {100, 50, 640, 360, 2},
       {Direction::Right, 1, false},
       {101, 50, 640, 360, 2}},
      {"left by ten", {100, 50, 640, 360, 0}, {Direction::Left, 10, false}, {90, 50, 640, 360, 0}},
      {"down by one", {100, 50, 640, 360, 0}, {Direction::Down, 1, false}, {100, 51, 640, 360, 0}},
      {"up by ten", {100, 50, 640, 360, 0}, {Direction::Up, 10, false}, {100, 40, 640, 360, 0}},
      {"off the screen's left edge by one",
       {0, 50, 640, 360, 0},
       {Direction::Right, 1, false},
       {1, 50, 640, 360, 0}},
      {"ten, but the right edge is five away",
       {1275, 50, 640, 360, 0},
       {Direction::Right, 10, false},
       {1280, 50, 640, 360, 0}},
      {"on the right edge",
       {1280, 50, 640, 360, 0},
       {Direction::Right, 1, false},
       {1280, 50, 640, 360, 0}},
      {"ten, but the top is three away",
       {100, 3, 640, 360, 0},
       {Direction::Up, 10, false},
       {100, 0, 640, 360, 0}},
      {"on the bottom edge",
       {100, 720, 640, 360, 0},
       {Direction::Down, 10, false},
       {100, 720, 640, 360, 0}},
      {"beyond the right edge, further out",
       {1500, 50, 640, 360, 0},
       {Direction::Right, 1, false},
       {1500, 50, 640, 360, 0}},
      {"beyond the right edge, back in",
       {1500, 50, 640, 360, 0},
       {Direction::Left, 1, false},
       {1499, 50, 640, 360, 0}},
      {"wider than the screen",
       {0, 0, 2000, 360, 0},
       {Direction::Right, 1, false},
       {0, 0, 2000, 360, 0}},
      {"wider by ten",
       {100, 50, 640, 360, 0},
       {Direction::Right, 10, true},
       {100, 50, 650, 360, 0}},
      {"narrower by one",
       {100, 50, 640, 360, 0},
       {Direction::Left, 1, true},
       {100, 50, 639, 360, 0}},
      {"taller by one", {100, 50, 640, 360, 0}, {Direction::Down, 1, true}, {100, 50, 640, 361, 0}},
      {"lower by ten", {100, 50, 640, 360, 0}, {Direction::Up, 10, true}, {100, 50, 640, 350, 0}},
      {"wider up to the right edge",
       {1280, 50, 635, 360, 0},
       {Direction::Right, 10, true},
       {1280, 50, 640, 360, 0}},
      {"taller up to the bottom edge",
       {100, 720, 640, 355, 0},
       {Direction::Down, 10, true},
       {100, 720, 640, 360, 0}},
      {"narrower down to the least width",
       {100, 50, 50, 360, 0},
       {Direction::Left, 10, true},
       {100, 50, 48, 360, 0}},
      {"at the least height",
       {100, 50, 640, 27, 0},
       {Direction::Up, 1, true},
       {100, 50, 640, 27, 0}},
      {"below the least width, narrower",
       {100, 50, 20, 360, 0},
       {Direction::Left, 1, true},
       {100, 50, 20, 360, 0}},
  };
  for (const Case& c : cases) {
    // The name says which case failed.
    EXPECT_EQ(c.nudge.Apply(c.from, limits), c.to) << c.name;
  }
}

}  // namespace
}  // namespace qv
