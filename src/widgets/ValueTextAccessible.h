#pragma once
// A text that shows a value (a state, a version, a colour, a clock) for
// assistive tools: named after its label or group, as a value control is,
// so that it is found by name while it is still empty and is renamed with
// the language; what it shows is its description. Qt's own label interface
// names a label by its text, which leaves such a text nameless until it
// shows something.

#include <QAccessibleWidget>

class QLabel;

namespace qv {

class ValueTextAccessible : public QAccessibleWidget {
 public:
  explicit ValueTextAccessible(QLabel* label);

  QString text(QAccessible::Text t) const override;
};

}  // namespace qv
