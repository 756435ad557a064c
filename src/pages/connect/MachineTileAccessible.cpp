/*
 * Presents one tile of MachineTiles to assistive tools, identified by its index in the tile list.
 * Each query reads the name, address, presence, rectangle, selection and target afresh from the
 * list. tiles_ is a QPointer, so a destroyed widget makes the item invalid instead of leaving it
 * pointing at freed memory.
 */
#include "pages/connect/MachineTileAccessible.h"

#include "pages/connect/MachineTiles.h"

namespace qv {

const QString& MachineTileAccessible::ActivateAction() {
  static const QString name = QStringLiteral("activate");
  return name;
}

MachineTileAccessible::MachineTileAccessible(MachineTiles* tiles, int index)
    : ItemAccessible(tiles), tiles_(tiles), index_(index) {}

bool MachineTileAccessible::isValid() const {
  // The list can change after the item was made, so every query checks the index against the
  // current entries first.
  return tiles_ && index_ < static_cast<int>(tiles_->list().entries().size());
}

QString MachineTileAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  const MachineList::Entry& e = tiles_->list().entries()[static_cast<std::size_t>(index_)];
  switch (t) {
    case QAccessible::Name:
      return QStringLiteral("%1, %2, %3")
          .arg(QString::fromStdString(e.name), QString::fromStdString(e.ip),
               tiles_->PresenceWord(e.online));
    case QAccessible::Description:
      return QString::fromStdString(e.adapter);
    default:
      return {};
  }
}

QRect MachineTileAccessible::rect() const {
  if (!isValid()) return {};
  const MachineList::Rect& r = tiles_->list().entries()[static_cast<std::size_t>(index_)].tile;
  return OnScreen(QRect(r.left, r.top, r.width, r.height));
}

QAccessible::State MachineTileAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  const MachineList::Entry& e = tiles_->list().entries()[static_cast<std::size_t>(index_)];
  s.invisible = !tiles_->isVisible();
  s.selectable = true;
  s.selected = e.selected;
  s.checkable = true;
  // checked mirrors the connection target, which is separate from selected, the click selection.
  s.checked = e.target;
  return s;
}

QStringList MachineTileAccessible::actionNames() const {
  return {pressAction(), ActivateAction()};
}

void MachineTileAccessible::doAction(const QString& actionName) {
  if (actionName == ActivateAction() && isValid()) {
    tiles_->ActivateTile(index_);
    return;
  }
  ItemAccessible::doAction(actionName);
}

void MachineTileAccessible::Press() {
  tiles_->PressTile(index_);
}

}  // namespace qv
