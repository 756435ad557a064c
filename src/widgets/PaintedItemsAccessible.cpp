/*
 * Presents a widget's painted items as its leading accessible children, at indices 0 to n - 1 in
 * ShownKeys order, with the real child widgets after them at their own index plus n. Each item's
 * interface is made on first request, registered once and reused, and unregistered when this
 * interface is destroyed.
 */
#include "widgets/PaintedItemsAccessible.h"

#include <algorithm>

namespace qv {

PaintedItemsAccessible::PaintedItemsAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

PaintedItemsAccessible::~PaintedItemsAccessible() {
  for (const auto& [key, id] : items_) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* PaintedItemsAccessible::Item(int key) const {
  QAccessible::Id& id = items_[key];
  // operator[] inserts 0 for a new key, so 0 marks an item that is not yet registered.
  if (id == 0) id = QAccessible::registerAccessibleInterface(MakeItem(key));
  return QAccessible::accessibleInterface(id);
}

int PaintedItemsAccessible::childCount() const {
  return static_cast<int>(ShownKeys().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* PaintedItemsAccessible::child(int index) const {
  if (index < 0) return nullptr;
  const std::vector<int> shown = ShownKeys();
  const int items = static_cast<int>(shown.size());
  return index < items ? Item(shown[static_cast<std::size_t>(index)])
                       : QAccessibleWidget::child(index - items);
}

int PaintedItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<int> shown = ShownKeys();
  if (const std::optional<int> key = KeyOf(child)) {
    const auto at = std::find(shown.begin(), shown.end(), *key);
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
  }
  const int index = QAccessibleWidget::indexOfChild(child);
  return index < 0 ? -1 : index + static_cast<int>(shown.size());
}

}  // namespace qv
