/*
 * Makes, checks and extracts the control API's access token.
 */
#include "control/AccessToken.h"

#include <random>

namespace qv::control {

std::string AccessToken::Generate() {
  // On Linux random_device reads the kernel's generator (getrandom).
  std::random_device source;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  // There are kBits / 32 words of eight hex digits each, so 256 bits give 8 words and 64
  // characters.
  for (int i = 0; i < kBits / 32; ++i) {
    uint32_t word = source();
    // The low nibble is written first, which reverses the digit order within each word.
    for (int nibble = 0; nibble < 8; ++nibble, word >>= 4) token += kHex[word & 0xf];
  }
  return token;
}

bool AccessToken::Matches(std::string_view expected, std::string_view presented) {
  if (expected.empty()) return false;
  // Every byte of `expected` is looked at whatever `presented` holds.
  std::size_t difference = expected.size() ^ presented.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Cycling through presented keeps one read per expected byte even when the lengths differ. The
    // size XOR above already makes any length mismatch nonzero.
    const char offered = presented.empty() ? 0 : presented[i % presented.size()];
    difference |= static_cast<unsigned char>(expected[i] ^ offered);
  }
  return difference == 0;
}

std::string_view AccessToken::Presented(std::string_view authorization,
                                        std::string_view queryToken) {
  constexpr std::string_view kBearer = "Bearer ";
  // A Bearer header wins over the query parameter. Any other header value falls back to
  // queryToken.
  if (authorization.starts_with(kBearer)) return authorization.substr(kBearer.size());
  return queryToken;
}

}  // namespace qv::control
