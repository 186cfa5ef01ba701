// The motion test of page 6 and the pulse-counter clear.
#pragma once

// Motion buttons and switch of page 6: act on left press, commit and a lost press. Return 0.
// A hold-to-run press still queued when its button is released is not sent; its stop follows in
// the queue and goes out when a motion command is active at its turn. A start that waited more
// than 0.5 s in the queue is dropped, and the status line says so.
int MotionTestCB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
// Clear-pulse-counter button: acts on commit. Returns 0.
int ClearPulCntCB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2);

// Whether a motion command other than stop was sent and no stop since.
bool MotionCommandActive();
// At shutdown, before the port closes: sends the stop when a motion command is active.
void StopMotionBeforeClose();
// Forgets the motion state (no command active, no press pending).
void ResetMotionState();
