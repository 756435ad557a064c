/*
 * Fills the widget orange and outlines the stored rectangle; Show repaints only when the rectangle
 * changes.
 */
#include "pages/logo/LogoPreview.h"

#include <QPainter>

namespace qv {

namespace {

const QColor kFrame{255, 174, 0};

}  // namespace

void LogoPreview::Show(const std::optional<LogoControl::Rect>& rect) {
  if (rect == rect_) return;
  rect_ = rect;
  update();
}

void LogoPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kFrame);
  if (!rect_) return;
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // Width and height are drawn less one, since a one-pixel outline covers one more pixel than the
  // size.
  p.drawRect(rect_->x, rect_->y, std::max(0, rect_->w - 1), std::max(0, rect_->h - 1));
}

}  // namespace qv
