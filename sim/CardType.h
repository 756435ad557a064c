#pragma once
#include <cstdint>

namespace qv::sim {

// The input card types the processor reports for its slots (InputSrc).
struct CardType {
  static constexpr int32_t kVga = 3;
  static constexpr int32_t kDvi = 4;
  static constexpr int32_t kHdmi = 6;
  static constexpr int32_t kSdi = 7;
  static constexpr int32_t kDp = 8;
};

}  // namespace qv::sim
