/*
 * Builds the misc page's texts from the processor's information reply and the library version
 * number, with fixed buffers and snprintf.
 */
#include "SystemInfoText.h"

#include <cstdio>

namespace qv {

namespace {

// Little-endian: bytes 0x2C, 0x01 give 300.
uint16_t U16(const std::array<uint8_t, 18>& info, std::size_t at) {
  return static_cast<uint16_t>(info[at] | (info[at + 1] << 8));
}

char Shown(uint8_t c) {
  return c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
}

}  // namespace

std::string SystemInfoText::SystemInformation(const std::array<uint8_t, 18>& info) {
  // Whole and hundredths apart: printf's %f would follow the process locale.
  const unsigned volts = U16(info, 0) / 100, hundredths = U16(info, 0) % 100;
  const char a = Shown(info[2]), b = Shown(info[3]), c = Shown(info[4]), d = Shown(info[5]);
  const unsigned n1 = U16(info, 6), n2 = U16(info, 8), n3 = U16(info, 10), n4 = U16(info, 12);
  char text[160];
  // A nonzero byte 14 adds the Version2 line with the fourth number.
  if (info[14] != 0) {
    std::snprintf(
        text, sizeof text,
        "Video Processor\nVersion:%c%c%c%c-%4x-%4x-%4x\nVersion2:%4x\nsystem Voltage:%u.%02u V", a,
        b, c, d, n1, n2, n3, n4, volts, hundredths);
  } else {
    std::snprintf(text, sizeof text,
                  "Video Processor\nVersion:%c%c%c%c-%4x-%4x-%4x\nsystem Voltage:%u.%02u V", a, b,
                  c, d, n1, n2, n3, volts, hundredths);
  }
  return text;
}

std::string SystemInfoText::LibraryVersion(uint16_t version) {
  char text[96];
  std::snprintf(text, sizeof text, "%s\nSysDLL:%d.%02d", "QV-410 Serial\nVideoProcessor,1.29",
                version & 0xff, version >> 8);
  return text;
}

}  // namespace qv
