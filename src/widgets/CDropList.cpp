/*
 * A popup list of entries, one fixed-height row each inside a one-pixel frame, that an owning
 * control opens at a screen position. Open stores the entries and places the window. Mouse
 * movement and keys move the highlight through Hover, which repaints and informs assistive tools.
 * Pick hides the list and reports the index; because hide() runs hideEvent, closed is emitted
 * before picked.
 */
#include "CDropList.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "AccessibleFactory.h"
#include "WidgetColours.h"

namespace qv {

CDropList::CDropList(QWidget* owner) : QWidget(owner, Qt::Popup) {
  InstallAccessibleFactory();
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void CDropList::Open(const std::vector<Entry>& entries, int selected, QPoint topLeft, int width,
                     int ownerHeight) {
  entries_ = entries;
  selected_ = selected;
  hovered_ = selected;
  // The two extra pixels are the frame: five entries give 5 × 20 + 2 = 102.
  const int height = static_cast<int>(entries_.size()) * kRowHeight + 2;
  QPoint place = topLeft;
  if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr) {
    if (place.y() + height > screen->availableGeometry().bottom()) {
      // Lifts the list by its own height plus the owner's, taking topLeft to lie just below the
      // owner. At y 900 with height 102 and owner 24, it lands at 774 and ends at the owner's top,
      // 876.
      place.ry() -= height + ownerHeight;
    }
  }
  setGeometry(QRect(place, QSize(width, height)));
  show();
  setFocus(Qt::PopupFocusReason);
}

QRect CDropList::rowRect(int index) const {
  return {1, 1 + index * kRowHeight, width() - 2, kRowHeight};
}

int CDropList::RowAt(QPoint point) const {
  if (!rect().adjusted(1, 1, -1, -1).contains(point)) return -1;
  // A point at y 45 gives (45 - 1) / 20 = row 2; a point below the last row gives -1.
  const int row = (point.y() - 1) / kRowHeight;
  return row < static_cast<int>(entries_.size()) ? row : -1;
}

void CDropList::Pick(int index) {
  if (index < 0 || index >= count() || entries_[index].greyed) return;
  hide();
  emit picked(index);
}

void CDropList::Hover(int row) {
  if (row == hovered_) return;
  hovered_ = row;
  update();
  // A screen reader reads the highlighted entry as the focused one.
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
  }
}

void CDropList::Step(int step) {
  // For example, with six entries, highlight 1, entries 3 and 4 greyed and step +2, the target is
  // 3, and the first loop passes 3 and 4 and stops on 5. Were 5 greyed too, the second loop would
  // try 2. With no highlight (-1), step +1 clamps to row 0.
  if (step == 0 || count() == 0) return;
  const int direction = step < 0 ? -1 : 1;
  const int target = std::clamp(hovered_ + step, 0, count() - 1);
  // The entry reached or the nearest choosable one beyond it; else the
  // nearest one between the highlight and it. The highlight never moves back.
  for (int i = target; i >= 0 && i < count(); i += direction) {
    if (!entries_[i].greyed) {
      Hover(i);
      return;
    }
  }
  // Walks from the target back toward the highlight and stops before reaching it; if it finds
  // nothing, the highlight is unchanged.
  for (int i = target - direction; (i - hovered_) * direction > 0; i -= direction) {
    if (!entries_[i].greyed) {
      Hover(i);
      return;
    }
  }
}

void CDropList::Find(QChar c) {
  const QChar wanted = c.toCaseFolded();
  for (int k = 1; k <= count(); ++k) {
    // k runs from 1 to count, so the search starts after the highlight, wraps past the end and
    // checks the highlight last: with four entries and highlight 2 it tries 3, 0, 1, 2. With no
    // highlight it starts at row 0.
    const int i = (std::max(hovered_, -1) + k) % count();
    const QString text = entries_[i].text.trimmed();
    if (!entries_[i].greyed && !text.isEmpty() && text[0].toCaseFolded() == wanted) {
      Hover(i);
      return;
    }
  }
}

void CDropList::mouseMoveEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  if (row >= 0) Hover(row);
}

// A release picks, so that pressing on the drop list, dragging onto an entry
// and letting go chooses it in one movement.
void CDropList::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside every row gives -1, which Pick ignores, so the list stays open.
  if (event->button() == Qt::LeftButton) Pick(RowAt(event->position().toPoint()));
}

void CDropList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      Step(-1);
      break;
    case Qt::Key_Down:
      Step(1);
      break;
    case Qt::Key_PageUp:
      Step(-kPageRows);
      break;
    case Qt::Key_PageDown:
      Step(kPageRows);
      break;
    case Qt::Key_Home:
      Step(-count());
      break;
    case Qt::Key_End:
      Step(count());
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      Pick(hovered_);
      break;
    case Qt::Key_Escape:
    case Qt::Key_F4:
      hide();
      break;
    default: {
      const QString typed = event->text();
      // Only a single unmodified letter or digit searches; anything else goes to QWidget and is
      // left unaccepted.
      if (typed.size() == 1 && typed[0].isLetterOrNumber() &&
          !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Find(typed[0]);
        break;
      }
      QWidget::keyPressEvent(event);
      return;
    }
  }
  event->accept();
}

void CDropList::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // This also runs when the popup closes on a click elsewhere.
  emit closed();
}

void CDropList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colours::kRaised);
  p.setPen(colours::kLine);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const Entry& entry = entries_[i];
    const QRect row = rowRect(i);
    const bool hot = i == hovered_ && !entry.greyed;
    if (hot) p.fillRect(row, colours::kAccent);
    // The selected entry gets a 2-pixel bar, inset 3 pixels top and bottom so it is 14 high in a
    // 20-pixel row, drawn in the ground colour over the accent highlight so it stays visible.
    if (i == selected_)
      p.fillRect(QRect(row.left(), row.top() + 3, 2, row.height() - 6),
                 hot ? colours::kGround : colours::kAccent);
    p.setPen(entry.greyed ? colours::kTextDim : hot ? colours::kGround : colours::kText);
    p.drawText(row.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               entry.text);
  }
}

}  // namespace qv
