#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <thread>

#include "widgets/QtScheduler.h"

namespace qv {
namespace {

// The deadline only bounds a hang.
void ProcessUntil(const std::function<bool()>& done, int ms = 30'000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

TEST(QtScheduler, RunsTasksFromOtherThreadsOnTheUiThreadInOrder) {
  QtScheduler scheduler;
  std::vector<int> order;
  std::thread::id ran;
  std::thread other([&] {
    for (int i = 0; i < 100; ++i) {
      scheduler.Post([&, i] {
        order.push_back(i);
        ran = std::this_thread::get_id();
      });
    }
  });
  other.join();
  ProcessUntil([&] { return order.size() == 100; });
  ASSERT_EQ(order.size(), 100u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(ran, std::this_thread::get_id());
}

// Told by order, not by the clock: a task delayed for a minute has not run
// while one delayed a little has, and a scheduler's timers go with it (a
// timer that outlived it would fire before a later, longer one).
TEST(QtScheduler, DelayedTasksWaitAndDieWithTheScheduler) {
  {
    QtScheduler scheduler;
    std::vector<int> ran;
    scheduler.PostDelayed(60'000, [&] { ran.push_back(3); });
    scheduler.PostDelayed(20, [&] { ran.push_back(2); });
    scheduler.Post([&] { ran.push_back(1); });
    ProcessUntil([&] { return ran.size() >= 2; });
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  }
  bool late = false;
  {
    QtScheduler scheduler;
    scheduler.PostDelayed(10, [&] { late = true; });
    scheduler.Post([&] { late = true; });
  }
  QtScheduler later;
  bool sentinel = false;
  later.PostDelayed(50, [&] { sentinel = true; });
  ProcessUntil([&] { return sentinel; });
  ASSERT_TRUE(sentinel);
  EXPECT_FALSE(late);
}

}  // namespace
}  // namespace qv
