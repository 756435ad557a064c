#include "ValueTextAccessible.h"

#include <QLabel>

#include "AccessibleName.h"

namespace qv {

ValueTextAccessible::ValueTextAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString ValueTextAccessible::text(QAccessible::Text t) const {
  const auto& label = static_cast<const QLabel&>(*widget());
  if (t == QAccessible::Name) return AccessibleName(label);
  if (t == QAccessible::Description) {
    // What it shows, then what the page says about it (a tooltip's figures).
    QStringList parts;
    for (const QString& part : {label.text().trimmed(), label.accessibleDescription()}) {
      if (!part.isEmpty()) parts.push_back(part);
    }
    return parts.join(QLatin1Char('\n'));
  }
  return QAccessibleWidget::text(t);
}

}  // namespace qv
