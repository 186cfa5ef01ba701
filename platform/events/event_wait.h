// The one timed wait of the program, and the quit request that ends every wait at once.
#pragma once

// Processes events at least once, then until `seconds` have passed. Callbacks, timer ticks
// included, can run inside this wait. Returns at once once a quit has been requested.
void DelayWithEventProcessing(double seconds);

// Asks every wait, running or to come, to end at once: the program is ending.
void RequestQuit();
// Whether a quit has been requested.
bool QuitRequested();
// Forgets the request (after the event loop has ended, and between tests).
void ClearQuitRequest();
