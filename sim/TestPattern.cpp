/*
 * Maps a pattern number to a family, colour, cell size and background shade, then paints it
 * through SceneCanvas one colour per pixel. Numbers 1 to 22 are fixed cases; every other number is
 * clamped into the generated rounds from 23 to kCount. Draw takes the output's size, not the
 * canvas's, so patterns scale with the output resolution.
 */
#include "TestPattern.h"

#include <algorithm>
#include <array>

#include "ColourBars.h"
#include "RgbImage.h"

namespace qv::sim {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

constexpr std::array<uint32_t, 8> kBars100 = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                              0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
// Colours the repeating rounds go through.
constexpr std::array<uint32_t, 12> kRoundColours = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                                    0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF8000,
                                                    0x80FF00, 0x0080FF, 0xFF0080, 0x808080};

uint32_t Ramp(uint32_t colour, int64_t at, int64_t length, bool falling) {
  // The level runs 0..255 as at * 256 / length. On a 1920-wide ramp x 1919 gives 255 and x 960
  // gives 128; each channel is then scaled by level / 255. The max keeps a zero length from
  // dividing by zero.
  auto level =
      static_cast<int>(std::clamp<int64_t>(at * 256 / std::max<int64_t>(length, 1), 0, 255));
  if (falling) level = 255 - level;
  return RgbImage::Pack(RgbImage::Red(colour) * level / 255, RgbImage::Green(colour) * level / 255,
                        RgbImage::Blue(colour) * level / 255);
}

}  // namespace

TestPattern::Pattern TestPattern::Of(int number) {
  using F = Family;
  static constexpr std::array<uint32_t, 9> kSolids = {
      0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000, 0x808080};
  switch (number) {
    case 1:
      return {F::Bars75, kWhite, 0};
    case 2:
      return {F::Bars100, kWhite, 0};
    case 3:
      return {F::Grid, kWhite, 64};
    case 4:
      return {F::HRamp, kWhite, 0};
    case 5:
      return {F::VRamp, kWhite, 0};
    case 6:
      return {F::Checker, kWhite, 64};
    case 16:
      return {F::HRamp, 0xFF0000, 0};
    case 17:
      return {F::HRamp, 0x00FF00, 0};
    case 18:
      return {F::HRamp, 0x0000FF, 0};
    case 19:
      return {F::Grid, kWhite, 16};
    case 20:
      return {F::Checker, kWhite, 8};
    case 21:
      return {F::Frame, kWhite, 0};
    case 22:
      return {F::Stripes, kWhite, 32};
    default:
      break;
  }
  if (number >= 7 && number <= 15)
    return {F::Solid, kSolids[static_cast<std::size_t>(number - 7)], 0};
  static constexpr std::array<F, 8> kRound = {F::Grid,  F::Checker, F::HRamp, F::VRamp,
                                              F::Solid, F::Stripes, F::Steps, F::Frame};
  // Numbers below 23 fold to the first generated pattern and numbers above kCount to the last.
  // Example: 40 gives n 17 and round 17 / 8 + 1 = 3. kRound[17 % 8] is Checker, kRoundColours[3]
  // is 0x0000FF, and the cell is 6 << (3 % 5) = 48.
  const int n = std::clamp(number, 23, kCount) - 23;
  // Rounds start at 1, so the first round takes kRoundColours[1], not white.
  const int round = n / static_cast<int>(kRound.size()) + 1;
  Pattern p{kRound[static_cast<std::size_t>(n) % kRound.size()],
            kRoundColours[static_cast<std::size_t>(round) % kRoundColours.size()],
            6 << (round % 5)};
  p.falling = true;
  // The ground is the colour at quarter strength: the shift moves each channel right by two, and
  // the mask drops bits shifted in from the channel above. So 0xFF8000 gives 0x3F2000, and
  // 0x0000FF gives 0x00003F.
  p.ground = p.colour >> 2 & 0x3F3F3F;
  // Half strength, so no round's solid repeats one of patterns 7 to 15.
  if (p.family == F::Solid) p.colour = (p.colour >> 1 & 0x7F7F7F) + 0x202020;
  return p;
}

void TestPattern::Draw(SceneCanvas& canvas, int number, int width, int height) {
  const Pattern p = Of(number);
  // Sizes and cell are held at 1 or more so the divisions and modulos below are defined.
  const int32_t w = std::max(width, 1);
  const int32_t h = std::max(height, 1);
  const auto cell = static_cast<uint32_t>(std::max(p.cell, 1));
  switch (p.family) {
    case Family::Bars75:
      canvas.Paint([&](int32_t x, int32_t) {
        const ColourBars::Rgb c = ColourBars::At(x, w);
        return RgbImage::Pack(c.r, c.g, c.b);
      });
      break;
    case Family::Bars100:
      canvas.Paint([&](int32_t x, int32_t) {
        // The 64-bit product avoids overflow; with w 1920, x 1919 is bar 7 and x 240 is bar 1.
        const int64_t bar = std::clamp<int64_t>(int64_t{x} * 8 / w, 0, 7);
        return kBars100[static_cast<std::size_t>(bar)];
      });
      break;
    case Family::Grid: {
      // Lines are an eighth of the cell, so a 64 cell has 8-pixel lines. The last column and row
      // are always lit to close the grid.
      const uint32_t line = std::max<uint32_t>(cell / 8, 1);
      canvas.Paint([&](int32_t x, int32_t y) {
        const auto ux = static_cast<uint32_t>(x);
        const auto uy = static_cast<uint32_t>(y);
        return (ux % cell < line || uy % cell < line || x == w - 1 || y == h - 1) ? p.colour
                                                                                  : p.ground;
      });
      break;
    }
    case Family::HRamp:
      canvas.Paint([&](int32_t x, int32_t) { return Ramp(p.colour, x, w, p.falling); });
      break;
    case Family::VRamp:
      canvas.Paint([&](int32_t, int32_t y) { return Ramp(p.colour, y, h, p.falling); });
      break;
    case Family::Checker:
      canvas.Paint([&](int32_t x, int32_t y) {
        // The parity of the cell column XOR the cell row alternates squares in both directions.
        return ((static_cast<uint32_t>(x) / cell) ^ (static_cast<uint32_t>(y) / cell)) & 1
                   ? p.ground
                   : p.colour;
      });
      break;
    case Family::Steps:
      canvas.Paint([&](int32_t x, int32_t) {
        const int64_t step = std::clamp<int64_t>(int64_t{x} * 8 / w, 0, 7);
        // The left step is full colour and the right black. Step 0 gives Ramp at 7 of 7, 256
        // clamped to 255; step 3 gives 4 * 256 / 7 = 146; step 7 gives 0.
        return Ramp(p.colour, 7 - step, 7, false);
      });
      break;
    case Family::Solid:
      canvas.Paint([&](int32_t, int32_t) { return p.colour; });
      break;
    case Family::Stripes:
      canvas.Paint([&](int32_t x, int32_t y) {
        // Equal x + y lie on one diagonal, so the parity of (x + y) / cell gives 45° bands one
        // cell wide.
        return ((static_cast<uint32_t>(x) + static_cast<uint32_t>(y)) / cell) & 1 ? p.ground
                                                                                  : p.colour;
      });
      break;
    case Family::Frame: {
      canvas.Paint([&](int32_t, int32_t) { return p.ground; });
      // The line width scales with the output height: 1080 / 270 = 4 pixels, never less than 1.
      const int64_t line = std::max(h / 270, 1);
      canvas.FillRect(0, 0, w, line, p.colour);
      canvas.FillRect(0, h - line, w, line, p.colour);
      canvas.FillRect(0, 0, line, h, p.colour);
      canvas.FillRect(w - line, 0, line, h, p.colour);
      // The centre cross is shifted back half a line so it straddles the middle.
      canvas.FillRect(0, h / 2 - line / 2, w, line, p.colour);
      canvas.FillRect(w / 2 - line / 2, 0, line, h, p.colour);
      // The thirds, fainter.
      const uint32_t faint = p.colour >> 1 & 0x7F7F7F;
      for (int i = 1; i < 3; ++i) {
        canvas.FillRect(w * i / 3, 0, line, h, faint);
        canvas.FillRect(0, h * i / 3, w, line, faint);
      }
      break;
    }
  }
}

}  // namespace qv::sim
