// The current step test of page 3.
#pragma once

// Start button of the step test: acts on commit. Returns 0, or -1 after a reported failure.
int iStepTest_CB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
