#pragma once
// The secret every request of the control API carries: made once from the
// system's random source, kept in Info.ini, and compared in a time that does
// not depend on how much of a guess was right.

#include <string>
#include <string_view>

namespace qv::control {

class AccessToken {
 public:
  static constexpr int kBits = 256;

  // kBits random bits as lower-case hex.
  static std::string Generate();
  // False for an empty `expected`: an API without a token admits no one.
  static bool Matches(std::string_view expected, std::string_view presented);
  // The token a request presents: "Authorization: Bearer <token>", else the
  // "token" query parameter; empty for none.
  static std::string_view Presented(std::string_view authorization, std::string_view queryToken);
};

}  // namespace qv::control
