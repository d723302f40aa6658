#pragma once
// For a window test that checks something did NOT happen: everything the
// windows have already set going (queued calls, posted commands, zero-time
// timers, deferred deletions) is run to its end, without waiting for time to
// pass, so that what would have happened has happened.
#include <QCoreApplication>
#include <QEvent>

namespace qx::test {

inline void SettleEvents() {
  for (int round = 0; round < 3; ++round) {  // what one event posts, the next round runs
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace qx::test
