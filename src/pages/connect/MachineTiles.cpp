/*
 * Paints one tile per MachineList entry at the rectangle the entry carries, and turns mouse and
 * key input into list changes. A click selects a tile, or opens an in-place name box when it lands
 * on the tile's rename spot; a double click emits connectRequested. renaming_ holds the index of
 * the tile being renamed, or -1, and every path that ends an edit goes through CommitRename, which
 * writes the name into the list and emits renamed.
 */
#include "pages/connect/MachineTiles.h"

#include "pages/connect/MachineTilesAccessible.h"
#include "widgets/WidgetColours.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

namespace {

QRect ToQRect(const MachineList::Rect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

}  // namespace

MachineTiles::MachineTiles(MachineList& list, QWidget* parent) : QWidget(parent), list_(list) {
  // A function-local static is initialised only on the first construction, so the factory is
  // installed once however many tile widgets are made.
  static const bool accessible =
      (QAccessible::installFactory(&MachineTilesAccessible::Create), true);
  Q_UNUSED(accessible);
  nameBox_ = new QLineEdit(this);
  nameBox_->setAccessibleName(QStringLiteral("Name"));
  nameBox_->setMaxLength(kMaxNameLength);
  nameBox_->hide();
  nameBox_->installEventFilter(this);
  setMouseTracking(false);
}

QRect MachineTiles::RenameSpot(const MachineList::Rect& tile) {
  const int right = tile.left + tile.width;
  // For a tile with left 10, width 200 and top 20, right is 210, so the spot spans x 181..205 and
  // y 51..75.
  return QRect(QPoint(right - 29, tile.top + 31), QPoint(right - 5, tile.top + 55));
}

int MachineTiles::TileAt(const QPoint& p) const {
  const auto& entries = list_.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Tiles are tested in list order, so where rectangles overlap the earlier entry wins.
    if (ToQRect(entries[i].tile).contains(p)) return static_cast<int>(i);
  }
  return -1;
}

void MachineTiles::CommitRename() {
  // Returns at once when no edit is open, which lets callers call it unconditionally.
  if (nameBox_->isHidden() || renaming_ < 0) return;
  nameBox_->hide();
  const int index = renaming_;
  renaming_ = -1;
  // The list may have been emptied under the box (a new search).
  if (index >= static_cast<int>(list_.entries().size())) return;
  list_.Rename(static_cast<std::size_t>(index), nameBox_->text().toStdString());
  emit renamed(index, nameBox_->text());
  update();
}

bool MachineTiles::eventFilter(QObject* watched, QEvent* event) {
  // Enter and Esc both keep the name typed so far.
  if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      CommitRename();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MachineTiles::mousePressEvent(QMouseEvent* event) {
  // Any click first closes a pending rename, even one on the same tile.
  CommitRename();
  const QPoint p = event->position().toPoint();
  const int index = TileAt(p);
  if (index < 0) return;
  const MachineList::Entry& entry = list_.entries()[static_cast<std::size_t>(index)];
  if (RenameSpot(entry.tile).contains(p)) {
    renaming_ = index;
    const MachineList::Rect& t = entry.tile;
    // The box lies over the name part of the "Name:" line that paintEvent draws, from left+60 to
    // left+156 and from top+33 to top+54.
    nameBox_->setGeometry(QRect(QPoint(t.left + 60, t.top + 33), QPoint(t.left + 156, t.top + 54)));
    nameBox_->setText(QString::fromStdString(entry.name));
    nameBox_->selectAll();
    nameBox_->show();
    nameBox_->setFocus();
    return;
  }
  PressTile(index);
}

void MachineTiles::PressTile(int index) {
  // The index is checked here because the accessible item's press passes its index without
  // checking it.
  if (index < 0 || index >= static_cast<int>(list_.entries().size())) return;
  CommitRename();
  list_.Select(static_cast<std::size_t>(index));
  update();
}

void MachineTiles::ActivateTile(int index) {
  if (index >= 0 && index < static_cast<int>(list_.entries().size())) {
    // true marks the request as a double click, or as its accessible equivalent.
    emit connectRequested(index, true);
  }
}

void MachineTiles::SetPresenceWords(const QString& online, const QString& offline) {
  online_ = online;
  offline_ = offline;
  update();
}

void MachineTiles::mouseDoubleClickEvent(QMouseEvent* event) {
  ActivateTile(TileAt(event->position().toPoint()));
}

void MachineTiles::paintEvent(QPaintEvent*) {
  // The page beneath paints the ground and its title band.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (const MachineList::Entry& e : list_.entries()) {
    const QRect tile = ToQRect(e.tile);
    // A 2-pixel band around the tile, drawn first and then covered by the tile fill, shows the
    // tile's state: the target colour wins over selected, and selected over plain.
    p.fillRect(tile.adjusted(-2, -2, 2, 2), e.target     ? colours::kAccent
                                            : e.selected ? colours::kCellSelected
                                                         : colours::kCellFill);
    p.fillRect(tile, colours::kRaised);
    // Presence lamp, then the name bar beside it.
    p.setPen(Qt::NoPen);
    p.setBrush(e.online ? colours::kLampOn : colours::kLampOff);
    p.drawEllipse(QRect(tile.left() + 16, tile.top() + 8, 16, 16));
    p.fillRect(QRect(tile.left() + 40, tile.top() + 5, 150, 21), colours::kRaisedHover);
    p.setPen(colours::kText);
    p.drawText(QRect(tile.left() + 44, tile.top() + 5, 146, 21), Qt::AlignVCenter,
               PresenceWord(e.online));
    p.drawText(QPoint(tile.left() + 16, tile.top() + 48),
               QString("Name:%1").arg(QString::fromStdString(e.name)));
    // The rename spot: a small pen.
    const QRect spot = RenameSpot(e.tile);
    p.setPen(QPen(colours::kAccent, 2));
    p.drawLine(spot.left() + 6, spot.bottom() - 6, spot.right() - 6, spot.top() + 6);
    p.setPen(colours::kText);
    p.drawText(QPoint(tile.left() + 16, tile.top() + 68),
               QString("IP:%1").arg(QString::fromStdString(e.ip)));
    p.setPen(e.target ? colours::kCellSelected : colours::kText);
    p.setBrush(Qt::NoBrush);
    p.drawRect(tile.adjusted(0, 0, -1, -1));
  }
}

}  // namespace qv
