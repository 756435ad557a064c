// Reads arbitrary bytes as a caption BMP file. Whatever reads must write a
// file that reads back to the very same picture.
#include <cstddef>
#include <cstdint>
#include <span>

#include "logic/caption/MonoBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  qv::MonoBitmap::ReadHeader(bytes, nullptr);
  const auto image = qv::MonoBitmap::FromBmp(bytes, nullptr);
  if (!image) return 0;
  const auto again = qv::MonoBitmap::FromBmp(image->ToBmp(), nullptr);
  if (!again || !(*again == *image)) __builtin_trap();
  return 0;
}
