// Keeps what the graph has just drawn as a capture in the session's history: the samples, the
// settings it ran with and the register image (the drive's parameter block as last read or
// written) at that moment. Nothing goes on the bus.
#pragma once

#include "captures/capture.h"

// After a recording is drawn (sampleTime: its T).
void KeepRecordingCapture(int sampleTime);
// After a step test is drawn.
void KeepStepCapture();

// The label of item `item` of a channel list, and the step test's channel, in the language
// in force.
QString ChannelItemLabel(int ctrl, int item);
QString StepChannelLabel();
// The capture with its channels named in the language in force (where the lists still know
// the items chosen).
Capture InLanguageInForce(const Capture& capture);
