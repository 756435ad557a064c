/*
 * Tests the drop button, a box that shows one selected entry and opens into a list whose rows can
 * be greyed. Most tests build the same four entries through DropFixture and watch the `chosen`
 * signal, which the tests expect to carry the row index and the entry's value. Selecting by value
 * is expected to stay silent, while choosing by mouse or key emits once. Play sends named keys to
 * the box or to the open list, judging visibility before each key, so a key that opens the list
 * sends the keys after it to the list.
 */
#include "widgets/CDropButton.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <sstream>
#include <string>

#include "WidgetEvents.h"
#include "widgets/oRealEdit.h"

namespace qv {
namespace {

// Entries 0 to 3 carry values 0, 1, 2 and 8, and entry 1 is greyed by the third AddEntry argument;
// the spy keeps each emission as its argument list.
struct DropFixture {
  DropFixture() {
    drop.resize(120, 20);
    drop.AddEntry(" 4000K ", 0);
    drop.AddEntry(" 5000K ", 1, true);
    drop.AddEntry(" 6500K ", 2);
    drop.AddEntry(" User ", 8);
  }
  // A release at the centre of a row of the open list is how these tests choose with the mouse.
  void ReleaseOnRow(int index) { test::Release(drop.list(), drop.list().rowRect(index).center()); }

  CDropButton drop;
  QSignalSpy chosen{&drop, &CDropButton::chosen};
};

TEST(CDropButton, SelectByValueShowsTheMatchingOrFirstEntrySilently) {
  // Value 1 still selects the greyed entry, and value 99 matches nothing and is expected to fall
  // back to index 0.
  const std::pair<int32_t, int> cases[] = {{8, 3}, {2, 2}, {1, 1}, {99, 0}};
  for (const auto& [value, index] : cases) {
    DropFixture f;
    // Selecting 8 first makes the fallback to index 0 a visible change away from index 3, not just
    // the starting state.
    f.drop.SelectByValue(8);
    f.drop.SelectByValue(value);
    EXPECT_EQ(f.drop.selectedIndex(), index) << value;
    EXPECT_EQ(f.chosen.size(), 0) << value;
  }
  // A box with no entries reports index -1 and empty text.
  CDropButton empty;
  empty.SelectByValue(3);
  EXPECT_EQ(empty.selectedIndex(), -1);
  EXPECT_EQ(empty.selectedText(), "");
}

TEST(CDropButton, ChoosingFromTheListEmitsIndexAndValue) {
  DropFixture f;
  // (10, 10) lies inside the 120x20 box, and the press alone is expected to open the list.
  test::Press(f.drop, {10, 10});
  ASSERT_TRUE(f.drop.list().isVisible());

  // Releasing on a greyed row emits nothing, keeps the list open and leaves the selection at index
  // 0.
  f.ReleaseOnRow(1);  // greyed
  EXPECT_EQ(f.chosen.size(), 0);
  EXPECT_TRUE(f.drop.list().isVisible());
  EXPECT_EQ(f.drop.selectedIndex(), 0);

  f.ReleaseOnRow(3);
  EXPECT_FALSE(f.drop.list().isVisible());
  ASSERT_EQ(f.chosen.size(), 1);
  EXPECT_EQ(f.chosen[0][0].toInt(), 3);
  EXPECT_EQ(f.chosen[0][1].toInt(), 8);
  EXPECT_EQ(f.drop.selectedText(), " User ");
}

TEST(CDropButton, TheListKeysSkipGreyedEntries) {
  DropFixture f;
  // Down from row 0 is expected to jump over greyed row 1 to row 2, and Return chooses it with
  // value 2.
  f.drop.ShowList();
  QTest::keyClick(&f.drop.list(), Qt::Key_Down);
  EXPECT_EQ(f.drop.list().hovered(), 2);
  QTest::keyClick(&f.drop.list(), Qt::Key_Return);
  ASSERT_EQ(f.chosen.size(), 1);
  EXPECT_EQ(f.chosen[0][1].toInt(), 2);

  f.drop.ShowList();
  // Esc closes the list without a second emission.
  QTest::keyClick(&f.drop.list(), Qt::Key_Escape);
  EXPECT_FALSE(f.drop.list().isVisible());
  EXPECT_EQ(f.chosen.size(), 1);
}

// Plays `keys` (blank-separated names) on the drop list as an operator
// would: on the box while its list is closed, on the list while it is open.
void Play(CDropButton& drop, const std::string& keys) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  // Names are matched exactly: "AltDown" is Down with Alt held and "U" is shifted, while the other
  // letters and digits have no modifier.
  static const Key table[] = {
      {"F4", Qt::Key_F4, {}},
      {"Space", Qt::Key_Space, {}},
      {"AltDown", Qt::Key_Down, Qt::AltModifier},
      {"Enter", Qt::Key_Enter, {}},
      {"Return", Qt::Key_Return, {}},
      {"Esc", Qt::Key_Escape, {}},
      {"Up", Qt::Key_Up, {}},
      {"Down", Qt::Key_Down, {}},
      {"Left", Qt::Key_Left, {}},
      {"Right", Qt::Key_Right, {}},
      {"PgUp", Qt::Key_PageUp, {}},
      {"PgDn", Qt::Key_PageDown, {}},
      {"Home", Qt::Key_Home, {}},
      {"End", Qt::Key_End, {}},
      {"4", Qt::Key_4, {}},
      {"5", Qt::Key_5, {}},
      {"6", Qt::Key_6, {}},
      {"a", Qt::Key_A, {}},
      {"b", Qt::Key_B, {}},
      {"U", Qt::Key_U, Qt::ShiftModifier},
  };
  std::istringstream words(keys);
  for (std::string word; words >> word;) {
    // The target is chosen again for each word because an earlier word may have opened or closed
    // the list.
    QWidget* target = drop.list().isVisible() ? static_cast<QWidget*>(&drop.list()) : &drop;
    // Wheel words are not in the table; each is one notch of 120 up or down.
    if (word == "WheelUp" || word == "WheelDown") {
      test::Wheel(*target, word == "WheelUp" ? 120 : -120);
      continue;
    }
    const Key* key = std::find_if(std::begin(table), std::end(table),
                                  [&](const Key& k) { return word == k.name; });
    // The ASSERT returns from Play alone, so an unknown name records a failure and drops the rest
    // of the keys.
    ASSERT_NE(key, std::end(table)) << word;
    QTest::keyClick(target, key->key, key->modifiers);
  }
}

TEST(CDropButton, KeysOpenMoveChooseAndCloseButNeverStepAClosedList) {
  struct Case {
    int32_t startValue;  // 1 starts on the greyed entry
    const char* keys;
    int chosen;  // the index emitted once, -1 for nothing emitted
    int selected;
    bool open;
  };
  // Each row gives the start value, the keys, the index emitted (or -1), the final selection and
  // whether the list ends open.
  const Case cases[] = {
      {0, "F4", -1, 0, true},
      {0, "Space", -1, 0, true},
      {0, "AltDown", -1, 0, true},
      {0, "F4 Esc", -1, 0, false},
      {0, "F4 Down Esc", -1, 0, false},
      {0, "F4 Down Enter", 2, 2, false},  // past the greyed entry
      {0, "F4 Down Down Return", 3, 3, false},
      {0, "F4 Down Down Down Down Enter", 3, 3, false},  // stays on the last
      {0, "F4 Up Enter", 0, 0, false},                   // the entry already chosen
      {0, "F4 Down Space", 2, 2, false},
      {0, "F4 Esc Space Down Enter", 2, 2, false},
      {8, "F4 Up Up Up Enter", 0, 0, false},
      // A closed list takes no step, whatever the key.
      {0, "Down", -1, 0, false},
      {0, "Up Down Left Right PgUp PgDn Home End", -1, 0, false},
      {2, "Up Down Left Right PgUp PgDn Home End WheelUp WheelDown", -1, 2, false},
      {0, "WheelDown WheelDown", -1, 0, false},
      {0, "Enter Return", -1, 0, false},
      {0, "F4 Down Enter Down Down WheelDown", 2, 2, false},
      // The usual list keys in the open list, past greyed entries; a typed
      // letter goes to the next entry starting with it, from the top again.
      {0, "F4 End Enter", 3, 3, false},
      {8, "F4 Home Enter", 0, 0, false},
      {0, "F4 PgDn Enter", 3, 3, false},
      {8, "F4 PgUp Enter", 0, 0, false},
      {0, "F4 6 Enter", 2, 2, false},
      {0, "F4 U Return", 3, 3, false},
      {0, "F4 5 Enter", 0, 0, false},  // only a greyed entry starts with it
      {8, "F4 4 Enter", 0, 0, false},
      {0, "6 U 4", -1, 0, false},  // a closed list takes no letter either
      // Greyed entries are not chosen.
      {1, "F4 Enter", -1, 1, true},
      {1, "F4 Space Esc", -1, 1, false},
      {1, "F4 Up Enter", 0, 0, false},
  };
  // Each case gets a fresh fixture, so no emission or open list carries over.
  for (const Case& c : cases) {
    DropFixture f;
    // Start value 1 selects greyed index 1 and value 8 selects index 3.
    f.drop.SelectByValue(c.startValue);
    Play(f.drop, c.keys);
    SCOPED_TRACE(c.keys);
    if (c.chosen < 0) {
      EXPECT_EQ(f.chosen.size(), 0);
    } else {
      // Exactly one emission is expected, and its value must match the entry at the emitted index.
      ASSERT_EQ(f.chosen.size(), 1);
      EXPECT_EQ(f.chosen[0][0].toInt(), c.chosen);
      EXPECT_EQ(f.chosen[0][1].toInt(), f.drop.entry(c.chosen).value);
    }
    EXPECT_EQ(f.drop.selectedIndex(), c.selected);
    // "F4 Enter" from the greyed entry leaves the list open, because Enter on a greyed row does
    // nothing.
    EXPECT_EQ(f.drop.list().isVisible(), c.open);
  }
}

TEST(CDropButton, PageKeysMoveTenRowsAndLettersCycleThroughTheirEntries) {
  CDropButton drop;
  drop.resize(120, 20);
  // Twenty-five entries whose values equal their index, with 10 and 24 greyed.
  for (int i = 0; i < 25; ++i) {
    drop.AddEntry(QStringLiteral("Entry %1").arg(i), i, i == 10 || i == 24);
  }
  drop.SelectByValue(0);
  drop.ShowList();
  // PgDn from 0 lands on greyed 10 and moves on to 11, then to 21. The next PgDn would pass the
  // end, so it stops at 24, which is greyed, and settles on 23. PgUp stops at 0 below the top.
  const struct {
    const char* keys;
    int hovered;
  } steps[] = {{"PgDn", 11},  // 10 is greyed: the one past it
               {"PgDn", 21}, {"PgDn", 23}, {"End", 23}, {"PgUp", 13},
               {"PgUp", 3},  {"PgUp", 0},  {"Home", 0}};
  for (const auto& step : steps) {
    Play(drop, step.keys);
    EXPECT_EQ(drop.list().hovered(), step.hovered) << step.keys;
  }
  // Esc closes the first list before the second box is built.
  QTest::keyClick(&drop.list(), Qt::Key_Escape);

  CDropButton fruit;
  fruit.resize(120, 20);
  // Each value is the count before the add, so values equal indexes 0 to 4.
  for (const char* name : {"Apple", "Avocado", "Banana", " blueberry", "Apricot"}) {
    fruit.AddEntry(name, fruit.count());
  }
  // Greying Apricot leaves Apple and Avocado as the only live entries that start with "a".
  fruit.SetGreyed(4, true);
  fruit.SelectByValue(0);
  fruit.ShowList();
  const struct {
    const char* keys;
    int hovered;
  } letters[] = {{"a", 1}, {"a", 0}, {"b", 2}, {"b", 3}, {"b", 2}, {"6", 2}};
  for (const auto& letter : letters) {
    Play(fruit, letter.keys);
    EXPECT_EQ(fruit.list().hovered(), letter.hovered) << letter.keys;
  }
  EXPECT_TRUE(fruit.list().isVisible()) << "moving is not choosing";
}

// Tab from the numeric field is expected to reach the drop button, and the focus must come back to
// it whenever its list closes.
TEST(CDropButton, TabReachesItAndTheFocusComesBackWhenTheListCloses) {
  QWidget window;
  auto* before = new oRealEdit(&window);
  auto* drop = new CDropButton(&window);
  drop->move(0, 30);
  drop->AddEntry("1920x1080", 1);
  drop->AddEntry("3840x2160", 2);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), drop);

  // Both sequences close the list, and the second chooses row 1 on the way.
  for (const char* keys : {"F4 Esc", "Space Down Enter"}) {
    Play(*drop, keys);
    EXPECT_FALSE(drop->list().isVisible()) << keys;
    EXPECT_EQ(QApplication::focusWidget(), drop) << keys;
  }
  EXPECT_EQ(drop->selectedIndex(), 1);

  // Opened by a tool while another control has the focus.
  before->setFocus();
  // The accessible show-menu action opens the list while the numeric field still has the focus,
  // yet Esc is expected to leave the focus on the drop button.
  QAccessible::queryAccessibleInterface(drop)->actionInterface()->doAction(
      QAccessibleActionInterface::showMenuAction());
  ASSERT_TRUE(drop->list().isVisible());
  Play(*drop, "Esc");
  EXPECT_EQ(QApplication::focusWidget(), drop);
}

}  // namespace
}  // namespace qv
