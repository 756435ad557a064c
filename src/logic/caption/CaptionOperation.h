#pragma once
// The operations the two caption commands carry after the slot, and how
// their 16-bit values go: low byte first.

#include <cstdint>

namespace qv::caption {

// CaptionCommandA
enum OpA : uint8_t { kStartOp = 0, kEndOp = 1, kAreaOp = 2 };
// CaptionCommandB
enum OpB : uint8_t {
  kScrollOp = 0,
  kStoreOp = 1,
  kOnOffOp = 2,
  kLookOp = 3,
  kOutputsOp = 4,
  kResetOp = 5
};

constexpr uint8_t Lo(int v) {
  return static_cast<uint8_t>(v & 0xFF);
}
constexpr uint8_t Hi(int v) {
  return static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace qv::caption
