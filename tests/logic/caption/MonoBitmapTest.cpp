/*
 * Tests MonoBitmap's BMP file form. ToBmp writes a 62-byte header followed by 1-bit rows padded to
 * whole 32-bit words, stored bottom row first. FromBmp reads such files back in either row order,
 * and refuses broken or oversized ones while filling in a reason. ReadHeader gives the width,
 * height and bit depth of any BMP from its headers alone.
 */
#include "logic/caption/MonoBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

// Turns ints into bytes, so that the expected header can mix characters and numbers in one list.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(MonoBitmap, TheFileHasTheHeadersAndRowsTheProcessorReads) {
  MonoBitmap image(40, 3);      // 8-byte rows: 40 bits padded to two words
  image.SetPixel(0, 0, true);   // top row, first pixel
  image.SetPixel(39, 2, true);  // bottom row, last pixel
  const std::vector<uint8_t> bmp = image.ToBmp();
  // 62 header bytes plus three rows of eight bytes.
  ASSERT_EQ(bmp.size(), 62u + 3 * 8);
  const std::vector<uint8_t> header(bmp.begin(), bmp.begin() + 62);
  EXPECT_EQ(header, Bytes({'B', 'M', 86, 0, 0,   0,   0,   0, 0, 0, 62, 0, 0, 0,  // file header
                           40,  0,   0,  0, 40,  0,   0,   0, 3, 0, 0,  0,  // size, width, height
                           1,   0,   1,  0,                                 // planes, bits
                           0,   0,   0,  0, 0,   0,   0,   0,               // compression, size
                           0,   0,   0,  0, 0,   0,   0,   0,               // resolutions
                           0,   0,   0,  0, 0,   0,   0,   0,               // colours used
                           0,   0,   0,  0, 255, 255, 255, 0}));            // black, white
  // Rows from the bottom up: the bottom row's last pixel first.
  EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 62, bmp.begin() + 70),
            Bytes({0, 0, 0, 0, 0x01, 0, 0, 0}));
  // The last row in the file is the top row, whose first pixel is the high bit of its first byte.
  EXPECT_EQ(std::vector<uint8_t>(bmp.end() - 8, bmp.end()), Bytes({0x80, 0, 0, 0, 0, 0, 0, 0}));
}

// A picture written and read back must compare equal. The second half writes -60 as the height at
// offset 22, which marks rows stored top row first, then appends the rows in that order.
TEST(MonoBitmap, ReadsBackWhatItWroteInEitherRowOrder) {
  MonoBitmap image(600, 60);
  for (int i = 0; i < 60; ++i) image.SetPixel(i * 7, i, true);
  std::vector<uint8_t> bmp = image.ToBmp();
  EXPECT_EQ(MonoBitmap::FromBmp(bmp, nullptr), image);

  // The same picture stored top row first, as some programs write it.
  std::vector<uint8_t> topDown(bmp.begin(), bmp.begin() + 62);
  const int32_t negative = -60;
  std::memcpy(&topDown[22], &negative, 4);
  for (int y = 0; y < 60; ++y) {
    const auto row = image.Row(y);
    topDown.insert(topDown.end(), row.begin(), row.end());
  }
  EXPECT_EQ(MonoBitmap::FromBmp(topDown, nullptr), image);
}

TEST(MonoBitmap, ABrokenOrOversizedFileIsRefusedWithAReason) {
  const std::vector<uint8_t> good = MonoBitmap(64, 4).ToBmp();
  // Copies the good 64 x 4 file and overwrites bytes from the given offset, so each case breaks
  // one field.
  const auto with = [&](std::size_t at, std::initializer_list<int> bytes) {
    std::vector<uint8_t> b = good;
    std::size_t i = at;
    for (int v : bytes) b[i++] = static_cast<uint8_t>(v);
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a BMP", with(0, {'P', 'K'})},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"24 bits a pixel", with(28, {24})},
      {"compressed", with(30, {1})},
      {"wider than 3840", with(18, {0x01, 0x0F})},  // 3841
      {"taller than 128", with(22, {129})},
      {"no width", with(18, {0, 0, 0, 0})},
      {"the most negative height", with(22, {0, 0, 0, 0x80})},
      {"pixels beyond the file", with(10, {0xFF, 0xFF, 0, 0})},
      {"pixels inside the headers", with(10, {20})},
  };
  // Each refusal must also fill in the reason string.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(MonoBitmap::FromBmp(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// ReadHeader applies none of FromBmp's size or bit-depth limits, so this header, beyond both,
// still reads.
TEST(MonoBitmap, AnyBmpsSizeIsReadFromItsHeaderAlone) {
  // A 24-bit 5000 x 200 picture: only its headers are there, and they suffice.
  std::vector<uint8_t> bmp = MonoBitmap(8, 1).ToBmp();
  bmp[18] = 0x88, bmp[19] = 0x13;  // 5000
  bmp[22] = 200;
  bmp[28] = 24;
  const auto header = MonoBitmap::ReadHeader(bmp, nullptr);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, 5000);
  EXPECT_EQ(header->height, 200);
  EXPECT_EQ(header->bitsPerPixel, 24);
}

}  // namespace
}  // namespace qv
