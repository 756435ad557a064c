/*
 * Gives the layout canvas one accessible interface whose items are its cells, keyed by the cell
 * handle as an int. The base class asks ShownKeys for the current keys, MakeItem to build an item
 * for a key and KeyOf to map an item back to its key. A cell is reported as the focus only while
 * the canvas has keyboard focus.
 */
#include "pages/main/CPictureCtrlAccessible.h"

#include "pages/main/CCellAccessible.h"
#include "pages/main/CPictureCtrl.h"

namespace qv {

QAccessibleInterface* CPictureCtrlAccessible::Create(const QString& className, QObject* object) {
  // Qt offers every object to each installed factory, so any class other than CPictureCtrl gets
  // null and Qt looks elsewhere.
  if (className != CPictureCtrl::staticMetaObject.className()) return nullptr;
  return new CPictureCtrlAccessible(static_cast<CPictureCtrl*>(object));
}

CPictureCtrlAccessible::CPictureCtrlAccessible(CPictureCtrl* canvas)
    : PaintedItemsAccessible(canvas, QAccessible::Canvas) {}

CPictureCtrl* CPictureCtrlAccessible::canvas() const {
  return static_cast<CPictureCtrl*>(widget());
}

std::vector<int> CPictureCtrlAccessible::ShownKeys() const {
  std::vector<int> keys;
  for (const CCell* cell : canvas()->model().PaintOrder()) {
    // The keys follow the model's paint order, so assistive tools list the cells as they are
    // stacked.
    keys.push_back(static_cast<int>(cell->handle()));
  }
  return keys;
}

QAccessibleInterface* CPictureCtrlAccessible::MakeItem(int key) const {
  return new CCellAccessible(canvas(), static_cast<CellHandle>(key));
}

std::optional<int> CPictureCtrlAccessible::KeyOf(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const CCellAccessible*>(child);
  // Items of another canvas, or items that are not cells, have no key here.
  if (!cell || cell->canvas() != canvas()) return std::nullopt;
  return static_cast<int>(cell->handle());
}

QAccessibleInterface* CPictureCtrlAccessible::focusChild() const {
  const std::optional<CellHandle> current = canvas()->model().current();
  if (!current || !canvas()->hasFocus()) return nullptr;
  return Item(static_cast<int>(*current));
}

}  // namespace qv
