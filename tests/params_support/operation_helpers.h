// Helpers for the tests of drive operations: the drive's requests as register numbers, work
// done inside an operation's event-processing wait, and fields wider than the layout's.
#pragma once

#include "modbus/rtu_frame.h"
#include "sim/drive_sim.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// One request as the drive received it: function 6 with register and value, or function 3
// with start register and count.
struct Request {
    int function;
    int reg;
    int value;
    bool operator==(const Request&) const = default;
};

inline void PrintTo(const Request& r, std::ostream* os) {
    *os << (r.function == kFunctionWriteSingle ? "write "
            : r.function == 3                  ? "read "
                                               : "fn ")
        << r.reg << (r.function == kFunctionWriteSingle ? " = " : " x ") << r.value;
}

inline Request Write(int reg, int value) {
    return {kFunctionWriteSingle, reg, value};
}
inline Request Read(int start, int count) {
    return {kFunctionReadHolding, start, count};
}

// Every request of the drive's log, in arrival order.
inline std::vector<Request> Requests(sim::DriveSim& drive) {
    std::vector<Request> result;
    for (const std::vector<uint8_t>& f : drive.requestLog()) {
        if (f.size() != kRequestLength) {
            result.push_back({-1, static_cast<int>(f.size()), 0});
            continue;
        }
        result.push_back({f[1], f[2] * 256 + f[3], f[4] * 256 + f[5]});
    }
    return result;
}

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
