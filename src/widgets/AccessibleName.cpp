/*
 * Finds the label text that names a control by walking from the control up through its parents
 * until a window: an explicit label set as a property, then a buddy label, then an enclosing
 * CSxGroupBox's caption.
 */
#include "AccessibleName.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include "CSxGroupBox.h"

namespace qv {

namespace {

constexpr char kLabelProperty[] = "qvAccessibleLabel";
constexpr char kValueTextProperty[] = "qvValueText";

QLabel* ExplicitLabel(const QWidget& control) {
  // A deleted label reads as a null QPointer, so it names nothing.
  return control.property(kLabelProperty).value<QPointer<QLabel>>();
}

// A label shows '&' as a mnemonic mark only while it has a buddy; "&&" is a
// literal '&' then.
QString ReadLabel(const QLabel& label) {
  const QString text = label.text();
  if (!label.buddy()) return text.trimmed();
  QString read;
  read.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // With a buddy, "Save &&As" reads "Save &As" and "&File" reads "File"; a lone trailing '&' is
    // dropped.
    if (text[i] == u'&' && ++i == text.size()) break;
    read += text[i];
  }
  return read.trimmed();
}

}  // namespace

QString LabelText(const QWidget& control) {
  // Labels are collected once for the whole window and rescanned at each level of the walk.
  const QList<QLabel*> labels = control.window()->findChildren<QLabel*>();
  for (const QWidget* w = &control; w; w = w->parentWidget()) {
    if (const QLabel* label = ExplicitLabel(*w)) return ReadLabel(*label);
    for (const QLabel* label : labels) {
      if (label->buddy() == w) return ReadLabel(*label);
    }
    // A group box's caption names only controls inside it, never the box itself.
    if (w != &control) {
      if (const auto* group = qobject_cast<const CSxGroupBox*>(w)) {
        return group->caption().trimmed();
      }
    }
    if (w->isWindow()) break;
  }
  return {};
}

void SetAccessibleLabel(QWidget& control, QLabel* label) {
  control.setProperty(kLabelProperty, QVariant::fromValue(QPointer<QLabel>(label)));
}

QString AccessibleName(const QWidget& control) {
  const QString name = control.accessibleName();
  return name.isEmpty() ? LabelText(control) : name;
}

void NameValueText(QLabel& text) {
  text.setProperty(kValueTextProperty, true);
}

bool IsValueText(const QLabel& text) {
  return text.property(kValueTextProperty).toBool();
}

}  // namespace qv
