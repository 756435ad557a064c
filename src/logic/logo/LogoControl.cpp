/*
 * Keeps the logo panel's working slot and marked rectangle in step with the processor's status
 * record, and turns the operator's actions into SetLogo commands whose first byte is the op. In
 * Logo usage window 3 shows a stored logo, and rect_ is in output-resolution coordinates. In
 * Normal usage the operator marks a part of window 3 to save, and rect_ is relative to that
 * window. ApplyLayout derives rect_ and writes the alternate geometry, view() turns the state into
 * enable flags, and each action returns Requests that the page performs. LogoGeomDirty marks a
 * geometry sent with the border flag, which SendPendingGeometry later resends without it.
 */
#include "logic/logo/LogoControl.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kLogoWindow = 3;
enum Op : uint8_t {
  kClearOp = 0,
  kLoadOp = 1,
  kSaveOp = 2,
  kGeometryOp = 3,
  kUsageOp = 4,
  kOnOffOp = 5,
  kTopOp = 6,
  kBorderOp = 7
};

}  // namespace

// Merges by OR, so the requests of nested calls (SwitchOn calling SaveOrLoad) add up.
LogoControl::Requests& LogoControl::Requests::operator|=(const Requests& o) {
  updateWindow3 |= o.updateWindow3;
  showWindow3 |= o.showWindow3;
  placeWindow3 |= o.placeWindow3;
  waiting |= o.waiting;
  signalOff |= o.signalOff;
  return *this;
}

void LogoControl::Send(uint8_t op, uint8_t arg) {
  encoder_.EncodeAndSend(CommandType::SetLogo, {op, arg});
}

void LogoControl::SendPendingGeometry() {
  if (model().LogoGeomDirty == 0) return;
  Send(kGeometryOp);
  model().LogoGeomDirty = 0;
}

bool LogoControl::WindowFree() const {
  return rec().PvwMode == 0 || rec().PgmState[kLogoWindow] == 0;
}

bool LogoControl::Usable(int slot) const {
  const auto s = static_cast<std::size_t>(slot);
  const DeviceStatusRecord& r = rec();
  const int w = r.LogoHAct[s], h = r.LogoVAct[s];
  // For example, on a 1920 by 1080 output a stored logo 2000 wide is not usable.
  return r.LogoValid[s] != 0 && w > 0 && h > 0 && w < kTooLarge && h < kTooLarge && w <= r.HReso &&
         h <= r.VReso;
}

void LogoControl::StoreAltGeom(const Rect& r) {
  // LogoAltGeom holds x, y, w and h in groups of four, each indexed by slot within its group.
  auto& g = model().LogoAltGeom;
  const auto s = static_cast<std::size_t>(slot_);
  g[s] = static_cast<uint16_t>(r.x);
  g[4 + s] = static_cast<uint16_t>(r.y);
  g[8 + s] = static_cast<uint16_t>(r.w);
  g[12 + s] = static_cast<uint16_t>(r.h);
}

void LogoControl::ApplyLayout(bool keepMarked) {
  DeviceStatusRecord& r = rec();
  const ChnlData& w3 = r.Chnl[kLogoWindow];
  if (usage() == Usage::Normal) {
    const bool inside =
        rect_.w > 0 && rect_.h > 0 && rect_.x + rect_.w <= w3.HAct && rect_.y + rect_.h <= w3.VAct;
    // The mark survives only if it is non-empty and inside the window: in a 640 by 480 window,
    // {600, 0, 100, 50} reaches 700 and becomes the whole window.
    if (!keepMarked || !inside) rect_ = {0, 0, w3.HAct, w3.VAct};
    // The alternate geometry is absolute, so the window's position is added.
    StoreAltGeom({w3.HPos + rect_.x, w3.VPos + rect_.y, rect_.w, rect_.h});
    return;
  }
  const auto s = static_cast<std::size_t>(slot_);
  // A stored position that pushes the logo past the output is reset in the record itself: at HReso
  // 1920, width 400 at 1600 reaches 2000, so HPos becomes 0.
  if (r.HReso < r.LogoHAct[s] + r.LogoHPos[s]) r.LogoHPos[s] = 0;
  if (r.VReso < r.LogoVAct[s] + r.LogoVPos[s]) r.LogoVPos[s] = 0;
  rect_ = {r.LogoHPos[s], r.LogoVPos[s], r.LogoHAct[s], r.LogoVAct[s]};
  StoreAltGeom(rect_);
}

LogoControl::View LogoControl::view() const {
  const DeviceStatusRecord& r = rec();
  const bool on3 = r.Chnl[kLogoWindow].ChnlOnOff != 0;
  const bool free = WindowFree();
  View v;
  v.usage = usage();
  v.usageEnabled = free;
  v.on = r.LogoOnOff != 0;
  v.top = r.LogoPos == 0;
  v.border = r.LogoAux != 0;
  v.rect = rect_;
  const bool logo = v.usage == Usage::Logo;
  // Switching on is offered only in Logo usage with the working slot stored.
  v.onEnabled = logo && r.LogoValid[static_cast<std::size_t>(slot_)] != 0;
  v.pipOffNote = !logo && !on3;
  v.sizeEnabled = !logo;
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = v.slotStates[static_cast<std::size_t>(i)];
    s.stored = r.LogoValid[static_cast<std::size_t>(i)] != 0;
    s.colour = !s.stored          ? SlotColour::Empty
               : i == r.LogoCurId ? SlotColour::Current
                                  : SlotColour::Stored;
    const bool working = i == slot_;
    // In Logo usage only usable slots can be chosen or acted on. In Normal usage everything needs
    // window 3 on; saving does not need a stored slot, but clearing does.
    if (logo) {
      s.choosable = free && Usable(i);
      s.actionEnabled = s.clearEnabled = free && working && Usable(i);
    } else {
      const bool active = free && on3;
      s.choosable = active;
      s.actionEnabled = active && working;
      s.clearEnabled = active && working && Usable(i);
    }
  }
  return v;
}

LogoControl::Requests LogoControl::Refresh() {
  return Follow(true);
}

LogoControl::Requests LogoControl::Reported() {
  return Follow(false);
}

LogoControl::Requests LogoControl::Follow(bool always) {
  DeviceStatusRecord& r = rec();
  // An out-of-range current id is taken as slot 0 before it is used.
  if (r.LogoCurId >= kSlots) r.LogoCurId = 0;
  // The processor reports its logos after every logo command: the slot the
  // operator works on stays until the logo shown changes, and the part of
  // window 3 being marked stays as long as it still lies inside the window.
  if (always || r.LogoCurId != seenCurrent_) slot_ = r.LogoCurId;
  // Updated on every call, so the next report is compared with this one.
  seenCurrent_ = r.LogoCurId;
  model().LogoSlotSel = static_cast<uint8_t>(slot_);
  // true keeps the operator's marked part while it still fits.
  ApplyLayout(true);
  return {.updateWindow3 = true, .showWindow3 = true};
}

LogoControl::Requests LogoControl::ChooseUsage(Usage wanted) {
  // Nothing happens for the same usage, or while the window is not free.
  if (wanted == usage() || !WindowFree()) return {};
  DeviceStatusRecord& r = rec();
  // A change of usage also turns the logo off in the record.
  r.LogoOnOff = 0;
  r.LogoUsage = static_cast<uint8_t>(wanted);
  if (wanted == Usage::Logo) {
    if (r.LogoCurId >= kSlots) r.LogoCurId = 0;
    slot_ = r.LogoCurId;
    model().LogoSlotSel = static_cast<uint8_t>(slot_);
  }
  positionChanged_ = false;
  Send(kUsageOp);
  // The layout is rebuilt from scratch after the usage is sent; pending geometry goes out last.
  ApplyLayout(false);
  SendPendingGeometry();
  return {.updateWindow3 = true, .showWindow3 = true};
}

LogoControl::Requests LogoControl::Edit(Field field, int value) {
  const DeviceStatusRecord& r = rec();
  const ChnlData& w3 = r.Chnl[kLogoWindow];
  const bool logo = usage() == Usage::Logo;
  // A logo is bounded by the output resolution, a marked part by window 3's size.
  const int limitW = logo ? r.HReso : w3.HAct;
  const int limitH = logo ? r.VReso : w3.VAct;
  Rect& k = rect_;
  // Holds a start and its size to `limit`; moving the start keeps the size
  // of a stored logo, and never leaves a cut-out narrower than the minimum.
  const auto start = [&](int& pos, int& size, int limit) {
    pos = std::clamp(value, 0, kMaxEdit);
    if (logo) {
      // A logo keeps its size and its start is pulled back: limit 1920, size 400, value 1700 gives
      // start 1520.
      if (limit - size < pos) pos = std::max(0, limit - size);
    } else if (pos + size > limit) {
      // A cut-out shrinks instead: limit 640, size 200, start 500 gives size 140. Below kMinSize,
      // the size becomes kMinSize and the start moves back to make room.
      size = limit - pos;
      if (size < kMinSize) {
        size = kMinSize;
        pos = std::max(0, limit - kMinSize);
      }
    }
  };
  const auto size = [&](int pos, int& length, int limit) {
    length = std::clamp(value, kMinSize, kMaxEdit);
    // Never below kMinSize, even when that runs past the limit.
    length = std::max(kMinSize, std::min(length, limit - pos));
  };
  switch (field) {
    case Field::HStart:
      start(k.x, k.w, limitW);
      break;
    case Field::VStart:
      start(k.y, k.h, limitH);
      break;
    case Field::Width:
      size(k.x, k.w, limitW);
      break;
    case Field::Height:
      size(k.y, k.h, limitH);
      break;
  }
  if (logo) {
    StoreAltGeom(k);
    // Moving a logo makes the next switch-on ask whether to load it.
    positionChanged_ = true;
  } else {
    StoreAltGeom({w3.HPos + k.x, w3.VPos + k.y, k.w, k.h});
  }
  const bool border = r.LogoAux != 0;
  Send(kGeometryOp, border ? 1 : 0);
  // The flag equals the border bit just sent, so with the border on a later SendPendingGeometry
  // sends the plain geometry.
  model().LogoGeomDirty = border ? 1 : 0;
  return {};
}

LogoControl::Requests LogoControl::ChooseSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return {};
  slot_ = slot;
  model().LogoSlotSel = static_cast<uint8_t>(slot);
  ApplyLayout(false);
  if (rec().LogoAux != 0 && model().LogoGeomDirty == 1) Send(kGeometryOp, 1);
  if (usage() != Usage::Logo) return {};
  // The working slot counts as moved when it differs from the logo shown.
  positionChanged_ = slot != rec().LogoCurId;
  return {.placeWindow3 = true};
}

LogoControl::Requests LogoControl::SaveOrLoad(int slot) {
  if (slot < 0 || slot >= kSlots) return {};
  DeviceStatusRecord& r = rec();
  const auto s = static_cast<std::size_t>(slot);
  if (usage() == Usage::Logo) {
    // In Logo usage the rectangle goes into the slot, the slot becomes current, and the geometry
    // is sent before the load.
    r.LogoHAct[s] = static_cast<uint16_t>(rect_.w);
    r.LogoVAct[s] = static_cast<uint16_t>(rect_.h);
    r.LogoHPos[s] = static_cast<uint16_t>(rect_.x);
    r.LogoVPos[s] = static_cast<uint16_t>(rect_.y);
    r.LogoCurId = static_cast<uint8_t>(slot);
    Send(kGeometryOp);
    model().LogoGeomDirty = 0;
    Send(kLoadOp);
    positionChanged_ = false;
    return {.placeWindow3 = true, .waiting = true};
  }
  const ChnlData& w3 = r.Chnl[kLogoWindow];
  // Saving needs a live signal on window 3's input: an input code outside the table, or an input
  // whose InputState is 0, sends nothing and asks for the signal-off notice.
  const int input = w3.ChnlInput < kInputCodeCount ? InputCode(w3.ChnlInput) / 10 : -1;
  if (input < 0 || input >= kInputSlotCount || r.InputState[input] == 0) {
    return {.signalOff = true};
  }
  r.LogoValid[s] = 1;
  StoreAltGeom({w3.HPos + rect_.x, w3.VPos + rect_.y, rect_.w, rect_.h});
  r.LogoHAct[s] = static_cast<uint16_t>(rect_.w);
  r.LogoVAct[s] = static_cast<uint16_t>(rect_.h);
  // A saved cut-out starts at 0, 0 in its slot.
  r.LogoHPos[s] = r.LogoVPos[s] = 0;
  Send(kGeometryOp);
  model().LogoGeomDirty = 0;
  Send(kSaveOp);
  return {.waiting = true};
}

LogoControl::Requests LogoControl::Clear(int slot) {
  if (slot < 0 || slot >= kSlots) return {};
  // The slot is marked empty locally as the clear is sent.
  rec().LogoValid[static_cast<std::size_t>(slot)] = 0;
  Send(kClearOp, static_cast<uint8_t>(slot));
  return {};
}

LogoControl::Requests LogoControl::SwitchOn(bool on, const std::function<bool()>& confirmLoad) {
  if (!WindowFree()) return {};  // the logo on the program stays as it is
  SendPendingGeometry();
  Requests done;
  // Switching on after the logo was moved asks to load it first. A refusal restores the shown slot
  // and its layout and leaves the logo off.
  if (on && positionChanged_) {
    if (!confirmLoad()) {
      slot_ = rec().LogoCurId;
      model().LogoSlotSel = static_cast<uint8_t>(slot_);
      ApplyLayout(false);
      positionChanged_ = false;
      return {.placeWindow3 = true};
    }
    // Once accepted, the load is sent before the on/off command.
    done |= SaveOrLoad(slot_);
  }
  rec().LogoOnOff = on ? 1 : 0;
  Send(kOnOffOp);
  // The page waits only when switching on.
  done |= Requests{.showWindow3 = true, .waiting = on};
  return done;
}

void LogoControl::SetTop(bool on) {
  // LogoPos 0 is shown as top by view().
  rec().LogoPos = on ? 0 : 1;
  Send(kTopOp);
}

void LogoControl::SetBorder(bool on) {
  rec().LogoAux = on ? 1 : 0;
  Send(kBorderOp);
}

LogoControl::Requests LogoControl::Window3Switched(bool on,
                                                   const std::function<bool()>& confirmLoad) {
  // In Logo usage, switching window 3 switches the logo; otherwise it only flushes pending
  // geometry.
  if (usage() == Usage::Logo) return SwitchOn(on, confirmLoad);
  SendPendingGeometry();
  return {};
}

void LogoControl::Window3Moved() {
  if (usage() != Usage::Normal) return;
  const ChnlData& w3 = rec().Chnl[kLogoWindow];
  // In Normal usage a moved window 3 gets the whole window marked again.
  rect_ = {0, 0, w3.HAct, w3.VAct};
}

std::optional<LogoControl::Rect> LogoControl::PreviewIn(int frameW, int frameH) const {
  if (frameW <= 0 || frameH <= 0) return std::nullopt;
  const DeviceStatusRecord& r = rec();
  const bool logo = usage() == Usage::Logo;
  const int spanW = logo ? r.HReso : r.Chnl[kLogoWindow].HAct;
  const int spanH = logo ? r.VReso : r.Chnl[kLogoWindow].VAct;
  // A logo larger than the output gets no preview.
  if (logo && (rect_.w > r.HReso || rect_.h > r.VReso)) return std::nullopt;
  // Output pixels per frame pixel: a 1920 span in a 480 frame gives 4, so x = 400 draws at 100.
  double fx = static_cast<double>(spanW) / frameW;
  double fy = static_cast<double>(spanH) / frameH;
  // A zero span, as in an unfilled record, gives a factor of 0, which is taken as 1 so the
  // division stays defined.
  if (fx <= 0) fx = 1;
  if (fy <= 0) fy = 1;
  const auto q = [](int v, double f) { return static_cast<int>(std::lround(v / f)); };
  return Rect{q(rect_.x, fx), q(rect_.y, fy), q(rect_.w, fx), q(rect_.h, fy)};
}

}  // namespace qv
