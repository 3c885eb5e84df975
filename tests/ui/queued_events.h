// Delivers what is queued now (posted events, queued calls and the engine messages they carry,
// deferred deletes) without waiting for the clock: for checking that something did not happen.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

inline void DeliverQueuedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until a timer of `interval_ms` started now has fired: false only when it
// never fires (a minute). Qt fires due timers in the order of their deadlines, so by then every
// timer of this thread due within `interval_ms` (a repeat, a retry, a delay) has had its turn,
// however late a loaded machine runs the loop: for checking that such a timer did nothing. Leave
// room for a coarse timer, which may fire up to 5 % after its interval.
[[nodiscard]] inline bool DeliverTimersDueWithin(int interval_ms) {
    bool fired = false;
    QTimer::singleShot(interval_ms, Qt::PreciseTimer, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, 60000);
}
