/*
 * Paints one LED output port as a clickable button. A drawn area shows a rounded panel, a
 * connector glyph scaled to fit above a label band and the port's name, all coloured as marked
 * while SetActive(true) holds. An undrawn area paints nothing but the keyboard focus frame.
 */
#include "pages/led/LedPortArea.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "widgets/WidgetColours.h"

namespace qv {

namespace {

// The name takes a 14 px band at the bottom; the connector is drawn in units of a 64 × 20 box.
constexpr int kLabelHeight = 14;
constexpr qreal kConnectorWidth = 64;
constexpr qreal kConnectorHeight = 20;

}  // namespace

LedPortArea::LedPortArea(const QString& name, bool drawn, QWidget* parent)
    : QAbstractButton(parent), drawn_(drawn) {
  setText(name);
  // A click leaves the focus where it was, as on the page's other buttons.
  setFocusPolicy(Qt::TabFocus);
}

void LedPortArea::SetActive(bool active) {
  // A repaint happens only when the state really changes.
  if (active_ == active) return;
  active_ = active;
  update();
}

QSize LedPortArea::sizeHint() const {
  return {120, 40};
}

void LedPortArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts 1 px antialiased lines on pixel centres, so they stay sharp.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (drawn_) {
    p.setPen(QPen(colours::kLine, 1));
    p.setBrush(colours::kRaised);
    p.drawRoundedRect(area, 4, 4);
    if (active_) {
      p.setPen(QPen(colours::kAccent, 2));
      p.setBrush(colours::kAccentGround);
      p.drawRoundedRect(area.adjusted(1, 1, -1, -1), 4, 4);
    }
    // The connector gets only the space above the label band.
    DrawConnector(p, QRectF(0, 0, width(), height() - kLabelHeight));
    p.setPen(active_ ? colours::kAccentBright : colours::kText);
    p.drawText(QRect(0, height() - kLabelHeight - 1, width(), kLabelHeight),
               Qt::AlignHCenter | Qt::AlignBottom, text());
  }
  // The focus frame is drawn whether or not the area is drawn.
  if (hasFocus()) {
    p.setPen(QPen(colours::kAccent, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(2, 2, -2, -2));
  }
}

// A DVI receptacle: the shell with its cut corners, three rows of pins and
// the flat blade with its four pins beside them.
void LedPortArea::DrawConnector(QPainter& p, const QRectF& room) const {
  // The scale never goes above 1: at a height of 40 the room is 26 and (26 - 4) / 20 = 1.1, so 1;
  // at 30 it gives 12 / 20 = 0.6.
  const qreal scale = std::min(1.0, (room.height() - 4) / kConnectorHeight);
  // Centres the scaled box in the room, shifted 1 px down.
  const QPointF at(room.center().x() - kConnectorWidth * scale / 2,
                   room.center().y() - kConnectorHeight * scale / 2 + 1);
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  const QColor glyph = active_ ? colours::kAccentBright : colours::kTextSoft;
  QPen pen(glyph, 1.4);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(colours::kGround);
  p.drawPolygon(QPolygonF({{0, 0}, {64, 0}, {64, 14}, {58, 20}, {6, 20}, {0, 14}}));
  p.setPen(Qt::NoPen);
  p.setBrush(glyph);
  for (int row = 0; row < 3; ++row) {
    // Eight pins per row, 4.2 units apart from x 7 to 36.4, on rows at y 5, 10 and 15.
    for (int pin = 0; pin < 8; ++pin) p.drawEllipse(QPointF(7 + pin * 4.2, 5 + row * 5), 1, 1);
  }
  p.drawRect(QRectF(44, 9.3, 14, 1.4));
  for (const QPointF& pin : {QPointF(47, 5), QPointF(55, 5), QPointF(47, 15), QPointF(55, 15)}) {
    p.drawEllipse(pin, 1, 1);
  }
  p.restore();
}

}  // namespace qv
