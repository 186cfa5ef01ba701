#include "bus/bus_rule.h"

#include "bus/comm_error.h"
#include "platform/events/event_wait.h"
#include "state/link_flags.h"

#include <QCoreApplication>
#include <QTimer>

#include <deque>

namespace {

std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> operations;
    return operations;
}

// Set while a queued operation is started: its own take may go ahead of those still queued.
bool queuedTurn = false;

// Runs queued operations while the bus stays free; an operation that finds the bus taken again
// goes back to the queue by itself.
void runQueue() {
    while (!queue().empty() && BusBusy == 0) {
        std::function<void()> next = std::move(queue().front());
        queue().pop_front();
        queuedTurn = true;
        next();
        queuedTurn = false;
    }
}

void scheduleQueue() {
    if (queue().empty()) return;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), runQueue);
    else
        runQueue();
}

bool takeBusIfFree() {
    if (BusBusy != 0) return false;
    BusBusy = 1;
    return true;
}

OperationRun runHeld(const std::function<int()>& operation, Report order) {
    const int result = operation();
    if (order == Report::AfterRelease) ReleaseBus();
    if (result != 0) ReportCommError(result);
    if (order == Report::BeforeRelease) ReleaseBus();
    return {.ran = true, .result = result};
}

} // namespace

OperationRun RunDriveOperation(std::function<void()> again, const std::function<int()>& operation,
                               Report order) {
    if (DriverLinked != 1 || QuitRequested()) return {};
    if (!TakeBus(std::move(again))) return {.queued = true};
    return runHeld(operation, order);
}

OperationRun RunIfBusFree(const std::function<int()>& operation, Report order) {
    if (DriverLinked != 1 || QuitRequested()) return {};
    // A call inside another operation's wait is dropped: that holder cannot resume before the
    // call returns, so waiting here would never end.
    if (!takeBusIfFree()) return {};
    return runHeld(operation, order);
}

bool TakeBus(std::function<void()> again) {
    const bool myTurn = queue().empty() || queuedTurn;
    queuedTurn = false;
    if (BusBusy == 0 && myTurn) {
        BusBusy = 1;
        return true;
    }
    queue().push_back(std::move(again));
    if (BusBusy == 0) scheduleQueue();
    return false;
}

void RetakeBusAfterOwnWait() {
    BusBusy = 1;
}

void ReleaseBus() {
    BusBusy = 0;
    scheduleQueue();
}

void ClearBusFlag() {
    BusBusy = 0;
}

int QueuedBusOperations() {
    return static_cast<int>(queue().size());
}

void ResetBusRule() {
    queue().clear();
    queuedTurn = false;
    BusBusy = 0;
}
