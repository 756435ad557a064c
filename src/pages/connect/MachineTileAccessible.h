#pragma once
// One processor of the search's tiles for assistive tools: named by its
// name, address and presence, checked while it is the target. Its press
// selects it as a click does; "activate" connects to it as a double click.

#include <QPointer>

#include "widgets/ItemAccessible.h"

namespace qv {

class MachineTiles;

class MachineTileAccessible final : public ItemAccessible {
 public:
  static const QString& ActivateAction();

  MachineTileAccessible(MachineTiles* tiles, int index);

  MachineTiles* tiles() const { return tiles_; }
  int index() const { return index_; }

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 private:
  void Press() override;

  QPointer<MachineTiles> tiles_;
  int index_;
};

}  // namespace qv
