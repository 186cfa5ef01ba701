// The current step test on the drive: the four settings, the start command, the polls until
// the drive has its samples, and the samples. The window's step test and morvex run this one
// sequence, so both send the same frames in the same order.
#pragma once

#include "channel/drive_channel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kStepFirstSettingRegister = 46; // settings in 46..49
inline constexpr int kStepControlRegister = 50;      // write 1: start; reads 0 when done
inline constexpr int kStepFirstSampleRegister = 100; // samples in 100..199
inline constexpr int kStepSamples = 100;
inline constexpr int kStepMaxPolls = 30;
inline constexpr double kStepPollInterval = 0.2;     // seconds between polls, events processed
inline constexpr float kStepMsPerSampleGain = 0.05f; // x spacing of the samples (ms)

using StepSettings = std::array<int, 4>;

enum class StepOutcome {
    Done,   // the samples are in the channel's image (registers 100..199)
    GaveUp, // the drive never finished within the polls, or a quit was asked for
    Failed, // a read failed: result holds its result
};

struct StepRun {
    StepOutcome outcome = StepOutcome::GaveUp;
    int result = 0;    // the result of the last read (0 when none failed)
    bool read = false; // whether any read was made
    int readCount = 0; // registers the last read asked for
};

// Writes the settings to 46..49 (low 16 bits; the drive's echoes are not looked at) and 1 to
// 50, calls started(), polls register 50 every 0.2 s (the event-processing wait) up to 30
// times until it reads 0, then reads registers 100..199.
StepRun RunStepSequence(DriveChannel& channel, const StepSettings& settings,
                        const std::function<void()>& started = {});
// The samples of a finished sequence: registers 100..199 of the image as signed 16-bit values.
std::vector<double> StepSamples(const DriveChannel& channel);
