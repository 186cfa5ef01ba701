// The sample buffers the simulated drive fills: the current step test and the two recorder
// channels. Values are signed 16-bit, as the drive stores them.
#pragma once

#include "sim/drive_registers.h"

#include <array>
#include <cstdint>

namespace sim {

using StepSamples = std::array<int16_t, kStepSampleCount>;
using RecordSamples = std::array<int16_t, kRecordSampleCount>;

// Recorder channels, chosen by registers 80 and 81.
enum RecordChannel : int {
    kChannelSpeedCommand = 0, // rpm
    kChannelSpeedActual = 1,  // rpm
    kChannelPosition = 2,     // position command, counts / 16
    kChannelFollowing = 3,    // following error, counts
    kChannelCurrent = 4,      // phase current, mA
    kChannelSupply = 5,       // supply voltage, 0.01 V
};

// A current step of amplitudeMa starting at sample 10, answered by an underdamped current
// loop whose rise takes about riseTenths / 10 samples; a little PWM ripple on top.
StepSamples StepCurrentResponse(int16_t amplitudeMa, uint16_t riseTenths);

// One recorder channel over a point-to-point move (accelerate, cruise, brake, rest) that
// fills the 400 samples whatever the sample time. An unknown channel records a test sine.
RecordSamples RecordedChannel(int channel);

} // namespace sim
