/*
 * Renders the simulated wall into one RgbImage split into four quadrants, each laid out from the
 * device's status record by WallLayout. A shown quadrant gets a test pattern, or black with its
 * windows drawn in index order and captions on top. Compose reuses the held picture while the
 * device is frozen and copies a quadrant that matches an earlier one instead of drawing it again.
 * DrawWindow maps a window's record coordinates to area pixels and renders the visible part of its
 * input into scratch_. It then copies that part across with rotation, keying and alpha blending.
 * PixelAt runs the same path for one pixel of the main quadrant.
 */
#include "WallCompositor.h"

#include <algorithm>
#include <cstring>

#include "CaptionLayer.h"
#include "InputPicture.h"
#include "SimDevice.h"
#include "TestPattern.h"

namespace qv::sim {

namespace {

constexpr uint32_t kBlack = 0;
constexpr int kOpaque = 64;

// Content coordinates (u, v) of window pixel (x, y) of a W x H window:
// u = ux·x + uy·y + uc, v = vx·x + vy·y + vc.
struct Orientation {
  // ux, uy and uc give u; vx, vy and vc give v. Each coefficient is 0 or ±1, so the mapping is a
  // rotation or mirror.
  int ux, uy;
  int64_t uc;
  int vx, vy;
  int64_t vc;
  bool turned;  // a quarter turn: the content is H x W
};

// The rotation values of the PIP page: 0 none, 1 90° clockwise, 2 90°
// counter-clockwise, 3 mirrored left-right, 4 top-bottom, 5 180°, 6 and 7
// the quarter turns then mirrored left-right.
Orientation OrientationOf(int32_t rotation, int64_t w, int64_t h) {
  switch (rotation) {
    case 1:
      // Example: a 4 x 2 window gives u = y and v = 3 - x. Window pixel (0, 0) shows content (0,
      // 3), and the content is 2 wide and 4 tall.
      return {0, 1, 0, -1, 0, w - 1, true};
    case 2:
      return {0, -1, h - 1, 1, 0, 0, true};
    case 3:
      return {-1, 0, w - 1, 0, 1, 0, false};
    case 4:
      return {1, 0, 0, 0, -1, h - 1, false};
    case 5:
      return {-1, 0, w - 1, 0, -1, h - 1, false};
    case 6:
      return {0, 1, 0, 1, 0, 0, true};
    case 7:
      return {0, -1, h - 1, -1, 0, w - 1, true};
    default:
      return {1, 0, 0, 0, 1, 0, false};
  }
}

struct KeyRange {
  int rl, rh, gl, gh, bl, bh;
  // Inclusive on every channel. A range with its low above its high, as used for unkeyed windows,
  // cuts nothing.
  bool Cuts(uint32_t c) const {
    const int r = RgbImage::Red(c), g = RgbImage::Green(c), b = RgbImage::Blue(c);
    return r >= rl && r <= rh && g >= gl && g <= gh && b >= bl && b <= bh;
  }
};

// The keyer's range: the user's in mode 0; the fixed modes "... On Black"
// cut black and "... On White" cut white, the first of each pair tighter.
KeyRange KeyRangeOf(const KeyerInfo& k) {
  const int mode = k.KeyerMode;
  if (mode < 1 || mode > 12) {
    return {k.KeyerRedL, k.KeyerRedH, k.KeyerGreenL, k.KeyerGreenH, k.KeyerBlueL, k.KeyerBlueH};
  }
  // Example: mode 3 is on white and odd, so tight, and cuts channels 215..255. Mode 2 is on black
  // and loose, cutting 0..80.
  const bool onWhite = mode == 3 || mode == 4 || mode == 7 || mode == 8 || mode == 11 || mode == 12;
  const bool tight = mode % 2 == 1;
  if (onWhite) {
    const int low = tight ? 215 : 175;
    return {low, 255, low, 255, low, 255};
  }
  const int high = tight ? 40 : 80;
  return {0, high, 0, high, 0, high};
}

uint32_t Blend(uint32_t over, uint32_t under, int alpha) {
  const auto a = static_cast<uint32_t>(alpha);
  // Alpha is on a 0..64 scale. Red and blue are mixed in one word because 255 * 64 fits in the 16
  // bits between them, and >> 6 divides by 64. Example: alpha 32, white over black, gives
  // 0x7F7F7F.
  const uint32_t rb = ((over & 0xFF00FF) * a + (under & 0xFF00FF) * (kOpaque - a)) >> 6 & 0xFF00FF;
  const uint32_t g = ((over & 0x00FF00) * a + (under & 0x00FF00) * (kOpaque - a)) >> 6 & 0x00FF00;
  return rb | g;
}

// The caption slots shown on `output`: two quadrants with the same windows
// and the same captions show the same picture.
int CaptionSet(const SimCaptions& captions, int output) {
  if (output < 0 || output > 3) return 0;
  int set = 0;
  for (int n = 0; n < SimCaptions::kSlotCount; ++n) {
    const SimCaptions::Slot& s = captions.slot(n);
    // Bit n is set when slot n's byte 12 and its byte 24 + output are both non-zero. An output
    // outside 0..3 gives 0.
    if (s[12] != 0 && s[static_cast<std::size_t>(24 + output)] != 0) set |= 1 << n;
  }
  return set;
}

}  // namespace

const RgbImage& WallCompositor::Compose(const SimDevice& device, int width, int height,
                                        int64_t timeUs) {
  // At least 2 so each quadrant is at least 1 x 1.
  width = std::max(width, 2);
  height = std::max(height, 2);
  // While frozen, the held picture is reused only if its size still matches; any resize redraws
  // it.
  if (device.frozen() && held_ && picture_.width() == width && picture_.height() == height) {
    return picture_;
  }
  picture_.Resize(width, height);
  const DeviceStatusRecord& rec = device.record();
  Relabel(rec);
  // Each quadrant views the whole output space, taken as 1920 x 1080 when the record gives no
  // resolution.
  const SceneCanvas::Box output{0, 0, rec.HReso > 0 ? rec.HReso : 1920,
                                rec.VReso > 0 ? rec.VReso : 1080};
  const int qw = width / 2;
  const int qh = height / 2;
  // An odd last column or row belongs to no quadrant.
  if (width % 2 != 0 || height % 2 != 0) picture_.Fill(kBlack);

  const WallLayout::Plan plan = WallLayout::Of(rec);
  for (int q = 0; q < 4; ++q) {
    const WallLayout::Quadrant& quadrant = plan[static_cast<std::size_t>(q)];
    const int atX = q % 2 * qw;
    const int atY = q / 2 * qh;
    int same = -1;
    // Only earlier quadrants are searched, so a match is already drawn and can be copied row by
    // row.
    for (int p = 0; p < q && same < 0; ++p) {
      const WallLayout::Quadrant& earlier = plan[static_cast<std::size_t>(p)];
      if (earlier.shown == quadrant.shown && earlier.windows == quadrant.windows &&
          CaptionSet(device.captions(), earlier.output) ==
              CaptionSet(device.captions(), quadrant.output)) {
        same = p;
      }
    }
    if (same >= 0) {
      const int fromX = same % 2 * qw;
      const int fromY = same / 2 * qh;
      for (int j = 0; j < qh; ++j) {
        std::memcpy(picture_.Row(atY + j) + atX, picture_.Row(fromY + j) + fromX,
                    static_cast<std::size_t>(qw) * sizeof(uint32_t));
      }
      continue;
    }
    ComposeOutput(device, quadrant, {&picture_, atX, atY, output, qw, qh}, timeUs);
  }
  held_ = true;
  return picture_;
}

uint32_t WallCompositor::PixelAt(const SimDevice& device, int x, int y, int64_t timeUs) {
  const DeviceStatusRecord& rec = device.record();
  const WallLayout::Plan plan = WallLayout::Of(rec);
  // A throwaway compositor leaves this object's picture and scratch untouched. The 1 x 1 area
  // views only output pixel (x, y), and the frozen state is not consulted.
  WallCompositor compositor;
  compositor.Relabel(rec);
  RgbImage pixel(1, 1);
  compositor.ComposeOutput(device, plan[static_cast<std::size_t>(WallLayout::MainQuadrant(rec))],
                           {&pixel, 0, 0, {x, y, 1, 1}, 1, 1}, timeUs);
  return pixel.At(0, 0);
}

void WallCompositor::ComposeOutput(const SimDevice& device, const WallLayout::Quadrant& quadrant,
                                   const Area& area, int64_t timeUs) {
  if (area.width <= 0 || area.height <= 0) return;
  SceneCanvas canvas(*area.target, area.atX, area.atY, {0, 0, area.width, area.height}, area.view,
                     area.width, area.height);
  const DeviceStatusRecord& rec = device.record();
  // A test pattern replaces the windows and captions and is drawn at the record's output size.
  if (quadrant.shown && device.testPattern() > 0) {
    TestPattern::Draw(canvas, device.testPattern(), rec.HReso > 0 ? rec.HReso : 1920,
                      rec.VReso > 0 ? rec.VReso : 1080);
    return;
  }
  canvas.Paint([](int32_t, int32_t) { return kBlack; });
  // A hidden quadrant stays black, with no windows or captions.
  if (!quadrant.shown) return;
  for (int k = 0; k < kWindowCount; ++k) {
    if (quadrant.windows & (1 << k)) DrawWindow(device, k, area, timeUs);
  }
  CaptionLayer::Draw(canvas, device.captions(), quadrant.output, timeUs);
}

void WallCompositor::Relabel(const DeviceStatusRecord& rec) {
  // A fresh DeviceModel each time keeps nothing from an earlier record, and the three steps then
  // run on the copied record.
  inputs_ = DeviceModel();
  inputs_.rec = rec;
  inputs_.RelabelInputsFromRecord();
  inputs_.ApplyDpModes();
  inputs_.ApplyCompositeBoard();
}

void WallCompositor::DrawWindow(const SimDevice& device, int k, const Area& area, int64_t timeUs) {
  const DeviceStatusRecord& rec = device.record();
  const ChnlData& ch = rec.Chnl[k];
  // Window 3 becomes the logo when LogoUsage is 1, taking its position, size and capture from slot
  // LogoCurId. A slot past kLogoSlotCount draws nothing.
  const bool logo = k == 3 && rec.LogoUsage == 1;
  const int slot = rec.LogoCurId;
  if (logo && slot >= kLogoSlotCount) return;
  // Window 0 is always opaque. Other windows take ChnlAlpha capped at kOpaque, and 0 hides them.
  const int alpha = k == 0 ? kOpaque : std::min<int>(ch.ChnlAlpha, kOpaque);
  if (alpha <= 0) return;

  // The window's rectangle in the area's pixels, and the part of it that shows.
  const int64_t hPos = logo ? rec.LogoHPos[slot] : ch.HPos;
  const int64_t vPos = logo ? rec.LogoVPos[slot] : ch.VPos;
  const int64_t hAct = logo ? rec.LogoHAct[slot] : ch.HAct;
  const int64_t vAct = logo ? rec.LogoVAct[slot] : ch.VAct;
  if (hAct <= 0 || vAct <= 0) return;
  const int64_t x = Place(hPos, area.view.x, area.view.w, area.width);
  const int64_t y = Place(vPos, area.view.y, area.view.h, area.height);
  const int64_t w = Place(hAct, 0, area.view.w, area.width);
  const int64_t h = Place(vAct, 0, area.view.h, area.height);
  // x0..x1 and y0..y1 are the visible part in area pixels, half-open.
  const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + w, area.width);
  const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + h, area.height);
  if (x0 >= x1 || y0 >= y1) return;

  // The content pixels behind the visible part, under the window's rotation.
  const Orientation o = OrientationOf(logo ? 0 : ch.ChnlRotation, w, h);
  const auto u = [&](int64_t lx, int64_t ly) { return o.ux * lx + o.uy * ly + o.uc; };
  const auto v = [&](int64_t lx, int64_t ly) { return o.vx * lx + o.vy * ly + o.vc; };
  // lx1 and ly1 are the last visible pixel, inclusive, relative to the window's corner.
  const int64_t lx0 = x0 - x, lx1 = x1 - x - 1, ly0 = y0 - y, ly1 = y1 - y - 1;
  // Under a rotation or mirror the visible rectangle's corners map to the corners of a content
  // box, so their minimum and maximum give part.
  const int64_t u0 = std::min({u(lx0, ly0), u(lx1, ly1), u(lx0, ly1), u(lx1, ly0)});
  const int64_t u1 = std::max({u(lx0, ly0), u(lx1, ly1), u(lx0, ly1), u(lx1, ly0)});
  const int64_t v0 = std::min({v(lx0, ly0), v(lx1, ly1), v(lx0, ly1), v(lx1, ly0)});
  const int64_t v1 = std::max({v(lx0, ly0), v(lx1, ly1), v(lx0, ly1), v(lx1, ly0)});
  const SceneCanvas::Box part{u0, v0, u1 - u0 + 1, v1 - v0 + 1};

  // What the window shows.
  InputPicture::Source source;
  SceneCanvas::Box crop;
  int64_t time = timeUs;
  if (logo) {
    const LogoCapture& capture = device.logoCapture(slot);
    source = InputPicture::Of(inputs_, capture.saved ? capture.input : ch.ChnlInput);
    crop = {0, 0, source.frameWidth, source.frameHeight};
    time = capture.timeUs;
  } else {
    source = InputPicture::Of(inputs_, ch.ChnlInput);
    crop = {0, 0, source.frameWidth, source.frameHeight};
    const CropSettings& c = rec.Crop[k + kWindowCount * DeviceModel::SourceGroupOf(rec, k)];
    if (c.CropOnOff != 0 && c.HAct > 0 && c.VAct > 0) {
      // The crop counts in its own frame size; the input's may differ.
      const int64_t fw = c.HTotal > 0 ? c.HTotal : source.frameWidth;
      const int64_t fh = c.VTotal > 0 ? c.VTotal : source.frameHeight;
      // Example: a 960-wide crop counted in a 1920 frame, on a 1280-wide input, becomes 960 * 1280
      // / 1920 = 640 input pixels.
      crop = {c.HPos * source.frameWidth / fw, c.VPos * source.frameHeight / fh,
              std::max<int64_t>(c.HAct * source.frameWidth / fw, 1),
              std::max<int64_t>(c.VAct * source.frameHeight / fh, 1)};
    }
  }
  // scratch_ holds only the visible part, not the whole window.
  scratch_.Resize(static_cast<int>(part.w), static_cast<int>(part.h));
  // For a quarter turn the content is h x w, the window's size swapped.
  InputPicture::Draw(source, crop, o.turned ? h : w, o.turned ? w : h, part, time, scratch_, 0, 0);

  // Onto the area: turned, keyed and blended.
  const KeyerInfo* keyer = k == 3 ? &rec.Keyer[0] : k == 1 ? &rec.Keyer[1] : nullptr;
  const bool keyed = keyer != nullptr && keyer->KeyerOnOff != 0;
  const KeyRange key = keyed ? KeyRangeOf(*keyer) : KeyRange{1, 0, 1, 0, 1, 0};
  // step is how far one area pixel to the right moves in scratch_: ux along a row plus vx rows.
  // That is 1 unrotated, -1 mirrored and ±stride for quarter turns.
  const int64_t step = o.ux + o.vx * static_cast<int64_t>(scratch_.width());
  const int count = static_cast<int>(x1 - x0);
  const uint32_t* content = scratch_.data();
  const int64_t stride = scratch_.width();
  for (int64_t py = y0; py < y1; ++py) {
    const int64_t ly = py - y;
    // The scratch offset of this row's first visible pixel, taken relative to part's origin.
    int64_t at = (v(lx0, ly) - v0) * stride + (u(lx0, ly) - u0);
    uint32_t* to = area.target->Row(area.atY + static_cast<int>(py)) + area.atX + x0;
    if (!keyed && alpha == kOpaque) {
      // The plain copy only applies when content runs left to right in memory.
      if (step == 1) {
        std::memcpy(to, content + at, static_cast<std::size_t>(count) * sizeof(uint32_t));
      } else {
        for (int i = 0; i < count; ++i, at += step) to[i] = content[at];
      }
      continue;
    }
    for (int i = 0; i < count; ++i, at += step) {
      const uint32_t c = content[at];
      // A cut pixel leaves whatever is already beneath it.
      if (keyed && key.Cuts(c)) continue;
      to[i] = alpha == kOpaque ? c : Blend(c, to[i], alpha);
    }
  }
}

}  // namespace qv::sim
