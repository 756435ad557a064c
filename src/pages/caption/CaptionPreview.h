#pragma once
// The local preview of a caption: a strip as high as the caption shows it in
// its colours over a ground that tells the background modes apart, scrolled
// sideways by its scroll bar or by dragging it with the mouse.

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace qv {

class CaptionPreview final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStripHeight = 60;

  explicit CaptionPreview(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  QScrollBar& scrollBar() const { return *scroll_; }
  int offset() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect Strip() const;
  void FitScrollRange();

  QImage picture_;
  QScrollBar* scroll_ = nullptr;
  int dragFrom_ = 0;  // where the drag started, in picture pixels
};

}  // namespace qv
