/*
 * Draws the cells of a CanvasModel and turns mouse and arrow keys into calls on that model and
 * into signals for the page. Painting runs in layers: the background and optional grid, each cell
 * in the model's paint order, the dotted overlaps, the snap guide, the rubber band, and last the
 * switcher frames. A mouse press, move or release maps to the model's Press, Move or Release;
 * after any of these that can change cells the canvas repaints and emits cellsChanged so the page
 * can move what lies over the cells. Arrow keys become nudged signals, and the last key release is
 * kept so a held key's repeats can be recognised.
 */
#include "pages/main/CPictureCtrl.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "pages/main/CPictureCtrlAccessible.h"
#include "widgets/WidgetColours.h"

namespace qv {

namespace {

// Height of each frame's title bar; the coloured frame starts below it.
constexpr int kTitleHeight = 26;
// Pen width of the coloured frames; half of it is added to the insets, since a wide pen is centred
// on the line it draws.
constexpr int kFrameWidth = 6;

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

Qt::CursorShape QtCursor(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hand:
      // The model's Hand shape shows as the move cursor, not as a pointing hand.
      return Qt::SizeAllCursor;
    case CursorShape::WestEast:
      return Qt::SizeHorCursor;
    case CursorShape::NorthSouth:
      return Qt::SizeVerCursor;
    case CursorShape::NorthWestSouthEast:
      return Qt::SizeFDiagCursor;
    case CursorShape::NorthEastSouthWest:
      return Qt::SizeBDiagCursor;
    case CursorShape::Arrow:
      break;
  }
  return Qt::ArrowCursor;
}

QFont CellFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

}  // namespace

CPictureCtrl::CPictureCtrl(CanvasModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  // The static's initialiser runs once per process, so the factory is installed only when the
  // first canvas is built; the comma expression exists only to give the static a value.
  static const bool accessible =
      (QAccessible::installFactory(&CPictureCtrlAccessible::Create), true);
  Q_UNUSED(accessible);
  // paintEvent fills its whole area first, so Qt need not erase the background before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Pressing a window gives the canvas the arrow keys.
  setFocusPolicy(Qt::ClickFocus);
  // With tracking, moves arrive without a button held, so the cursor can change over edges before
  // any drag starts.
  setMouseTracking(true);
  setFont(CellFont());
}

void CPictureCtrl::SetGrid(bool on) {
  grid_ = on;
  update();
}

void CPictureCtrl::SetVideo(bool on) {
  video_ = on;
  update();
}

void CPictureCtrl::SetSwitcherFrames(bool on) {
  switcherFrames_ = on;
  update();
}

void CPictureCtrl::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), colours::kCellFill);
  if (grid_) {
    p.setPen(colours::kTextBright);
    const QRect area = event->rect();
    // Dots sit on multiples of kGridStep; each loop starts from the area's edge rounded down, so a
    // partial repaint stays aligned, e.g. top 95 starts at 95 - 15 = 80.
    for (int y = area.top() - area.top() % kGridStep; y <= area.bottom(); y += kGridStep) {
      for (int x = area.left() - area.left() % kGridStep; x <= area.right(); x += kGridStep) {
        p.drawPoint(x, y);
      }
    }
  }
  for (const CCell* cell : model_.PaintOrder()) PaintCell(p, *cell);

  p.setPen(QPen(colours::kOverlap, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // The rectangle shrinks by one pixel because a 1-pixel drawRect covers one pixel more than the
  // rectangle's width and height.
  for (const Rect& overlap : model_.Overlaps()) p.drawRect(ToQRect(overlap).adjusted(0, 0, -1, -1));

  const SnapGuide& guide = model_.snapGuide();
  if (guide.kind != SnapGuide::Kind::None) {
    p.setPen(QPen(Qt::yellow, 2));
    const QRect t = ToQRect(guide.target);
    // A corner guide is a 10 by 10 square whose top-left sits on the target's corner.
    const auto square = [&](QPoint corner) { p.drawRect(QRect(corner, QSize(10, 10))); };
    switch (guide.kind) {
      case SnapGuide::Kind::LeftEdge:
        p.drawLine(t.topLeft(), t.bottomLeft());
        break;
      case SnapGuide::Kind::TopEdge:
        p.drawLine(t.topLeft(), t.topRight());
        break;
      case SnapGuide::Kind::RightEdge:
        p.drawLine(t.topRight(), t.bottomRight());
        break;
      case SnapGuide::Kind::BottomEdge:
        p.drawLine(t.bottomLeft(), t.bottomRight());
        break;
      case SnapGuide::Kind::TopLeft:
        square(t.topLeft());
        break;
      case SnapGuide::Kind::BottomLeft:
        square(t.bottomLeft());
        break;
      case SnapGuide::Kind::TopRight:
        square(t.topRight());
        break;
      case SnapGuide::Kind::BottomRight:
        square(t.bottomRight());
        break;
      case SnapGuide::Kind::None:
        break;
    }
  }
  if (const auto band = model_.RubberBand()) {
    p.setPen(QPen(colours::kTextBright, 1, Qt::DotLine));
    p.drawRect(ToQRect(*band).adjusted(0, 0, -1, -1));
  }
  if (switcherFrames_) PaintFrames(p);
}

void CPictureCtrl::PaintCell(QPainter& p, const CCell& cell) const {
  const QRect r = ToQRect(cell.canvasRect());
  // A cell with an empty rectangle draws nothing, not even a screen's name.
  if (r.isEmpty()) return;
  // Three styles: an outlined screen as a dotted frame only; a window with live video as a frame
  // only, so its video view shows through; anything else filled, with three lines of text.
  if (cell.IsScreen() && cell.outline()) {
    p.setPen(QPen(colours::kScreenName, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else if (cell.IsWindow() && video_) {
    p.setPen(cell.selected() ? colours::kCellSelected : colours::kCellFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else {
    // Unselected screens take the screen fill, and their text is drawn in the cell fill colour so
    // that it stands out.
    p.fillRect(r, cell.IsScreen() && !cell.selected() ? colours::kScreenFill : colours::kCellFill);
    QColor text = colours::kTextBright;
    if (cell.IsScreen() && !cell.selected()) text = colours::kCellFill;
    // A locked window that is not selected draws its text in the screen name colour.
    if (cell.IsWindow() && cell.locked() && !cell.selected()) text = colours::kScreenName;
    const Point shown = cell.ShownPosition();
    const Rect& device = cell.deviceRect();
    const QString lines[] = {
        QString::fromStdString(cell.name()),
        QStringLiteral("Pos:[%1,%2]").arg(shown.x).arg(shown.y),
        QStringLiteral("Size:[%1,%2]").arg(device.Width()).arg(device.Height()),
    };
    p.save();
    // The clip keeps the text inside small cells; when a cell is shorter than three lines, the
    // lower lines are cut off.
    p.setClipRect(r);
    p.setPen(text);
    const int lineHeight = p.fontMetrics().height();
    for (int i = 0; i < 3; ++i) {
      p.drawText(QRect(r.left() + 2, r.top() + i * lineHeight, r.width() - 2, lineHeight),
                 Qt::AlignLeft | Qt::AlignTop, lines[i]);
    }
    p.restore();
    p.setPen(cell.selected() ? colours::kCellSelected : colours::kCellFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // Screens get their name at the bottom right in every style, outlined ones included.
  if (cell.IsScreen()) {
    p.setPen(colours::kScreenName);
    p.drawText(r.adjusted(0, 0, -2, -2), Qt::AlignRight | Qt::AlignBottom,
               QString::fromStdString(cell.name()));
  }
}

void CPictureCtrl::PaintFrames(QPainter& p) const {
  QFont title = font();
  title.setPixelSize(20);
  p.setFont(title);
  // The two halves split the height, and an odd height gives the extra row to the program half,
  // e.g. 601 gives 300 and 301.
  const int half = height() / 2;
  const struct {
    QRect area;
    QColor colour;
    const char* text;
  } frames[] = {{QRect(0, 0, width(), half), colours::kPreviewFrame, "PREVIEW"},
                {QRect(0, half, width(), height() - half), colours::kProgramFrame, "PROGRAM"}};
  for (const auto& f : frames) {
    const QRect bar(f.area.left(), f.area.top(), f.area.width(), kTitleHeight);
    p.fillRect(bar, colours::kCellTitle);
    p.setPen(QPen(f.colour, kFrameWidth));
    p.setBrush(Qt::NoBrush);
    // The frame starts 3 pixels inside on the left and below the title bar, and 2 pixels inside on
    // the right and bottom, each moved by half the pen width so the whole 6-pixel stroke stays in
    // its half.
    p.drawRect(
        QRect(QPoint(f.area.left() + 3 + kFrameWidth / 2, bar.bottom() + 3 + kFrameWidth / 2),
              QPoint(f.area.right() - 2 - kFrameWidth / 2, f.area.bottom() - 2 - kFrameWidth / 2)));
    p.setPen(f.colour);
    p.drawText(bar.adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop, f.text);
  }
  // The widget's font is put back after the larger title font.
  p.setFont(font());
}

void CPictureCtrl::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to QWidget, so the right button still reaches the context menu.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint q = event->position().toPoint();
  // Ctrl is passed as a flag; Press gives a handle only when the press landed on a cell.
  const auto pressed = model_.Press({q.x(), q.y()}, event->modifiers() & Qt::ControlModifier);
  update();
  emit cellsChanged();
  // cellsChanged is emitted after every left press, since a press on no cell can still change the
  // selection; cellPressed is emitted only when a cell was hit.
  if (pressed) emit cellPressed(*pressed);
}

void CPictureCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint q = event->position().toPoint();
  const DragMode before = model_.dragMode();
  // The cursor follows every move, but a repaint and cellsChanged happen only when a drag was
  // already under way before the move, so hovering alone does not repaint.
  ApplyCursor(model_.Move({q.x(), q.y()}));
  if (before == DragMode::None) return;
  update();
  emit cellsChanged();
}

void CPictureCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // Release gives a handle only when a drag changed a cell; the screen flag lets the page tell
  // screens from windows.
  const auto changed = model_.Release();
  update();
  emit cellsChanged();
  if (changed) {
    const CCell* cell = model_.Cell(*changed);
    emit cellChanged(*changed, cell && cell->IsScreen());
  }
}

bool CPictureCtrl::PressCell(CellHandle cell) {
  // When the model refuses the selection, nothing is focused, repainted or emitted.
  if (!model_.Select(cell)) return false;
  setFocus(Qt::OtherFocusReason);
  update();
  emit cellsChanged();
  emit cellPressed(cell);
  return true;
}

void CPictureCtrl::keyPressEvent(QKeyEvent* event) {
  using Direction = WindowNudge::Direction;
  WindowNudge nudge;
  switch (event->key()) {
    case Qt::Key_Left:
      nudge.direction = Direction::Left;
      break;
    case Qt::Key_Right:
      nudge.direction = Direction::Right;
      break;
    case Qt::Key_Up:
      nudge.direction = Direction::Up;
      break;
    case Qt::Key_Down:
      nudge.direction = Direction::Down;
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  // The keypad flag is removed, so the keypad's arrows act like the main arrows.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Any modifier other than Shift and Alt leaves the key to QWidget, so Ctrl+Left, for example, is
  // not a nudge.
  if (modifiers & ~(Qt::ShiftModifier | Qt::AltModifier)) return QWidget::keyPressEvent(event);
  // Shift picks the larger step and Alt resizes instead of moving; the two can combine.
  nudge.amount = modifiers & Qt::ShiftModifier ? WindowNudge::kShiftStep : WindowNudge::kStep;
  nudge.resize = (modifiers & Qt::AltModifier) != 0;
  event->accept();
  // Without detectable auto-repeat the window system repeats a held key as
  // a release and a press at the same moment; the toolkit marks the press
  // as a repeat only when both are queued together, which a busy machine
  // misses. Events made without a time (synthesised ones) carry 0.
  const bool repeat = event->isAutoRepeat() || (releasedAt_ != 0 && event->key() == releasedKey_ &&
                                                event->timestamp() == releasedAt_);
  emit nudged(nudge, repeat);
}

void CPictureCtrl::keyReleaseEvent(QKeyEvent* event) {
  // Every release is kept, not only arrow releases; the next press compares its key and timestamp
  // with this one.
  releasedKey_ = event->key();
  releasedAt_ = event->timestamp();
  QWidget::keyReleaseEvent(event);
}

void CPictureCtrl::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The menu runs modally, and its one entry emits topSetRequested.
  menu.addAction(topSetText_, this, &CPictureCtrl::topSetRequested);
  menu.exec(event->globalPos());
}

void CPictureCtrl::ApplyCursor(CursorShape shape) {
  const Qt::CursorShape wanted = QtCursor(shape);
  // The cursor is set only when its shape changes, since this runs on every mouse move.
  if (cursor().shape() != wanted) setCursor(wanted);
}

}  // namespace qv
