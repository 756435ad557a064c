#pragma once
// The layout canvas for assistive tools: one canvas object, named by the
// page ("Layout"), whose shown cells are its children (CCellAccessible) in
// the order they are drawn, ahead of its real child widgets (the video
// views).

#include <QAccessibleWidget>
#include <map>

#include "canvas/CellHandle.h"

namespace qv {

class CPictureCtrl;

class CPictureCtrlAccessible final : public QAccessibleWidget {
 public:
  // The factory Qt asks for the canvas's interface.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  explicit CPictureCtrlAccessible(CPictureCtrl* canvas);
  ~CPictureCtrlAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  CPictureCtrl* canvas() const;
  QAccessibleInterface* Cell(CellHandle handle) const;

  // The cell interfaces handed out, by handle: Qt's cache owns them, this
  // interface removes them with itself.
  mutable std::map<int, QAccessible::Id> cells_;
};

}  // namespace qv
