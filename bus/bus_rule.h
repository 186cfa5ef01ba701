// The bus rule that keeps drive transactions apart on the one thread, and the frame every drive
// operation runs in.
//
// An operation dispatched inside another operation's event-processing wait finds the bus held
// by an operation that cannot resume before it returns: waiting would never end. Such an
// operation is queued instead, and the queue runs in order right after the holder releases
// the bus. Nothing is lost and order is kept (a hold-to-run stop always follows its press).
#pragma once

#include <functional>

// When a failed operation's result reaches ReportCommError: after the bus is released, or while
// it is still held.
enum class Report { AfterRelease, BeforeRelease };

// What became of a request to run an operation.
struct OperationRun {
    bool ran = false;    // false: no drive linked, the bus was held, or the program is ending
    bool queued = false; // the bus was held and the operation waits in the queue
    int result = 0;      // the operation's result when it ran: 0, or the code that was reported
};

// The frame of an operation the user started. Does nothing when no drive is linked or the
// program is ending. Otherwise
// takes the bus, or queues `again` (which repeats the whole operation later, link check
// included) when it is held; runs `operation` with the bus held; releases the bus and hands a
// non-zero result to ReportCommError, after or before the release as `order` says.
OperationRun RunDriveOperation(std::function<void()> again, const std::function<int()>& operation,
                               Report order);
// The same frame for the status poll: when no drive is linked or the bus is held, the call is
// dropped, nothing is queued.
OperationRun RunIfBusFree(const std::function<int()>& operation, Report order);

// The parts of the frame, for operations that free the bus during waits of their own.
// For user operations: takes the bus and returns true when it is free; otherwise queues `again`
// and returns false.
bool TakeBus(std::function<void()> again);
// Takes the bus back right after the holder's own wait, without waiting: whatever was
// dispatched inside that wait has run to its end and released the bus before the wait returned.
void RetakeBusAfterOwnWait();
// Releases the bus; queued operations run once the current callback has returned.
void ReleaseBus();
// The identification of a recognised drive ends with the bus flag free, whatever it was before;
// the queue is left as it is.
void ClearBusFlag();

// Operations waiting in the queue.
int QueuedBusOperations();
// Empties the queue and frees the bus.
void ResetBusRule();
