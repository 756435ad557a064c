#pragma once
// The search's tiles for assistive tools: each processor listed is a child
// item (a MachineTileAccessible), ahead of the widget's own children (the
// name box).

#include <QAccessibleWidget>
#include <vector>

namespace qv {

class MachineTiles;

class MachineTilesAccessible final : public QAccessibleWidget {
 public:
  // The factory Qt asks for the tiles' interface.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  explicit MachineTilesAccessible(MachineTiles* tiles);
  ~MachineTilesAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  MachineTiles* tiles() const;
  int TileCount() const;

  // The tile interfaces handed out, by index: Qt's cache owns them, this
  // interface removes them with itself.
  mutable std::vector<QAccessible::Id> items_;
};

}  // namespace qv
