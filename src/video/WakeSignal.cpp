#include "video/WakeSignal.h"

namespace qv {

void WakeSignal::Notify() {
  pending_.store(true);
  if (sleeping_.load()) {
    // Taking the lock waits until the worker sleeps inside wait().
    std::lock_guard lock(mutex_);
    wake_.notify_one();
  }
}

bool WakeSignal::Wait() {
  if (pending_.exchange(false, std::memory_order_acquire)) return !StopRequested();
  if (StopRequested()) return false;

  std::unique_lock lock(mutex_);
  sleeping_.store(true);
  wake_.wait(lock, [this] { return pending_.load() || stop_.load(); });
  sleeping_.store(false);
  // Read as it is cleared: work published before a later Notify is then
  // seen by the worker's next look, or that Notify stays pending.
  pending_.exchange(false);
  return !StopRequested();
}

void WakeSignal::RequestStop() {
  std::lock_guard lock(mutex_);
  stop_.store(true, std::memory_order_release);
  wake_.notify_all();
}

void WakeSignal::Reset() {
  std::lock_guard lock(mutex_);
  pending_.store(false);
  stop_.store(false, std::memory_order_release);
}

}  // namespace qv
