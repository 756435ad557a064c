/*
 * Shows the caption image over a checkered ground, in a strip above a horizontal scroll bar. The
 * scroll bar's value is the number of picture pixels hidden on the left. SetPicture and resizes
 * refit its range, and painting, the scroll bar and a mouse drag all read or write that one value.
 */
#include "pages/caption/CaptionPreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/ControlId.h"
#include "widgets/WidgetColours.h"

namespace qv {

namespace {

constexpr int kScrollId = 1546;
constexpr int kScrollHeight = 16;
constexpr int kChecker = 8;

}  // namespace

CaptionPreview::CaptionPreview(QWidget* parent) : QWidget(parent) {
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  SetControlId(*scroll_, kScrollId);
  connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
  setCursor(Qt::OpenHandCursor);
  setMinimumHeight(kStripHeight + kScrollHeight);
}

int CaptionPreview::offset() const {
  return scroll_->value();
}

QRect CaptionPreview::Strip() const {
  return QRect(0, 0, width(), height() - kScrollHeight);
}

void CaptionPreview::SetPicture(const QImage& picture) {
  picture_ = picture;
  FitScrollRange();
  update();
}

void CaptionPreview::FitScrollRange() {
  const int width = Strip().width();
  // The range runs from 0 to the part that does not fit: a 600-pixel picture in a 560-pixel strip
  // scrolls 0..40, and a narrower picture cannot scroll.
  scroll_->setRange(0, std::max(0, picture_.width() - width));
  scroll_->setPageStep(std::max(1, width));
  scroll_->setSingleStep(std::max(1, width / 20));
}

void CaptionPreview::resizeEvent(QResizeEvent*) {
  scroll_->setGeometry(0, height() - kScrollHeight, width(), kScrollHeight);
  FitScrollRange();
}

void CaptionPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect strip = Strip();
  // A checker behind the caption: what a translucent or transparent
  // background lets through on the wall.
  for (int y = 0; y < strip.height(); y += kChecker) {
    for (int x = 0; x < strip.width(); x += kChecker) {
      // Squares alternate along both axes: (0,0) is dark, while (8,0) and (0,8) are light.
      const bool dark = ((x + y) / kChecker) % 2 == 0;
      painter.fillRect(x, y, kChecker, kChecker, dark ? colours::kSunken : colours::kRaised);
    }
  }
  painter.setClipRect(strip);
  // A picture lower than the strip is centred vertically; a taller one starts above the top, and
  // the clip cuts both edges.
  painter.drawImage(QPoint(-offset(), (strip.height() - picture_.height()) / 2), picture_);
  painter.setClipping(false);
  painter.setPen(colours::kLine);
  painter.drawRect(strip.adjusted(0, 0, -1, -1));
}

void CaptionPreview::mousePressEvent(QMouseEvent* event) {
  dragFrom_ = offset() + static_cast<int>(event->position().x());
  setCursor(Qt::ClosedHandCursor);
}

void CaptionPreview::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    // With offset 100 and a press at x 50, dragFrom_ is 150; moving to x 20 sets 130, so the
    // picture follows the hand. The scroll bar keeps the value inside its range.
    scroll_->setValue(dragFrom_ - static_cast<int>(event->position().x()));
  }
}

void CaptionPreview::mouseReleaseEvent(QMouseEvent*) {
  setCursor(Qt::OpenHandCursor);
}

}  // namespace qv
