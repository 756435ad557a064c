/*
 * Draws and runs the input panel: one tile per input code, switch rows for layers on the left and
 * right, a row of hidden TOP buttons, and an inline rename box. Clicks and double-clicks are
 * mapped to tiles through InputPanelLayout. They are then passed to InputPanelControl, which
 * routes, renames, switches layers and sends the commands. The panel repaints and emits signals
 * for the window from what that control reports. Each tile's look comes from
 * InputPanelLayout::Face, built from the model and the window the panel is showing.
 */
#include "InputPanel.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "InputPanelAccessible.h"
#include "widgets/ControlId.h"
#include "widgets/WidgetColours.h"

namespace qv {

namespace {

using Rect = InputPanelLayout::Rect;

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

// The layout is scaled by the logical DPI against 96: for example, 144 dpi gives 1.5. The icons
// follow the device pixel ratio.
InputPanel::InputPanel(CommandEncoder& encoder, InfoSettings& settings, QWidget* parent)
    : QWidget(parent),
      model_(encoder.model()),
      control_(encoder, settings),
      layout_(logicalDpiX() / 96.0),
      icons_(devicePixelRatioF()) {
  // The static initialiser runs once per process, so the accessibility factory is installed only
  // when the first panel is built.
  static const bool accessible = (QAccessible::installFactory(&InputPanelAccessible::Create), true);
  Q_UNUSED(accessible);
  // paintEvent fills the whole rectangle with the ground colour, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  labelFont_ = font();
  labelFont_.setPixelSize(11);
  timingFont_ = labelFont_;
  timingFont_.setPixelSize(10);

  leftSwitches_ = new LayerSwitches(Qt::Vertical, kLeftMainId, this);
  rightSwitches_ = new LayerSwitches(Qt::Horizontal, kRightMainId, this);
  connect(leftSwitches_, &LayerSwitches::switched, this,
          [this](int window, bool on) { OnLayerSwitch(InputPanelControl::Row::Left, window, on); });
  connect(rightSwitches_, &LayerSwitches::switched, this, [this](int window, bool on) {
    OnLayerSwitch(InputPanelControl::Row::Right, window, on);
  });

  for (int k = 0; k < kWindowCount; ++k) {
    auto* b =
        new QPushButton(k == 0 ? QStringLiteral("TOP-M") : QStringLiteral("TOP-%1").arg(k), this);
    SetControlId(*b, kFirstTopId + k);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, k] {
      SetTopButtonsVisible(false);
      emit raiseWindowRequested(k);
    });
    topButtons_[k] = b;
  }

  nameBox_ = new NameBox(this);
  connect(nameBox_, &NameBox::committed, this, &InputPanel::CommitRename);

  setMinimumHeight(InputPanelLayout::kPanelHeight);
  // Switches start from the model's layer state rather than all off.
  RefreshLayerSwitches();
}

void InputPanel::LoadDisplayNames() {
  control_.LoadDisplayNames();
  update();
}

void InputPanel::InputChanged(int window, bool send) {
  // send is false when the command has already gone out, as after a route, so it is not sent
  // twice.
  if (send) control_.SendWindowInput(window);
  update();
  emit inputChanged(window);
}

void InputPanel::FollowWindow(int window) {
  if (control_.Follow(window)) InputChanged(window, false);
}

void InputPanel::RefreshLayerSwitches() {
  // Starts at window 1, so window 0's switches are never set from the model here.
  for (int k = 1; k < kWindowCount; ++k) {
    const bool on = InputPanelControl::LayerState(model_, k);
    leftSwitches_->SetState(k, on);
    rightSwitches_->SetState(k, on);
  }
}

void InputPanel::SetLayerSwitchesEnabled(bool enabled) {
  leftSwitches_->setEnabled(enabled);
  rightSwitches_->setEnabled(enabled);
}

void InputPanel::SetLoopOutSource(int tile) {
  // Any tile outside the input slots hides the marker.
  loopOutTile_ = tile >= 0 && tile < kInputSlotCount ? tile : -1;
  update();
}

void InputPanel::SetTopButtonsVisible(bool visible) {
  for (QPushButton* b : topButtons_) b->setVisible(visible);
}

void InputPanel::OnLayerSwitch(InputPanelControl::Row row, int window, bool on) {
  const InputPanelControl::LayerChange change = control_.SwitchLayer(row, window, on);
  const bool acted = change.logo || change.window;
  // Both rows show one state per window; a refused press falls back.
  leftSwitches_->SetState(window, acted ? on : !on);
  rightSwitches_->SetState(window, acted ? on : !on);
  if (change.logo) emit logoSwitched(on);
  if (change.window) emit layerSwitched(window, on);
}

void InputPanel::CommitRename() {
  // The guard stops a second commit when the box's committed signal and RouteTile both ask for
  // one.
  if (renameTarget_ < 0 || nameBox_->isHidden()) return;
  // The target is cleared before the rename, so the next repaint draws the tile's name line again.
  const int tile = std::exchange(renameTarget_, -1);
  nameBox_->hide();
  const std::string error = control_.Rename(tile, nameBox_->text().toStdString());
  update();
  if (!error.empty()) emit renameFailed(QString::fromStdString(error));
}

InputPanelLayout::TileFace InputPanel::face(int tile) const {
  return InputPanelLayout::Face(model_, tile, control_.panelWindow());
}

void InputPanel::PressTile(int tile) {
  RouteTile(model_.CurrentWindow, tile);
}

InputPanelControl::Click InputPanel::RouteTile(int window, int tile) {
  // Any open rename is committed before a tile click can change what the panel shows.
  CommitRename();
  const int before = control_.panelWindow();
  const InputPanelControl::Click click = control_.Route(window, tile);
  if (click == InputPanelControl::Click::Routed) {
    InputChanged(control_.panelWindow(), false);  // Route has sent it
  } else if (control_.panelWindow() != before) {
    update();  // refused on program, but the highlight moved to the window
  }
  return click;
}

bool InputPanel::SwitchLayer(int window, bool on) {
  // Honours the same enabled state as a press on the switches, and reports false when the switches
  // are disabled.
  if (!rightSwitches_->isEnabled()) return false;
  OnLayerSwitch(InputPanelControl::Row::Right, window, on);
  return true;
}

void InputPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  PressTile(layout_.TileAt(model_, at.x(), at.y()));
}

void InputPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int tile = layout_.NameStripAt(model_, at.x(), at.y());
  // Only a double-click on a name strip opens the rename box, pre-filled with the tile's current
  // display name.
  if (tile < 0) return;
  renameTarget_ = tile;
  nameBox_->Open(ToQRect(layout_.NameStrip(tile)),
                 QString::fromStdString(model_.InputLabels[tile].displayName));
}

void InputPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  leftSwitches_->setGeometry(ToQRect(InputPanelLayout::LeftSwitchArea()));
  rightSwitches_->setGeometry(ToQRect(layout_.RightSwitchArea(width())));
  const QRect top = ToQRect(layout_.TopButtonArea(width()));
  constexpr int kSpacing = 6;
  // Splits the area equally after the gaps: with four buttons over 300 px, each is (300 − 18) / 4
  // = 70 px.
  const int w = (top.width() - (kWindowCount - 1) * kSpacing) / kWindowCount;
  for (int k = 0; k < kWindowCount; ++k) {
    topButtons_[k]->setGeometry(top.left() + k * (w + kSpacing), top.top(), w, top.height());
  }
}

void InputPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colours::kGround);
  p.fillRect(QRect(0, height() - 1, width(), 1), colours::kSeparator);
  p.setRenderHint(QPainter::Antialiasing);
  if (loopOutTile_ >= 0) {
    p.setPen(QPen(colours::kAccent, 1));
    p.setBrush(colours::kAccentGround);
    // Shifting the edges by half a pixel puts the 1 px pen on whole pixels, and antialiasing is
    // then switched off again for the tiles.
    p.drawRoundedRect(
        QRectF(ToQRect(layout_.LoopOutMarker(loopOutTile_))).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < kInputCodeCount; ++i) PaintTile(p, i);
}

void InputPanel::PaintTile(QPainter& p, int tile) {
  const InputPanelLayout::TileFace face = this->face(tile);
  // Tiles whose face is not shown leave no mark and no text.
  if (!face.shown) return;
  const Rect& r = layout_.Tile(tile);
  const QImage& icon = icons_.Glyph(face.icon, face.highlighted);
  const QSize iconSize = icon.deviceIndependentSize().toSize();
  p.drawImage(ToQRect(InputPanelLayout::IconRect(tile, r, iconSize.width(), iconSize.height())),
              icon);
  // The signal lamp sits at the tile's bottom-left, which is why the label starts 16 px to its
  // right.
  p.drawImage(QPoint(r.left, r.bottom), icons_.Lamp(face.signal));

  // Texts may use the gap to the next tile but not the next tile's own room.
  constexpr int kText = InputPanelLayout::kTextHeight;
  // Texts may run 36 px past the tile into the gap, and are elided beyond that.
  const int room = r.Width() + 36;
  p.setPen(colours::kAccent);
  p.setFont(labelFont_);
  const QFontMetrics metrics(labelFont_);
  p.drawText(QRect(r.left + 16, r.bottom, room - 16, kText), Qt::AlignLeft | Qt::AlignVCenter,
             metrics.elidedText(QString::fromStdString(face.label), Qt::ElideRight, room - 16));
  // While a tile is being renamed its name line is not drawn, so the edit box does not cover old
  // text.
  if (tile != renameTarget_) {
    p.drawText(QRect(r.left, r.bottom + kText, room, kText), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(QString::fromStdString(face.displayName), Qt::ElideRight, room));
  }
  if (!face.timing.empty()) {
    const int centre = (r.left + r.right) / 2;
    // The timing line is centred under the tile and may be 40 px wider than it.
    const int width = r.Width() + 40;
    p.setFont(timingFont_);
    p.drawText(QRect(centre - width / 2, r.bottom + 2 * kText, width, kText - 2),
               Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(face.timing));
  }
}

}  // namespace qv
