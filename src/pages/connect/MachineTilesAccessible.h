#pragma once
// The search's tiles for assistive tools: each processor listed is a child
// item (a MachineTileAccessible), ahead of the name box.

#include "widgets/PaintedItemsAccessible.h"

namespace qv {

class MachineTiles;

class MachineTilesAccessible final : public PaintedItemsAccessible {
 public:
  // The factory Qt asks for the tiles' interface.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  explicit MachineTilesAccessible(MachineTiles* tiles);

 private:
  MachineTiles* tiles() const;
  std::vector<int> ShownKeys() const override;
  QAccessibleInterface* MakeItem(int key) const override;
  std::optional<int> KeyOf(const QAccessibleInterface* child) const override;
};

}  // namespace qv
