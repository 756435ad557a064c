/*
 * Drives oRealEdit with simulated keys, wheel turns and focus changes, then checks its text,
 * value, caret, text limit and committed signals. Each test builds a fresh field and calls SetUp
 * with a value, range, enabled flag and NumberFormat. It then acts and compares. Commits are
 * counted by a QSignalSpy, or by a connected lambda where the field gets deleted. In every row
 * shown, SetUp and the wheel emit nothing. Enter, Esc or focus loss emit committed only once the
 * field holds an edit.
 */
#include "widgets/oRealEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <memory>
#include <string>

#include "WidgetEvents.h"

namespace qv {
namespace {

using F = NumberFormat;

// One row of the typing table: the field's range and format, its value before typing, the keys for
// test::Type, and the text, value and commit count expected afterwards.
struct TypingCase {
  const char* name;
  double minimum, maximum;
  NumberFormat format;
  double initial;
  std::string keys;  // see test::Type
  const char* text;
  double value;
  int notifications;
};

TEST(oRealEdit, TypingAndCommittingFollowTheFieldRules) {
  const TypingCase cases[] = {
      // sign
      {"minus as the first character", -10, 10, F::Int, 0, "#-5", "-5", 0, 0},
      {"minus after a digit is ignored", -10, 10, F::Int, 0, "#5-", "5", 0, 0},
      {"a second minus is ignored", -10, 10, F::Int, 0, "#-^-", "-", 0, 0},
      {"no digit in front of the minus", -10, 10, F::Int, 0, "#-5^3", "-5", 0, 0},
      {"minus refused without negative range", 0, 100, F::Int, 0, "#-5", "5", 0, 0},
      // text limit
      {"-10..10 takes three characters", -10, 10, F::Int, 0, "#-123", "-12", 0, 0},
      {"0..10 takes two characters", 0, 10, F::Int, 0, "#123", "12", 0, 0},
      {"23..120 two decimals takes six", 23, 120, F::Fixed2, 23, "#120.456", "120.45", 23, 0},
      // other characters
      {"letters and blanks are ignored", 0, 100, F::Int, 0, "#1a 2", "12", 0, 0},
      {"no point in a whole-number field", 0, 100, F::Int, 0, "#1.5", "15", 0, 0},
      // decimal point
      {"point not first", 0, 5, F::Fixed1, 0, "#.5", "5", 0, 0},
      {"point not right after the minus", -10, 10, F::Fixed1, 0, "#-.5", "-5", 0, 0},
      {"point after minus and digit", -10, 10, F::Fixed1, 0, "#-1.5", "-1.5", 0, 0},
      {"one point only", 0, 100, F::Fixed2, 0, "#1.2.3", "1.23", 0, 0},
      {"point replacing a selection holding one", 0, 100, F::Fixed2, 0, "#12.5<{{.", "1.5", 0, 0},
      {"point at the text limit less two", 0, 9, F::Fixed1, 0, "#12.", "12.", 0, 0},
      {"point beyond the text limit less two", 0, 9, F::Fixed1, 0, "#123.", "123", 0, 0},
      // zeros
      {"a lone zero", 0, 100, F::Int, 5, "#0", "0", 5, 0},
      {"zero after a leading zero is refused", 0, 100, F::Int, 5, "#00", "0", 5, 0},
      {"zero in front of a digit is refused", 0, 100, F::Int, 5, "#5^0", "5", 5, 0},
      {"zero after the minus", -10, 10, F::Int, 0, "#-00", "-0", 0, 0},
      {"zeros around the point", 0, 5, F::Fixed2, 0, "#0.05", "0.05", 0, 0},
      {"trailing zero", 0, 100, F::Int, 0, "#10", "10", 0, 0},
      // commit
      {"150 in 0..100 shows 100 on Enter", 0, 100, F::Int, 0, "#150\n", "100", 100, 1},
      {"below the minimum becomes it", 23, 120, F::Fixed2, 50, "#5\n", "23.00", 23, 1},
      {"text in range is kept as typed", 0, 59, F::Int2, 0, "#5\n", "5", 5, 1},
      {"clamped text takes the format", 0, 59, F::Int2, 0, "#75\n", "59", 59, 1},
      {"empty text commits as zero, clamped", 10, 100, F::Int, 50, "#\b\n", "10", 10, 1},
      {"a lone minus reads as zero", -10, 10, F::Int, 5, "#-\n", "-", 0, 1},
      {"Enter in a never-edited field", 0, 100, F::Int, 42, "\n", "42", 42, 0},
      {"Esc in a never-edited field", 0, 100, F::Int, 42, "\x1b", "42", 42, 0},
      {"focus loss of a never-edited field", 0, 100, F::Int, 42, "~", "42", 42, 0},
      {"a refused character is no edit", 0, 100, F::Int, 42, "x^\n", "42", 42, 0},
      {"Backspace is an edit", 0, 100, F::Int, 12, "\b\n", "1", 1, 1},
      {"each Enter or Esc after an edit notifies", 0, 100, F::Int, 0, "#5\n\n\x1b", "5", 5, 3},
      {"focus loss after an edit notifies", 0, 100, F::Int, 0, "#7~", "7", 7, 1},
  };
  // Each row gets its own window and field, so edit state and commit counts never carry over
  // between rows.
  for (const TypingCase& c : cases) {
    QWidget window;
    oRealEdit edit(&window);
    window.show();
    edit.SetUp(c.initial, c.minimum, c.maximum, true, c.format);
    // The spy is attached after SetUp, so it counts only what the keys cause.
    QSignalSpy committed(&edit, &oRealEdit::committed);
    test::Type(edit, c.keys);
    EXPECT_EQ(edit.text(), QString(c.text)) << c.name;
    EXPECT_DOUBLE_EQ(edit.value(), c.value) << c.name;
    EXPECT_EQ(committed.size(), c.notifications) << c.name;
  }
}

// After the Enter commit the field still holds an edit: the table shows each later Enter, Esc or
// focus loss notifying again. Disabling it takes the focus away, yet must add no second
// notification.
TEST(oRealEdit, AFieldDisabledWhileFocusedCommitsNothing) {
  QWidget window;
  oRealEdit edit(&window);
  oRealEdit other(&window);
  edit.SetUp(5, 0, 100, true, F::Int);
  window.show();
  QApplication::setActiveWindow(&window);
  edit.setFocus();
  QSignalSpy committed(&edit, &oRealEdit::committed);
  test::Type(edit, "#7\n");
  ASSERT_EQ(committed.size(), 1);
  ASSERT_TRUE(edit.hasFocus());
  edit.setEnabled(false);  // the page switched its setting off
  EXPECT_FALSE(edit.hasFocus());
  EXPECT_EQ(committed.size(), 1);
}

// Closing the window, or destroying it while shown, takes the focus from a
// field holding an edit: nothing is committed after the window has gone.
TEST(oRealEdit, AClosingWindowCommitsNothing) {
  for (const bool destroyed : {false, true}) {
    auto window = std::make_unique<QWidget>();
    auto* edit = new oRealEdit(window.get());
    edit->SetUp(5, 0, 100, true, F::Int);
    window->show();
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    // The counter lives outside the field, so it can still be read after reset() has deleted the
    // field along with its window.
    int committed = 0;
    QObject::connect(edit, &oRealEdit::committed, [&] { ++committed; });
    // After the Enter commit, the trailing 8 leaves a new uncommitted edit, so only the window
    // going away could still notify.
    test::Type(*edit, "#7\n8");
    ASSERT_EQ(committed, 1);
    ASSERT_TRUE(edit->hasFocus());
    if (destroyed) {
      window.reset();
    } else {
      window->close();
    }
    EXPECT_EQ(committed, 1) << (destroyed ? "destroyed" : "closed");
  }
}

// 150 in 0..100 is clamped to "100" on commit, and the caret must end at 3, after its last
// character.
TEST(oRealEdit, AClampedCommitPutsTheCaretAtTheEnd) {
  oRealEdit edit;
  edit.SetUp(0, 0, 100, true, F::Int);
  test::Type(edit, "#150^\n");
  EXPECT_EQ(edit.text(), "100");
  EXPECT_EQ(edit.cursorPosition(), 3);
}

// Rows give range, format, value, expected text and text limit, e.g. 0..4080 Int takes four
// characters and 23..120 Fixed2 six. 0.29 * 100 is just under 29 in double arithmetic, yet the
// field shows "29", and 2.26 with one decimal shows "2.3", so the value is rounded to the format.
// Limits given as 10, -10 behave like -10..10.
TEST(oRealEdit, SetUpShowsTheValueInItsFormatWithoutNotifying) {
  struct Case {
    double minimum, maximum;
    NumberFormat format;
    double value;
    const char* text;
    int textLimit;
  };
  const Case cases[] = {
      {0, 100, F::Int, 7, "7", 3},
      {0, 59, F::Int2, 7, "07", 2},
      {23, 120, F::Fixed2, 42.5, "42.50", 6},
      {0, 5, F::Fixed1, 2.26, "2.3", 4},
      {-10, 10, F::Int, -3, "-3", 3},
      {10, -10, F::Int, -3, "-3", 3},  // limits given the other way round
      {0, 4080, F::Int, 640, "640", 4},
      {0, 100, F::Int, 150, "100", 3},  // clamped on the way in
      {0, 100, F::Int, 0.29 * 100, "29", 3},
  };
  for (const Case& c : cases) {
    oRealEdit edit;
    QSignalSpy committed(&edit, &oRealEdit::committed);
    edit.SetUp(c.value, c.minimum, c.maximum, true, c.format);
    EXPECT_EQ(edit.text(), QString(c.text)) << c.text;
    EXPECT_EQ(edit.cursorPosition(), edit.text().size()) << c.text;
    EXPECT_EQ(edit.textLimit(), c.textLimit) << c.text;
    EXPECT_EQ(committed.size(), 0) << c.text;
    EXPECT_TRUE(edit.pristine()) << c.text;
  }
}

// A delta of 120 is one step of 1: 240 gives two, a lone 60 gives none, and two 60s add up to one
// step, so part-deltas carry over between events. Steps stop at -10 and 10.
TEST(oRealEdit, TheWheelStepsByOneWithinTheRangeWithoutNotifying) {
  struct Case {
    double value;
    std::vector<int> deltas;
    double expected;
  };
  const Case cases[] = {
      {5, {120}, 6},      {5, {-120}, 4}, {10, {120}, 10},   // at the maximum
      {-10, {-120}, -10}, {5, {240}, 7},  {5, {60, 60}, 6},  // two half notches
      {5, {60}, 5},
  };
  for (const Case& c : cases) {
    oRealEdit edit;
    edit.SetUp(c.value, -10, 10, true, F::Int);
    QSignalSpy committed(&edit, &oRealEdit::committed);
    for (int delta : c.deltas) test::Wheel(edit, delta);
    EXPECT_DOUBLE_EQ(edit.value(), c.expected) << c.value;
    EXPECT_EQ(edit.text(), QString::number(c.expected)) << c.value;
    EXPECT_EQ(committed.size(), 0) << c.value;
  }
}

// SetUp with enabled false: a full notch must leave the value at 5.
TEST(oRealEdit, ADisabledFieldIgnoresTheWheel) {
  oRealEdit edit;
  edit.SetUp(5, 0, 10, false, F::Int);
  test::Wheel(edit, 120);
  EXPECT_DOUBLE_EQ(edit.value(), 5);
}

}  // namespace
}  // namespace qv
