#include "platform/events/event_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace {

bool quitRequested = false;

} // namespace

void DelayWithEventProcessing(double seconds) {
    const int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0;
    if (quitRequested) return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QCoreApplication::processEvents();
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
