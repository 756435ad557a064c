/*
 * Drives one byte-stream link on the I/O thread. Start either adopts an open stream or opens one,
 * and Opened then resets the per-stream figures and starts both the read loop and the tick timer.
 * Sends join a queue that WriteNext empties in gathered writes, while Tick notices a silent peer
 * and sends keepalives. GoDown tears the stream down and schedules a retry, and Close stops
 * everything for good. generation_ makes callbacks of an earlier stream return, and the atomics
 * are what Health reads from other threads.
 */
#include "Channel.h"

#include <algorithm>

#include "FrameCodec.h"
#include "link/ReplyKind.h"

namespace qv::comm {

Channel::Channel(CommLibrary& library, asio::io_context& io, const CommLibrary::Options& options,
                 uint8_t address)
    : io_(io),
      options_(options),
      library_(library),
      address_(address),
      receiver_([this](const Frame& frame) { OnFrame(frame); }),
      tick_(io),
      retry_(io) {}

void Channel::Start(bool alreadyOpen) {
  // A serial line opened by the caller takes frames at once; they queue
  // behind the open on the I/O thread.
  accepting_ = alreadyOpen;
  // shared_from_this keeps the channel alive until the posted work runs, so the channel must
  // already be owned by a shared_ptr.
  asio::post(io_, [self = shared_from_this(), alreadyOpen] {
    if (self->closed_) return;
    if (alreadyOpen) {
      self->Opened();
    } else {
      self->Open();
    }
  });
}

void Channel::Close() {
  asio::post(io_, [self = shared_from_this()] {
    if (self->closed_) return;
    self->closed_ = true;
    self->accepting_ = false;
    if (self->up_.exchange(false)) self->library_.ReportStatus(self->address_, false);
    self->open_ = false;
    // Bumping the generation makes pending read, write and tick callbacks return without acting.
    ++self->generation_;
    self->tick_.cancel();
    self->retry_.cancel();
    self->queue_.clear();
    self->CloseStream();
  });
}

void Channel::Send(std::vector<uint8_t> bytes) {
  asio::post(io_, [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
    if (!self->open_) return;
    // At most 256 send times are kept; dropping the oldest moves awaitingSince_ to the next one.
    if (self->unanswered_.size() == kUnansweredKept) self->unanswered_.pop_front();
    self->unanswered_.push_back(Clock::now());
    self->awaitingSince_ = self->unanswered_.front().time_since_epoch().count();
    self->queue_.push_back(std::move(bytes));
    if (!self->writing_) self->WriteNext();
  });
}

void Channel::ReassertStatus() {
  asio::post(io_, [self = shared_from_this()] {
    if (!self->closed_ && self->up_) self->library_.ReportStatus(self->address_, true);
  });
}

void Channel::Opened() {
  if (closed_) return;
  open_ = true;
  accepting_ = true;
  receiver_.Reset();
  lastTx_ = Clock::now();
  lastRxTicks_ = lastTx_.time_since_epoch().count();
  unanswered_.clear();
  awaitingSince_ = 0;
  keepaliveSentAt_ = 0;
  roundTrip_ = -1;
  tripCount_ = 0;
  badFrames_ = 0;
  skippedBytes_ = 0;
  // exchange reports only a change to up, so a reopen after GoDown reports once.
  if (!up_.exchange(true)) library_.ReportStatus(address_, true);
  ReadMore();
  Tick();
}

void Channel::Failed() {
  if (closed_) return;
  ScheduleRetry();
}

void Channel::ReadMore() {
  AsyncReadSome(asio::buffer(readBuffer_), [self = shared_from_this(), gen = generation_](
                                               const std::error_code& ec, std::size_t n) {
    if (gen != self->generation_ || self->closed_) return;
    if (ec) {
      self->GoDown();
      return;
    }
    self->lastRxTicks_ = Clock::now().time_since_epoch().count();
    // The receiver's counters are cumulative, so the difference adds only this read's share to the
    // channel and library totals.
    const FrameReceiver::Stats before = self->receiver_.stats();
    self->receiver_.Feed({self->readBuffer_.data(), n});
    const FrameReceiver::Stats& after = self->receiver_.stats();
    self->badFrames_ += after.badFrames - before.badFrames;
    self->skippedBytes_ += after.skippedBytes - before.skippedBytes;
    self->library_.CountReceived(before, after);
    // A handler may have closed the link while frames were delivered.
    if (gen == self->generation_ && !self->closed_) self->ReadMore();
  });
}

// writing_ stays true while a write is outstanding; callers start WriteNext only when it is false,
// so one write runs at a time.
void Channel::WriteNext() {
  if (queue_.empty() || !open_) {
    writing_ = false;
    return;
  }
  writing_ = true;
  lastTx_ = Clock::now();
  // Everything queued leaves in one write.
  gather_.clear();
  for (const auto& frame : queue_) gather_.push_back(asio::buffer(frame));
  inFlight_ = queue_.size();
  AsyncWrite(gather_, [self = shared_from_this(), gen = generation_](const std::error_code& ec,
                                                                     std::size_t) {
    if (gen != self->generation_ || self->closed_) return;
    // Only the frames this write carried are erased; with 3 in flight and 2 queued meanwhile, the
    // 2 remain for the next write.
    self->queue_.erase(self->queue_.begin(),
                       self->queue_.begin() + static_cast<std::ptrdiff_t>(self->inFlight_));
    if (ec) {
      self->GoDown();
      return;
    }
    self->WriteNext();
  });
}

void Channel::Tick() {
  // With the default 1000 ms interval the timer fires every 250 ms; a 20 ms interval gives the 10
  // ms floor.
  const auto period = std::max(options_.keepaliveInterval / 4, std::chrono::milliseconds(10));
  tick_.expires_after(period);
  tick_.async_wait([self = shared_from_this(), gen = generation_](const std::error_code& ec) {
    if (ec || gen != self->generation_ || self->closed_ || !self->open_) return;
    const auto now = Clock::now();
    // lastRxTicks_ is stored as raw ticks and rebuilt into a time point; with the default 3000 ms,
    // three seconds of silence brings the link down.
    if (now - Clock::time_point(Clock::duration(self->lastRxTicks_)) > self->options_.deadAfter) {
      self->GoDown();
      return;
    }
    // lastTx_ is set by WriteNext, so the keepalive's own write restarts this interval.
    if (now - self->lastTx_ >= self->options_.keepaliveInterval) {
      self->queue_.push_back(FrameCodec::Encode(FrameClass::KeepaliveRequest, self->address_,
                                                kConsoleAddress, 0, 0, {}));
      // The round trip is timed from the oldest request still unanswered.
      Clock::rep none = 0;
      self->keepaliveSentAt_.compare_exchange_strong(none, now.time_since_epoch().count());
      if (!self->writing_) self->WriteNext();
    }
    // The chain of ticks ends only when the timer is cancelled or the generation changes.
    self->Tick();
  });
}

void Channel::OnFrame(const Frame& frame) {
  switch (frame.cls) {
    case FrameClass::KeepaliveRequest:
      // A peer's keepalive request is answered to its source.
      queue_.push_back(
          FrameCodec::Encode(FrameClass::KeepaliveAnswer, frame.source, kConsoleAddress, 0, 0, {}));
      if (!writing_) WriteNext();
      break;
    case FrameClass::KeepaliveAnswer:
      // exchange(0) consumes the send time once, and an answer with no request pending is ignored.
      if (const Clock::rep sent = keepaliveSentAt_.exchange(0); sent != 0) {
        NoteRoundTrip(Clock::now() - Clock::time_point(Clock::duration(sent)));
      }
      break;
    case FrameClass::Reply:
      // The preview stream flows whether or not commands are answered.
      if (frame.code != static_cast<uint16_t>(ReplyKind::PreviewData) && !unanswered_.empty()) {
        // Each non-preview reply retires the oldest unanswered frame.
        unanswered_.pop_front();
        awaitingSince_ = unanswered_.empty() ? 0 : unanswered_.front().time_since_epoch().count();
      }
      library_.OnFrame(frame);
      break;
    default:
      break;  // other classes are not for the console
  }
}

void Channel::NoteRoundTrip(Clock::duration trip) {
  // The newest kTripsKept trips, their median published: one slow answer
  // does not make the figure jump.
  std::rotate(trips_.rbegin(), trips_.rbegin() + 1, trips_.rend());
  trips_[0] = trip;
  tripCount_ = std::min(tripCount_ + 1, kTripsKept);
  std::array<Clock::duration, kTripsKept> sorted = trips_;
  // Only the filled prefix is sorted; with 2 trips, index 1 picks the longer, and with 5, index 2
  // picks the middle.
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(tripCount_));
  roundTrip_ = sorted[tripCount_ / 2].count();
}

LinkHealth Channel::Health() const {
  LinkHealth health;
  health.up = up_;
  // A link that is down returns default figures with only up false.
  if (!health.up) return health;
  const Clock::rep now = Clock::now().time_since_epoch().count();
  const auto since = [now](Clock::rep then) { return Clock::duration(now - then); };
  using std::chrono::duration_cast;
  if (const Clock::rep trip = roundTrip_; trip >= 0) {
    health.roundTrip = duration_cast<std::chrono::microseconds>(Clock::duration(trip));
  }
  health.sinceLastReply = duration_cast<std::chrono::milliseconds>(since(lastRxTicks_));
  const Clock::rep awaiting = awaitingSince_;
  const Clock::rep keepalive = keepaliveSentAt_;
  const auto lateAfter = options_.keepaliveInterval;
  // Late when the oldest unanswered frame or the pending keepalive is older than the interval;
  // with 1000 ms, a command sent 1.2 s ago without a reply counts.
  health.late = (awaiting != 0 && since(awaiting) > lateAfter) ||
                (keepalive != 0 && since(keepalive) > lateAfter);
  health.badFrames = badFrames_;
  health.skippedBytes = skippedBytes_;
  return health;
}

void Channel::GoDown() {
  open_ = false;
  accepting_ = false;
  writing_ = false;
  // The generation is bumped before CloseStream, so completions of the closed stream's operations
  // return instead of calling GoDown again.
  ++generation_;
  tick_.cancel();
  queue_.clear();
  CloseStream();
  if (up_.exchange(false)) library_.ReportStatus(address_, false);
  ScheduleRetry();
}

void Channel::ScheduleRetry() {
  retry_.expires_after(options_.retryInterval);
  retry_.async_wait([self = shared_from_this()](const std::error_code& ec) {
    // The retry is dropped if the channel closed or reopened meanwhile; Open ends in Opened or
    // Failed, and Failed schedules another attempt.
    if (ec || self->closed_ || self->open_) return;
    self->Open();
  });
}

}  // namespace qv::comm
