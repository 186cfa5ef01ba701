// The bus rule that keeps drive transactions apart on the one thread.
//
// An operation dispatched inside another operation's event-processing wait finds the bus held
// by an operation that cannot resume before it returns: waiting would never end. Such an
// operation is queued instead, and the queue runs in order right after the holder releases
// the bus. Nothing is lost and order is kept (a hold-to-run stop always follows its press).
#pragma once

#include <functional>

// For user operations: takes the bus and returns true when it is free; otherwise queues
// `again` (which repeats the whole operation later, link check included) and returns false.
bool TakeBus(std::function<void()> again);
// For the status poll: takes the bus when it is free; otherwise the tick is dropped.
bool TakeBusIfFree();
// Releases the bus; queued operations run once the current callback has returned.
void ReleaseBus();
// Operations waiting in the queue.
int QueuedBusOperations();
// Empties the queue and frees the bus (tests).
void ResetBusRule();
