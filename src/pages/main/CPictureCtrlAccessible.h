#pragma once
// The layout canvas for assistive tools: one canvas object, named by the
// page ("Layout"), whose shown cells are its children (CCellAccessible) in
// the order they are drawn, ahead of its real child widgets (the video
// views).

#include "widgets/PaintedItemsAccessible.h"

namespace qv {

class CPictureCtrl;

class CPictureCtrlAccessible final : public PaintedItemsAccessible {
 public:
  // The factory Qt asks for the canvas's interface.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  explicit CPictureCtrlAccessible(CPictureCtrl* canvas);

  QAccessibleInterface* focusChild() const override;

 private:
  CPictureCtrl* canvas() const;
  // The cells by handle, in paint order.
  std::vector<int> ShownKeys() const override;
  QAccessibleInterface* MakeItem(int key) const override;
  std::optional<int> KeyOf(const QAccessibleInterface* child) const override;
};

}  // namespace qv
