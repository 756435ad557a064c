#pragma once
// A caption image: one bit a pixel, rows from the top, each padded to whole
// 32-bit words as a BMP file holds them; a set bit is the caption's ink.
// Read from and written to the monochrome BMP files the caption upload
// sends, which may have been replaced on disk: every size read is bounded
// before anything is allocated.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

class MonoBitmap {
 public:
  // The largest caption the processor shows.
  static constexpr int kMaxWidth = 3840;
  static constexpr int kMaxHeight = 128;
  static constexpr std::size_t kFileHeaderSize = 14;
  static constexpr std::size_t kInfoHeaderSize = 40;
  static constexpr std::size_t kPixelOffset = 62;  // headers and two colours
  // No BMP of a caption size comes near this; a larger file is refused unread.
  static constexpr std::uintmax_t kMaxFileSize = 4 << 20;

  // What the headers of any uncompressed or compressed BMP say about its
  // picture: enough to refuse one too large before decoding it.
  struct Header {
    int width = 0;
    int height = 0;  // rows, whichever way they are stored
    bool bottomUp = true;
    int bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t pixelOffset = 0;
  };

  MonoBitmap() = default;
  // A blank (all clear) image; sizes are held to 1..kMaxWidth and 1..kMaxHeight.
  MonoBitmap(int width, int height);

  static std::size_t RowBytes(int width) { return (static_cast<std::size_t>(width) + 31) / 32 * 4; }

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t rowBytes() const { return RowBytes(width_); }
  // Row `y` from the top, rowBytes() long.
  std::span<const uint8_t> Row(int y) const;
  bool Pixel(int x, int y) const;
  void SetPixel(int x, int y, bool ink);

  // The file: 14-byte file header, 40-byte information header, black and
  // white as the two colours, rows from the bottom up.
  std::vector<uint8_t> ToBmp() const;
  // Nothing, with the reason in `why`, for bytes that are not a BMP or whose
  // sizes do not fit in them.
  static std::optional<Header> ReadHeader(std::span<const uint8_t> bytes, std::string* why);
  // A one-bit BMP of caption size (either row order; the colour table is
  // taken as written: index 1 is ink).
  static std::optional<MonoBitmap> FromBmp(std::span<const uint8_t> bytes, std::string* why);
  static std::optional<MonoBitmap> ReadFile(const std::filesystem::path& path, std::string* why);
  // Written atomically, so an upload never reads a half-written file.
  bool WriteFile(const std::filesystem::path& path) const;

  bool operator==(const MonoBitmap&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bits_;  // rows from the top
};

}  // namespace qv
