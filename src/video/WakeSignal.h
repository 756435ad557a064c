#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qv {

// Lets a worker thread wait until there is work or it is told to stop. A
// notification that comes while the worker is busy is kept, so work published
// before Notify is never slept through. The worker sleeps as soon as it finds
// nothing to do: on a machine whose cores are shared, a worker spinning for
// the next item takes the core the other stage of the pipeline needs
// (bench_preview at 352 x 240: the receiver's share of raw decoding went from
// about 0.6 with a 50 µs spin to about 0.85 without).
class WakeSignal {
 public:
  // Any thread, after publishing the work. Costs no system call while the
  // worker is awake.
  void Notify();
  // Worker: returns once notified or stopped; false once stopped.
  bool Wait();
  bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

  void RequestStop();
  // Before a new worker starts.
  void Reset();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  // Notify and Wait each write one of these and then read the other, so that
  // at least one of them sees the other's write (both sequentially consistent).
  std::atomic<bool> pending_{false};
  std::atomic<bool> sleeping_{false};
  std::atomic<bool> stop_{false};
};

}  // namespace qv
