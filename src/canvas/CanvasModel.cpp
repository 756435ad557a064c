/*
 * Keeps the screens and windows as cells in one vector in stacking order, bottom first; each cell
 * holds a device rectangle in processor pixels and a canvas rectangle converted from it through a
 * scale pair and kept inside the cell's limit. Press picks a cell through CellAt and records the
 * drag mode, zone, confinement and starting points. Each Move holds the point in the confinement
 * and runs MoveStep or ResizeStep, then aligns to a screen if that is switched on. Release clears
 * the drag state and reports the cell only if the drag changed it. Handles come from a counter and
 * are looked up by linear search.
 */
#include "canvas/CanvasModel.h"

#include <algorithm>
#include <utility>

#include "canvas/ScreenEdgeAlignment.h"
#include "canvas/WindowSnap.h"

namespace qv {
namespace {

// A window that does not fill its screen may be pulled this far past the
// screen's image; the drag step then pushes it back inside, so it can be laid
// against the screen's edges without stopping a few pixels short.
constexpr int kLimitOvershoot = 10;

// Keeps a moved rectangle inside `limit`: no larger than it (keeping left and
// top), shifted back in where it sticks out, and never left of or above 0.
Rect FitInto(const Rect& r, const Rect& limit) {
  // Width and height are first cut to the limit's, then shifted back in. Example: limit
  // {100,100,500,400}, r {450,50,650,150}: right 650 shifts by -150 to {300,50,500,150}, then top
  // 50 shifts by +50 to {300,100,500,200}.
  Rect f{r.left, r.top, r.left + std::min(r.Width(), limit.Width()),
         r.top + std::min(r.Height(), limit.Height())};
  if (f.right > limit.right) f = f.Translated(limit.right - f.right, 0);
  if (f.left < limit.left) f = f.Translated(limit.left - f.left, 0);
  if (f.bottom > limit.bottom) f = f.Translated(0, limit.bottom - f.bottom);
  if (f.top < limit.top) f = f.Translated(0, limit.top - f.top);
  return f.Intersected(limit).ClampedAtOrigin();
}

// A cursor held in `area` reaches its right and bottom less one pixel; an
// empty area holds it at its top-left corner.
Point Confine(Point p, const Rect& area) {
  // Example: area {0,0,100,50} holds x in 0..99 and y in 0..49; when right <= left, max() makes
  // the range the single value left.
  return {std::clamp(p.x, area.left, std::max(area.left, area.right - 1)),
          std::clamp(p.y, area.top, std::max(area.top, area.bottom - 1))};
}

// Edges may touch: a rectangle equal to `area` counts as inside.
bool Inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

}  // namespace

void CanvasModel::SetClientSize(int width, int height) {
  // Negative sizes become 0, so ClientRect is never inverted.
  clientWidth_ = std::max(width, 0);
  clientHeight_ = std::max(height, 0);
}

void CanvasModel::SetScalePairs(const ScalePair& pair) {
  screenPair_ = pair;
  windowPair_ = pair;
}

const ScalePair& CanvasModel::PairFor(const CCell& cell) const {
  // A locked screen and every window share the window pair.
  return cell.IsScreen() && !cell.locked() ? screenPair_ : windowPair_;
}

std::optional<CellHandle> CanvasModel::AddWindowCell(int deviceWidth, int deviceHeight, int x,
                                                     int y, std::string name, int id, int source) {
  // The scan covers screens too, so an id already used by any cell refuses the add.
  if (std::any_of(cells_.begin(), cells_.end(), [id](const CCell& c) { return c.id_ == id; })) {
    return std::nullopt;
  }
  // Pre-increment makes the first handle 1; handles are never reused, even after removal.
  CCell cell(CellHandle{++lastHandle_}, CCell::Kind::Window, id);
  cell.deviceRect_ = Rect{x, y, x + deviceWidth, y + deviceHeight}.ClampedAtOrigin();
  cell.canvasRect_ = windowPair_.ToCanvas(cell.deviceRect_, clientWidth_, clientHeight_);
  cell.name_ = std::move(name);
  cell.source_ = source;
  // Inserted before the first screen or the first window with a larger id, so windows stay sorted
  // by id below the screens. Example: windows 0 and 2, then a screen: id 1 goes between 0 and 2.
  const auto above = std::find_if(cells_.begin(), cells_.end(),
                                  [id](const CCell& c) { return c.IsScreen() || c.id_ > id; });
  return cells_.insert(above, std::move(cell))->handle_;
}

CellHandle CanvasModel::AddScreenCell(std::string name, int x, int y, int source) {
  // All screens share kScreenId, and nothing here refuses a screen with an id already in use.
  CCell cell(CellHandle{++lastHandle_}, CCell::Kind::Screen, CCell::kScreenId);
  cell.deviceRect_ = {x, y, x + kScreenDeviceWidth, y + kScreenDeviceHeight};
  cell.canvasRect_ = screenPair_.ToCanvas(cell.deviceRect_, clientWidth_, clientHeight_);
  cell.name_ = std::move(name);
  cell.source_ = source;
  cells_.push_back(std::move(cell));
  return cells_.back().handle_;
}

void CanvasModel::SetCellDeviceRect(CellHandle handle, const Rect& device) {
  CCell* cell = Find(handle);
  if (!cell) return;
  // The stored device rectangle is not changed by FitInto; only the canvas rectangle is pulled
  // inside the limit.
  cell->deviceRect_ = device.Normalized().ClampedAtOrigin();
  const Rect canvas = PairFor(*cell).ToCanvas(cell->deviceRect_, clientWidth_, clientHeight_);
  cell->canvasRect_ = FitInto(canvas, LimitOf(*cell));
}

void CanvasModel::RebaseCell(CellHandle handle, const Rect& screen) {
  CCell* cell = Find(handle);
  if (!cell) return;
  // Shifts by the distance between the new screen's corner and the old origin. Example: origin
  // (0,0), window at (100,50), new screen left 1920: the window becomes (2020,50).
  cell->deviceRect_ =
      cell->deviceRect_.Translated(screen.left - cell->origin_.x, screen.top - cell->origin_.y)
          .Normalized()
          .ClampedAtOrigin();
  cell->origin_ = {screen.left, screen.top};
  cell->screenBounds_ = screen;
}

void CanvasModel::RemoveWindowCells() {
  // current_ is cleared even when the current cell was a screen.
  std::erase_if(cells_, [](const CCell& c) { return c.IsWindow(); });
  current_.reset();
  EndDragOfRemovedCell();
}

void CanvasModel::RemoveScreenCells() {
  // Looked up before the erase, which would leave the pointer dangling.
  const CCell* current = current_ ? Find(*current_) : nullptr;
  const bool currentGoes = current && current->IsScreen();
  std::erase_if(cells_, [](const CCell& c) { return c.IsScreen(); });
  if (currentGoes) {
    current_.reset();
    EndDragOfRemovedCell();
  }
}

void CanvasModel::RelayoutAll() {
  // Feeding each cell its own device rectangle back recomputes the canvas rectangle; the
  // normalising and clamping change nothing a second time.
  for (const CCell& cell : cells_) SetCellDeviceRect(cell.handle_, cell.deviceRect_);
}

void CanvasModel::RaiseCell(CellHandle handle) {
  const auto it = std::find_if(cells_.begin(), cells_.end(),
                               [handle](const CCell& c) { return c.handle_ == handle; });
  // rotate moves the one cell to the end and keeps every other cell's relative order.
  if (it != cells_.end()) std::rotate(it, it + 1, cells_.end());
}

bool CanvasModel::SortAndRestack() {
  // The check lets callers skip a restack when nothing moved; stable_sort keeps cells with equal
  // ids, such as the screens, in their order.
  if (std::is_sorted(cells_.begin(), cells_.end(),
                     [](const CCell& a, const CCell& b) { return a.id_ < b.id_; })) {
    return false;
  }
  std::stable_sort(cells_.begin(), cells_.end(),
                   [](const CCell& a, const CCell& b) { return a.id_ < b.id_; });
  return true;
}

const CCell* CanvasModel::Cell(CellHandle handle) const {
  return Find(handle);
}

CCell* CanvasModel::Cell(CellHandle handle) {
  return Find(handle);
}

CCell* CanvasModel::Find(CellHandle handle) {
  // The const_cast is sound because this overload is only reached through a non-const object.
  return const_cast<CCell*>(std::as_const(*this).Find(handle));
}

const CCell* CanvasModel::Find(CellHandle handle) const {
  const auto it = std::find_if(cells_.begin(), cells_.end(),
                               [handle](const CCell& c) { return c.handle_ == handle; });
  return it == cells_.end() ? nullptr : &*it;
}

std::optional<Rect> CanvasModel::ScreenLimit(const CCell& cell) const {
  if (!cell.screenBounds_) return std::nullopt;
  const Rect image = PairFor(cell).ToCanvas(*cell.screenBounds_, clientWidth_, clientHeight_);
  // A screen converted to an empty image gives no limit, so LimitOf falls back to the whole client
  // area.
  if (image.IsEmpty()) return std::nullopt;
  return image;
}

Rect CanvasModel::LimitOf(const CCell& cell) const {
  return ScreenLimit(cell).value_or(ClientRect());
}

std::optional<CellHandle> CanvasModel::CellAt(Point p) const {
  // The current cell wins on its border even when a smaller cell lies over that point.
  if (const CCell* c = current_ ? Find(*current_) : nullptr) {
    if (!c->hidden_ && IsResizeZone(HitZoneAt(c->canvasRect_, p)) && c->canvasRect_.Contains(p)) {
      return current_;
    }
  }
  const CCell* best = nullptr;
  // Searched top first; the strict < keeps the higher of two cells of equal width.
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    if (it->hidden_ || it->IsLockedScreen() || !it->canvasRect_.Contains(p)) continue;
    if (!best || it->canvasRect_.Width() < best->canvasRect_.Width()) best = &*it;
  }
  if (!best) return std::nullopt;
  return best->handle_;
}

HitZone CanvasModel::ZoneAt(Point p) const {
  const std::optional<CellHandle> picked = CellAt(p);
  return picked ? HitZoneAt(Find(*picked)->canvasRect_, p) : HitZone::None;
}

CursorShape CanvasModel::HoverCursor(Point p) const {
  const std::optional<CellHandle> picked = CellAt(p);
  if (!picked) return CursorShape::Arrow;
  const CCell& cell = *Find(*picked);
  const HitZone zone = HitZoneAt(cell.canvasRect_, p);
  if (cell.IsWindow()) return CursorFor(zone);
  // A screen shows the hand only inside it and while unlocked; its border never resizes, so it
  // keeps the arrow.
  return !cell.locked_ && zone == HitZone::Inside ? CursorShape::Hand : CursorShape::Arrow;
}

std::optional<CellHandle> CanvasModel::Press(Point p, bool controlHeld) {
  const std::optional<CellHandle> picked = CellAt(p);
  // The control press starts no drag and leaves current_ as it is.
  if (controlHeld) {
    if (picked) {
      CCell& cell = *Find(*picked);
      cell.selected_ = !cell.selected_;
    }
    return std::nullopt;
  }
  if (!picked) {
    // A press on empty canvas clears every selection and starts a rubber band with no confinement.
    for (CCell& cell : cells_) cell.selected_ = false;
    current_.reset();
    dragMode_ = DragMode::RubberBand;
    dragZone_ = HitZone::None;
    confinement_.reset();
    pressPoint_ = lastPoint_ = dragPoint_ = p;
    return std::nullopt;
  }
  CCell& cell = *Find(*picked);
  if (cell.IsLockedScreen()) return std::nullopt;
  // Only the previous current cell loses its selection; cells selected with control stay selected.
  if (CCell* previous = current_ ? Find(*current_) : nullptr) previous->selected_ = false;
  current_ = cell.handle_;
  cell.selected_ = true;
  dragZone_ = HitZoneAt(cell.canvasRect_, p);
  if (IsResizeZone(dragZone_)) {
    // A screen is always the size of an output: pressing its border only
    // selects it.
    if (cell.IsScreen()) {
      dragMode_ = DragMode::None;
      return std::nullopt;
    }
    dragMode_ = DragMode::Resize;
    // The cursor may go anywhere in the client area; ResizeStep cuts the result to the cell's
    // limit.
    confinement_ = ClientRect();
  } else {
    dragMode_ = DragMode::Move;
    confinement_ = MoveConfinement(cell, p);
  }
  pressPoint_ = lastPoint_ = dragPoint_ = p;
  // Kept so Release can tell whether the drag changed the device rectangle.
  pressDevice_ = cell.deviceRect_;
  return cell.handle_;
}

bool CanvasModel::Select(CellHandle handle) {
  CCell* cell = Find(handle);
  // Refused during any drag, a rubber band included.
  if (!cell || cell->hidden_ || cell->IsLockedScreen() || dragMode_ != DragMode::None) return false;
  if (CCell* previous = current_ ? Find(*current_) : nullptr) previous->selected_ = false;
  current_ = handle;
  cell->selected_ = true;
  return true;
}

Rect CanvasModel::MoveConfinement(const CCell& cell, Point p) const {
  // Where the press point can travel while the cell stays inside the client
  // area.
  const Rect& c = cell.canvasRect_;
  // The +1 makes up for Confine stopping one pixel short. Example: cell {100,50,300,150}, press
  // (120,60), client 1000 x 800: area {20,10,821,711}; x up to 820 puts the cell's right edge at
  // 1000.
  Rect area{p.x - c.left, p.y - c.top, clientWidth_ + p.x - c.right + 1,
            clientHeight_ + p.y - c.bottom + 1};
  if (area.IsEmpty()) {
    // The area is empty when the cell is larger than the client; it is widened by one pixel and
    // returned without any screen limit.
    ++area.right;
    ++area.bottom;
    return area;
  }
  const std::optional<Rect> limit = cell.IsWindow() ? ScreenLimit(cell) : std::nullopt;
  if (!limit) return area;
  area = {limit->left + p.x - c.left, limit->top + p.y - c.top, limit->right + p.x - c.right,
          limit->bottom + p.y - c.bottom};
  // A window exactly filling its screen's image gets no overshoot, so it cannot be dragged.
  if (c == *limit) return area;
  return {area.left - kLimitOvershoot, area.top - kLimitOvershoot, area.right + kLimitOvershoot,
          area.bottom + kLimitOvershoot};
}

CursorShape CanvasModel::Move(Point p) {
  switch (dragMode_) {
    case DragMode::None:
      return HoverCursor(p);
    case DragMode::RubberBand:
      dragPoint_ = p;
      return CursorShape::Arrow;
    case DragMode::Move:
    case DragMode::Resize:
      break;
  }
  CCell* cell = current_ ? Find(*current_) : nullptr;
  // A locked window is not moved, but the drag keeps its cursor until release.
  if (!cell || (cell->IsWindow() && cell->locked_)) return CursorFor(dragZone_);
  if (confinement_) p = Confine(p, *confinement_);
  if (dragMode_ == DragMode::Move) {
    MoveStep(*cell, p);
  } else {
    ResizeStep(*cell, p);
  }
  if (cell->IsWindow() && screenEdgeAlignment_) AlignToScreen(*cell);
  lastPoint_ = p;
  // lastPoint_ is the held point the next step's movement is measured from.
  dragPoint_ = p;
  return CursorFor(dragZone_);
}

void CanvasModel::MoveStep(CCell& cell, Point p) {
  Rect moved = cell.canvasRect_.Translated(p.x - lastPoint_.x, p.y - lastPoint_.y);
  guide_ = {};
  // The first shown cell in stacking order that snaps wins; its device rectangle is taken straight
  // from the snap.
  for (const CCell& other : cells_) {
    if (&other == &cell || other.hidden_) continue;
    const std::optional<WindowSnap> snap = FindWindowSnap(
        moved, cell.deviceRect_, other.canvasRect_, other.deviceRect_, PairFor(cell));
    if (!snap) continue;
    moved = snap->canvas;
    cell.deviceRect_ = snap->device;
    guide_ = {snap->kind, other.canvasRect_};
    break;
  }
  // A step that would leave the client area is dropped; an overshoot past the screen's image is
  // pushed back by FitInto.
  if (moved != cell.canvasRect_ && Inside(moved, ClientRect())) {
    cell.canvasRect_ = FitInto(moved, LimitOf(cell));
  }
  if (guide_.kind == SnapGuide::Kind::None) {
    // Moving never resizes on the processor, whatever the rounding of the
    // canvas size.
    const Rect converted = PairFor(cell).ToDevice(cell.canvasRect_);
    // Example: a 1920-wide window stays 1920 wide even if its canvas width converts back to 1919.
    cell.deviceRect_ = {converted.left, converted.top, converted.left + cell.deviceRect_.Width(),
                        converted.top + cell.deviceRect_.Height()};
  }
}

void CanvasModel::ResizeStep(CCell& cell, Point p) {
  const DraggedEdges dragged = DraggedEdgesOf(dragZone_);
  Rect r = cell.canvasRect_;
  // Example: right edge 300, left edge dragged to x 296: left becomes min(296, 292) = 292.
  if (dragged.left) r.left = std::min(p.x, r.right - kMinResizeExtent);
  if (dragged.top) r.top = std::min(p.y, r.bottom - kMinResizeExtent);
  if (dragged.right) r.right = std::max(p.x, r.left + kMinResizeExtent);
  if (dragged.bottom) r.bottom = std::max(p.y, r.top + kMinResizeExtent);
  const Rect limit = LimitOf(cell);
  // The edges are cut to the limit, so the cursor's client-wide confinement cannot grow the cell
  // past its screen.
  r = Rect{std::max(r.left, limit.left), std::max(r.top, limit.top), std::min(r.right, limit.right),
           std::min(r.bottom, limit.bottom)}
          .Intersected(limit)
          .ClampedAtOrigin();
  cell.canvasRect_ = r;
  // Only the dragged edges move on the processor; the others keep their
  // exact device place.
  const Rect converted = PairFor(cell).ToDevice(r);
  // Undragged edges keep their device values, avoiding rounding drift on the opposite side.
  if (dragged.left) cell.deviceRect_.left = converted.left;
  if (dragged.top) cell.deviceRect_.top = converted.top;
  if (dragged.right) cell.deviceRect_.right = converted.right;
  if (dragged.bottom) cell.deviceRect_.bottom = converted.bottom;
}

void CanvasModel::AlignToScreen(CCell& cell) {
  // The first shown screen in stacking order whose canvas image meets the window is used.
  const auto screen = std::find_if(cells_.begin(), cells_.end(), [&cell](const CCell& c) {
    return c.IsScreen() && !c.hidden_ && c.canvasRect_.Intersects(cell.canvasRect_);
  });
  if (screen == cells_.end()) return;
  cell.deviceRect_ = AlignToScreenEdges(cell.deviceRect_, screen->deviceRect_, dragZone_);
}

std::optional<CellHandle> CanvasModel::Release() {
  // The guide, drag mode and confinement are cleared on every release, rubber bands included.
  guide_ = {};
  const DragMode mode = dragMode_;
  dragMode_ = DragMode::None;
  confinement_.reset();
  if (mode != DragMode::Move && mode != DragMode::Resize) return std::nullopt;
  const CCell* cell = current_ ? Find(*current_) : nullptr;
  if (!cell) return std::nullopt;
  // A drag that came back to the press point can still have changed the
  // cell (a resize takes the edge to the cursor, a snap shifts by a pixel).
  if (dragPoint_ != pressPoint_ || cell->deviceRect_ != pressDevice_) return current_;
  return std::nullopt;
}

std::optional<Rect> CanvasModel::RubberBand() const {
  if (dragMode_ != DragMode::RubberBand) return std::nullopt;
  // Normalised so a drag up and left still gives a positive extent.
  return Rect{pressPoint_.x, pressPoint_.y, dragPoint_.x, dragPoint_.y}.Normalized();
}

// Each group keeps its stacking order.
std::vector<const CCell*> CanvasModel::PaintOrder() const {
  std::vector<const CCell*> order;
  for (const CCell& c : cells_) {
    if (c.IsWindow() && !c.hidden_) order.push_back(&c);
  }
  for (const CCell& c : cells_) {
    if (c.IsScreen() && !c.hidden_) order.push_back(&c);
  }
  return order;
}

std::vector<Rect> CanvasModel::Overlaps() const {
  std::vector<const CCell*> windows;
  for (const CCell& c : cells_) {
    if (c.IsWindow() && !c.hidden_) windows.push_back(&c);
  }
  std::vector<Rect> overlaps;
  // Each unordered pair of shown windows is tested once; empty intersections are left out.
  for (size_t i = 0; i < windows.size(); ++i) {
    for (size_t j = i + 1; j < windows.size(); ++j) {
      const Rect r = windows[i]->canvasRect_.Intersected(windows[j]->canvasRect_);
      if (!r.IsEmpty()) overlaps.push_back(r);
    }
  }
  return overlaps;
}

void CanvasModel::EndDragOfRemovedCell() {
  // A rubber band is left running, since it belongs to no cell.
  if (dragMode_ != DragMode::Move && dragMode_ != DragMode::Resize) return;
  dragMode_ = DragMode::None;
  confinement_.reset();
  guide_ = {};
}

}  // namespace qv
