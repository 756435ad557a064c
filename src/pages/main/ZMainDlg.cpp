/*
 * Wires the layout canvas, its undo history and the tracking of sent placements to the processor,
 * and optionally live preview video over the cells. Canvas signals lead to layout_'s MakeCurrent,
 * CommitDrag or Nudged; placements go out through placements_ and are recorded in history_, whose
 * undo and redo come back through ApplyPlacement. After most changes Repaint applies the locks
 * again, updates the undo controls, and moves and restacks the video views to follow the cells.
 * Processor replies and requests from other pages update the layout and then repaint.
 */
#include "pages/main/ZMainDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QWheelEvent>

#include "i18n/ShippedFiles.h"
#include "link/PreviewSize.h"
#include "link/ReplyDispatcher.h"
#include "link/Scheduler.h"
#include "pages/main/CPictureCtrl.h"
#include "pages/main/ZShowVideoDlg.h"
#include "surfaces/SdlVideoThread.h"
#include "video/PreviewReceivers.h"
#include "widgets/LanguageTexts.h"

namespace qv {

namespace {

// The one clock all of placements_'s calls are timed by.
PlacementTracker::Clock::time_point Now() {
  return PlacementTracker::Clock::now();
}

}  // namespace

ZMainDlg::ZMainDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, kNoTitle, parent),
      ui_(context.ui),
      dispatcher_(context.dispatcher),
      model_(context.model),
      locks_(context.locks),
      layout_(context.encoder, context.locks),
      placements_(context.encoder),
      alive_(std::make_shared<ZMainDlg*>(this)) {
  canvas_ = new CPictureCtrl(layout_.canvas(), this);
  // A default name until ApplyLanguage gives the translated one.
  canvas_->setAccessibleName(QStringLiteral("Layout"));
  connect(canvas_, &CPictureCtrl::cellPressed, this, &ZMainDlg::OnCellPressed);
  connect(canvas_, &CPictureCtrl::cellChanged, this, &ZMainDlg::OnCellChanged);
  connect(canvas_, &CPictureCtrl::cellsChanged, this, &ZMainDlg::SyncVideoViews);
  connect(canvas_, &CPictureCtrl::nudged, this, &ZMainDlg::OnNudged);

  connect(&history_, &LayoutHistory::placementWanted, this, &ZMainDlg::ApplyPlacement);
  // indexChanged follows every push, undo, redo and setIndex, so the buttons and shortcuts track
  // the stack.
  connect(&history_.stack(), &QUndoStack::indexChanged, this, &ZMainDlg::UpdateHistoryControls);
  undoButton_ = new QPushButton(QStringLiteral("Undo"), this);
  redoButton_ = new QPushButton(QStringLiteral("Redo"), this);
  fitButton_ = new QPushButton(QStringLiteral("Fit"), this);
  for (QPushButton* b : {undoButton_, redoButton_, fitButton_}) {
    // A click leaves the arrow keys with the canvas.
    b->setFocusPolicy(Qt::TabFocus);
  }
  connect(undoButton_, &QPushButton::clicked, this, &ZMainDlg::Undo);
  connect(redoButton_, &QPushButton::clicked, this, &ZMainDlg::Redo);
  connect(fitButton_, &QPushButton::clicked, this, &ZMainDlg::FitToView);
  // The keys work wherever the focus is in the window, except in a field,
  // which undoes its own typing.
  undoAction_ = new QAction(this);
  undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = new QAction(this);
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* a : {undoAction_, redoAction_}) {
    // WindowShortcut makes the keys work anywhere in the page's top-level window.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  connect(undoAction_, &QAction::triggered, this, &ZMainDlg::Undo);
  connect(redoAction_, &QAction::triggered, this, &ZMainDlg::Redo);
  overdue_.setSingleShot(true);
  // A single shot of kAnswerWait lets the tracker send what is still waiting when an answer is
  // overdue.
  overdue_.setInterval(static_cast<int>(PlacementTracker::kAnswerWait.count()));
  connect(&overdue_, &QTimer::timeout, this, [this] { placements_.SendOverdue(Now()); });
  UpdateHistoryControls();
  // The context-menu entry asks for the TOP buttons and starts a single-shot timer that asks
  // again, with 0, after kTopButtonsMs.
  connect(canvas_, &CPictureCtrl::topSetRequested, this, [this] {
    emit pageRequest(PageRequest::TopButtons, 1);
    topButtons_.start();
  });
  previewWindow_ = new ZShowVideoDlg(this);

  restack_.setSingleShot(true);
  restack_.setInterval(kRestackMs);
  connect(&restack_, &QTimer::timeout, this, [this] {
    // Each press, drag or nudge restarts this timer, so a burst of them leads to one sort and
    // restack.
    if (layout_.canvas().SortAndRestack()) Repaint();
  });
  topButtons_.setSingleShot(true);
  topButtons_.setInterval(kTopButtonsMs);
  connect(&topButtons_, &QTimer::timeout, this,
          [this] { emit pageRequest(PageRequest::TopButtons, 0); });

  // The rendering library draws into X11 windows; elsewhere (offscreen) the
  // toolkit draws the video itself.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    video_ = std::make_unique<SdlVideoThread>();
    std::weak_ptr<ZMainDlg*> alive = alive_;
    video_->SetResetHook([this, alive] {
      // exchange(false) queues at most one rebuild; the posted task arms the hook again only after
      // it has rebuilt the surfaces.
      if (!resetArmed_.exchange(false)) return;
      ui_.Post([alive] {
        const auto page = alive.lock();
        if (!page) return;
        (*page)->RebuildVideoSurfaces();
        (*page)->resetArmed_ = true;
      });
    });
  }
}

ZMainDlg::~ZMainDlg() {
  // alive_ is reset first so that any task already posted sees the page gone; clearing the hook
  // stops new ones.
  alive_.reset();
  if (video_) video_->SetResetHook({});
  StopPreview();
}

void ZMainDlg::StopPreview() {
  DropVideoSurfaces();
  if (!receivers_) return;
  // Once the sink is cleared no block reaches the receivers any more.
  dispatcher_.SetPreviewSink(nullptr);
  receivers_->StopAll();
  receivers_.reset();
}

void ZMainDlg::resizeEvent(QResizeEvent* event) {
  ZBaseDialog::resizeEvent(event);
  // The canvas fills the whole page, and PlaceButtons raises the buttons above it.
  canvas_->setGeometry(rect());
  PlaceButtons();
  layout_.SetPageSize(width(), height());
  layout_.RelayoutForSwitcher();
  Repaint();
}

void ZMainDlg::PlaceButtons() {
  constexpr int kGap = 6;
  // The buttons are centred in the fit band and laid from the right: Fit, then Redo, then Undo,
  // kGap apart.
  const int top = (MainPageLayout::kFitTopBand - kButtonHeight) / 2;
  int left = width() - MainPageLayout::kFitMargin;
  for (QPushButton* b : {fitButton_, redoButton_, undoButton_}) {
    left -= kButtonWidth;
    b->setGeometry(left, top, kButtonWidth, kButtonHeight);
    b->raise();
    left -= kGap;
  }
}

void ZMainDlg::Repaint() {
  // Whatever changed (a hold, program, the logo), the cells are held as
  // the state says now.
  layout_.ApplyLocks();
  UpdateHistoryControls();
  // Fit is enabled only while rec.PvwMode is 0.
  fitButton_->setEnabled(model_.rec.PvwMode == 0);
  canvas_->SetSwitcherFrames(layout_.switcherFrames());
  canvas_->update();
  // Views follow the cells' geometry first and are then raised in the cells' order.
  SyncVideoViews();
  StackVideoViews();
}

void ZMainDlg::wheelEvent(QWheelEvent* event) {
  // Only Ctrl alone zooms; towards the operator shows more of the outputs.
  const int notches = -event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  // The modifiers must be exactly Ctrl; Ctrl with Shift, for example, falls through to the base.
  if (event->modifiers() != Qt::ControlModifier || notches == 0) {
    return ZBaseDialog::wheelEvent(event);
  }
  if (layout_.Zoom(notches)) Repaint();
  event->accept();
}

void ZMainDlg::FitToView() {
  layout_.FitToView();
  Repaint();
}

void ZMainDlg::OnCellPressed(CellHandle cell) {
  // CurrentWindow is sent only when the current window changed; SelectWindow is sent on every
  // press.
  const int before = layout_.currentWindow();
  const int window = layout_.MakeCurrent(cell);
  Repaint();
  restack_.start();
  if (window != before) emit pageRequest(PageRequest::CurrentWindow, window);
  // The pages editing a window follow the one pressed.
  emit pageRequest(PageRequest::SelectWindow, window);
}

void ZMainDlg::OnCellChanged(CellHandle cell, bool screen) {
  const auto window = layout_.CommitDrag(cell);
  Repaint();
  // A screen drag, or a drag that gave no window, is neither recorded nor sent to the editing
  // pages.
  if (screen || !window) return;
  NoteSent(*window);
  restack_.start();
  emit pageRequest(PageRequest::SelectWindow, *window);
}

void ZMainDlg::NoteSent(int window) {
  // The tracker gives the placement from before only when it has one; the step then runs from that
  // to the model's channel as it stands now.
  if (const auto before = placements_.NoteSent(window, Now())) {
    history_.Record({window, *before, WindowPlacement::Of(model_.rec.Chnl[window])});
  }
}

void ZMainDlg::OnNudged(const WindowNudge& nudge, bool held) {
  // A fresh press starts a new step; later held nudges pass heldStep_ as true and merge into it.
  if (!held) heldStep_ = false;
  const std::optional<CellHandle> current = layout_.canvas().current();
  // With no current cell, -1 goes to Nudged; when no placement comes back, nothing is sent or
  // recorded.
  const int window = current ? layout_.IndexOf(*current) : -1;
  const std::optional<WindowPlacement> placement = layout_.Nudged(window, nudge);
  if (!placement) return;
  // The step starts from the tracker's expected placement, read before this send changes it.
  const WindowPlacement before = placements_.Expected(window);
  if (held) {
    // A held key never has more than one command waiting for its answer.
    placements_.SendWhenAnswered(window, *placement, Now());
    // The overdue timer runs only while the tracker holds a placement back, and a running timer is
    // not restarted.
    if (placements_.Holding(window) && !overdue_.isActive()) overdue_.start();
  } else {
    placements_.Send(window, *placement, Now());
  }
  history_.Record({window, before, *placement}, heldStep_);
  // Set after recording, so the next held nudge joins this step.
  heldStep_ = true;
  layout_.PlaceWindowCell(window);
  Repaint();
  restack_.start();
  emit pageRequest(PageRequest::SelectWindow, window);
}

bool ZMainDlg::HeldInPlace(int window) const {
  return locks_.WindowHeld(window);
}

bool ZMainDlg::CanUndo() const {
  const std::optional<int> window = history_.UndoWindow();
  // An undo is offered only when a next step exists and its window is not held in place by the
  // locks.
  return window && !HeldInPlace(*window);
}

bool ZMainDlg::CanRedo() const {
  const std::optional<int> window = history_.RedoWindow();
  return window && !HeldInPlace(*window);
}

void ZMainDlg::Undo() {
  if (CanUndo()) history_.stack().undo();
}

void ZMainDlg::Redo() {
  if (CanRedo()) history_.stack().redo();
}

// The placement is sent as a drag's would be but is not recorded, since the stack itself is
// undoing or redoing the step.
void ZMainDlg::ApplyPlacement(int window, const WindowPlacement& placement) {
  placements_.Send(window, placement, Now());
  layout_.PlaceWindowCell(window);
  Repaint();
  emit pageRequest(PageRequest::SelectWindow, window);
}

void ZMainDlg::UpdateHistoryControls() {
  const bool undo = CanUndo();
  const bool redo = CanRedo();
  undoButton_->setEnabled(undo);
  undoAction_->setEnabled(undo);
  redoButton_->setEnabled(redo);
  redoAction_->setEnabled(redo);
}

void ZMainDlg::MakeWindowCurrent(int window) {
  if (window < 0 || window >= kWindowCount) return;
  OnCellPressed(layout_.cell(window));
}

void ZMainDlg::CheckPreviewAvailability() {
  const bool preview = model_.DeviceFlagKind1 != 0;
  // The preview is rebuilt only when the device flag changed between on and off.
  if (preview != previewOn()) RebuildFromModel(preview);
}

void ZMainDlg::RebuildFromModel(bool preview) {
  if (preview) {
    // The old views go before new ones are made; the receivers are created once and become the
    // dispatcher's sink.
    DropVideoSurfaces();
    if (!receivers_) {
      receivers_ = std::make_unique<PreviewReceivers>();
      dispatcher_.SetPreviewSink(receivers_.get());
    }
  } else {
    StopPreview();
  }
  canvas_->SetVideo(preview);
  // Video surfaces are made only after the canvas has switched to drawing frames only.
  if (preview) MakeVideoSurfaces();
  layout_.Rebuild();
  layout_.RelayoutForSwitcher();
  Repaint();
}

void ZMainDlg::SetPreviewSize(int code) {
  const std::optional<PreviewSize> size = PreviewSizeOfCode(code);
  // Unknown codes and an unchanged size are ignored.
  if (!size || QSize(size->width, size->height) == previewSize_) return;
  previewSize_ = QSize(size->width, size->height);
  RebuildVideoSurfaces();
}

void ZMainDlg::RebuildVideoSurfaces() {
  // Without receivers the preview is off, and there are no surfaces to rebuild.
  if (!receivers_) return;
  DropVideoSurfaces();
  MakeVideoSurfaces();
  Repaint();
}

VideoView::Setup ZMainDlg::VideoSetup() const {
  VideoView::Setup setup;
  setup.video = video_.get();
  setup.frameWidth = previewSize_.width();
  setup.frameHeight = previewSize_.height();
  setup.font = ShippedFiles::FromProcess().OverlayFont();
  Scheduler* ui = &ui_;
  setup.postToUi = [ui](std::function<void()> task) { ui->Post(std::move(task)); };
  return setup;
}

void ZMainDlg::MakeVideoSurfaces() {
  // Receiver 0 alone feeds both the preview window's quadrants and the cell views.
  PreviewReceiver& receiver = receivers_->Receiver(0);
  receiver.SetFrameSize(previewSize_.width(), previewSize_.height());
  receiver.Start();
  const VideoView::Setup setup = VideoSetup();
  previewWindow_->Rebuild(setup);
  for (VideoView* quadrant : previewWindow_->quadrants()) {
    receiver.Register(quadrant->renderer(), PreviewReceiver::RendererKind::Quadrant);
  }
  for (int k = 0; k < kWindowCount; ++k) {
    // Each view is a child of the canvas, so it lies over the cells and moves with the canvas.
    auto* view = new VideoView(setup, canvas_, canvas_);
    cellViews_[static_cast<std::size_t>(k)] = view;
    receiver.Register(view->renderer(), PreviewReceiver::RendererKind::Cell);
  }
  SyncVideoViews();
  StackVideoViews();
  for (int k = 0; k < kWindowCount; ++k) {
    const CCell* cell = layout_.canvas().Cell(layout_.cell(k));
    // Only the selected window's view starts with its placeholder shown.
    cellViews_[static_cast<std::size_t>(k)]->ShowPlaceholder(cell && cell->selected());
  }
}

void ZMainDlg::DropVideoSurfaces() {
  if (receivers_) {
    // Withdrawn first, so that no render call reaches a view being deleted.
    PreviewReceiver& receiver = receivers_->Receiver(0);
    for (VideoView* view : cellViews_) {
      // Empty slots are skipped, for example when no views were made.
      if (view) receiver.Withdraw(view->renderer());
    }
    for (VideoView* quadrant : previewWindow_->quadrants()) {
      if (quadrant) receiver.Withdraw(quadrant->renderer());
    }
    // The receivers stop only after every renderer has been withdrawn.
    receivers_->StopAll();
  }
  for (VideoView*& view : cellViews_) {
    delete view;
    view = nullptr;
  }
  previewWindow_->Clear();
}

void ZMainDlg::SyncVideoViews() {
  const CanvasModel& canvas = layout_.canvas();
  for (int k = 0; k < kWindowCount; ++k) {
    VideoView* view = cellViews_[static_cast<std::size_t>(k)];
    const CCell* cell = canvas.Cell(layout_.cell(k));
    if (!view || !cell) continue;
    const Rect& r = cell->canvasRect();
    // The view sits one pixel inside the cell's frame and is kept at least 1 by 1, e.g. a
    // 2-pixel-wide cell gives a 1-pixel view.
    view->setGeometry(r.left + 1, r.top + 1, std::max(1, r.Width() - 2),
                      std::max(1, r.Height() - 2));
    view->SetLabel(QString::fromStdString(cell->name()));
    // When the layout gives no source, the view keeps the one it had.
    if (const auto source = layout_.VideoSource(k, previewSize_.width(), previewSize_.height())) {
      view->SetSource(*source);
    }
    view->SetShown(!cell->hidden() && !r.IsEmpty());
  }
}

void ZMainDlg::StackVideoViews() {
  // The video views stack as their cells do.
  for (const CCell& cell : layout_.canvas().cells()) {
    // Screens and ids outside the window range have no view.
    if (!cell.IsWindow() || cell.id() < 0 || cell.id() >= kWindowCount) continue;
    // Each raise puts a view on top, so the last window in cells() ends up uppermost.
    if (VideoView* view = cellViews_[static_cast<std::size_t>(cell.id())]) view->raise();
  }
}

void ZMainDlg::ShowPreviewWindow() {
  // The window is centred on the page only the first time; later shows leave it where it was
  // moved.
  if (!previewPlaced_) {
    previewWindow_->move(mapToGlobal(rect().center()) -
                         QPoint(previewWindow_->width() / 2, previewWindow_->height() / 2));
    previewPlaced_ = true;
  }
  previewWindow_->show();
  previewWindow_->raise();
}

void ZMainDlg::ShowLayerCell(int pip) {
  // pip runs from 0 to kWindowCount - 2 and maps to windows 1 and up; window 0, the main layer, is
  // not a pip.
  if (pip < 0 || pip >= kWindowCount - 1) return;
  const DeviceStatusRecord& rec = model_.rec;
  const int window = pip + 1;
  // Window 3 used as the logo follows the logo switch instead of its channel switch.
  const bool logo = window == 3 && rec.LogoUsage == 1;
  layout_.ShowWindowCell(window, logo ? rec.LogoOnOff != 0 : rec.Chnl[window].ChnlOnOff != 0);
}

void ZMainDlg::OnReply(ReplyKind kind, int arg) {
  switch (kind) {
    case ReplyKind::FullStateReply:
      // The processor's whole state was read again: after a preset or
      // template recall, a new link, a pushed project. Whatever it changed,
      // or whichever processor it is, the steps so far may not apply.
      placements_.FullRead();
      history_.Clear();
      for (int k = 0; k < kWindowCount; ++k) layout_.UpdateWindowLabel(k);
      // The screens take the processor's output size, whichever page set it.
      layout_.OnOutputResolution();
      layout_.RelayoutOutputs();
      layout_.RelayoutForSwitcher();
      for (int k = 0; k < kWindowCount; ++k) layout_.PlaceWindowCell(k);
      // The cells show what the processor shows, not only what was switched
      // here; the main layer is always on.
      layout_.ShowWindowCell(0, true);
      layout_.UpdateWindow3(1);
      for (int pip = 0; pip < kWindowCount - 1; ++pip) ShowLayerCell(pip);
      break;
    case ReplyKind::WindowGeometryReply:
      // An out-of-range window is ignored without a repaint.
      if (arg < 0 || arg >= kWindowCount) return;
      // A window the processor moved on its own takes its steps with it.
      if (placements_.Reported(arg, Now()) == PlacementTracker::Report::OnItsOwn) {
        history_.DropWindow(arg);
      }
      layout_.PlaceWindowCell(arg);
      break;
    case ReplyKind::PvwModeReply:
      layout_.RelayoutForSwitcher();
      break;
    case ReplyKind::DpModeReply:
    case ReplyKind::CompositeBoardReply:
      for (int k = 0; k < kWindowCount; ++k) layout_.UpdateWindowLabel(k);
      break;
    case ReplyKind::DeviceFlagReply:
      CheckPreviewAvailability();
      // CheckPreviewAvailability repaints on its own when it rebuilds, so no second repaint
      // follows.
      return;
    default:
      return;
  }
  Repaint();
}

void ZMainDlg::OnPageRequest(PageRequest code, int argument, const QString&) {
  switch (code) {
    case PageRequest::InputChanged:
      if (argument < 0 || argument >= kWindowCount) return;
      layout_.UpdateWindowLabel(argument);
      break;
    case PageRequest::LayerState:
      ShowLayerCell(argument);
      break;
    case PageRequest::MosaicMode:
      layout_.RelayoutOutputs();
      layout_.LockOutputs(true);
      break;
    case PageRequest::LockOutputs:
      layout_.LockOutputs(true);
      break;
    case PageRequest::Arrangement:
      layout_.ArrangeScreens(argument);
      break;
    case PageRequest::PlaceWindow:
      // The output page changed and sent the window.
      if (argument < 0 || argument >= kWindowCount) return;
      NoteSent(argument);
      layout_.PlaceWindowCell(argument);
      break;
    case PageRequest::OutputResolution:
      layout_.OnOutputResolution();
      break;
    case PageRequest::UpdateWindow3:
      layout_.UpdateWindow3(argument);
      break;
    case PageRequest::PreviewSize:
      SetPreviewSize(argument);
      // SetPreviewSize repaints through RebuildVideoSurfaces when the size changes.
      return;
    case PageRequest::RaiseWindow:
      MakeWindowCurrent(argument);
      // OnCellPressed repaints, so the shared Repaint below is skipped.
      return;
    case PageRequest::LockWindows:
    case PageRequest::TestPatternOn:
      break;  // the window set the hold; the repaint applies it
    case PageRequest::ShowPreviewWindow:
      ShowPreviewWindow();
      return;
    default:
      return;
  }
  Repaint();
}

void ZMainDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  const QString topSet = texts.Lookup("IDS_TOPMEN_TOPSET");
  // An empty lookup leaves the menu text as it was.
  if (!topSet.isEmpty()) canvas_->SetTopSetText(topSet);
  // Lookup's second argument is the text used when the language has none.
  canvas_->setAccessibleName(texts.Lookup("IDS_LAYOUT", "Layout"));
  undoButton_->setText(texts.Lookup("IDS_LAYOUT_UNDO", "Undo"));
  redoButton_->setText(texts.Lookup("IDS_LAYOUT_REDO", "Redo"));
  fitButton_->setText(texts.Lookup("IDS_LAYOUT_FIT", "Fit"));
  previewWindow_->ApplyLanguage(texts);
}

}  // namespace qv
