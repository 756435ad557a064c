/*
 * Gives MachineTiles an accessible list whose children are MachineTileAccessible items, one per
 * list entry and keyed by entry index. Create is the factory Qt consults for every accessible
 * object, so it declines every class except MachineTiles.
 */
#include "pages/connect/MachineTilesAccessible.h"

#include <numeric>

#include "pages/connect/MachineTileAccessible.h"
#include "pages/connect/MachineTiles.h"

namespace qv {

QAccessibleInterface* MachineTilesAccessible::Create(const QString& className, QObject* object) {
  if (className != MachineTiles::staticMetaObject.className()) return nullptr;
  return new MachineTilesAccessible(static_cast<MachineTiles*>(object));
}

MachineTilesAccessible::MachineTilesAccessible(MachineTiles* tiles)
    : PaintedItemsAccessible(tiles, QAccessible::List) {}

MachineTiles* MachineTilesAccessible::tiles() const {
  return static_cast<MachineTiles*>(widget());
}

std::vector<int> MachineTilesAccessible::ShownKeys() const {
  std::vector<int> keys(tiles()->list().entries().size());
  // Keys are 0..n-1; three entries give 0, 1 and 2, the same numbers the tiles use as indexes.
  std::iota(keys.begin(), keys.end(), 0);
  return keys;
}

QAccessibleInterface* MachineTilesAccessible::MakeItem(int key) const {
  return new MachineTileAccessible(tiles(), key);
}

std::optional<int> MachineTilesAccessible::KeyOf(const QAccessibleInterface* child) const {
  const auto* tile = dynamic_cast<const MachineTileAccessible*>(child);
  if (!tile || tile->tiles() != tiles()) return std::nullopt;
  return tile->index();
}

}  // namespace qv
