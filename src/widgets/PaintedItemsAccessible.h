#pragma once
// A custom-painted widget for assistive tools: the items it paints (input
// tiles, canvas cells, search tiles) are its first children, each an
// interface of its own kept by the item's key, ahead of the widget's real
// child widgets. A kind of widget says which items it shows, in order, and
// how to make one.

#include <QAccessibleWidget>
#include <map>
#include <optional>
#include <vector>

namespace qv {

class PaintedItemsAccessible : public QAccessibleWidget {
 public:
  PaintedItemsAccessible(QWidget* widget, QAccessible::Role role);
  ~PaintedItemsAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 protected:
  // The keys of the items shown now, in the order assistive tools see them.
  virtual std::vector<int> ShownKeys() const = 0;
  // A new interface for item `key`.
  virtual QAccessibleInterface* MakeItem(int key) const = 0;
  // The key of `child` when it is one of this widget's items.
  virtual std::optional<int> KeyOf(const QAccessibleInterface* child) const = 0;
  QAccessibleInterface* Item(int key) const;

 private:
  // The item interfaces handed out: Qt's cache owns them, this interface
  // removes them with itself.
  mutable std::map<int, QAccessible::Id> items_;
};

}  // namespace qv
