// The motion test of page 6 and the pulse-counter clear.
#pragma once

// Motion buttons and switch of page 6: act on left press and commit. Return 0.
int MotionTestCB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
// Clear-pulse-counter button: acts on commit. Returns 0.
int ClearPulCntCB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2);
