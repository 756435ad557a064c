#pragma once
// How the link the console talks on is doing, as the link library measures
// it, and the lamp that sums it up for the operator.

#include <chrono>
#include <cstdint>
#include <optional>

namespace qv {

struct LinkHealth {
  bool up = false;
  // Median round trip of the last few keepalives; none before the first answer.
  std::optional<std::chrono::microseconds> roundTrip;
  // Since anything last came from the processor; none while the link is down.
  std::optional<std::chrono::milliseconds> sinceLastReply;
  // The processor has left a command, or a keepalive, unanswered for over a second.
  bool late = false;
  // Since the link last opened.
  uint64_t badFrames = 0;
  uint64_t skippedBytes = 0;
};

enum class LinkLamp { Off, Green, Amber };

// `answering`: the processor reported the link up. A late link is amber.
inline LinkLamp LampFor(bool answering, const LinkHealth& health) {
  if (!answering) return LinkLamp::Off;
  return health.late ? LinkLamp::Amber : LinkLamp::Green;
}

}  // namespace qv
