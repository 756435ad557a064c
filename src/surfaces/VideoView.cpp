/*
 * Hosts one live video picture in either of two modes, chosen once in the constructor: a native
 * X11 child window that an SdlSurface draws into, or a plain widget that paints the image an
 * ImageSurface keeps. Exactly one of sdl_ and image_ is set, and every setter passes its state on
 * to whichever exists. In toolkit mode the ImageSurface's callback posts a repaint through
 * postToUi, and the shared alive_ pointer lets that repaint detect a destroyed view. Mouse events
 * are re-targeted to mouseTarget_ in its own coordinates.
 */
#include "surfaces/VideoView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "surfaces/SdlVideoThread.h"
#include "widgets/WidgetColours.h"

namespace qv {

VideoView::VideoView(const Setup& setup, QWidget* mouseTarget, QWidget* parent)
    : QWidget(parent), mouseTarget_(mouseTarget), alive_(std::make_shared<VideoView*>(this)) {
  setMouseTracking(true);
  // The library draws into X11 windows only; any other platform gets the
  // toolkit's drawing.
  const bool library = setup.video && setup.video->available() &&
                       QGuiApplication::platformName() == QLatin1String("xcb");
  // These attributes give the widget its own native window that Qt never paints or clears, and
  // winId() below creates it so the library gets a real window handle.
  if (library) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    sdl_ =
        std::make_unique<SdlSurface>(*setup.video, static_cast<std::uintptr_t>(winId()),
                                     setup.frameWidth, setup.frameHeight, setup.kind, setup.font);
    // Returning here leaves image_ null, so renderer() and paintEvent take the library path.
    return;
  }
  std::weak_ptr<VideoView*> alive = alive_;
  const auto post = setup.postToUi;
  // The callback holds only a weak pointer, so a repaint queued just before the view is destroyed
  // locks nothing and does nothing.
  image_ = std::make_unique<ImageSurface>(setup.frameWidth, setup.frameHeight, [alive, post] {
    post([alive] {
      if (const auto view = alive.lock()) (*view)->update();
    });
  });
}

VideoView::~VideoView() {
  // Expiring alive_ first makes any repaint still queued on the user-interface thread a no-op from
  // here on.
  alive_.reset();
  sdl_.reset();  // lets go of the native window before it goes
}

PictureRenderer& VideoView::renderer() {
  if (sdl_) return *sdl_;
  return *image_;
}

int VideoView::picturesShown() const {
  return image_ ? image_->pictures() : 0;
}

QImage VideoView::shownImage() const {
  return image_ ? image_->image() : QImage();
}

void VideoView::SetSource(const Rect& source) {
  if (sdl_) sdl_->SetSource(source);
  if (image_) image_->SetSource(source);
}

void VideoView::SetLabel(const QString& label) {
  // An unchanged label costs neither a library update nor a repaint.
  if (label == label_) return;
  label_ = label;
  if (sdl_) sdl_->SetLabel(label.toStdString());
  update();
}

void VideoView::SetShown(bool shown) {
  if (sdl_) sdl_->SetShown(shown);
  if (image_) image_->SetShown(shown);
  setVisible(shown);
}

void VideoView::ShowPlaceholder(bool selected) {
  if (sdl_) sdl_->ShowPlaceholder(selected);
}

QPaintEngine* VideoView::paintEngine() const {
  // The library owns the native window's pixels.
  return sdl_ ? nullptr : QWidget::paintEngine();
}

void VideoView::paintEvent(QPaintEvent*) {
  // With the library the paint engine is null, so a QPainter here could not draw.
  if (sdl_) return;
  QPainter p(this);
  const QImage image = image_->image();
  // A null image, as before the first picture, shows the cell fill instead.
  if (image.isNull()) {
    p.fillRect(rect(), colours::kCellFill);
  } else {
    p.drawImage(rect(), image);
  }
  if (!label_.isEmpty()) {
    QFont font = p.font();
    // The label scales with the view: 240 rows give 30 pixels, while 60 rows would give 7 and are
    // raised to 10.
    font.setPixelSize(std::max(10, height() / 8));
    p.setFont(font);
    p.setPen(colours::kOverlayLabel);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, label_);
  }
}

void VideoView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (sdl_) sdl_->Placed(width(), height());
}

void VideoView::Forward(QMouseEvent* event) {
  // With no target, or one since deleted (the QPointer reads null), the event is ignored so Qt
  // passes it to the parent.
  if (!mouseTarget_) return event->ignore();
  const QPointF global = event->globalPosition();
  // The global position is mapped into the target's coordinates, so it sees a press at the same
  // screen point as if made on itself.
  QMouseEvent forwarded(event->type(), mouseTarget_->mapFromGlobal(global), global, event->button(),
                        event->buttons(), event->modifiers());
  QCoreApplication::sendEvent(mouseTarget_, &forwarded);
}

void VideoView::mousePressEvent(QMouseEvent* event) {
  Forward(event);
}
void VideoView::mouseMoveEvent(QMouseEvent* event) {
  Forward(event);
}
void VideoView::mouseReleaseEvent(QMouseEvent* event) {
  Forward(event);
}
void VideoView::mouseDoubleClickEvent(QMouseEvent* event) {
  Forward(event);
}

}  // namespace qv
