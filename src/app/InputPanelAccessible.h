#pragma once
// The input panel for assistive tools. Its tiles are painted, not widgets,
// so each shown tile is a child of its own (an InputTileAccessible), ahead
// of the panel's real child widgets: the layer switches, the TOP buttons
// and the name box.

#include "widgets/PaintedItemsAccessible.h"

namespace qv {

class InputPanel;

class InputPanelAccessible final : public PaintedItemsAccessible {
 public:
  // The factory Qt asks for the panel's interface.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  explicit InputPanelAccessible(InputPanel* panel);

 private:
  InputPanel* panel() const;
  // The tiles shown now, in input order; the model decides which.
  std::vector<int> ShownKeys() const override;
  QAccessibleInterface* MakeItem(int key) const override;
  std::optional<int> KeyOf(const QAccessibleInterface* child) const override;
};

}  // namespace qv
