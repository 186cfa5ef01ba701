// The one timed wait of the program: it keeps the user interface alive while it waits.
#pragma once

// Processes events at least once, then until `seconds` have passed. Callbacks, timer ticks
// included, can run inside this wait.
void DelayWithEventProcessing(double seconds);
