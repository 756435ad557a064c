#pragma once
// Runs the event loop until a condition holds or a deadline passes: the way
// tests wait for what a click, a timer or the link brings, without sleeps.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace qv::test {

inline bool ProcessUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace qv::test
