/*
 * Keeps, per window, the placement the processor last reported, a queue of placements sent and not
 * yet answered, and at most one placement held back. Send and NoteSent add to the queue; Reported
 * matches each report against it to tell an answer from a change the processor made on its own.
 * SendWhenAnswered and SendOverdue release the held placement once no recent send waits. The
 * model's channel record is both what is sent and where reports land, so after an answer the model
 * is written back with Expected. FullRead starts everything over from the model.
 */
#include "logic/main/PlacementTracker.h"

#include <algorithm>

namespace qv {

PlacementTracker::PlacementTracker(CommandEncoder& encoder) : encoder_(encoder) {
  FullRead();
}

ChnlData& PlacementTracker::Channel(int window) const {
  return encoder_.model().rec.Chnl[window];
}

// The held placement wins over the newest one sent, which wins over the confirmed one.
WindowPlacement PlacementTracker::Expected(int window) const {
  if (!Valid(window)) return {};
  const Window& w = windows_[window];
  if (w.held) return *w.held;
  return w.waiting.empty() ? w.confirmed : w.waiting.back().placement;
}

bool PlacementTracker::Holding(int window) const {
  return Valid(window) && windows_[window].held.has_value();
}

// Only the newest send counts: once it is kAnswerWait old, the window no longer waits, even with
// older entries left in the queue.
bool PlacementTracker::Waiting(const Window& w, Clock::time_point now) const {
  return !w.waiting.empty() && now - w.waiting.back().at < kAnswerWait;
}

// A new send replaces anything held; the 33rd unanswered entry pushes out the oldest.
void PlacementTracker::Await(Window& w, const WindowPlacement& placement, Clock::time_point now) {
  w.waiting.push_back({placement, now});
  if (w.waiting.size() > kMaxWaiting) w.waiting.pop_front();
  w.held.reset();
}

// The model takes the placement first; the command itself carries only the window index.
void PlacementTracker::Send(int window, const WindowPlacement& placement, Clock::time_point now) {
  if (!Valid(window)) return;
  placement.WriteTo(Channel(window));
  encoder_.EncodeAndSend(CommandType::SetWindowGeometry, {static_cast<uint8_t>(window)});
  Await(windows_[window], placement, now);
}

void PlacementTracker::SendWhenAnswered(int window, const WindowPlacement& placement,
                                        Clock::time_point now) {
  if (!Valid(window)) return;
  Window& w = windows_[window];
  // Nothing recent waits, so it goes at once; otherwise a later call overwrites `held`, so only
  // the latest placement goes.
  if (!Waiting(w, now)) return Send(window, placement, now);
  placement.WriteTo(Channel(window));
  w.held = placement;
}

void PlacementTracker::SendOverdue(Clock::time_point now) {
  for (int k = 0; k < kWindowCount; ++k) {
    const Window& w = windows_[k];
    if (w.held && !Waiting(w, now)) Send(k, *w.held, now);
  }
}

std::optional<WindowPlacement> PlacementTracker::NoteSent(int window, Clock::time_point now) {
  if (!Valid(window)) return std::nullopt;
  // Taken before Await, which changes what Expected returns.
  const WindowPlacement before = Expected(window);
  const WindowPlacement sent = WindowPlacement::Of(Channel(window));
  Await(windows_[window], sent, now);
  if (sent == before) return std::nullopt;
  return before;
}

PlacementTracker::Report PlacementTracker::Reported(int window, Clock::time_point now) {
  if (!Valid(window)) return Report::Own;
  Window& w = windows_[window];
  const WindowPlacement reported = WindowPlacement::Of(Channel(window));
  const auto answered =
      std::find_if(w.waiting.begin(), w.waiting.end(),
                   [&reported](const Sent& s) { return s.placement == reported; });
  // The oldest waiting placement answered, in order.
  if (answered == w.waiting.begin() && answered != w.waiting.end()) {
    w.waiting.pop_front();
    w.confirmed = reported;
  } else if (reported == w.confirmed) {
    // Read again (after a change of output timing, say) before the answers.
  } else if (answered != w.waiting.end()) {
    // The answers to the commands before it were lost.
    w.waiting.erase(w.waiting.begin(), answered + 1);
    w.confirmed = reported;
  } else {
    w.confirmed = reported;
    w.waiting.clear();
    w.held.reset();
    return Report::OnItsOwn;
  }
  // Sent A then B, report A arrives: A leaves the queue, and the model is written back to B so the
  // window does not show going back.
  if (w.held && !Waiting(w, now)) {
    Send(window, *w.held, now);
  } else {
    Expected(window).WriteTo(Channel(window));
  }
  return Report::Own;
}

void PlacementTracker::FullRead() {
  for (int k = 0; k < kWindowCount; ++k) {
    // Each window confirmed as the model holds it, with nothing waiting or held.
    windows_[k] = {WindowPlacement::Of(Channel(k)), {}, std::nullopt};
  }
}

}  // namespace qv
