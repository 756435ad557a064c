/*
 * Tests SystemInfoText. Info builds the processor's 18-byte block: bytes 0-1 hold the voltage in
 * hundredths of a volt, little-endian; bytes 2-5 hold four characters; bytes 6-13 hold four
 * little-endian 16-bit numbers; byte 14 says whether the fourth number is shown; the rest stay
 * zero. The expected texts print each number as hex right-aligned in four places, show bytes that
 * are not printable as '?', and print the fourth number only on a Version2 line.
 */
#include "logic/misc/SystemInfoText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

std::array<uint8_t, 18> Info(uint16_t volts, const char* chars, std::array<uint16_t, 4> numbers,
                             bool fourth) {
  std::array<uint8_t, 18> info{};
  info[0] = volts & 0xff;
  info[1] = volts >> 8;
  for (int i = 0; i < 4; ++i) info[2 + i] = static_cast<uint8_t>(chars[i]);
  for (int i = 0; i < 4; ++i) {
    info[6 + 2 * i] = numbers[i] & 0xff;
    info[7 + 2 * i] = numbers[i] >> 8;
  }
  info[14] = fourth ? 1 : 0;
  return info;
}

TEST(SystemInfoText, ShowsTheProcessorsVersionAndVoltage) {
  struct Case {
    const char* name;
    std::array<uint8_t, 18> info;
    const char* text;
  };
  // For example, a voltage of 520 reads as 5.20 V, and 0x2a is printed as "  2a".
  const Case cases[] = {
      {"three numbers", Info(520, "QV41", {0x100, 0x2a, 0xbeef, 7}, false),
       "Video Processor\nVersion:QV41- 100-  2a-beef\nsystem Voltage:5.20 V"},
      {"the fourth number", Info(1205, "QVSM", {0x100, 0x203, 1, 2}, true),
       "Video Processor\nVersion:QVSM- 100- 203-   1\nVersion2:   2\nsystem Voltage:12.05 V"},
      {"bytes that are no characters", Info(5, "\x01\x7fZ\xff", {0, 0, 0, 0}, false),
       "Video Processor\nVersion:??Z?-   0-   0-   0\nsystem Voltage:0.05 V"},
      {"the largest voltage", Info(65535, "AAAA", {0xffff, 0xffff, 0xffff, 0xffff}, true),
       "Video Processor\nVersion:AAAA-ffff-ffff-ffff\nVersion2:ffff\nsystem Voltage:655.35 V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SystemInfoText::SystemInformation(c.info), c.text);
  }
}

// The low byte is the major number and the high byte the two-digit minor, so 0x0502 gives 2.05 and
// 0x0001 gives 1.00.
TEST(SystemInfoText, TheLibraryVersionIsMajorDotTwoDigitMinor) {
  EXPECT_EQ(SystemInfoText::LibraryVersion(0x0502),
            "QV-410 Serial\nVideoProcessor,1.29\nSysDLL:2.05");
  EXPECT_EQ(SystemInfoText::LibraryVersion(0x0001),
            "QV-410 Serial\nVideoProcessor,1.29\nSysDLL:1.00");
}

}  // namespace
}  // namespace qv
