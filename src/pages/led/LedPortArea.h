#pragma once
// One output port of the LED configuration page: an area a click chooses,
// a button for assistive tools named after the port. A drawn area shows the
// port's connector with its name along the bottom edge, marked while it is
// the port routed for configuration; an undrawn one is only a place to click
// (it shows a focus frame when reached by keyboard, so that Tab never lands
// on nothing visible).

#include <QAbstractButton>

namespace qv {

class LedPortArea final : public QAbstractButton {
  Q_OBJECT

 public:
  LedPortArea(const QString& name, bool drawn, QWidget* parent = nullptr);

  void SetActive(bool active);
  bool active() const { return active_; }
  bool drawn() const { return drawn_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawConnector(QPainter& p, const QRectF& room) const;

  const bool drawn_;
  bool active_ = false;
};

}  // namespace qv
