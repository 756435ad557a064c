/*
 * Checks the H.264 preview path from end to end. Blocks pulled from a PreviewEncoder or an
 * H264FileSource go to a libavcodec decoder that plays the console's part, and the tests compare
 * the decoded sizes, NAL unit types and pixel colours with what the encoder was asked for. Decoder
 * keeps the last picture it decoded, so Rgb can sample it after a Decode call. The wall test sends
 * SimDevice commands between blocks to see a routing change reach the stream.
 */
#include "PreviewEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

#include "FfmpegHandles.h"
#include "H264FileSource.h"
#include "InputPicture.h"
#include "RgbImage.h"
#include "SimDevice.h"
#include "link/PreviewSize.h"
#include "support/TempDir.h"

namespace qv::sim {
namespace {

// The console's side of the preview: libavcodec's H.264 decoder taking one
// block at a time.
class Decoder {
 public:
  Decoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    ctx_.reset(avcodec_alloc_context3(codec));
    // Asks the decoder not to hold pictures back, so a block's picture comes out of the same
    // Decode call.
    ctx_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    EXPECT_EQ(avcodec_open2(ctx_.get(), codec, nullptr), 0);
  }
  // Sizes of the pictures the block completes.
  std::vector<std::pair<int, int>> Decode(const std::vector<uint8_t>& block) {
    // libavcodec may read past the end of its input, so a copy padded with
    // AV_INPUT_BUFFER_PADDING_SIZE zero bytes is sent, while the packet size still counts only the
    // block's own bytes.
    std::vector<uint8_t> padded(block);
    padded.resize(block.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packet_->data = padded.data();
    packet_->size = static_cast<int>(block.size());
    EXPECT_EQ(avcodec_send_packet(ctx_.get(), packet_.get()), 0);
    std::vector<std::pair<int, int>> sizes;
    // Drains every picture the packet completed. Each one moves into last_ after the previous
    // picture is unreferenced, since av_frame_move_ref expects an empty destination.
    while (avcodec_receive_frame(ctx_.get(), frame_.get()) == 0) {
      sizes.emplace_back(frame_->width, frame_->height);
      av_frame_unref(last_.get());
      av_frame_move_ref(last_.get(), frame_.get());
    }
    return sizes;
  }
  // Red, green and blue of pixel (x, y) of the last picture, studio-range BT.601.
  std::array<int, 3> Rgb(int x, int y) const {
    // Integer BT.601 conversion scaled by 256, with chroma read at half resolution (4:2:0).
    // Example: Y 235 and U, V 128 give c = 219 * 298 = 65262, and (65262 + 128) >> 8 = 255 on all
    // three channels. Meaningful only after a Decode that produced a picture.
    const AVFrame& f = *last_;
    const int c = (f.data[0][y * f.linesize[0] + x] - 16) * 298;
    const int d = f.data[1][y / 2 * f.linesize[1] + x / 2] - 128;
    const int e = f.data[2][y / 2 * f.linesize[2] + x / 2] - 128;
    const auto clamp = [](int v) { return std::clamp(v >> 8, 0, 255); };
    return {clamp(c + 409 * e + 128), clamp(c - 100 * d - 208 * e + 128), clamp(c + 516 * d + 128)};
  }

 private:
  CodecContextPtr ctx_;
  PacketPtr packet_{av_packet_alloc()};
  FramePtr frame_{av_frame_alloc()};
  FramePtr last_{av_frame_alloc()};
};

// Collects nal_unit_type (the low five bits of the byte after each 00 00 01 start code); a
// four-byte start code contains the same pattern, so it is found too.
std::set<int> NalTypes(const std::vector<uint8_t>& block) {
  std::set<int> types;
  for (std::size_t i = 0; i + 3 < block.size(); ++i) {
    if (block[i] == 0 && block[i + 1] == 0 && block[i + 2] == 1) types.insert(block[i + 3] & 0x1F);
  }
  return types;
}

std::vector<std::vector<uint8_t>> Encode(PreviewSource& source, int count) {
  std::vector<std::vector<uint8_t>> blocks;
  for (int i = 0; i < count; ++i) blocks.push_back(source.NextBlock());
  return blocks;
}

class PreviewSizes : public ::testing::TestWithParam<int> {};

TEST_P(PreviewSizes, EveryBlockIsOneDecodablePictureOfTheChosenSize) {
  const auto size = PreviewSizeOfCode(GetParam());
  ASSERT_TRUE(size);
  PreviewEncoder encoder({GetParam(), size->width, size->height, 15, 1024});
  Decoder decoder;
  for (const auto& block : Encode(encoder, 5)) {
    EXPECT_EQ(decoder.Decode(block),
              (std::vector<std::pair<int, int>>{{size->width, size->height}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, PreviewSizes, ::testing::Values(1, 21, 7, 17));

TEST(PreviewEncoder, LateJoinerDecodesFromTheNextIdr) {
  PreviewEncoder encoder;
  // 2 * kIdrInterval + 1 blocks, so the stream holds three IDR points: 0, kIdrInterval and 2 *
  // kIdrInterval.
  const auto blocks = Encode(encoder, 2 * PreviewEncoder::kIdrInterval + 1);
  for (int i : {0, PreviewEncoder::kIdrInterval, 2 * PreviewEncoder::kIdrInterval}) {
    // Types 7, 8 and 5 are H.264's SPS, PPS and IDR slice; a decoder can start only where all
    // three are present.
    const std::set<int> types = NalTypes(blocks[i]);
    EXPECT_TRUE(types.count(7) && types.count(8) && types.count(5)) << "block " << i;
  }
  EXPECT_FALSE(NalTypes(blocks[1]).count(7));
  EXPECT_FALSE(NalTypes(blocks[1]).count(5));

  // A fresh decoder that joins at the second IDR block must decode it and the next two at the
  // default 352 x 240.
  Decoder late;
  for (int i = PreviewEncoder::kIdrInterval; i < PreviewEncoder::kIdrInterval + 3; ++i) {
    EXPECT_EQ(late.Decode(blocks[i]), (std::vector<std::pair<int, int>>{{352, 240}})) << i;
  }
}

TEST(PreviewEncoder, TheStreamShowsTheDevicesWallAsItChanges) {
  SimDevice device;
  int64_t now = 0;
  // The encoder draws the device's current state and reads time from the lambda, so advancing now
  // changes what it renders.
  PreviewEncoder encoder(device, {1, 352, 240, 15, 1024}, [&] { return now; });
  Decoder decoder;
  const auto centre = [&] {
    // The main window's centre, in quadrant 0.
    return decoder.Rgb(88, 60);
  };
  // The tolerance of 24 per channel absorbs lossy coding and the colour conversions.
  const auto near = [](std::array<int, 3> seen, uint32_t colour) {
    return std::abs(seen[0] - RgbImage::Red(colour)) < 24 &&
           std::abs(seen[1] - RgbImage::Green(colour)) < 24 &&
           std::abs(seen[2] - RgbImage::Blue(colour)) < 24;
  };
  ASSERT_EQ(decoder.Decode(encoder.NextBlock()).size(), 1u);
  EXPECT_TRUE(near(centre(), InputPicture::PlateColour(0)));

  // HDMI-2 to the main window: the next pictures show its colour.
  Payload route;
  route.fill(0x55);
  route[0] = 0;
  route[1] = 3;
  route[2] = 0;
  device.OnCommand(7, route);
  // Three more pictures, each with the clock advanced, are decoded after the command before the
  // colour is checked.
  for (int i = 0; i < 3; ++i) {
    now += 66666;
    ASSERT_EQ(decoder.Decode(encoder.NextBlock()).size(), 1u);
  }
  EXPECT_TRUE(near(centre(), InputPicture::PlateColour(3)));
}

TEST(H264FileSource, YieldsTheFilesAccessUnitsInOrderAndLoops) {
  PreviewEncoder encoder;
  const auto blocks = Encode(encoder, 40);
  test::TempDir dir;
  const auto path = dir.path() / "preview.h264";
  {
    std::ofstream out(path, std::ios::binary);
    // Blocks are written back to back with nothing between them, so the file source has to find
    // the access unit boundaries itself.
    for (const auto& b : blocks)
      out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  H264FileSource file(path);
  ASSERT_EQ(file.size(), blocks.size());
  for (const auto& b : blocks) EXPECT_EQ(file.NextBlock(), b);
  // After the last access unit the source wraps around to the first.
  EXPECT_EQ(file.NextBlock(), blocks[0]);
}

TEST(H264FileSource, RefusesFilesWithoutPictures) {
  test::TempDir dir;
  const auto path = dir.path() / "garbage.h264";
  std::ofstream(path) << "no video here";
  // A file with no pictures and a path that does not exist both throw from the constructor.
  EXPECT_THROW(H264FileSource{path}, std::runtime_error);
  EXPECT_THROW(H264FileSource{dir.path() / "missing.h264"}, std::runtime_error);
}

}  // namespace
}  // namespace qv::sim
