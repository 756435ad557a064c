#pragma once
// The layout canvas on screen: draws the cells of a CanvasModel (screens,
// windows, their texts, overlaps, the snap guide and the preview/program
// frames) and turns the mouse into the model's press, move and release, and
// the arrow keys into nudges of the current window. The page acts on what
// those return. Assistive tools see it as one object (the page names it
// "Layout") with a child for each shown cell.

#include <QWidget>

#include "canvas/CanvasModel.h"
#include "logic/main/WindowNudge.h"

namespace qv {

class CPictureCtrl final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGridStep = 40;

  CPictureCtrl(CanvasModel& model, QWidget* parent = nullptr);

  void SetGrid(bool on);
  // The preview and program halves framed green and red (switcher modes).
  void SetSwitcherFrames(bool on);
  // With live video the window cells are drawn as frames only: their video
  // windows show the rest.
  void SetVideo(bool on);
  // Text of the context menu's one entry.
  void SetTopSetText(const QString& text) { topSetText_ = text; }
  const QString& topSetText() const { return topSetText_; }

  CanvasModel& model() const { return model_; }
  // A press on the cell, as assistive tools make it: the cell becomes
  // current and the canvas takes the keyboard. False when no press could
  // take it.
  bool PressCell(CellHandle cell);

 signals:
  void cellPressed(CellHandle cell);
  // A drag that moved or resized `cell` ended.
  void cellChanged(CellHandle cell, bool screen);
  // The context menu's entry: show the "TOP" buttons.
  void topSetRequested();
  // Cells moved, resized, were raised or changed selection: what lies over
  // them follows.
  void cellsChanged();
  // An arrow key; `held` for the key's auto-repeat.
  void nudged(const WindowNudge& nudge, bool held);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void PaintCell(class QPainter& p, const CCell& cell) const;
  void PaintFrames(QPainter& p) const;
  void ApplyCursor(CursorShape shape);

  CanvasModel& model_;
  bool grid_ = true;
  bool switcherFrames_ = false;
  bool video_ = false;
  QString topSetText_ = "Top Setting";
  // The last arrow key released and when (the window system's time).
  int releasedKey_ = 0;
  quint64 releasedAt_ = 0;
};

}  // namespace qv
