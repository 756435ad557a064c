#pragma once
// The main page: the picture of the processor's outputs. It hosts the layout
// canvas, keeps MainPageLayout's cells in step with what the window tells it,
// turns presses, finished drags and arrow keys into the current window and
// the geometry sent, keeps the operator's layout changes for undo and redo,
// fits the outputs to the page until Ctrl+wheel zooms, and offers the "TOP"
// buttons from its menu.
// While the processor streams its preview, each window cell carries a live
// video view and the preview window shows the four outputs.

#include <QSize>
#include <QTimer>
#include <array>
#include <atomic>
#include <memory>

#include "logic/main/MainPageLayout.h"
#include "logic/main/PlacementTracker.h"
#include "pages/main/LayoutHistory.h"
#include "surfaces/VideoView.h"
#include "widgets/PageContext.h"
#include "widgets/ZBaseDialog.h"

class QAction;
class QPushButton;

namespace qv {

class CPictureCtrl;
class PreviewReceivers;
class ReplyDispatcher;
class Scheduler;
class SdlVideoThread;
class ZShowVideoDlg;

class ZMainDlg final : public ZBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 108;
  static constexpr int kRestackMs = 5000;
  static constexpr int kTopButtonsMs = 5000;
  // Undo, Redo and Fit stand in the band a fitted layout keeps free.
  static constexpr int kButtonWidth = 84;
  static constexpr int kButtonHeight = 24;

  // Preview blocks reach the receivers through the context's dispatcher.
  explicit ZMainDlg(const PageContext& context, QWidget* parent = nullptr);
  ~ZMainDlg() override;

  MainPageLayout& layout() { return layout_; }
  CPictureCtrl& canvas() { return *canvas_; }
  ZShowVideoDlg& previewWindow() { return *previewWindow_; }

  // After the window changed the layout: redraw, with the switcher frames
  // the model's mode asks for, and the video views over their cells.
  void Repaint();
  // A "TOP" button: the window goes on top and becomes current.
  void MakeWindowCurrent(int window);
  // The processor started or stopped streaming its preview (DeviceFlagKind1).
  void CheckPreviewAvailability();
  bool previewOn() const { return receivers_ != nullptr; }
  QSize previewSize() const { return previewSize_; }
  // A resolution code: 1, 7, 16, 17, 19, 20, 21. Others change nothing.
  void SetPreviewSize(int code);
  // Destroys and makes again every video surface, receiver 0 restarted.
  void RebuildVideoSurfaces();
  VideoView* cellVideo(int window) const { return cellViews_.at(static_cast<std::size_t>(window)); }

  // Shows the preview window: first over the middle of the outputs, later
  // where the operator left it.
  void ShowPreviewWindow();

  // Undo and Redo, as their buttons and keys do them: the step's window
  // goes back to (or again takes) its placement, sent as a drag's is. Not
  // while that window is held in place (locked: "Lock Layer", the logo, a
  // window on program).
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  const LayoutHistory& history() const { return history_; }
  // "Fit".
  void FitToView();

  void ApplyLanguage(const LanguageTexts& texts) override;
  // The cells follow the processor's windows, outputs and switcher mode.
  void OnReply(ReplyKind kind, int arg) override;
  // Inputs routed, layers switched, mosaic and arrangement, "TOP" buttons,
  // "Lock Layer", the preview size and window.
  void OnPageRequest(PageRequest code, int argument, const QString& text) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnCellPressed(CellHandle cell);
  // PIP `pip` (0..2) shows whether its window, or the logo in window 3, is on.
  void ShowLayerCell(int pip);
  void OnCellChanged(CellHandle cell, bool screen);
  void OnNudged(const WindowNudge& nudge, bool held);
  // The model holds a placement of `window` sent elsewhere (a drag, the
  // output page): a step, when it changed the window.
  void NoteSent(int window);
  void ApplyPlacement(int window, const WindowPlacement& placement);
  bool HeldInPlace(int window) const;
  void UpdateHistoryControls();
  void PlaceButtons();
  void RebuildFromModel(bool preview);
  void StopPreview();
  void MakeVideoSurfaces();
  void DropVideoSurfaces();
  void SyncVideoViews();
  void StackVideoViews();
  VideoView::Setup VideoSetup() const;

  Scheduler& ui_;
  ReplyDispatcher& dispatcher_;
  DeviceModel& model_;
  const LayoutLocks& locks_;
  MainPageLayout layout_;
  PlacementTracker placements_;
  LayoutHistory history_;
  CPictureCtrl* canvas_ = nullptr;
  QPushButton* undoButton_ = nullptr;
  QPushButton* redoButton_ = nullptr;
  QPushButton* fitButton_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  // Sends what a held key left waiting when its answer does not come.
  QTimer overdue_;
  // The key held now made a step, which its repeats extend.
  bool heldStep_ = false;
  ZShowVideoDlg* previewWindow_ = nullptr;
  QTimer restack_;
  QTimer topButtons_;
  bool previewPlaced_ = false;

  std::unique_ptr<SdlVideoThread> video_;
  std::unique_ptr<PreviewReceivers> receivers_;
  std::array<VideoView*, kWindowCount> cellViews_{};
  QSize previewSize_{352, 240};
  // At most one rebuild after a render reset is pending at a time.
  std::atomic<bool> resetArmed_{true};
  // Lets tasks queued from other threads find out that the page is gone.
  std::shared_ptr<ZMainDlg*> alive_;
};

}  // namespace qv
