/*
 * Exposes one canvas cell to assistive tools by looking it up again in the canvas's model through
 * its handle on every query, so each answer follows the model as it is now. Once the canvas widget
 * is gone, or the model gives no cell for the handle, the item reports itself invalid with empty
 * texts and rectangle. Pressing it goes back to the canvas's PressCell.
 */
#include "pages/main/CCellAccessible.h"

#include "pages/main/CPictureCtrl.h"

namespace qv {

CCellAccessible::CCellAccessible(CPictureCtrl* canvas, CellHandle handle)
    : ItemAccessible(canvas), canvas_(canvas), handle_(handle) {}

const CCell* CCellAccessible::Cell() const {
  // canvas_ is a QPointer, so it reads null once the canvas widget is destroyed, and then no model
  // is touched.
  return canvas_ ? canvas_->model().Cell(handle_) : nullptr;
}

bool CCellAccessible::isValid() const {
  return Cell() != nullptr;
}

QString CCellAccessible::text(QAccessible::Text t) const {
  const CCell* cell = Cell();
  if (!cell) return {};
  const Point shown = cell->ShownPosition();
  const Rect& device = cell->deviceRect();
  // The place text pairs the shown position with the device rectangle's size, e.g. "Pos:[0,0]
  // Size:[1920,1080]"; it serves both as the fallback name and as a window's description.
  const QString place = QStringLiteral("Pos:[%1,%2] Size:[%3,%4]")
                            .arg(shown.x)
                            .arg(shown.y)
                            .arg(device.Width())
                            .arg(device.Height());
  switch (t) {
    case QAccessible::Name: {
      // A window in neither half of the dual switcher has no label.
      const QString label = QString::fromStdString(cell->name()).trimmed();
      // A label of only spaces trims to empty and so also falls back to the place text.
      return label.isEmpty() ? place : label;
    }
    case QAccessible::Description:
      // Only windows carry a description; screens and other cells return an empty one.
      return cell->IsWindow() ? place : QString();
    default:
      return {};
  }
}

QRect CCellAccessible::rect() const {
  const CCell* cell = Cell();
  if (!cell) return {};
  const Rect& r = cell->canvasRect();
  // The cell's rectangle is in the canvas's own coordinates and goes through the base's OnScreen
  // before it is returned.
  return OnScreen(QRect(r.left, r.top, r.Width(), r.Height()));
}

QAccessible::State CCellAccessible::state() const {
  QAccessible::State s;
  const CCell* cell = Cell();
  if (!cell) {
    s.invalid = true;
    return s;
  }
  // The cell counts as invisible when it is hidden itself or when the whole canvas is not shown.
  s.invisible = cell->hidden() || !canvas_->isVisible();
  // A locked screen can be neither selected nor focused; every other cell can be both.
  s.selectable = s.focusable = !cell->IsLockedScreen();
  s.selected = cell->selected();
  // Focus needs both the selection and the canvas's keyboard focus, the same test focusChild makes
  // for the canvas.
  s.focused = cell->selected() && canvas_->hasFocus();
  s.readOnly = cell->locked();
  return s;
}

void CCellAccessible::Press() {
  // The press goes through the canvas so that it selects, takes focus and emits the same signals a
  // click does.
  canvas_->PressCell(handle_);
}

}  // namespace qv
