/*
 * Keeps the caption page's copy of one slot's settings and sends each change to the processor
 * through the encoder. Slot, on/off, scrolling, colours and outputs go out at once as
 * CaptionCommandB and the display area as CaptionCommandA, while size changes stay local. The
 * output resolution in the model's record bounds both area and size. FromRecord and Follow bring
 * the page in line with what the processor reports after a Query.
 */
#include "logic/caption/CaptionControl.h"

#include <algorithm>

#include "logic/caption/CaptionOperation.h"

namespace qv {

using namespace caption;

namespace {

constexpr uint8_t kAllSlots = 0x55;
constexpr uint8_t kFill = 0x55;
constexpr uint8_t kOpaqueAlpha = 255;

// Reads the 16-bit value at `at`, low byte first. FromRecord reads no higher than offset 9, which
// stays inside the 32-byte record.
int U16(const std::array<uint8_t, 32>& r, std::size_t at) {
  return r[at] | r[at + 1] << 8;
}

}  // namespace

int CaptionControl::OutputWidth() const {
  // Before the processor has been read its output size is unknown (0): the
  // area is then held only to the largest caption.
  const int32_t w = model().rec.HReso;
  // For example, an HReso of 1920 gives 1920, and one of 5000 gives 3840.
  return w > 0 ? std::min<int32_t>(w, kMaxWidth) : kMaxWidth;
}

int CaptionControl::OutputHeight() const {
  const int32_t h = model().rec.VReso;
  return h > 0 ? std::min<int32_t>(h, kMaxWidth) : kMaxWidth;
}

void CaptionControl::SendB(std::initializer_list<uint8_t> args) {
  encoder_.EncodeAndSend(CommandType::CaptionCommandB, args);
}

void CaptionControl::ChooseSlot(int slot) {
  s_.slot = std::clamp(slot, 0, kSlots - 1);
  SendB({static_cast<uint8_t>(s_.slot), kOnOffOp, static_cast<uint8_t>(s_.on ? 1 : 0)});
  Query();
}

void CaptionControl::SwitchOn(bool on) {
  s_.on = on;
  SendB({static_cast<uint8_t>(s_.slot), kOnOffOp, static_cast<uint8_t>(on ? 1 : 0)});
  Query();
}

void CaptionControl::SetScroll(uint8_t speed, uint8_t direction) {
  s_.speed = std::min<uint8_t>(speed, 3);
  s_.direction = std::min<uint8_t>(direction, 1);
  SendB({static_cast<uint8_t>(s_.slot), kScrollOp, s_.speed, s_.direction});
}

void CaptionControl::SetColours(Rgb foreground, Rgb background, Background mode) {
  s_.foreground = foreground;
  s_.backgroundColour = background;
  s_.background = mode;
  SendLook();
}

void CaptionControl::SendLook() {
  const Rgb& f = s_.foreground;
  const Rgb& b = s_.backgroundColour;
  SendB({static_cast<uint8_t>(s_.slot), kLookOp, f.r, f.g, f.b, kOpaqueAlpha, b.r, b.g, b.b,
         static_cast<uint8_t>(s_.background)});
}

void CaptionControl::RestoreLook() {
  // A default-built Settings supplies the values. Only local state changes; nothing goes to the
  // processor until SendLook or another command.
  const Settings defaults;
  s_.foreground = defaults.foreground;
  s_.backgroundColour = defaults.backgroundColour;
  s_.background = defaults.background;
  s_.speed = defaults.speed;
  s_.direction = defaults.direction;
}

void CaptionControl::SetOutput(int output, bool shown) {
  // An out-of-range output changes nothing and sends nothing. Otherwise all four flags go
  // together, so each command states the whole set.
  if (output < 0 || output >= kOutputs) return;
  s_.outputs[static_cast<std::size_t>(output)] = shown;
  const auto& o = s_.outputs;
  SendB({static_cast<uint8_t>(s_.slot), kOutputsOp, o[0], o[1], o[2], o[3]});
}

void CaptionControl::SetArea(int hStart, int vStart, int displayWidth) {
  // Take a 1920-wide output with hStart 100 and width 2000. The width stays 2000, hStart is held
  // to max(0, 1920 - 2000) = 0, and the width is then cut to 1920 - 0 = 1920. The second clamp of
  // the width keeps a narrow output's area from running past its right edge.
  const int w = OutputWidth();
  s_.displayWidth = std::clamp(displayWidth, 1, kMaxWidth);
  s_.hStart = std::clamp(hStart, 0, std::max(0, w - s_.displayWidth));
  // vStart is held so that the caption's current height still fits below it.
  s_.vStart = std::clamp(vStart, 0, std::max(0, OutputHeight() - s_.height));
  s_.displayWidth = std::clamp(s_.displayWidth, 1, std::max(1, w - s_.hStart));
  encoder_.EncodeAndSend(
      CommandType::CaptionCommandA,
      {static_cast<uint8_t>(s_.slot), kAreaOp, Lo(s_.hStart), Hi(s_.hStart), Lo(s_.vStart),
       Hi(s_.vStart), Lo(s_.displayWidth), Hi(s_.displayWidth), kFill, kFill});
}

void CaptionControl::SetSize(int width, int height) {
  // The height's upper limit is the room below vStart, itself held to 10..128. On a 1080-line
  // output at vStart 0, a height of 200 becomes 128.
  s_.width = std::clamp(width, kMinSize, std::max(kMinSize, kMaxWidth - s_.hStart));
  s_.height =
      std::clamp(height, kMinSize, std::clamp(OutputHeight() - s_.vStart, kMinSize, kMaxHeight));
}

void CaptionControl::TakeImageSize(int width, int height) {
  s_.width = std::clamp(width, 1, kMaxWidth);
  s_.height = std::clamp(height, 1, kMaxHeight);
}

void CaptionControl::PlaceAtStart() {
  s_.hStart = 0;
  s_.vStart = 0;
  s_.displayWidth = std::clamp<int>(model().rec.HReso, 1, kMaxWidth);
}

void CaptionControl::Store() {
  SendB({static_cast<uint8_t>(s_.slot), kStoreOp});
}

void CaptionControl::ResetAll() {
  SendB({kAllSlots, kResetOp});
}

void CaptionControl::Query() {
  encoder_.EncodeAndSend(CommandType::CaptionQuery, {static_cast<uint8_t>(s_.slot)});
}

CaptionControl::Settings CaptionControl::FromRecord(const std::array<uint8_t, 32>& r) {
  Settings s;
  // The layout read is 16-bit width, height, hStart, vStart and display width at 0..9, then
  // direction, speed, on and background at 10..13. Foreground RGB is at 16..18, background RGB at
  // 20..22, output flags at 24..27 and the slot at 28. The other bytes are not read.
  s.width = std::clamp(U16(r, 0), 1, kMaxWidth);
  s.height = std::clamp(U16(r, 2), 1, kMaxHeight);
  s.hStart = std::min(U16(r, 4), kMaxWidth);
  s.vStart = std::min(U16(r, 6), kMaxWidth);
  s.displayWidth = std::clamp(U16(r, 8), 1, kMaxWidth);
  s.direction = std::min<uint8_t>(r[10], 1);
  s.speed = std::min<uint8_t>(r[11], 3);
  s.on = r[12] != 0;
  s.background = static_cast<Background>(std::min<uint8_t>(r[13], 2));
  s.foreground = {r[16], r[17], r[18]};
  s.backgroundColour = {r[20], r[21], r[22]};
  for (std::size_t n = 0; n < kOutputs; ++n) s.outputs[n] = r[24 + n] != 0;
  s.slot = std::min<int>(r[28], kSlots - 1);
  return s;
}

}  // namespace qv
