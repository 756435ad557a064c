/*
 * Synthesises the picture of each input. Of turns an input code into a Source (scene, frame, rate,
 * name) from the device record; Draw paints that scene through a SceneCanvas limited to the crop
 * and part, layering background pattern, outer frame, name band, moving square, plate and time
 * code. Each scene's background is a template instance picked from a table, so the pattern choice
 * is made once per picture, not per pixel.
 */
#include "InputPicture.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "BitmapFont.h"

namespace qv::sim {

namespace {

// One plate colour per physical input, indexed by scene.
constexpr std::array<uint32_t, kInputSlotCount> kPlates = {
    RgbImage::Pack(40, 110, 240),   // DVI-1: blue, diagonal stripes
    RgbImage::Pack(230, 60, 40),    // HDMI-1: red, horizontal shading
    RgbImage::Pack(160, 70, 220),   // DVI-2: purple, checkerboard
    RgbImage::Pack(20, 180, 180),   // HDMI-2: teal, nested squares
    RgbImage::Pack(240, 170, 20),   // DP-1: amber, vertical stripes
    RgbImage::Pack(210, 40, 170),   // SDI-1: magenta on a green screen
    RgbImage::Pack(150, 170, 40),   // slot 6: olive, grid
    RgbImage::Pack(240, 120, 160),  // slot 7: pink, stripes the other way
};
constexpr uint32_t kKeyGreen = RgbImage::Pack(20, 180, 60);
constexpr uint32_t kWhite = RgbImage::Pack(240, 240, 240);
constexpr uint32_t kMover = RgbImage::Pack(255, 255, 190);

// Scales each channel by num/den: 240 at 30/100 gives 72.
uint32_t Scaled(uint32_t c, int num, int den) {
  return RgbImage::Pack(RgbImage::Red(c) * num / den, RgbImage::Green(c) * num / den,
                        RgbImage::Blue(c) * num / den);
}

// Step t of steps from a to b: t = 0 gives a, t = steps gives b.
uint32_t Mix(uint32_t a, uint32_t b, int t, int steps) {
  const auto lerp = [&](int x, int y) { return x + (y - x) * t / steps; };
  return RgbImage::Pack(lerp(RgbImage::Red(a), RgbImage::Red(b)),
                        lerp(RgbImage::Green(a), RgbImage::Green(b)),
                        lerp(RgbImage::Blue(a), RgbImage::Blue(b)));
}

// The background of scene `scene` at scene point (x, y) of a w x h scene.
template <int kScene>
uint32_t Background(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t dark, uint32_t light) {
  const auto ux = static_cast<uint32_t>(x);
  const auto uy = static_cast<uint32_t>(y);
  // A ninth of the height, at least 1 so no division by zero: 1080 gives 120.
  const auto cell = static_cast<uint32_t>(std::max(h / 9, 1));
  if constexpr (kScene == 0) {
    return ((ux + uy) / cell) & 1 ? light : dark;
  } else if constexpr (kScene == 1) {
    // Twelve shading steps down the picture: y 540 of 1080 gives step 6.
    return Mix(dark, light, static_cast<int>(uy * 12 / static_cast<uint32_t>(std::max(h, 1))), 12);
  } else if constexpr (kScene == 2) {
    return ((ux / cell) ^ (uy / cell)) & 1 ? light : dark;
  } else if constexpr (kScene == 3) {
    // Nested squares by the larger of the distances from the centre, each ring cell / 2 + 1 wide.
    const int32_t dx = x > w / 2 ? x - w / 2 : w / 2 - x;
    const int32_t dy = y > h / 2 ? y - h / 2 : h / 2 - y;
    return (static_cast<uint32_t>(std::max(dx, dy)) / (cell / 2 + 1)) & 1 ? light : dark;
  } else if constexpr (kScene == 4) {
    return (ux / (cell / 2 + 1)) & 1 ? light : dark;
  } else if constexpr (kScene == 5) {
    return kKeyGreen;
  } else if constexpr (kScene == 6) {
    // Grid lines cell / 12 wide, at least 1: 120 gives 10.
    const uint32_t line = std::max<uint32_t>(cell / 12, 1);
    return (ux % cell < line || uy % cell < line) ? light : dark;
  } else {
    // Adding 4h keeps the unsigned sum from wrapping for y within the scene.
    return ((ux + static_cast<uint32_t>(h) * 4 - uy) / cell) & 1 ? light : dark;
  }
}

template <int kScene>
void PaintBackground(SceneCanvas& canvas, int32_t w, int32_t h, uint32_t dark, uint32_t light) {
  canvas.Paint([&](int32_t x, int32_t y) { return Background<kScene>(x, y, w, h, dark, light); });
}

}  // namespace

InputPicture::Source InputPicture::Of(const DeviceModel& inputs, int code) {
  const DeviceStatusRecord& rec = inputs.rec;
  Source s;
  // Codes 8..11 are halves: 8 and 9 of scene 4, 10 and 11 of scene 6; an odd code is the right
  // half.
  code = std::clamp(code, 0, 11);
  const bool half = code >= 8;
  s.scene = code < 8 ? code : code < 10 ? 4 : 6;
  const InputResolution& timing = rec.InputReso[s.scene];
  s.signal = rec.InputState[s.scene] != 0;
  // A zero size falls back to 1920 x 1080.
  s.sceneWidth = timing.HAct > 0 ? timing.HAct : 1920;
  s.sceneHeight = timing.VAct > 0 ? timing.VAct : 1080;
  // Divides by 100 rounding to nearest, at least 1: 5994 gives 60.
  s.fps = std::max((timing.Fps + 50) / 100, 1);
  s.frameHeight = s.sceneHeight;
  s.frameWidth = half ? s.sceneWidth / 2 : s.sceneWidth;
  // The right half starts at sceneWidth - frameWidth, so with an odd width of 1921 it starts at
  // 961 and ends flush.
  s.frameX = half && code % 2 == 1 ? s.sceneWidth - s.frameWidth : 0;
  s.name = inputs.InputName(s.scene);
  return s;
}

uint32_t InputPicture::PlateColour(int scene) {
  return kPlates[static_cast<std::size_t>(std::clamp(scene, 0, kInputSlotCount - 1))];
}

std::string InputPicture::TimeCode(int64_t timeUs, int fps) {
  constexpr int64_t kSecond = 1000000;
  // Negative times count as 0.
  const int64_t t = std::max<int64_t>(timeUs, 0);
  const int64_t seconds = t / kSecond;
  // Frame within the second: 0.5 s at 60 fps gives 30.
  const int64_t frame = t % kSecond * std::max(fps, 1) / kSecond;
  char text[32];
  // Hours wrap at 24.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                static_cast<int>(frame));
  return text;
}

void InputPicture::Draw(const Source& source, SceneCanvas::Box crop, int64_t contentWidth,
                        int64_t contentHeight, SceneCanvas::Box part, int64_t timeUs,
                        RgbImage& target, int atX, int atY) {
  // The crop is in frame coordinates; frameX moves it into the scene.
  const SceneCanvas::Box view{source.frameX + crop.x, crop.y, crop.w, crop.h};
  SceneCanvas canvas(target, atX, atY, part, view, contentWidth, contentHeight);
  const int32_t w = source.sceneWidth;
  const int32_t h = source.sceneHeight;
  // Seven glyph rows of h / 70 make about a tenth: 1080 gives scale 15, text 105 high.
  const int64_t scale = std::max(h / 70, 1);  // text 10 % of the picture high

  if (!source.signal) {
    canvas.Paint([](int32_t, int32_t) { return RgbImage::Pack(12, 12, 16); });
    const uint32_t grey = RgbImage::Pack(110, 110, 110);
    BitmapFont::Draw(canvas, source.name, (w - BitmapFont::Width(source.name, scale)) / 2,
                     h * 30 / 100, scale, grey);
    const std::string_view none = "NO SIGNAL";
    BitmapFont::Draw(canvas, none, (w - BitmapFont::Width(none, scale)) / 2, h * 55 / 100, scale,
                     grey);
    return;
  }

  const uint32_t plate = PlateColour(source.scene);
  const uint32_t dark = Scaled(plate, 30, 100);
  const uint32_t light = Scaled(plate, 55, 100);
  using Painter = void (*)(SceneCanvas&, int32_t, int32_t, uint32_t, uint32_t);
  static constexpr Painter kPainters[kInputSlotCount] = {
      PaintBackground<0>, PaintBackground<1>, PaintBackground<2>, PaintBackground<3>,
      PaintBackground<4>, PaintBackground<5>, PaintBackground<6>, PaintBackground<7>};
  // The clamp keeps the table index in range.
  kPainters[std::clamp(source.scene, 0, kInputSlotCount - 1)](canvas, w, h, dark, light);

  // A frame around the whole picture shows where a crop or a window cuts it.
  const int64_t edge = std::max(h / 100, 1);
  canvas.FillRect(0, 0, w, edge, kWhite);
  canvas.FillRect(0, h - edge, w, edge, kWhite);
  canvas.FillRect(0, 0, edge, h, kWhite);
  canvas.FillRect(w - edge, 0, edge, h, kWhite);

  // The name in a band at the top.
  const uint32_t band = Scaled(plate, 15, 100);
  // The band runs from 8 % to 24 % of the height; the name is centred at 16 %.
  canvas.FillRect(edge, h * 8 / 100, w - 2 * edge, h * 16 / 100, band);
  BitmapFont::Draw(canvas, source.name, (w - BitmapFont::Width(source.name, scale)) / 2,
                   h * 16 / 100 - BitmapFont::Height(scale) / 2, scale, kWhite);

  // The moving square: across the picture and back, at its own pace.
  const int64_t side = h * 8 / 100;
  // Each pass takes 3, 4 or 5 seconds, by scene.
  const int64_t period = (3 + source.scene % 3) * int64_t{1000000};
  const int64_t phase = (timeUs % (2 * period) + 2 * period) % (2 * period);
  // A triangle wave: forward for one period, back for the next.
  const int64_t along = phase < period ? phase : 2 * period - phase;
  // Keeps the square inside the frame; zero when it cannot move.
  const int64_t travel = std::max<int64_t>(w - 2 * edge - side, 0);
  canvas.FillRect(edge + along * travel / period, h * 26 / 100, side, side, kMover);

  // The plate: the input's colour, solid, with a white rim.
  const int64_t rim = std::max(h / 200, 1);
  // The white rectangle is larger by rim each side; the plate drawn over it leaves the rim
  // showing.
  canvas.FillRect(w * 30 / 100 - rim, h * 36 / 100 - rim, w * 40 / 100 + 2 * rim,
                  h * 28 / 100 + 2 * rim, kWhite);
  canvas.FillRect(w * 30 / 100, h * 36 / 100, w * 40 / 100, h * 28 / 100, plate);

  // The time code in a band at the bottom.
  canvas.FillRect(edge, h * 76 / 100, w - 2 * edge, h * 16 / 100, band);
  const std::string code = TimeCode(timeUs, source.fps);
  BitmapFont::Draw(canvas, code, (w - BitmapFont::Width(code, scale)) / 2,
                   h * 84 / 100 - BitmapFont::Height(scale) / 2, scale, kWhite);
}

}  // namespace qv::sim
