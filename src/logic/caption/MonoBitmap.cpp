/*
 * Holds a one-bit-per-pixel image as row-major bytes, top row first, with the leftmost pixel in
 * each byte's top bit, and converts it to and from BMP. ToBmp writes a bottom-up file with a
 * two-colour table. ReadHeader checks the header fields against the buffer, and FromBmp takes only
 * uncompressed one-bit images within the size limits and copies their rows. ReadFile and WriteFile
 * add the file access around these.
 */
#include "logic/caption/MonoBitmap.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "base/AtomicFile.h"

namespace qv {

namespace {

constexpr std::size_t kCoreHeaderSize = 12;  // the oldest BMP header, 16-bit sizes
constexpr uint32_t kUncompressed = 0;

// These are little-endian reads. ReadHeader checks that the buffer is long enough before reading
// each field.
uint32_t Le16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
uint32_t Le32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Records the reason when the caller asked for one, and returns an empty result of whatever type
// the caller returns.
template <typename T>
std::optional<T> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

// Sizes outside 1..limit are clamped rather than refused, and every pixel starts cleared.
MonoBitmap::MonoBitmap(int width, int height)
    : width_(std::clamp(width, 1, kMaxWidth)),
      height_(std::clamp(height, 1, kMaxHeight)),
      bits_(RowBytes(width_) * static_cast<std::size_t>(height_), 0) {}

std::span<const uint8_t> MonoBitmap::Row(int y) const {
  return std::span<const uint8_t>(bits_).subspan(static_cast<std::size_t>(y) * rowBytes(),
                                                 rowBytes());
}

bool MonoBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // Pixel x lies in byte x / 8, with the leftmost pixel in the top bit. For example, x = 10 is
  // byte 1, shifted right by 7 - 2 = 5.
  return (Row(y)[static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
}

void MonoBitmap::SetPixel(int x, int y, bool ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& byte = bits_[static_cast<std::size_t>(y) * rowBytes() + static_cast<std::size_t>(x) / 8];
  const auto mask = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = ink ? byte | mask : byte & ~mask;
}

std::vector<uint8_t> MonoBitmap::ToBmp() const {
  const auto imageSize = static_cast<uint32_t>(bits_.size());
  std::vector<uint8_t> out;
  out.reserve(kPixelOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(kPixelOffset) + imageSize);
  Put32(out, 0);  // two reserved words
  Put32(out, static_cast<uint32_t>(kPixelOffset));
  Put32(out, static_cast<uint32_t>(kInfoHeaderSize));
  Put32(out, static_cast<uint32_t>(width_));
  Put32(out, static_cast<uint32_t>(height_));                 // positive: the bottom row first
  Put16(out, 1);                                              // planes
  Put16(out, 1);                                              // bits a pixel
  for (int field = 0; field < 6; ++field) Put32(out, 0);      // compression .. colours important
  // Each entry is blue, green, red, reserved. A clear bit therefore shows black and a set bit
  // white.
  const uint8_t colours[8] = {0, 0, 0, 0, 255, 255, 255, 0};  // black, white
  out.insert(out.end(), std::begin(colours), std::end(colours));
  // A positive height means the bottom row is stored first, so rows are written from the last to
  // the first.
  for (int y = height_ - 1; y >= 0; --y) {
    const auto row = Row(y);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::optional<MonoBitmap::Header> MonoBitmap::ReadHeader(std::span<const uint8_t> bytes,
                                                         std::string* why) {
  // The file header and at least the 12-byte core header must be present before the header size at
  // byte 14 can be read.
  if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
    return Refuse<Header>(why, "not a BMP file");
  }
  const uint32_t infoSize = Le32(bytes, 14);
  Header h;
  h.pixelOffset = Le32(bytes, 10);
  // The core header holds 16-bit width and height at 18 and 20, and the bit count at 24. A header
  // size between the core and info sizes is refused, as is a file too short for the info header.
  if (infoSize == kCoreHeaderSize) {
    h.width = static_cast<int>(Le16(bytes, 18));
    h.height = static_cast<int>(Le16(bytes, 20));
    h.bitsPerPixel = static_cast<int>(Le16(bytes, 24));
  } else if (infoSize >= kInfoHeaderSize && bytes.size() >= kFileHeaderSize + kInfoHeaderSize) {
    const auto width = static_cast<int32_t>(Le32(bytes, 18));
    const auto height = static_cast<int32_t>(Le32(bytes, 22));
    // The most negative height has no positive counterpart.
    if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min()) {
      return Refuse<Header>(why, "the BMP file has no picture size");
    }
    h.width = width;
    h.height = height < 0 ? -height : height;
    // A negative height marks a top-down file, and its magnitude is the row count.
    h.bottomUp = height > 0;
    h.bitsPerPixel = static_cast<int>(Le16(bytes, 28));
    h.compression = Le32(bytes, 30);
  } else {
    return Refuse<Header>(why, "the BMP file's header is cut short");
  }
  if (h.width <= 0 || h.height <= 0) return Refuse<Header>(why, "the BMP file has no picture size");
  // The pixels must start past the headers and no later than the end of the buffer. Header sizes
  // beyond the info header are counted only up to its size. FromBmp relies on the upper bound, so
  // its size subtraction cannot wrap.
  if (h.pixelOffset < kFileHeaderSize + std::min<uint32_t>(infoSize, kInfoHeaderSize) ||
      h.pixelOffset > bytes.size()) {
    return Refuse<Header>(why, "the BMP file's pixels lie outside it");
  }
  return h;
}

std::optional<MonoBitmap> MonoBitmap::FromBmp(std::span<const uint8_t> bytes, std::string* why) {
  const std::optional<Header> h = ReadHeader(bytes, why);
  if (!h) return std::nullopt;
  if (h->bitsPerPixel != 1 || h->compression != kUncompressed) {
    return Refuse<MonoBitmap>(why, "the BMP file is not one bit a pixel");
  }
  if (h->width > kMaxWidth || h->height > kMaxHeight) {
    return Refuse<MonoBitmap>(why, "the picture is larger than 3840 x 128");
  }
  MonoBitmap image(h->width, h->height);
  const std::size_t rowBytes = image.rowBytes();
  // Rows are read at this image's own row stride, so the file must hold height times rowBytes
  // bytes from the pixel offset on.
  if (bytes.size() - h->pixelOffset < rowBytes * static_cast<std::size_t>(h->height)) {
    return Refuse<MonoBitmap>(why, "the BMP file's rows are cut short");
  }
  for (int i = 0; i < h->height; ++i) {
    // In a bottom-up file, row i is picture row height - 1 - i; with 60 rows, the file's first row
    // becomes y = 59. The colour table is not read, so bits are copied as they stand.
    const int y = h->bottomUp ? h->height - 1 - i : i;
    const auto row =
        bytes.subspan(h->pixelOffset + static_cast<std::size_t>(i) * rowBytes, rowBytes);
    std::copy(row.begin(), row.end(),
              image.bits_.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  }
  return image;
}

std::optional<MonoBitmap> MonoBitmap::ReadFile(const std::filesystem::path& path,
                                               std::string* why) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return Refuse<MonoBitmap>(why, "the caption file cannot be read");
  // The size is checked before the buffer is set aside, so an oversized file is refused without
  // being read.
  if (size > kMaxFileSize) return Refuse<MonoBitmap>(why, "the picture is larger than 3840 x 128");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank after its size was taken fails this read and is refused.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return Refuse<MonoBitmap>(why, "the caption file cannot be read");
  }
  return FromBmp(bytes, why);
}

bool MonoBitmap::WriteFile(const std::filesystem::path& path) const {
  const std::vector<uint8_t> bytes = ToBmp();
  // An empty result from AtomicFile::Write counts as success.
  return AtomicFile::Write(
             path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
      .empty();
}

}  // namespace qv
