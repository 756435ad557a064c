#pragma once
// Whether the control API is on, and where and with which token, from
// Info.ini's [CONTROL] section (PORT, ADDRESS, TOKEN) and the command line's
// --control-port. Off unless a port is given; bound to the loopback address
// unless another is configured; the token is made on the first start with
// the API on and kept in Info.ini.

#include <optional>
#include <string>

#include "project/InfoSettings.h"

namespace qv::control {

struct ControlConfig {
  static constexpr const char* kDefaultAddress = "127.0.0.1";
  // Shorter tokens than this many hex digits (128 bits) are replaced.
  static constexpr std::size_t kShortestToken = 32;

  bool enabled = false;
  int port = 0;
  std::string address = kDefaultAddress;
  std::string token;
  // What the operator should know: a bad PORT, a token made or not saved.
  std::string note;

  // `portOption` is --control-port's value, which goes before PORT.
  static ControlConfig Resolve(InfoSettings& settings, std::optional<int> portOption);
};

}  // namespace qv::control
