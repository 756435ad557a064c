#include "pages/connect/MachineTilesAccessible.h"

#include "pages/connect/MachineTileAccessible.h"
#include "pages/connect/MachineTiles.h"

namespace qv {

QAccessibleInterface* MachineTilesAccessible::Create(const QString& className, QObject* object) {
  if (className != MachineTiles::staticMetaObject.className()) return nullptr;
  return new MachineTilesAccessible(static_cast<MachineTiles*>(object));
}

MachineTilesAccessible::MachineTilesAccessible(MachineTiles* tiles)
    : QAccessibleWidget(tiles, QAccessible::List) {}

MachineTilesAccessible::~MachineTilesAccessible() {
  for (const QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
}

MachineTiles* MachineTilesAccessible::tiles() const {
  return static_cast<MachineTiles*>(widget());
}

int MachineTilesAccessible::TileCount() const {
  return static_cast<int>(tiles()->list().entries().size());
}

int MachineTilesAccessible::childCount() const {
  return TileCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* MachineTilesAccessible::child(int index) const {
  if (index < 0) return nullptr;
  const int count = TileCount();
  if (index >= count) return QAccessibleWidget::child(index - count);
  while (static_cast<int>(items_.size()) <= index) {
    const int next = static_cast<int>(items_.size());
    items_.push_back(
        QAccessible::registerAccessibleInterface(new MachineTileAccessible(tiles(), next)));
  }
  return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
}

int MachineTilesAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const int count = TileCount();
  if (const auto* tile = dynamic_cast<const MachineTileAccessible*>(child)) {
    return tile->tiles() == tiles() && tile->index() < count ? tile->index() : -1;
  }
  const int index = QAccessibleWidget::indexOfChild(child);
  return index < 0 ? -1 : index + count;
}

}  // namespace qv
