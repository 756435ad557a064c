// The simulated processor's outputs, read pixel by pixel.
#include "WallCompositor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "CaptionLayer.h"
#include "InputPicture.h"
#include "SimDevice.h"
#include "TestPattern.h"
#include "YuvFrame.h"

namespace qv::sim {
namespace {

using Replies = std::vector<SimReply>;
constexpr int kWidth = 352;
constexpr int kHeight = 240;
constexpr int kQuadrantWidth = kWidth / 2;
constexpr int kQuadrantHeight = kHeight / 2;
constexpr int64_t kNoon = int64_t{12} * 3600 * 1000000;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kRed = 0xFF0000;
// Inputs with signal in the factory state, one for each window.
constexpr uint8_t kLive[kWindowCount] = {1, 3, 4, 5};

Payload Raw(const std::vector<uint8_t>& head) {
  Payload p;
  p.fill(0x55);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

std::string Hex(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06x", c);
  return text;
}

class WallCompositorTest : public ::testing::Test {
 protected:
  Replies Send(int type, const std::vector<uint8_t>& head = {}) {
    return dev.OnCommand(type, Raw(head));
  }
  void Edit(const std::function<void(DeviceStatusRecord&)>& change) {
    DeviceStatusRecord r = dev.record();
    change(r);
    dev.SetRecord(r);
  }
  void Place(int k, int x, int y, int w, int h, int rotation = 0) {
    Edit([&](DeviceStatusRecord& r) {
      ChnlData& ch = r.Chnl[k];
      ch.ChnlOnOff = 1;
      ch.HPos = x;
      ch.VPos = y;
      ch.HAct = w;
      ch.VAct = h;
      ch.ChnlRotation = rotation;
    });
  }
  const RgbImage& Compose(int64_t time = kNoon) {
    return compositor.Compose(dev, kWidth, kHeight, time);
  }
  // The pixel of quadrant q that shows output point (x, y) of a 1920 x 1080 output.
  static uint32_t At(const RgbImage& picture, int q, int x, int y) {
    return picture.At(q % 2 * kQuadrantWidth + x * kQuadrantWidth / 1920,
                      q / 2 * kQuadrantHeight + y * kQuadrantHeight / 1080);
  }
  static uint32_t Plate(int input) { return InputPicture::PlateColour(input); }

  SimDevice dev;
  WallCompositor compositor;
};

TEST_F(WallCompositorTest, EachWindowShowsItsInputsColourAtItsCentre) {
  const RgbImage& picture = Compose();
  ASSERT_EQ(picture.width(), kWidth);
  ASSERT_EQ(picture.height(), kHeight);
  // Factory state: the main window full screen on DVI-1, PIP 1 on HDMI-1 at
  // (1280, 60) 560 x 315, PIP 2 on HDMI-2 at (1280, 420); no mosaic, so every
  // quadrant shows the same output.
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(Hex(At(picture, q, 960, 540)), Hex(Plate(0))) << "quadrant " << q;
    EXPECT_EQ(Hex(At(picture, q, 1560, 217)), Hex(Plate(1))) << "quadrant " << q;
    EXPECT_EQ(Hex(At(picture, q, 1560, 577)), Hex(Plate(3))) << "quadrant " << q;
  }
}

TEST_F(WallCompositorTest, EveryInputIsADistinctPicture) {
  std::set<uint32_t> plates;
  for (int input = 0; input < kInputSlotCount; ++input) plates.insert(Plate(input));
  EXPECT_EQ(plates.size(), static_cast<std::size_t>(kInputSlotCount));

  std::set<std::vector<uint32_t>> pictures;
  for (int input : {0, 1, 3, 4, 5, 7}) {
    ASSERT_EQ(Send(7, {0, static_cast<uint8_t>(input), 0}).back().kind, 23);
    const RgbImage& picture = Compose();
    EXPECT_EQ(Hex(At(picture, 0, 960, 540)), Hex(Plate(input))) << "input " << input;
    pictures.insert({picture.data(), picture.data() + kWidth * kHeight});
  }
  EXPECT_EQ(pictures.size(), 6u);
}

TEST_F(WallCompositorTest, AnInputWithoutSignalIsDark) {
  Edit([](DeviceStatusRecord& r) { r.Chnl[0].ChnlInput = 2; });  // DVI-2 has no signal
  const uint32_t centre = At(Compose(), 0, 960, 540);
  EXPECT_LT(RgbImage::Red(centre) + RgbImage::Green(centre) + RgbImage::Blue(centre), 60)
      << Hex(centre);
}

TEST_F(WallCompositorTest, PicturesMoveAndTheTimeCodeRuns) {
  const RgbImage& first = Compose();
  const std::vector<uint32_t> before(first.data(), first.data() + kWidth * kHeight);
  const RgbImage& later = Compose(kNoon + 500000);
  int changed = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) changed += later.data()[i] != before[i];
  EXPECT_GT(changed, 50);
  EXPECT_EQ(InputPicture::TimeCode(kNoon + 3 * 60 * 1000000 + 500000, 50), "12:03:00:25");
  EXPECT_EQ(InputPicture::TimeCode((int64_t{23} * 3600 + 59 * 60 + 59) * 1000000 + 999999, 60),
            "23:59:59:59");
}

TEST_F(WallCompositorTest, AWindowOnTopCoversTheOnesBelowItInStackingOrder) {
  // PIP 2 moved over PIP 1: PIP 2 is drawn later, so it wins where they meet.
  Place(2, 1280, 60, 560, 315);
  EXPECT_EQ(Hex(At(Compose(), 0, 1560, 217)), Hex(Plate(3)));
  Edit([](DeviceStatusRecord& r) { r.Chnl[2].ChnlOnOff = 0; });
  EXPECT_EQ(Hex(At(Compose(), 0, 1560, 217)), Hex(Plate(1)));
}

TEST_F(WallCompositorTest, MovingAWindowMovesItsPicture) {
  Place(1, 120, 540, 600, 360);
  const RgbImage& picture = Compose();
  EXPECT_EQ(Hex(At(picture, 0, 420, 720)), Hex(Plate(1)));
  EXPECT_NE(Hex(At(picture, 0, 1560, 217)), Hex(Plate(1))) << "nothing left at the old place";
}

TEST_F(WallCompositorTest, RotationsAndFlipsTurnTheWindowsPicture) {
  // PIP 1 at 33 x 22 preview pixels exactly (360 x 198 of 1920 x 1080), and
  // the same window turned a quarter at 22 x 33: the turned content is the
  // same 33 x 22 picture.
  const int x0 = 1200 * kQuadrantWidth / 1920, y0 = 90 * kQuadrantHeight / 1080;
  Place(1, 1200, 90, 360, 198);
  const RgbImage plain = Compose();
  const auto content = [&](int u, int v) { return plain.At(x0 + u, y0 + v); };
  constexpr int w = 33, h = 22;

  struct Case {
    int rotation;
    bool turned;
    std::function<std::pair<int, int>(int, int, int, int)> source;  // (x, y, W, H) -> (u, v)
  };
  const std::vector<Case> cases = {
      {3, false,
       [](int x, int y, int W, int) {
         return std::pair{W - 1 - x, y};
       }},
      {4, false,
       [](int x, int y, int, int H) {
         return std::pair{x, H - 1 - y};
       }},
      {5, false,
       [](int x, int y, int W, int H) {
         return std::pair{W - 1 - x, H - 1 - y};
       }},
      {1, true,
       [](int x, int y, int W, int) {
         return std::pair{y, W - 1 - x};
       }},
      {2, true,
       [](int x, int y, int, int H) {
         return std::pair{H - 1 - y, x};
       }},
      {6, true,
       [](int x, int y, int, int) {
         return std::pair{y, x};
       }},
      {7, true,
       [](int x, int y, int W, int H) {
         return std::pair{H - 1 - y, W - 1 - x};
       }},
  };
  for (const Case& c : cases) {
    if (c.turned) {
      Place(1, 1200, 90, 240, 297, c.rotation);
    } else {
      Place(1, 1200, 90, 360, 198, c.rotation);
    }
    const int W = c.turned ? h : w;
    const int H = c.turned ? w : h;
    const RgbImage& turned = Compose();
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const auto [u, v] = c.source(x, y, W, H);
        wrong += turned.At(x0 + x, y0 + y) != content(u, v);
      }
    }
    EXPECT_EQ(wrong, 0) << "rotation " << c.rotation;
  }
}

TEST_F(WallCompositorTest, ACropShowsOnlyItsPartOfTheInputOverTheWholeWindow) {
  // Without a crop the top left corner of the main window is DVI-1's frame.
  EXPECT_NE(Hex(At(Compose(), 0, 30, 1000)), Hex(Plate(0)));
  // A crop inside DVI-1's plate: the plate fills the window.
  ASSERT_EQ(Send(5, {0, 1, 0xBC, 0x02, 0xC2, 0x01, 0x90, 0x01, 0x96, 0x00}).back().kind, 23);
  ASSERT_EQ(dev.record().Crop[0].CropOnOff, 1);
  const RgbImage& picture = Compose();
  for (const auto& [x, y] : {std::pair{30, 30}, {30, 1000}, {1000, 1050}, {960, 540}}) {
    EXPECT_EQ(Hex(At(picture, 0, x, y)), Hex(Plate(0))) << x << ", " << y;
  }
}

TEST_F(WallCompositorTest, AlphaBlendsAPipWithWhatLiesBelow) {
  const uint32_t under = Plate(0);
  Place(1, 640, 270, 640, 540);  // centred over the main window's plate
  ASSERT_EQ(Send(8, {1, 1, 32}).back().kind, 23);
  const uint32_t seen = At(Compose(), 0, 960, 540);
  const uint32_t over = Plate(1);
  for (const auto channel : {&RgbImage::Red, &RgbImage::Green, &RgbImage::Blue}) {
    EXPECT_NEAR(channel(seen), (channel(over) + channel(under)) / 2, 1) << Hex(seen);
  }
  ASSERT_EQ(Send(8, {1, 1, 0}).back().kind, 23);
  EXPECT_EQ(Hex(At(Compose(), 0, 960, 540)), Hex(under)) << "alpha 0: the PIP is gone";
}

TEST_F(WallCompositorTest, TheKeyerCutsItsKeyColourOutOfItsPip) {
  // PIP 3 on SDI-1, the green screen, over the main window's plate.
  Place(3, 480, 270, 960, 540);
  Edit([](DeviceStatusRecord& r) { r.Chnl[3].ChnlInput = 5; });
  const int gx = 600, gy = 500;  // green background of SDI-1, main window's plate below
  const RgbImage& keyless = Compose();
  const uint32_t green = At(keyless, 0, gx, gy);
  EXPECT_GT(RgbImage::Green(green), 150);
  EXPECT_LT(RgbImage::Red(green), 100);
  EXPECT_EQ(Hex(At(keyless, 0, 960, 540)), Hex(Plate(5)));

  // The keyer on PIP 3 in user mode with the factory's green range.
  std::vector<uint8_t> keyer = {1, 0, 0, 100, 150, 255, 0, 100, 16, 16, 16};
  keyer.resize(32, 0x55);
  keyer[31] = 3;
  ASSERT_EQ(Send(11, keyer).back().kind, 23);
  const RgbImage& keyed = Compose();
  EXPECT_EQ(Hex(At(keyed, 0, gx, gy)), Hex(Plate(0))) << "the green is cut out";
  EXPECT_EQ(Hex(At(keyed, 0, 960, 540)), Hex(Plate(5))) << "the rest stays";
}

TEST_F(WallCompositorTest, TestPatternsReplaceTheOutputAndDifferFromEachOther) {
  ASSERT_EQ(Send(12, {7}).back().kind, 23);  // solid white
  const RgbImage& white = Compose();
  for (int q = 0; q < 4; ++q) EXPECT_EQ(Hex(At(white, q, 960, 540)), "#ffffff");

  std::set<std::vector<uint32_t>> seen;
  for (int n = 1; n <= TestPattern::kCount; ++n) {
    ASSERT_EQ(Send(12, {static_cast<uint8_t>(n)}).back().kind, 23);
    const RgbImage& picture = Compose();
    // One quadrant is enough: all four show the same output.
    std::vector<uint32_t> quadrant;
    for (int y = 0; y < kQuadrantHeight; ++y) {
      quadrant.insert(quadrant.end(), picture.Row(y), picture.Row(y) + kQuadrantWidth);
    }
    const bool fresh = seen.insert(quadrant).second;
    EXPECT_TRUE(fresh) << "pattern " << n << " looks like an earlier one";
  }
  EXPECT_GE(seen.size(), 100u) << "patterns that look alike";
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(TestPattern::kCount));

  // Pattern 1 is the 75 % colour bars: a pixel grab reads them.
  ASSERT_EQ(Send(12, {1}).back().kind, 23);
  const Replies grab = Send(13, {1, 0xE8, 0x03, 10, 0});
  ASSERT_EQ(grab.at(0).kind, 3);
  EXPECT_EQ(grab[0].payload, (std::vector<uint8_t>{0, 0, 191, 0, 0, 0}));
  // Off: the windows again.
  ASSERT_EQ(Send(12, {0}).back().kind, 23);
  EXPECT_EQ(Hex(At(Compose(), 0, 960, 540)), Hex(Plate(0)));
}

TEST_F(WallCompositorTest, FreezeHoldsTheLastPicture) {
  const RgbImage& first = Compose();
  const std::vector<uint32_t> live(first.data(), first.data() + kWidth * kHeight);
  ASSERT_EQ(Send(36, {1}).back().kind, 23);
  ASSERT_EQ(Send(7, {0, 3, 0}).back().kind, 23);
  const RgbImage& frozen = Compose(kNoon + 2000000);
  EXPECT_TRUE(std::equal(live.begin(), live.end(), frozen.data()));
  ASSERT_EQ(Send(36, {0}).back().kind, 23);
  EXPECT_EQ(Hex(At(Compose(kNoon + 2000000), 0, 960, 540)), Hex(Plate(3)));
}

TEST_F(WallCompositorTest, SwitcherModeShowsPreviewAndProgramInTheirQuadrants) {
  // One panel: window 0 on program (quadrant 1), windows 1..3 on preview
  // (quadrant 0); window 1 is switched on and PIP 2 stays where it is.
  ASSERT_EQ(Send(15, {1}).back().kind, 23);
  Place(1, 0, 0, 1920, 1080);
  Edit([](DeviceStatusRecord& r) { r.Chnl[1].ChnlInput = 4; });
  RgbImage picture = Compose();
  EXPECT_EQ(Hex(At(picture, 1, 960, 540)), Hex(Plate(0))) << "program";
  EXPECT_EQ(Hex(At(picture, 0, 960, 540)), Hex(Plate(4))) << "preview";
  EXPECT_EQ(Hex(At(picture, 0, 1560, 577)), Hex(Plate(3))) << "PIP 2 on preview";
  EXPECT_NE(Hex(At(picture, 1, 1560, 577)), Hex(Plate(3))) << "and not on program";
  EXPECT_EQ(Hex(At(picture, 2, 960, 540)), Hex(kBlack));
  EXPECT_EQ(Hex(At(picture, 3, 960, 540)), Hex(kBlack));

  // TAKE swaps them.
  ASSERT_EQ(Send(20).back().kind, 23);
  picture = Compose();
  EXPECT_EQ(Hex(At(picture, 1, 960, 540)), Hex(Plate(4))) << "program after TAKE";
  EXPECT_EQ(Hex(At(picture, 0, 960, 540)), Hex(Plate(0))) << "preview after TAKE";
}

TEST_F(WallCompositorTest, TwoPanelSwitcherPutsEachPanelsPreviewAboveItsProgram) {
  ASSERT_EQ(Send(15, {2}).back().kind, 23);
  // Windows 0 and 1 on program, 2 and 3 on preview.
  for (int k = 0; k < kWindowCount; ++k) Place(k, 0, 0, 1920, 1080);
  Edit([](DeviceStatusRecord& r) {
    for (int k = 0; k < kWindowCount; ++k) r.Chnl[k].ChnlInput = kLive[k];
  });
  const RgbImage& picture = Compose();
  EXPECT_EQ(Hex(At(picture, 2, 960, 540)), Hex(Plate(kLive[0]))) << "program 1: window 0";
  EXPECT_EQ(Hex(At(picture, 3, 960, 540)), Hex(Plate(kLive[1]))) << "program 2: window 1";
  EXPECT_EQ(Hex(At(picture, 0, 960, 540)), Hex(Plate(kLive[2]))) << "preview 1: window 2";
  EXPECT_EQ(Hex(At(picture, 1, 960, 540)), Hex(Plate(kLive[3]))) << "preview 2: window 3";
}

TEST_F(WallCompositorTest, AMosaicPutsEachWindowOnItsPanel) {
  // Four panels: window k on panel k, shown in quadrant k.
  for (int k = 0; k < kWindowCount; ++k) Place(k, 0, 0, 1920, 1080);
  Edit([](DeviceStatusRecord& r) {
    r.MosaicMode = 5;
    for (int k = 0; k < kWindowCount; ++k) r.Chnl[k].ChnlInput = kLive[k];
  });
  const RgbImage& picture = Compose();
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(Hex(At(picture, q, 960, 540)), Hex(Plate(kLive[q]))) << "panel " << q;
  }
  // Two panels side by side: windows 0 and 2 on the first, 1 and 3 on the second.
  Edit([](DeviceStatusRecord& r) {
    r.MosaicMode = 2;
    r.Chnl[2].ChnlOnOff = r.Chnl[3].ChnlOnOff = 0;
  });
  const RgbImage& two = Compose();
  EXPECT_EQ(Hex(At(two, 0, 960, 540)), Hex(Plate(kLive[0])));
  EXPECT_EQ(Hex(At(two, 2, 960, 540)), Hex(Plate(kLive[0])));
  EXPECT_EQ(Hex(At(two, 1, 960, 540)), Hex(Plate(kLive[1])));
  EXPECT_EQ(Hex(At(two, 3, 960, 540)), Hex(Plate(kLive[1])));
}

TEST_F(WallCompositorTest, TheLogoIsWindow3sPictureSavedIntoASlot) {
  // Save slot 1 while PIP 3 shows SDI-1; then use window 3 as the logo.
  Edit([](DeviceStatusRecord& r) { r.Chnl[3].ChnlInput = 5; });
  ASSERT_EQ(Send(9, {2, 1, 0, 0, 0, 0, 0xE0, 0x01, 0x0E, 0x01}).back().kind, 23);  // 480 x 270
  Edit([](DeviceStatusRecord& r) { r.Chnl[3].ChnlInput = 0; });  // what it shows later is not kept
  ASSERT_EQ(Send(9, {4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}).back().kind, 23);
  ASSERT_EQ(Send(9, {1, 1, 0x64, 0, 0x64, 0}).back().kind, 23);  // at (100, 100)
  EXPECT_EQ(Hex(At(Compose(), 0, 340, 235)), Hex(Plate(5)));
  // The logo is a still picture: later it is the same.
  const uint32_t corner = At(Compose(), 0, 130, 130);
  EXPECT_EQ(Hex(At(Compose(kNoon + 1700000), 0, 130, 130)), Hex(corner));
  // Logo off: the main window shows there.
  ASSERT_EQ(Send(9, {5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}).back().kind, 23);
  EXPECT_NE(Hex(At(Compose(), 0, 340, 235)), Hex(Plate(5)));
}

class CaptionOnWall : public WallCompositorTest {
 protected:
  // A 64 x 16 caption, all ink, into slot 0 at (100, 900), shown on output 1 only.
  void Upload(uint8_t speed) {
    ASSERT_EQ(Send(23, {0, 0, 64, 0, 16, 0, 0}).at(0).payload[1], 0);
    const std::vector<uint8_t> rows(8 * 16, 0xFF);
    ASSERT_EQ(dev.OnBlock(0, rows).at(0).payload[3], 1);
    ASSERT_EQ(Send(23, {0, 1, 64, 0, 16, 0, 100, 0, 0x84, 0x03}).back().kind, 23);
    ASSERT_EQ(Send(24, {0, 0, speed, 0}).back().kind, 23);
    ASSERT_EQ(Send(24, {0, 4, 1, 0, 0, 0}).back().kind, 23);
    ASSERT_EQ(Send(24, {0, 2, 1}).back().kind, 23);
  }
};

TEST_F(CaptionOnWall, AnUploadedCaptionShowsInItsAreaInItsColours) {
  const uint32_t before = WallCompositor::PixelAt(dev, 130, 908, kNoon);
  Upload(0);  // held still at the area's left edge
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 130, 908, kNoon)), Hex(kRed)) << "ink";
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 400, 908, kNoon)), Hex(kBlack)) << "background";
  EXPECT_NE(Hex(before), Hex(kRed));
  // On output 1 (quadrant 0) only.
  const RgbImage& picture = Compose();
  EXPECT_EQ(Hex(At(picture, 0, 130, 908)), Hex(kRed));
  EXPECT_NE(Hex(At(picture, 1, 130, 908)), Hex(kRed));
}

TEST_F(CaptionOnWall, ACaptionScrollsAtItsSpeedAndDirection) {
  Upload(1);  // 60 output pixels a second, to the left
  // After 1 s the image has come 60 pixels in from the right edge of the 600-pixel area.
  const int64_t t = 1000000;
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 650, 908, t)), Hex(kRed));
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 630, 908, t)), Hex(kBlack));
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 130, 908, t)), Hex(kBlack));
  // Moving right it enters from the left edge: half a second in, 30 pixels.
  ASSERT_EQ(Send(24, {0, 0, 1, 1}).back().kind, 23);
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 105, 908, t / 2)), Hex(kRed));
  EXPECT_EQ(Hex(WallCompositor::PixelAt(dev, 140, 908, t / 2)), Hex(kBlack));
  EXPECT_EQ(CaptionLayer::ImageLeft(64, 600, 1, 1, t / 2), -34);
  EXPECT_EQ(CaptionLayer::ImageLeft(64, 600, 0, 3, t), 600 - 180);
  EXPECT_EQ(CaptionLayer::ImageLeft(64, 600, 0, 0, t), 0) << "speed 0 holds it";
}

TEST(YuvFrame, ConvertsToStudioRangeBt601) {
  RgbImage rgb(4, 2);
  rgb.Fill(RgbImage::Pack(255, 255, 255));
  rgb.Row(1)[3] = 0;
  YuvFrame yuv;
  yuv.FromRgb(rgb);
  EXPECT_EQ(yuv.y()[0], 235);
  EXPECT_EQ(yuv.y()[7], 16);
  EXPECT_EQ(yuv.u()[0], 128);
  EXPECT_EQ(yuv.v()[0], 128);
  EXPECT_EQ(yuv.chromaWidth(), 2);
}

}  // namespace
}  // namespace qv::sim
