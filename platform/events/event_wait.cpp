#include "platform/events/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

bool quitRequested = false;

// The local loops of the waits in progress, innermost last, so a quit can end them all.
std::vector<QPointer<QEventLoop>>& waitLoops() {
    static std::vector<QPointer<QEventLoop>> loops;
    return loops;
}

} // namespace

void DelayWithEventProcessing(double seconds) {
    const int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0;
    if (quitRequested) return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QCoreApplication::processEvents();
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !quitRequested) {
        // A local loop sleeps until an event or the deadline comes, instead of spinning.
        QEventLoop loop;
        waitLoops().push_back(&loop);
        QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
        waitLoops().pop_back();
    }
}

void RequestQuit() {
    quitRequested = true;
    for (const QPointer<QEventLoop>& loop : waitLoops())
        if (loop) loop->quit();
}

bool QuitRequested() {
    return quitRequested;
}

void ClearQuitRequest() {
    quitRequested = false;
}
