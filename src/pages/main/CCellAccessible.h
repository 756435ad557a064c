#pragma once
// One cell of the layout canvas for assistive tools: a graphic named by its
// label ("Main : DVI-1", "OUTPUT:DVI-1"), described by its place and size on
// the processor as the canvas writes them, selected while current. Pressing
// a window does what a click on it does: it becomes current and the canvas
// takes the arrow keys.

#include <QPointer>

#include "canvas/CellHandle.h"
#include "widgets/ItemAccessible.h"

namespace qv {

class CCell;
class CPictureCtrl;

class CCellAccessible final : public ItemAccessible {
 public:
  CCellAccessible(CPictureCtrl* canvas, CellHandle handle);

  CPictureCtrl* canvas() const { return canvas_; }
  CellHandle handle() const { return handle_; }

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override;

 private:
  const CCell* Cell() const;
  void Press() override;

  QPointer<CPictureCtrl> canvas_;
  CellHandle handle_;
};

}  // namespace qv
