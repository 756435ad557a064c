#pragma once
// What the console knows of each window's placement on the processor, so
// that the history of the operator's layout changes can tell the processor's
// answers to them from changes it made on its own.
//
// Every placement the console sends waits for its answer until the
// processor reports that window. A report of what the console sent (or of a
// window read again unchanged) is the console's own; any other report is a
// change the processor made on its own: a preset or template recall, another
// console, a value it limited. The model always holds what the console means
// a window to be, so that a report answering an older command does not show
// the window going back while newer ones wait.
//
// A held key must not queue commands: its placements are sent only while no
// earlier one waits for its answer, and the latest one held goes when the
// answer comes (or when the answer is overdue).

#include <array>
#include <chrono>
#include <deque>
#include <optional>

#include "link/CommandEncoder.h"
#include "logic/main/WindowPlacement.h"

namespace qv {

class PlacementTracker {
 public:
  using Clock = std::chrono::steady_clock;
  // An answer that takes longer is taken as lost.
  static constexpr std::chrono::milliseconds kAnswerWait{1000};
  // Unanswered commands kept per window; older ones are forgotten.
  static constexpr std::size_t kMaxWaiting = 32;

  enum class Report { Own, OnItsOwn };

  // Starts from what the model holds.
  explicit PlacementTracker(CommandEncoder& encoder);

  // What the console means the window to be: the latest placement it holds
  // back, sent, or was told.
  WindowPlacement Expected(int window) const;
  // True while a placement of the window is held back.
  bool Holding(int window) const;

  // Writes the placement into the model and sends it.
  void Send(int window, const WindowPlacement& placement, Clock::time_point now);
  // As Send, unless an earlier placement of the window waits for its
  // answer: then the model takes it, and it is sent when the answer comes.
  void SendWhenAnswered(int window, const WindowPlacement& placement, Clock::time_point now);
  // Sends what is held for windows whose answer is overdue.
  void SendOverdue(Clock::time_point now);
  // The model holds a placement that was written and sent elsewhere (a
  // finished drag, the output page). Returns the placement it replaced, or
  // nothing when it is the same.
  std::optional<WindowPlacement> NoteSent(int window, Clock::time_point now);

  // The processor reported the window; the model holds the report. An
  // answer sends what was held back for the window.
  Report Reported(int window, Clock::time_point now);
  // The model holds all the processor reported: nothing waits any more.
  void FullRead();

 private:
  struct Sent {
    WindowPlacement placement;
    Clock::time_point at;
  };
  struct Window {
    // As the processor last reported it.
    WindowPlacement confirmed;
    std::deque<Sent> waiting;
    std::optional<WindowPlacement> held;
  };

  static bool Valid(int window) { return window >= 0 && window < kWindowCount; }
  ChnlData& Channel(int window) const;
  bool Waiting(const Window& w, Clock::time_point now) const;
  void Await(Window& w, const WindowPlacement& placement, Clock::time_point now);

  CommandEncoder& encoder_;
  std::array<Window, kWindowCount> windows_;
};

}  // namespace qv
