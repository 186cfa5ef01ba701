#include "platform/events/event_wait.h"

#include "platform/events/wait_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

bool quitRequested = false;

// Processes events until ms of real time have passed or a quit is requested.
void processEventsFor(int ms) {
    const QDeadlineTimer deadline(ms);
    QTimer wake; // ends the sleep below when the time is up
    wake.setSingleShot(true);
    while (!deadline.hasExpired() && !quitRequested) {
        wake.start(static_cast<int>(deadline.remainingTime()));
        // Sleeps until an event comes instead of spinning. Unlike a local event loop this also
        // waits after the application's loop was told to exit.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

void DelayWithEventProcessing(double seconds) {
    const int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0;
    if (quitRequested) return;
    // In simulated time the wait lasts a moment of real time and the clock skips the rest.
    const int realMs = WaitClock::simulated() ? std::min(ms, WaitClock::kSimulatedSliceMs) : ms;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(realMs));
    } else {
        QCoreApplication::processEvents();
        processEventsFor(realMs);
    }
    if (!quitRequested) WaitClock::skip(ms - realMs);
}

void RequestQuit() {
    quitRequested = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

bool QuitRequested() {
    return quitRequested;
}

void ClearQuitRequest() {
    quitRequested = false;
}
