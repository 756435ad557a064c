#pragma once
// The logo page's picture of the working rectangle: an orange frame that
// stands for window 3 (Normal use) or the output (Logo use), with the
// rectangle outlined in black where it lies.

#include <QWidget>
#include <optional>

#include "logic/logo/LogoControl.h"

namespace qv {

class LogoPreview final : public QWidget {
  Q_OBJECT

 public:
  explicit LogoPreview(QWidget* parent = nullptr) : QWidget(parent) {}

  void Show(const std::optional<LogoControl::Rect>& rect);
  const std::optional<LogoControl::Rect>& shown() const { return rect_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<LogoControl::Rect> rect_;
};

}  // namespace qv
