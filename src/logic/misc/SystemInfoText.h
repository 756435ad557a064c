#pragma once
// The misc page's two information texts: what the processor reports about
// itself, and the console's link library version.

#include <array>
#include <cstdint>
#include <string>

namespace qv {

class SystemInfoText {
 public:
  // From the processor's 18-byte information reply: the supply voltage in
  // hundredths of a volt (u16 at 0), four version characters (2..5), four
  // version numbers (u16 at 6, 8, 10, 12) and the flag that the fourth one
  // is present (14). Characters that cannot be shown read as '?'.
  static std::string SystemInformation(const std::array<uint8_t, 18>& info);

  // The product line and the link library's version, `version` holding the
  // major number in its low byte and the minor in its high byte.
  static std::string LibraryVersion(uint16_t version);
};

}  // namespace qv
