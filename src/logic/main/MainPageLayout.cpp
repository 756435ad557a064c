/*
 * Keeps a canvas of cells for the main page: four window cells, four output screens, and the two
 * preview and two program frames of the switcher modes, all found by role through cells_. The
 * processor's state record drives every placement. Rebuild recreates the window cells from the
 * channel data. RelayoutOutputs rebases the windows onto output screens by mosaic mode, and
 * RelayoutForSwitcher moves them onto the frames when PvwMode is set. Zoom, FitToView and
 * OnOutputResolution set the scale. A committed drag is written back into the record and sent as
 * SetWindowGeometry. Locks from LayoutLocks are reapplied to the cells after each change of mode,
 * and most steps end with RelayoutAll so the canvas rectangles follow the device rectangles.
 */
#include "logic/main/MainPageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {
namespace {

constexpr int kOutputScreenCount = 4;
constexpr int kLogoWindow = 3;
// SetLogo's operation that sends the logo page's pending geometry.
constexpr uint8_t kLogoGeometryOperation = 3;

// Both screens sit this many canvas pixels below the top of their frame.
constexpr int kSwitcherScreenDrop = 40;

// Halves go up for negatives too: 2.5 gives 3 and -2.5 gives floor(-2.0) = -2.
int RoundHalfUp(float v) {
  return static_cast<int>(std::floor(v + 0.5f));
}

// The new screen keeps r's top and bottom, so it takes r's height and only its width is new.
Rect RightOf(const Rect& r, int width) {
  return {r.right, r.top, r.right + width, r.bottom};
}

// The new screen keeps r's left and right, so it takes r's width.
Rect Below(const Rect& r, int height) {
  return {r.left, r.bottom, r.right, r.bottom + height};
}

// The new screen starts at r's top with its own width and height, so a screen of another height
// still lines up on the top edge.
Rect SizedRightOf(const Rect& r, int width, int height) {
  return {r.right, r.top, r.right + width, r.top + height};
}

}  // namespace

// Each cell is made once here. The window cells come from the default rects and the output screens
// sit side by side; the four switcher frames all start at the screen origin. Only the current
// window's cell and the first output screen start shown.
MainPageLayout::MainPageLayout(CommandEncoder& encoder, const LayoutLocks& locks)
    : encoder_(encoder), locks_(locks) {
  canvas_.SetScreenEdgeAlignment(true);
  const DeviceModel& m = model();
  const Rect firstScreen{kScreenOrigin.x, kScreenOrigin.y,
                         kScreenOrigin.x + CanvasModel::kScreenDeviceWidth,
                         kScreenOrigin.y + CanvasModel::kScreenDeviceHeight};
  for (int k = 0; k < kWindowCount; ++k) {
    const WindowRect& d = m.WindowDefaultRect[k];
    // A new cell's origin is the device origin, so rebasing it onto the first
    // screen moves it by the screen's corner: it is added at its place
    // relative to the screen, not at the place on the device plane.
    const CellHandle handle = *canvas_.AddWindowCell(
        d.width, d.height, d.x, d.y, NormalPrefix(k) + SourceName(k), k, m.rec.Chnl[k].ChnlInput);
    cells_[static_cast<std::size_t>(k)] = handle;
    canvas_.RebaseCell(handle, firstScreen);
    CellOf(k).SetHidden(k != currentWindow_);
  }
  // Screen s starts s screen widths right of the origin; the third screen starts at
  // kScreenOrigin.x + 2 * kScreenDeviceWidth.
  for (int s = 0; s < kOutputScreenCount; ++s) {
    const CellHandle handle =
        canvas_.AddScreenCell("OUTPUT:DVI-" + std::to_string(s + 1),
                              kScreenOrigin.x + CanvasModel::kScreenDeviceWidth * s,
                              kScreenOrigin.y, CCell::kDefaultSource);
    cells_[static_cast<std::size_t>(kFirstOutputScreen + s)] = handle;
    canvas_.Cell(handle)->SetHidden(s != 0);
  }
  const std::pair<int, const char*> switcherScreens[] = {
      {kFirstPreviewScreen, "PREVIEW-1"},
      {kFirstPreviewScreen + 1, "PREVIEW-2"},
      {kFirstProgramScreen, "PROGRAM-1"},
      {kFirstProgramScreen + 1, "PROGRAM-2"},
  };
  for (const auto& [index, name] : switcherScreens) {
    const CellHandle handle =
        canvas_.AddScreenCell(name, kScreenOrigin.x, kScreenOrigin.y, CCell::kDefaultSource);
    cells_[static_cast<std::size_t>(index)] = handle;
    CCell& screen = *canvas_.Cell(handle);
    // ApplyLocks touches only the window cells and the output screens, so the switcher frames stay
    // locked and outlined.
    screen.SetLocked(true);
    screen.SetOutline(true);
    screen.SetHidden(true);
  }
  // Locks are applied before the first layout, so a window held by the state is locked from the
  // start.
  ApplyLocks();
  canvas_.RelayoutAll();
}

// A linear search over the roles. A handle of a cell that Rebuild removed matches nothing and
// gives -1.
int MainPageLayout::IndexOf(CellHandle handle) const {
  const auto it = std::find(cells_.begin(), cells_.end(), handle);
  return it == cells_.end() ? -1 : static_cast<int>(it - cells_.begin());
}

// A negative size counts as 0, which leaves ApplyFit's area empty and stops it.
void MainPageLayout::SetPageSize(int width, int height) {
  pageWidth_ = std::max(width, 0);
  pageHeight_ = std::max(height, 0);
}

// Replaces the window cells with ones sized and placed from the record. It resets the zoom to
// kDefaultZoom with fitting on, then runs RelayoutForSwitcher so that screens, labels and locks
// follow.
void MainPageLayout::Rebuild() {
  // A window that no relayout rebases keeps the screen it was on instead of
  // falling back to the device origin.
  std::array<std::optional<Rect>, kWindowCount> screens;
  // Read before RemoveWindowCells, after which the old cells are gone.
  for (int k = 0; k < kWindowCount; ++k) screens[k] = CellOf(k).screenBounds();
  canvas_.RemoveWindowCells();
  zoom_ = kDefaultZoom;
  fitting_ = true;
  const DeviceStatusRecord& r = model().rec;
  for (int k = 0; k < kWindowCount; ++k) {
    const ChnlData& ch = r.Chnl[k];
    const CellHandle handle =
        *canvas_.AddWindowCell(std::max(ch.HAct, 0), std::max(ch.VAct, 0), ch.HPos, ch.VPos,
                               NormalPrefix(k) + SourceName(k), k, ch.ChnlInput);
    cells_[static_cast<std::size_t>(k)] = handle;
    if (screens[k]) canvas_.RebaseCell(handle, *screens[k]);
    UpdateWindowLabel(k);
    CellOf(k).SetHidden(ch.ChnlOnOff == 0);
  }
  RelayoutForSwitcher();
}

void MainPageLayout::ShowWindowCell(int window, bool visible) {
  if (window < 0 || window >= kWindowCount) return;
  CellOf(window).SetHidden(!visible);
}

// In PvwMode 1 only windows 0 and 1 can read PGM or PVW; windows 2 and 3 keep the normal prefix.
// In mode 2 the pair number comes from the window's parity, so window 3 on preview reads "PVW2 :
// ". A window on neither gets an empty prefix, which clears its name.
void MainPageLayout::UpdateWindowLabel(int window) {
  if (window < 0 || window >= kWindowCount) return;
  const DeviceStatusRecord& r = model().rec;
  // Window 3 used as the logo keeps "LOGO" whatever its source, in every mode.
  if (window == kLogoWindow && r.LogoUsage == 1) return;
  const bool program = r.PgmState[window] != 0;
  const bool preview = r.PvwState[window] != 0;
  std::string prefix;
  switch (r.PvwMode) {
    case 1:
      prefix = window < 2 ? (program ? "PGM : " : preview ? "PVW : " : "") : NormalPrefix(window);
      break;
    case 2: {
      const char* pair = window % 2 == 0 ? "1 : " : "2 : ";
      prefix = program ? std::string("PGM") + pair : preview ? std::string("PVW") + pair : "";
      break;
    }
    default:
      prefix = NormalPrefix(window);
      break;
  }
  SetWindowLabel(window, prefix);
}

// Places the cell at the record's geometry measured from OriginOf, so a logo window uses the
// current slot's logo rectangle. Nothing moves when GeometryOf gives nothing or PvwMode is above
// 2.
void MainPageLayout::PlaceWindowCell(int window) {
  if (window < 0 || window >= kWindowCount) return;
  const std::optional<WindowGeometry> g = GeometryOf(window);
  if (!g) return;
  if (model().rec.PvwMode > 2) return;
  const Point origin = OriginOf(window);
  canvas_.SetCellDeviceRect(
      cell(window),
      {origin.x + g->x, origin.y + g->y, origin.x + g->x + g->width, origin.y + g->y + g->height});
}

// Only code 1 renames or shows window 3. In Logo use it reads "LOGO" and shows as the logo is on.
// In Normal use outside mode 2 it gets its PIP label, no outline, and shows as its channel is on.
// Every code reapplies the locks and places the cell, because the usage decides both whether
// window 3 is held and which rectangle it takes.
void MainPageLayout::UpdateWindow3(int code) {
  const DeviceStatusRecord& r = model().rec;
  if (code == 1) {
    CCell& logo = CellOf(kLogoWindow);
    if (r.LogoUsage == 1) {
      logo.SetName("LOGO");
      logo.SetHidden(r.LogoOnOff == 0);
    } else if (r.LogoUsage == 0 && r.PvwMode != 2) {
      SetWindowLabel(kLogoWindow, NormalPrefix(kLogoWindow));
      logo.SetOutline(false);
      logo.SetHidden(r.Chnl[kLogoWindow].ChnlOnOff == 0);
    }
  }
  ApplyLocks();
  PlaceWindowCell(kLogoWindow);
}

// The mosaic mode picks how many output screens show and which screen each window goes onto: mode
// 3 puts windows 0 and 1 on screen 0 and windows 2 and 3 on screen 1. Mode 0 rebases only without
// a switcher mode, and mode 4 only with MosaicPageA 2 to 4. Modes 5 and unknown ones keep all four
// screens shown; unknown modes rebase nothing.
void MainPageLayout::RelayoutOutputs() {
  const DeviceModel& m = model();
  int shownScreens = kOutputScreenCount;
  // Output screen (0..3) each window goes onto; nothing leaves them where they are.
  std::optional<std::array<int, kWindowCount>> screenOf;
  switch (m.rec.MosaicMode) {
    case 0:
      shownScreens = 1;
      if (m.rec.PvwMode == 0) screenOf = {0, 0, 0, 0};
      break;
    case 1:
      shownScreens = 1;
      screenOf = {0, 0, 0, 0};
      break;
    case 2:
      shownScreens = 2;
      screenOf = {0, 1, 0, 1};
      break;
    case 3:
      shownScreens = 2;
      screenOf = {0, 0, 1, 1};
      break;
    case 4:
      shownScreens = 3;
      if (m.MosaicPageA >= 2 && m.MosaicPageA <= 4) screenOf = {0, 1, 2, 1};
      break;
    case 5:
      screenOf = {0, 1, 2, 3};
      break;
    default:
      break;
  }
  // Screens past the count are hidden, not removed, so their place is kept.
  for (int s = 0; s < kOutputScreenCount; ++s) {
    CellOf(kFirstOutputScreen + s).SetHidden(s >= shownScreens);
  }
  if (screenOf) {
    for (int k = 0; k < kWindowCount; ++k) RebaseWindow(k, kFirstOutputScreen + (*screenOf)[k]);
  }
  // The fit runs after screens are shown or hidden, because it measures only the shown ones.
  ApplyFit();
  canvas_.RelayoutAll();
}

// Each step places output screen i + 1 against an earlier screen. Preset 5 puts screen 1 right of
// screen 0, screen 2 below screen 0, and screen 3 right of screen 2, making a 2x2 grid. Presets 2
// and 3 give the same row of three. An unknown preset changes nothing.
void MainPageLayout::ArrangeScreens(int preset) {
  enum class Side { Right, Below, RightSized };
  struct Step {
    int anchor;  // output screen 0..3 the next one is placed against
    Side side;
  };
  std::vector<Step> steps;
  switch (preset) {
    case 0:
      steps = {{0, Side::Right}};
      break;
    case 1:
      steps = {{0, Side::Below}};
      break;
    case 2:
    case 3:
      steps = {{0, Side::Right}, {1, Side::Right}};
      break;
    case 4:
      steps = {{0, Side::Below}, {1, Side::Below}};
      break;
    case 5:
      steps = {{0, Side::RightSized}, {0, Side::Below}, {2, Side::RightSized}};
      break;
    case 6:
      steps = {{0, Side::Right}, {1, Side::Right}, {2, Side::Right}};
      break;
    case 7:
      steps = {{0, Side::Below}, {1, Side::Below}, {2, Side::Below}};
      break;
    default:
      return;
  }
  const DeviceStatusRecord& r = model().rec;
  // The steps run in order, so a later step anchors on a screen that an earlier step has just
  // placed.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Rect anchor = DeviceRectOf(kFirstOutputScreen + steps[i].anchor);
    Rect placed;
    switch (steps[i].side) {
      case Side::Right:
        placed = RightOf(anchor, r.HReso);
        break;
      case Side::Below:
        placed = Below(anchor, r.VReso);
        break;
      case Side::RightSized:
        placed = SizedRightOf(anchor, r.HReso, r.VReso);
        break;
    }
    canvas_.SetCellDeviceRect(cell(kFirstOutputScreen + 1 + static_cast<int>(i)), placed);
  }
  RelayoutOutputs();
}

// With updateWindows, a window cell shows only while the outputs are locked and its channel is on,
// so releasing the outputs hides every window.
void MainPageLayout::LockOutputs(bool updateWindows) {
  ApplyLocks();
  if (!updateWindows) return;
  const DeviceStatusRecord& r = model().rec;
  for (int k = 0; k < kWindowCount; ++k) {
    CellOf(k).SetHidden(!(locks_.outputsLocked() && r.Chnl[k].ChnlOnOff != 0));
  }
}

// The window locks are worked out again from LayoutLocks on each call. Output screens are locked
// and outlined together.
void MainPageLayout::ApplyLocks() {
  for (int k = 0; k < kWindowCount; ++k) CellOf(k).SetLocked(locks_.WindowHeld(k));
  for (int s = 0; s < kOutputScreenCount; ++s) {
    CCell& screen = CellOf(kFirstOutputScreen + s);
    screen.SetLocked(locks_.outputsLocked());
    screen.SetOutline(locks_.outputsLocked());
  }
}

// A changed resolution turns fitting back on, so the next fit rescales to it.
void MainPageLayout::OnOutputResolution() {
  const DeviceStatusRecord& r = model().rec;
  if (r.HReso != outputWidth_ || r.VReso != outputHeight_) {
    outputWidth_ = r.HReso;
    outputHeight_ = r.VReso;
    fitting_ = true;
  }
  // The frames keep their top-left corner and take the output's size.
  for (int i = kFirstPreviewScreen; i < kCellCount; ++i) {
    const Rect s = DeviceRectOf(i);
    canvas_.SetCellDeviceRect(cell(i), {s.left, s.top, s.left + r.HReso, s.top + r.VReso});
  }
  if (r.PvwMode == 0) {
    SetAllScales(zoom_);
  } else {
    ApplySwitcherGeometry();
  }
  // Skipped while the page has no size yet.
  if (pageWidth_ > 0 && pageHeight_ > 0) {
    // Each output screen keeps its place in units of its own size, so the
    // arrangement survives the change of size.
    const auto scaled = [](int size, int at, int oldSize) {
      // A screen without width or height has no size to measure its place in.
      if (oldSize == 0) return at;
      // A screen keeps its place in units of its own size. A screen at left 1920 and 1920 wide,
      // going to 1280 wide, moves to 1280 * 1920 / 1920 = 1280, still against screen 0.
      return RoundHalfUp(static_cast<float>(size) * static_cast<float>(at) /
                         static_cast<float>(oldSize));
    };
    for (int s = 0; s < kOutputScreenCount; ++s) {
      const Rect old = DeviceRectOf(kFirstOutputScreen + s);
      const int left = scaled(r.HReso, old.left, old.Width());
      const int top = scaled(r.VReso, old.top, old.Height());
      canvas_.SetCellDeviceRect(cell(kFirstOutputScreen + s),
                                {left, top, left + r.HReso, top + r.VReso});
    }
    // Without a switcher mode RelayoutOutputs rebases the windows by mosaic mode. Otherwise each
    // window goes back onto its frame.
    if (r.PvwMode == 0) {
      RelayoutOutputs();
    } else {
      for (int k = 0; k < kWindowCount; ++k) {
        if (const std::optional<int> screen = SwitcherScreenOf(k)) RebaseWindow(k, *screen);
      }
    }
  }
  // The scale may have changed: every canvas rectangle follows.
  canvas_.RelayoutAll();
}

// A switcher mode hides every output screen. Modes 1 and 2 also rebase windows onto the frames and
// label them. Modes above 2 set no scale, rebase nothing and show no frame. Mode 0 hides the
// frames and goes back to the zoom and the output screens.
void MainPageLayout::RelayoutForSwitcher() {
  const DeviceStatusRecord& r = model().rec;
  switcherFrames_ = r.PvwMode != 0;
  if (r.PvwMode != 0) {
    ApplySwitcherGeometry();
    if (r.PvwMode == 1 || r.PvwMode == 2) {
      for (int k = 0; k < kWindowCount; ++k) {
        const std::optional<int> screen = SwitcherScreenOf(k);
        if (!screen) continue;
        const bool program = r.PgmState[k] != 0;
        RebaseWindow(k, *screen);
        // The window is still rebased; only its label is kept.
        if (k == kLogoWindow && r.LogoUsage == 1) continue;  // stays "LOGO"
        if (r.PvwMode == 2) {
          const char* pair = k % 2 == 0 ? "1 : " : "2 : ";
          SetWindowLabel(k, std::string(program ? "PGM" : "PVW") + pair);
        } else if (k < 2 && (program || r.PvwState[k] != 0)) {
          SetWindowLabel(k, program ? "PGM : " : "PVW : ");
        }
      }
      const bool dual = r.PvwMode == 2;
      CellOf(kFirstPreviewScreen).SetHidden(false);
      CellOf(kFirstProgramScreen).SetHidden(false);
      CellOf(kFirstPreviewScreen + 1).SetHidden(!dual);
      CellOf(kFirstProgramScreen + 1).SetHidden(!dual);
    }
    for (int s = 0; s < kOutputScreenCount; ++s) CellOf(kFirstOutputScreen + s).SetHidden(true);
  } else {
    SetAllScales(zoom_);
    for (int i = kFirstPreviewScreen; i < kCellCount; ++i) CellOf(i).SetHidden(true);
    // Only window 0's label is set back here; the other windows keep the labels they had.
    SetWindowLabel(0, NormalPrefix(0));
    RelayoutOutputs();
  }
  // Locks are reapplied because PvwMode changes which windows are held on program.
  ApplyLocks();
  canvas_.RelayoutAll();
}

// Has no effect in a switcher mode and returns false there. Each notch moves the zoom by
// kZoomStep. A scale reaching 0 or below becomes 1.0. Fitting turns off, so the ApplyFit inside
// RelayoutOutputs keeps the chosen scale.
bool MainPageLayout::Zoom(int notches) {
  if (model().rec.PvwMode != 0) return false;
  fitting_ = false;
  for (int n = std::abs(notches); n > 0; --n) {
    zoom_ += notches > 0 ? kZoomStep : -kZoomStep;
    // The canvas cannot show a scale of nothing or less.
    if (zoom_ <= 0.0) zoom_ = 1.0;
  }
  SetAllScales(zoom_);
  RelayoutOutputs();
  return true;
}

void MainPageLayout::FitToView() {
  fitting_ = true;
  ApplyFit();
  canvas_.RelayoutAll();
}

// The scale is the larger of width over area width and height over area height, so the union of
// the shown screens fits both ways. Two 1920x1080 screens side by side (3840x1080) in a 960x540
// area give max(4, 2) = 4.
void MainPageLayout::ApplyFit() {
  if (!fitting_ || model().rec.PvwMode != 0) return;
  const Rect area{kFitMargin, kFitTopBand, pageWidth_ - kFitMargin, pageHeight_ - kFitMargin};
  if (area.IsEmpty()) return;
  std::optional<Rect> shown;
  for (int s = 0; s < kOutputScreenCount; ++s) {
    const CCell& screen = CellOf(kFirstOutputScreen + s);
    if (screen.hidden()) continue;
    const Rect& d = screen.deviceRect();
    shown = shown ? Rect{std::min(shown->left, d.left), std::min(shown->top, d.top),
                         std::max(shown->right, d.right), std::max(shown->bottom, d.bottom)}
                  : d;
  }
  if (!shown || shown->IsEmpty()) return;
  const float factor =
      std::max(static_cast<float>(shown->Width()) / static_cast<float>(area.Width()),
               static_cast<float>(shown->Height()) / static_cast<float>(area.Height()));
  // A factor that ScalePair refuses leaves the scale and the places as they were.
  if (!ScalePair::FromFactors(factor, factor)) return;
  zoom_ = factor;
  SetAllScales(zoom_);

  // Device left and top of the shown screens whose image is centred in the
  // area; below 2 a device edge would show at canvas 0, off centre.
  const auto centred = [factor](int nearEdge, int extent, int span) {
    const float middle = static_cast<float>(nearEdge) + static_cast<float>(extent) / 2.0f;
    return std::max(2, RoundHalfUp(middle * factor - static_cast<float>(span) / 2.0f));
  };
  const int dx = centred(area.left, area.Width(), shown->Width()) - shown->left;
  const int dy = centred(area.top, area.Height(), shown->Height()) - shown->top;
  if (dx == 0 && dy == 0) return;
  for (int s = 0; s < kOutputScreenCount; ++s) {
    const CellHandle screen = cell(kFirstOutputScreen + s);
    const Rect before = DeviceRectOf(kFirstOutputScreen + s);
    const Rect after = before.Translated(dx, dy);
    canvas_.SetCellDeviceRect(screen, after);
    for (int k = 0; k < kWindowCount; ++k) {
      // A window follows the screen whose bounds it had before the move. A window matching no
      // output screen stays where it is.
      if (CellOf(k).screenBounds() == before) canvas_.RebaseCell(cell(k), after);
    }
  }
}

// Gives nothing for a hidden or held window, or when the nudge changes nothing. The limits are the
// window's screen size, or the output resolution when it has no screen. The least size is the
// canvas's least resize extent turned into device pixels, at least 1.
std::optional<WindowPlacement> MainPageLayout::Nudged(int window, const WindowNudge& nudge) const {
  if (window < 0 || window >= kWindowCount) return std::nullopt;
  const CCell& c = CellOf(window);
  if (c.hidden() || locks_.WindowHeld(window)) return std::nullopt;
  const DeviceStatusRecord& r = model().rec;
  WindowNudge::Limits limits{.screenWidth = r.HReso, .screenHeight = r.VReso};
  if (const std::optional<Rect>& screen = c.screenBounds()) {
    limits.screenWidth = screen->Width();
    limits.screenHeight = screen->Height();
  }
  // A drag keeps a window this large: its least canvas size on the device.
  const Rect least = canvas_.PairFor(c).ToDevice(
      {0, 0, CanvasModel::kMinResizeExtent, CanvasModel::kMinResizeExtent});
  limits.minWidth = std::max(1, least.Width());
  limits.minHeight = std::max(1, least.Height());
  const WindowPlacement now = WindowPlacement::Of(r.Chnl[window]);
  const WindowPlacement nudged = nudge.Apply(now, limits);
  if (nudged == now) return std::nullopt;
  return nudged;
}

// A handle that is not a window keeps the current window, which is still raised and written into
// the model. Logo geometry left pending by the logo page is sent now and its flag cleared, so it
// goes out once.
int MainPageLayout::MakeCurrent(CellHandle pressed) {
  const int index = IndexOf(pressed);
  if (index >= 0 && index < kWindowCount) currentWindow_ = index;
  canvas_.RaiseCell(cell(currentWindow_));
  DeviceModel& m = model();
  m.CurrentWindow = static_cast<uint8_t>(currentWindow_);
  if (m.LogoGeomDirty != 0) {
    encoder_.EncodeAndSend(CommandType::SetLogo, {kLogoGeometryOperation});
    m.LogoGeomDirty = 0;
  }
  return currentWindow_;
}

// A dragged screen rebases the windows by mosaic mode and sends nothing. A dragged window writes
// its rectangle into the record and sends it.
std::optional<int> MainPageLayout::CommitDrag(CellHandle changed) {
  const int index = IndexOf(changed);
  if (index < 0) return std::nullopt;
  if (index >= kWindowCount) {
    RelayoutOutputs();
    return std::nullopt;
  }
  // A window the state holds gets no geometry, whatever the canvas let
  // through: it goes back where the processor has it.
  if (locks_.WindowHeld(index)) {
    PlaceWindowCell(index);
    return std::nullopt;
  }
  const Rect& d = CellOf(index).deviceRect();
  // The origin the window is placed from, so that a drag ending where it
  // began sends the place it already had.
  const Point origin = OriginOf(index);
  ChnlData& ch = model().rec.Chnl[index];
  // Clamped at 0: a window left of or above its origin is sent at the edge, while its width and
  // height keep the dragged size.
  ch.HPos = std::max(0, d.left - origin.x);
  ch.VPos = std::max(0, d.top - origin.y);
  ch.HAct = d.Width();
  ch.VAct = d.Height();
  encoder_.EncodeAndSend(CommandType::SetWindowGeometry, {static_cast<uint8_t>(index)});
  return index;
}

// Maps the window into its quadrant of a 2x2 frame, each quadrant half the frame with the output
// scaled into it. Quadrant q sits at column q % 2 and row q / 2. With a 640x360 frame, a 1920x1080
// output, and window x 960 and width 960 in quadrant 1: x = 320 + 160 = 480 and width = 160.
std::optional<Rect> MainPageLayout::VideoSource(int window, int frameWidth, int frameHeight) const {
  if (window < 0 || window >= kWindowCount || frameWidth <= 0 || frameHeight <= 0) {
    return std::nullopt;
  }
  const DeviceStatusRecord& r = model().rec;
  if (r.HReso == 0 || r.VReso == 0) return std::nullopt;
  const std::optional<int> quadrant = QuadrantOf(window);
  const std::optional<WindowGeometry> g = GeometryOf(window);
  if (!quadrant || !g) return std::nullopt;
  const int wq = frameWidth / 2;
  const int hq = frameHeight / 2;
  const int x0 = *quadrant % 2 * wq;
  const int y0 = *quadrant / 2 * hq;
  const auto share = [](int value, int part, int whole) {
    return RoundHalfUp(static_cast<float>(value) * static_cast<float>(part) /
                       static_cast<float>(whole));
  };
  const int x = x0 + share(g->x, wq, r.HReso);
  const int width = share(g->width, wq, r.HReso);
  int y = 0;
  int height = 0;
  // A logo's vertical place truncates instead of rounding: hq 180, y 100 and VReso 1080 give 18000
  // / 1080 = 16.
  if (g->logo) {
    y = y0 + hq * g->y / r.VReso;
    height = hq * g->height / r.VReso;
  } else {
    y = y0 + share(g->y, hq, r.VReso);
    height = share(g->height, hq, r.VReso);
  }
  return Rect{x, y, x + width, y + height};
}

// A static empty string, so the returned reference stays valid after the call.
const std::string& MainPageLayout::Label(int window) const {
  static const std::string kNone;
  if (window < 0 || window >= kWindowCount) return kNone;
  return CellOf(window).name();
}

CCell& MainPageLayout::CellOf(int index) {
  return *canvas_.Cell(cell(index));
}

const CCell& MainPageLayout::CellOf(int index) const {
  return *canvas_.Cell(cell(index));
}

Rect MainPageLayout::DeviceRectOf(int index) const {
  return CellOf(index).deviceRect();
}

std::string MainPageLayout::SourceName(int window) const {
  return model().WindowInputName(window);
}

// Window 0 reads "Main : " and the others "PIP-n : ", such as "PIP-3 : ".
std::string MainPageLayout::NormalPrefix(int window) {
  return window == 0 ? "Main : " : "PIP-" + std::to_string(window) + " : ";
}

// An empty prefix clears the name without the source name; the cell's source follows the channel
// input either way.
void MainPageLayout::SetWindowLabel(int window, const std::string& prefix) {
  CCell& c = CellOf(window);
  c.SetName(prefix.empty() ? std::string() : prefix + SourceName(window));
  c.SetSource(model().rec.Chnl[window].ChnlInput);
}

void MainPageLayout::RebaseWindow(int window, int screenIndex) {
  canvas_.RebaseCell(cell(window), DeviceRectOf(screenIndex));
}

void MainPageLayout::SetAllScales(double factor) {
  const float single = static_cast<float>(factor);
  canvas_.SetScalePairs(ScalePair::FromFactors(single, single).value());
}

// In Logo use, window 3 takes the selected slot's logo rectangle, marked as logo, and a slot at
// kLogoSlotCount or beyond gives nothing. Otherwise it is the channel rectangle, with negative
// sizes as 0.
std::optional<MainPageLayout::WindowGeometry> MainPageLayout::GeometryOf(int window) const {
  const DeviceModel& m = model();
  const DeviceStatusRecord& r = m.rec;
  if (window == kLogoWindow && r.LogoUsage == 1) {
    const int slot = m.LogoSlotSel;
    if (slot >= kLogoSlotCount) return std::nullopt;
    return WindowGeometry{r.LogoHPos[slot], r.LogoVPos[slot], r.LogoHAct[slot], r.LogoVAct[slot],
                          true};
  }
  const ChnlData& ch = r.Chnl[window];
  return WindowGeometry{ch.HPos, ch.VPos, std::max(ch.HAct, 0), std::max(ch.VAct, 0), false};
}

// Without a switcher mode it is the cell's own origin; in a switcher mode it is the top-left of
// the window's frame. Modes above 2 also fall through to the device origin.
Point MainPageLayout::OriginOf(int window) const {
  if (model().rec.PvwMode == 0) return CellOf(window).origin();
  if (const std::optional<int> screen = SwitcherScreenOf(window)) {
    const Rect s = DeviceRectOf(*screen);
    return {s.left, s.top};
  }
  // In the two-panel mode a window on neither program nor preview has no
  // screen: the device origin.
  return {0, 0};
}

// In mode 1 every window has a frame, program or preview. In mode 2 the window's parity picks the
// frame of the pair, so window 3 on program goes to kFirstProgramScreen + 1.
std::optional<int> MainPageLayout::SwitcherScreenOf(int window) const {
  const DeviceStatusRecord& r = model().rec;
  const bool program = r.PgmState[window] != 0;
  switch (r.PvwMode) {
    case 1:
      return program ? kFirstProgramScreen : kFirstPreviewScreen;
    case 2: {
      const int second = window % 2;
      if (program) return kFirstProgramScreen + second;
      if (r.PvwState[window] != 0) return kFirstPreviewScreen + second;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Mode 1 puts program in quadrant 1 and everything else in 0. Mode 2 puts program in quadrants 2
// and 3 and preview in 0 and 1, by parity. Otherwise the quadrant is the window number, except
// that MosaicAutoArr 3 puts window 3 in quadrant 1 and mosaic mode 3 swaps windows 1 and 2.
std::optional<int> MainPageLayout::QuadrantOf(int window) const {
  const DeviceStatusRecord& r = model().rec;
  switch (r.PvwMode) {
    case 1:
      return r.PgmState[window] != 0 ? 1 : 0;
    case 2:
      if (r.PgmState[window] != 0) return 2 + window % 2;
      if (r.PvwState[window] != 0) return window % 2;
      return std::nullopt;
    default:
      if (r.MosaicAutoArr == 3) return window == 3 ? 1 : window;
      if (r.MosaicMode == 3 && (window == 1 || window == 2)) return 3 - window;
      return window;
  }
}

// A page 1000 wide with an origin x of 20 gives frames 400 - 20 = 380 canvas pixels across in mode
// 1, and (2000 - 40) / 5 = 392 in mode 2. The scale is device pixels per canvas pixel in each
// direction.
void MainPageLayout::ApplySwitcherGeometry() {
  const DeviceStatusRecord& r = model().rec;
  // The page keeps the margin of the first output screen's corner free and
  // fits the screens into what is left of its halves.
  int across = 0;
  if (r.PvwMode == 1) {
    across = pageWidth_ * 2 / 5 - kScreenOrigin.x;
  } else if (r.PvwMode == 2) {
    across = (pageWidth_ * 2 - 2 * kScreenOrigin.x) / 5;
  } else {
    return;
  }
  const int down = (pageHeight_ - kScreenOrigin.y) / 2;
  const float sx = static_cast<float>(r.HReso) / static_cast<float>(across);
  const float sy = static_cast<float>(r.VReso) / static_cast<float>(down);
  // A page too small for the frames, or an output without a size, gives no
  // usable scale: the screens then stay as they are.
  const std::optional<ScalePair> pair = ScalePair::FromFactors(sx, sy);
  if (!pair) return;
  canvas_.SetScalePairs(*pair);

  // The page centre and the drop become device units through the scale. Program frames sit half
  // the page height lower than preview frames, plus the same drop.
  const int cx = pageWidth_ / 2;
  const int my = pageHeight_ / 2;
  const int centre = static_cast<int>(static_cast<float>(cx) * sx);
  const int previewTop = static_cast<int>(kSwitcherScreenDrop * sy);
  const int programTop =
      static_cast<int>(static_cast<float>(my) * sy + static_cast<float>(kSwitcherScreenDrop) * sy);
  // Moves a frame and keeps its size.
  const auto place = [this](int index, int left, int top) {
    const Rect s = DeviceRectOf(index);
    canvas_.SetCellDeviceRect(cell(index), {left, top, left + s.Width(), top + s.Height()});
  };
  // Mode 1 centres each frame on the page middle; in mode 2 the first frame of a pair ends at the
  // middle and the second starts there.
  if (r.PvwMode == 1) {
    place(kFirstPreviewScreen, centre - DeviceRectOf(kFirstPreviewScreen).Width() / 2, previewTop);
    place(kFirstProgramScreen, centre - DeviceRectOf(kFirstProgramScreen).Width() / 2, programTop);
  } else {
    place(kFirstPreviewScreen, centre - DeviceRectOf(kFirstPreviewScreen).Width(), previewTop);
    place(kFirstPreviewScreen + 1, centre, previewTop);
    place(kFirstProgramScreen, centre - DeviceRectOf(kFirstProgramScreen).Width(), programTop);
    place(kFirstProgramScreen + 1, centre, programTop);
  }
}

}  // namespace qv
