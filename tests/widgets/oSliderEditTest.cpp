/*
 * Checks oSliderEdit, a pair of an oBitmapSlider and an oRealEdit box, through keys, presses,
 * drags, typing, the wheel and the accessible value interface. Each test builds the pair through
 * SliderFixture with a known channel width, acts on the slider or the box, then compares slider
 * position, box text and committed signals. In the 0..5 cases the slider has 500 positions, so 2.2
 * sits at 220 whether the box shows one decimal or two.
 */
#include "widgets/oSliderEdit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <functional>

#include "WidgetEvents.h"
#include "widgets/oBitmapSlider.h"
#include "widgets/oRealEdit.h"

namespace qv {
namespace {

using F = NumberFormat;

// A slider whose channel spans `span` pixels, so that positions map onto
// pixels exactly.
struct SliderFixture {
  // Adding kThumbWidth leaves span pixels for the thumb's centre to travel; with span 200 and
  // range 0..100 each position is two pixels.
  SliderFixture(double value, double minimum, double maximum, NumberFormat format, int span) {
    edit.SetUp(value, minimum, maximum, true, format);
    edit.slider().resize(span + oBitmapSlider::kThumbWidth, 24);
  }
  oBitmapSlider& slider() { return edit.slider(); }
  // y is 12, the middle of the 24-pixel height set in the constructor.
  QPoint At(int x) const { return {x, 12}; }
  int ThumbX() { return slider().thumbRect().center().x(); }

  oSliderEdit edit;
  // Declared after edit, so the spy is built once edit exists; members are initialised in
  // declaration order.
  QSignalSpy committed{&edit, &oSliderEdit::committed};
};

// Left and Up step down one position, Right and Down up one. In these rows PageUp and PageDown
// move by half the range (50 of 0..100, 10 of -10..10, 250 of the 500 positions for 0..5) and stop
// at its ends. Every key commits once, even End at the maximum.
TEST(oSliderEdit, KeysMoveShowAndNotify) {
  struct Case {
    double minimum, maximum;
    NumberFormat format;
    double value;
    Qt::Key key;
    int position;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, F::Int, 50, Qt::Key_Left, 49, "49"},
      {0, 100, F::Int, 50, Qt::Key_Up, 49, "49"},
      {0, 100, F::Int, 50, Qt::Key_Right, 51, "51"},
      {0, 100, F::Int, 50, Qt::Key_Down, 51, "51"},
      {0, 100, F::Int, 60, Qt::Key_PageUp, 10, "10"},
      {0, 100, F::Int, 40, Qt::Key_PageDown, 90, "90"},
      {0, 100, F::Int, 80, Qt::Key_PageDown, 100, "100"},  // limited to the range
      {0, 100, F::Int, 50, Qt::Key_Home, 0, "0"},
      {0, 100, F::Int, 50, Qt::Key_End, 100, "100"},
      {0, 100, F::Int, 100, Qt::Key_End, 100, "100"},  // already there: still notifies
      {-10, 10, F::Int, 0, Qt::Key_PageUp, -10, "-10"},
      {0, 5, F::Fixed2, 2.2, Qt::Key_Right, 221, "2.21"},
      {0, 5, F::Fixed2, 2.2, Qt::Key_PageDown, 470, "4.70"},
  };
  for (const Case& c : cases) {
    SliderFixture f(c.value, c.minimum, c.maximum, c.format, 200);
    QTest::keyClick(&f.slider(), c.key);
    EXPECT_EQ(f.slider().position(), c.position) << c.text;
    EXPECT_EQ(f.edit.box().text(), QString(c.text)) << c.text;
    ASSERT_EQ(f.committed.size(), 1) << c.text;
    // The committed value is the box's number, e.g. 2.21 for position 221.
    EXPECT_DOUBLE_EQ(f.committed[0][0].toDouble(), QString(c.text).toDouble()) << c.text;
  }
}

// Starting from 1.0 in 0..5 with two decimals, at position 100. SetValue(2.2) moves the slider to
// 220 silently, and typing 2.2 with Enter moves it and commits once. A typed 9 is clamped to
// position 500. A wheel notch on the box steps it to 2.0, position 200, with no commit.
TEST(oSliderEdit, TheSliderFollowsTheBox) {
  struct Case {
    const char* name;
    std::function<void(oSliderEdit&)> act;
    int position;
    int notifications;
  };
  const Case cases[] = {
      {"value shown", [](oSliderEdit& e) { e.SetValue(2.2); }, 220, 0},
      {"value typed", [](oSliderEdit& e) { test::Type(e.box(), "#2.2\n"); }, 220, 1},
      {"value typed beyond the range", [](oSliderEdit& e) { test::Type(e.box(), "#9\n"); }, 500, 1},
      {"wheel on the box", [](oSliderEdit& e) { test::Wheel(e.box(), 120); }, 200, 0},
  };
  for (const Case& c : cases) {
    SliderFixture f(1.0, 0, 5, F::Fixed2, 200);
    ASSERT_EQ(f.slider().position(), 100) << c.name;
    c.act(f.edit);
    EXPECT_EQ(f.slider().position(), c.position) << c.name;
    EXPECT_EQ(f.committed.size(), c.notifications) << c.name;
  }
}

// With two pixels a position, 20 pixels take 50 to 60. A press 3 pixels from the thumb's centre
// starts a drag. Dragging to the same point adds no commit, and a drag far past the end stops at
// 100. Release adds nothing, leaving exactly the commits 60 and 100.
TEST(oSliderEdit, DraggingTheThumbNotifiesEachNewPosition) {
  SliderFixture f(50, 0, 100, F::Int, 200);  // two pixels per position
  const int start = f.ThumbX();
  test::Press(f.slider(), f.At(start + 3));  // within half a thumb
  ASSERT_TRUE(f.slider().dragging());
  test::Drag(f.slider(), f.At(start + 3 + 20));
  EXPECT_EQ(f.slider().position(), 60);
  EXPECT_EQ(f.edit.box().text(), "60");
  test::Drag(f.slider(), f.At(start + 3 + 20));  // no new position
  test::Drag(f.slider(), f.At(1000));
  EXPECT_EQ(f.slider().position(), 100);
  test::Release(f.slider(), f.At(1000));
  EXPECT_FALSE(f.slider().dragging());
  EXPECT_EQ(f.edit.box().text(), "100");
  ASSERT_EQ(f.committed.size(), 2);
  EXPECT_DOUBLE_EQ(f.committed[0][0].toDouble(), 60);
  EXPECT_DOUBLE_EQ(f.committed[1][0].toDouble(), 100);
}

TEST(oSliderEdit, ReleasingSettlesTheSliderOnTheValueTheBoxShows) {
  SliderFixture f(2.2, 0, 5, F::Fixed1, 500);  // one pixel per position
  const int start = f.ThumbX();
  test::Press(f.slider(), f.At(start));
  test::Drag(f.slider(), f.At(start + 3));
  EXPECT_EQ(f.slider().position(), 223);
  EXPECT_EQ(f.edit.box().text(), "2.2");
  test::Release(f.slider(), f.At(start + 3));
  EXPECT_EQ(f.slider().position(), 220);
  ASSERT_EQ(f.committed.size(), 1);
  EXPECT_DOUBLE_EQ(f.committed[0][0].toDouble(), 2.2);
}

// A stray click on the channel must not send a large change to the wall: it
// moves one step the box shows, however far the pointer is.
TEST(oSliderEdit, PressingBesideTheThumbStepsOnceTowardsThePointer) {
  struct Case {
    double value, minimum, maximum;
    NumberFormat format;
    int offset;  // from the thumb's centre
    int position;
    const char* text;
  };
  // A step is one digit of the box's format: one position for Int and Fixed2, ten for Fixed1 (2.2
  // to 2.3 is 220 to 230). 300 pixels away in 0..255 still moves 0 only to 1.
  const Case cases[] = {
      {50, 0, 100, F::Int, 40, 51, "51"},      {50, 0, 100, F::Int, -40, 49, "49"},
      {50, 0, 100, F::Int, 150, 51, "51"},     {0, 0, 255, F::Int, 300, 1, "1"},
      {2.2, 0, 5, F::Fixed1, 90, 230, "2.3"},  {2.2, 0, 5, F::Fixed1, -90, 210, "2.1"},
      {2.2, 0, 5, F::Fixed2, 90, 221, "2.21"}, {100, 0, 100, F::Int, -150, 99, "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SliderFixture f(c.value, c.minimum, c.maximum, c.format, 400);
    test::Press(f.slider(), f.At(f.ThumbX() + c.offset));
    // A press beside the thumb steps instead of starting a drag.
    EXPECT_FALSE(f.slider().dragging());
    EXPECT_EQ(f.slider().position(), c.position);
    EXPECT_EQ(f.edit.box().text(), QString(c.text));
    ASSERT_EQ(f.committed.size(), 1);
    EXPECT_DOUBLE_EQ(f.committed[0][0].toDouble(), QString(c.text).toDouble());
  }
}

// A tool setting the slider's value moves it as a key would: the pair shows
// and commits the new value, limited to the range.
TEST(oSliderEdit, SettingTheAccessibleValueMovesAndCommits) {
  struct Case {
    bool enabled;
    int set;
    int position;
    const char* text;
    int notifications;
  };
  const Case cases[] = {
      {true, 321, 321, "3.21", 1},
      {true, 900, 500, "5.00", 1},
      {true, -5, 0, "0.00", 1},
      {false, 321, 100, "1.00", 0},
  };
  for (const Case& c : cases) {
    SliderFixture f(1.0, 0, 5, F::Fixed2, 200);
    // SetUp again applies the row's enabled flag with the fixture's range and format.
    f.edit.SetUp(1.0, 0, 5, c.enabled, F::Fixed2);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(&f.slider())->valueInterface();
    ASSERT_NE(value, nullptr);
    // The interface reports slider positions, not values: 0..5 with two decimals is 0..500, so 900
    // is limited to 500 and -5 to 0, while a disabled pair keeps 100.
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 500);
    value->setCurrentValue(c.set);
    EXPECT_EQ(f.slider().position(), c.position) << c.set;
    EXPECT_EQ(value->currentValue().toInt(), c.position) << c.set;
    EXPECT_EQ(f.edit.box().text(), c.text) << c.set;
    EXPECT_EQ(f.committed.size(), c.notifications) << c.set;
  }
}

}  // namespace
}  // namespace qv
