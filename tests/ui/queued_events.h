// Delivers what is queued now (posted events, queued calls and the engine messages they carry,
// deferred deletes) without waiting for the clock: for checking that something did not happen.
#pragma once

#include <QCoreApplication>
#include <QEvent>

inline void DeliverQueuedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
