/*
 * Gives assistive tools one child per painted input tile. ShownKeys lists the tiles whose face is
 * shown now, MakeItem wraps a tile number in an InputTileAccessible, and KeyOf maps such a child
 * back to its tile number.
 */
#include "InputPanelAccessible.h"

#include "InputPanel.h"
#include "InputTileAccessible.h"
#include "link/InputCode.h"

namespace qv {

QAccessibleInterface* InputPanelAccessible::Create(const QString& className, QObject* object) {
  // Only the InputPanel class gets this interface; returning nullptr for any other class lets Qt
  // ask its other factories.
  if (className != InputPanel::staticMetaObject.className()) return nullptr;
  return new InputPanelAccessible(static_cast<InputPanel*>(object));
}

InputPanelAccessible::InputPanelAccessible(InputPanel* panel)
    : PaintedItemsAccessible(panel, QAccessible::Client) {}

InputPanel* InputPanelAccessible::panel() const {
  return static_cast<InputPanel*>(widget());
}

std::vector<int> InputPanelAccessible::ShownKeys() const {
  std::vector<int> shown;
  for (int tile = 0; tile < kInputCodeCount; ++tile) {
    if (panel()->face(tile).shown) shown.push_back(tile);
  }
  return shown;
}

QAccessibleInterface* InputPanelAccessible::MakeItem(int key) const {
  return new InputTileAccessible(panel(), key);
}

std::optional<int> InputPanelAccessible::KeyOf(const QAccessibleInterface* child) const {
  const auto* tile = dynamic_cast<const InputTileAccessible*>(child);
  // A child that is not a tile interface, or a tile of another panel, gives no key.
  if (!tile || tile->panel() != panel()) return std::nullopt;
  return tile->tile();
}

}  // namespace qv
