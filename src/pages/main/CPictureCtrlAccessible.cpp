#include "pages/main/CPictureCtrlAccessible.h"

#include <algorithm>

#include "pages/main/CCellAccessible.h"
#include "pages/main/CPictureCtrl.h"

namespace qv {

QAccessibleInterface* CPictureCtrlAccessible::Create(const QString& className, QObject* object) {
  if (className != CPictureCtrl::staticMetaObject.className()) return nullptr;
  return new CPictureCtrlAccessible(static_cast<CPictureCtrl*>(object));
}

CPictureCtrlAccessible::CPictureCtrlAccessible(CPictureCtrl* canvas)
    : QAccessibleWidget(canvas, QAccessible::Canvas) {}

CPictureCtrlAccessible::~CPictureCtrlAccessible() {
  for (const auto& [handle, id] : cells_) QAccessible::deleteAccessibleInterface(id);
}

CPictureCtrl* CPictureCtrlAccessible::canvas() const {
  return static_cast<CPictureCtrl*>(widget());
}

QAccessibleInterface* CPictureCtrlAccessible::Cell(CellHandle handle) const {
  QAccessible::Id& id = cells_[static_cast<int>(handle)];
  if (id == 0) id = QAccessible::registerAccessibleInterface(new CCellAccessible(canvas(), handle));
  return QAccessible::accessibleInterface(id);
}

int CPictureCtrlAccessible::childCount() const {
  return static_cast<int>(canvas()->model().PaintOrder().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* CPictureCtrlAccessible::child(int index) const {
  if (index < 0) return nullptr;
  const std::vector<const CCell*> shown = canvas()->model().PaintOrder();
  const int cells = static_cast<int>(shown.size());
  return index < cells ? Cell(shown[index]->handle()) : QAccessibleWidget::child(index - cells);
}

int CPictureCtrlAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<const CCell*> shown = canvas()->model().PaintOrder();
  if (const auto* cell = dynamic_cast<const CCellAccessible*>(child)) {
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [cell](const CCell* c) { return c->handle() == cell->handle(); });
    return cell->canvas() == canvas() && at != shown.end() ? static_cast<int>(at - shown.begin())
                                                           : -1;
  }
  const int index = QAccessibleWidget::indexOfChild(child);
  return index < 0 ? -1 : index + static_cast<int>(shown.size());
}

QAccessibleInterface* CPictureCtrlAccessible::focusChild() const {
  const std::optional<CellHandle> current = canvas()->model().current();
  if (!current || !canvas()->hasFocus()) return nullptr;
  return Cell(*current);
}

}  // namespace qv
