/*
 * Drives the machine tile widget with real mouse, key and accessibility events, and checks what
 * reaches its MachineList and its signals. A shared fixture fills the list with two found
 * processors and lays the tiles over it, so each test starts with tiles 0 and 1 named QV41X-1 and
 * QV41X-2. The tests cover selection, renaming in the inline name box, and connecting. They also
 * cover what the box and the accessible items do once the list is cleared under them.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "pages/connect/MachineTileAccessible.h"
#include "pages/connect/MachineTiles.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

struct Fixture {
  // The name maker ignores the six-byte identifier and numbers entries from one: the first found
  // entry gets QV41X-1.
  Fixture()
      : list(encoder, [](const std::array<uint8_t, 6>&,
                         std::size_t n) { return "QV41X-" + std::to_string(n + 1); }),
        tiles(list) {
    tiles.resize(900, 400);
    list.AddFound("10.0.0.7", {0, 0});
    list.AddFound("10.0.0.8", {0, 0x100});
  }
  // Members are built in declaration order, whatever the constructor lists. The encoder needs the
  // model and link, the list needs the encoder, and the tiles need the list, so these fields must
  // keep this order.
  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  MachineList list;
  MachineTiles tiles;
};

TEST(MachineTiles, ClicksSelectRenameAndConnect) {
  Fixture f;
  QSignalSpy renamed(&f.tiles, &MachineTiles::renamed);
  QSignalSpy connects(&f.tiles, &MachineTiles::connectRequested);
  QTest::mouseClick(&f.tiles, Qt::LeftButton, {}, QPoint(300, 90));  // second tile
  EXPECT_TRUE(f.list.entries()[1].selected);
  EXPECT_FALSE(f.list.entries()[0].selected);

  // RenameSpot gives the area of an entry's tile whose click opens the name box, so the test
  // clicks where the widget places it.
  const QRect spot = MachineTiles::RenameSpot(f.list.entries()[0].tile);
  QTest::mouseClick(&f.tiles, Qt::LeftButton, {}, spot.center());
  auto* box = f.tiles.findChild<QLineEdit*>();
  ASSERT_TRUE(box && !box->isHidden());
  EXPECT_EQ(box->text(), "QV41X-1");
  box->setText("Front of house");        // longer than the box takes
  QTest::keyClick(box, Qt::Key_Escape);  // Esc keeps the name, as Enter does
  ASSERT_EQ(renamed.count(), 1);
  // The name is committed even though it was too long, holding only what the box kept, which is at
  // most kMaxNameLength characters.
  EXPECT_EQ(f.list.entries()[0].name, box->text().toStdString());
  EXPECT_LE(box->text().size(), MachineTiles::kMaxNameLength);

  // A double click on the first tile asks to connect with index 0 and a true second argument. The
  // point (5, 5) lies outside every tile, where TileAt answers -1.
  QTest::mouseDClick(&f.tiles, Qt::LeftButton, {}, QPoint(100, 90));
  ASSERT_EQ(connects.count(), 1);
  EXPECT_EQ(connects[0][0].toInt(), 0);
  EXPECT_TRUE(connects[0][1].toBool());
  EXPECT_EQ(f.tiles.TileAt(QPoint(5, 5)), -1);
}

TEST(MachineTiles, ANameBoxLeftOpenOverAnEmptiedListClosesWithoutARename) {
  Fixture f;
  QSignalSpy renamed(&f.tiles, &MachineTiles::renamed);
  QTest::mouseClick(&f.tiles, Qt::LeftButton, {},
                    MachineTiles::RenameSpot(f.list.entries()[1].tile).center());
  auto* box = f.tiles.findChild<QLineEdit*>();
  ASSERT_TRUE(box && !box->isHidden());
  f.list.Clear();  // another adapter chosen, or a new search
  // The box's entry is gone once the list is empty, so Return must close the box without emitting
  // renamed.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(renamed.count(), 0);
}

// Assistive tools see a button per processor: a press selects it, the
// activation connects as a double click does.
TEST(MachineTiles, EachProcessorIsAnItemThatPressesAndActivates) {
  Fixture f;
  f.tiles.SetPresenceWords("ONLINE", QString::fromUtf8("离线"));
  QSignalSpy connects(&f.tiles, &MachineTiles::connectRequested);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f.tiles);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->childCount(), 3);  // two tiles, then the name box
  QAccessibleInterface* second = list->child(1);
  EXPECT_EQ(second->role(), QAccessible::Button);
  EXPECT_EQ(second->text(QAccessible::Name), QString::fromUtf8("QV41X-2, 10.0.0.8, 离线"));
  EXPECT_EQ(list->indexOfChild(second), 1);
  // A press selects the tile, both in the list and in the accessible state, without connecting.
  // Only the activate action connects.
  second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(f.list.entries()[1].selected);
  EXPECT_TRUE(second->state().selected);
  EXPECT_EQ(connects.count(), 0);
  second->actionInterface()->doAction(MachineTileAccessible::ActivateAction());
  ASSERT_EQ(connects.count(), 1);
  EXPECT_EQ(connects[0][0].toInt(), 1);
  f.list.Clear();
  // Only the name box remains as a child, and the interface held for the second tile reports
  // itself invalid.
  EXPECT_EQ(list->childCount(), 1);
  EXPECT_FALSE(second->isValid());
}

}  // namespace
}  // namespace qv
