#include "link/bus_rule.h"

#include "link/link_flags.h"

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

} // namespace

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

bool TakeBusIfFree() {
    if (BusBusy != 0) return false;
    BusBusy = 1;
    return true;
}

void ReleaseBus() {
    BusBusy = 0;
    scheduleQueue();
}

int QueuedBusOperations() {
    return static_cast<int>(queue().size());
}

void ResetBusRule() {
    queue().clear();
    queuedTurn = false;
    BusBusy = 0;
}
