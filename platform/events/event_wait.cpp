#include "platform/events/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void DelayWithEventProcessing(double seconds) {
    const int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QCoreApplication::processEvents();
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // A local loop sleeps until an event or the deadline comes, instead of spinning.
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}
