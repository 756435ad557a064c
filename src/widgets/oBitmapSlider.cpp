/*
 * Draws and drives a horizontal slider whose positions map to pixels through XOf and back through
 * PositionAt, both keeping half a thumb clear at each end so the thumb never leaves the widget.
 * SetPosition is the quiet path: it clamps, repaints and tells assistive technology, but emits
 * nothing. MoveTo wraps it and emits moved, and every mouse and key action goes through MoveTo. A
 * left press either starts a drag or steps once by the click step. While dragging, move events
 * follow the pointer less the grab offset, and the release ends the drag and emits released.
 */
#include "oBitmapSlider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AccessibleFactory.h"
#include "WidgetColours.h"

namespace qv {

namespace {
constexpr int kChannelHeight = 4;
// With a thumb 10 wide this is 5: the thumb's centre, and so the reachable positions, stay at
// least this far from either edge.
constexpr int kHalfThumb = oBitmapSlider::kThumbWidth / 2;
}  // namespace

oBitmapSlider::oBitmapSlider(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory();
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize oBitmapSlider::sizeHint() const {
  return {160, kThumbHeight + 4};
}

void oBitmapSlider::SetRange(int minimum, int maximum) {
  // Reversed limits are swapped, so SetRange(100, 0) gives 0..100; the current position is then
  // clamped into the new range.
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
  SetPosition(position_);
}

void oBitmapSlider::SetPosition(int position) {
  const int limited = std::clamp(position, minimum_, maximum_);
  // An unchanged position ends here, with no repaint and no value-change event for assistive
  // technology.
  if (limited == position_) return;
  position_ = limited;
  update();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, position_);
    QAccessible::updateAccessibility(&event);
  }
}

int oBitmapSlider::XOf(int position) const {
  const int span = width() - kThumbWidth;
  // Worked example: width 170 gives span 160; with range 0..100, position 50 maps to 5 + lround(50
  // * 160 / 100) = 85. An empty range or a widget no wider than the thumb puts the thumb at the
  // left end.
  if (maximum_ == minimum_ || span <= 0) return kHalfThumb;
  return kHalfThumb + static_cast<int>(std::lround(static_cast<double>(position - minimum_) * span /
                                                   (maximum_ - minimum_)));
}

int oBitmapSlider::PositionAt(int x) const {
  const int span = width() - kThumbWidth;
  if (span <= 0) return minimum_;
  // The inverse of XOf: with width 170, x = 85 gives (85 - 5) / 160 = 0.5, so position 50. The
  // clamp makes a pointer beyond either end give the minimum or the maximum.
  const double fraction = std::clamp(static_cast<double>(x - kHalfThumb) / span, 0.0, 1.0);
  return minimum_ + static_cast<int>(std::lround(fraction * (maximum_ - minimum_)));
}

QRect oBitmapSlider::thumbRect() const {
  return {XOf(position_) - kHalfThumb, (height() - kThumbHeight) / 2, kThumbWidth, kThumbHeight};
}

void oBitmapSlider::MoveTo(int position) {
  SetPosition(position);
  // The clamped position is reported, and it is reported even when it did not change (End pressed
  // at the maximum still emits moved).
  emit moved(position_);
}

void oBitmapSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int x = event->position().toPoint().x();
  // Measured from the thumb's centre, so the sign tells on which side of the thumb the click fell.
  const int offset = x - XOf(position_);
  if (std::abs(offset) <= kHalfThumb) {
    // Qt keeps sending the mouse to this widget until the button is released.
    dragging_ = true;
    grabOffset_ = offset;
  } else {
    // A click on the channel steps once towards the pointer: moving far is
    // for the thumb and the keys, never for a click that may be a slip.
    MoveTo(position_ + (offset < 0 ? -clickStep_ : clickStep_));
  }
  event->accept();
}

void oBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // Subtracting the grab offset keeps the thumb under the same point of the pointer instead of
  // jumping its centre to the pointer.
  const int position = PositionAt(event->position().toPoint().x() - grabOffset_);
  if (position != position_) MoveTo(position);
}

void oBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Releases of other buttons, or without a drag, are ignored, so released fires once per drag.
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  // Repaints because the thumb's face loses the dragging colour.
  update();
  emit released(position_);
}

void oBitmapSlider::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      // Up lowers the position like Left, and Down raises it like Right.
      MoveTo(position_ - 1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      MoveTo(position_ + 1);
      break;
    case Qt::Key_PageUp:
      MoveTo(position_ - pageStep());
      break;
    case Qt::Key_PageDown:
      MoveTo(position_ + pageStep());
      break;
    case Qt::Key_Home:
      MoveTo(minimum_);
      break;
    case Qt::Key_End:
      MoveTo(maximum_);
      break;
    default:
      // Unhandled keys go to QWidget and the event is not accepted here, so Tab and shortcuts keep
      // working.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void oBitmapSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  const QRectF channel(kHalfThumb, (height() - kChannelHeight) / 2.0, width() - kThumbWidth,
                       kChannelHeight);
  p.setPen(colours::kLine);
  p.setBrush(colours::kGround);
  p.drawRoundedRect(channel, 2, 2);
  // The part of the channel up to the thumb carries the accent.
  QRectF filled = channel;
  // The filled part ends at the thumb's centre, so at the minimum only the rounded left end shows.
  filled.setRight(XOf(position_));
  p.setPen(Qt::NoPen);
  p.setBrush(enabled ? colours::kAccent.darker(140) : colours::kLine);
  p.drawRoundedRect(filled, 2, 2);

  const QRectF thumb = QRectF(thumbRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A disabled slider shows the raised colour; dragging or focus shows the accent; otherwise the
  // soft text colour.
  const QColor face = !enabled                  ? colours::kRaised
                      : dragging_ || hasFocus() ? colours::kAccent
                                                : colours::kTextSoft;
  p.setPen(QPen(colours::kGround, 1));
  p.setBrush(face);
  p.drawRoundedRect(thumb, 2, 2);
  p.setPen(QPen(face.darker(160), 1));
  const qreal mid = thumb.center().x();
  // The grip line runs down the thumb's middle, inset 5 pixels from its top and bottom.
  p.drawLine(QPointF(mid, thumb.top() + 5), QPointF(mid, thumb.bottom() - 5));
}

}  // namespace qv
