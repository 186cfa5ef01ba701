// Helpers for the tests of drive operations: work done inside an operation's event-processing
// wait, waiting for the drive to handle a request, and fields wider than the layout's.
#pragma once

#include "sim/drive_sim.h"
#include "support/request_log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <functional>

// Runs fn at the first event processing from now: inside the next wait of the operation that
// the test starts right after this call (the pause of its first register write, at the latest).
inline void DuringNextWait(std::function<void()> fn) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

// Processes events until done() holds or timeoutMs passed; returns done().
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Waits (without processing events) until the drive has handled a request matching r; the
// drive logs a request and carries it out under one lock, so the write has taken effect then.
inline bool DriveHasHandled(sim::DriveSim& drive, const Request& r, int timeoutMs = 1000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const Request& seen : Requests(drive))
            if (seen == r) return true;
        QThread::msleep(1);
    }
    return false;
}

// Lets an integer field hold any int, as a layout with a wider range would; the page fields of
// our layout stop at 0..65535, which would clamp the values the tests commit.
inline bool WidenRange(QWidget* control) {
    QSpinBox* spin = control ? qobject_cast<QSpinBox*>(control) : nullptr;
    if (!spin && control) spin = control->findChild<QSpinBox*>();
    if (!spin) return false;
    spin->setRange(INT_MIN, INT_MAX);
    return true;
}
