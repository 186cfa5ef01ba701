/*
 * Computes the sample buffers from formulas, with no stored state, so equal arguments give equal
 * samples. StepCurrentResponse evaluates a damped step with ripple, while RecordedChannel
 * simulates a whole move and picks or derives one trace. Both work in double and convert through
 * clamp16 at the end.
 */
#include "sim/waveforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr int kStepStart = 10;
// Has to stay below 1, because secondOrderStep divides by the square root of 1 - 0.45 * 0.45,
// about 0.893.
constexpr double kDamping = 0.45;

int16_t clamp16(double value) {
    // Limiting comes before the cast, so 40000 becomes 32767 instead of wrapping to a negative
    // number.
    return static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// Unit step response of a second-order loop with natural frequency wn (per sample).
double secondOrderStep(double t, double wn) {
    const double root = std::sqrt(1.0 - kDamping * kDamping);
    const double wd = wn * root;
    return 1.0 -
           std::exp(-kDamping * wn * t) * (std::cos(wd * t) + kDamping / root * std::sin(wd * t));
}

// Speed command of the move in rpm at sample k: ramps of 80 samples around a 120-sample cruise.
double speedCommand(int k) {
    // The pieces join without a jump: sample 80 gives 1200 * 40 / 80 = 600, sample 120 reaches
    // 1200, and sample 319 is down to 15.
    constexpr double peak = 1200.0;
    if (k < 40 || k >= 320) return 0.0;
    if (k < 120) return peak * (k - 40) / 80.0;
    if (k < 240) return peak;
    return peak * (320 - k) / 80.0;
}

struct MoveTrace {
    std::array<double, kRecordSampleCount> command{}, actual{}, position{}, following{}, current{};
};

MoveTrace simulateMove() {
    MoveTrace trace;
    double actual = 0.0, posCommand = 0.0, posActual = 0.0;
    for (int k = 0; k < kRecordSampleCount; ++k) {
        const double command = speedCommand(k);
        const double previous = actual;
        // Closes a fifth of the gap in each sample: at k = 41 the command is 15 and the speed goes
        // from 0 to 3.
        actual += 0.2 * (command - actual); // the speed loop lags its command
        // Adds the counts travelled in one sample, 80 at 1200 rpm. Both positions use the same
        // factors, so their difference comes from the speed lag alone.
        posCommand += command / 60.0 * 4000.0 * 0.001;
        posActual += actual / 60.0 * 4000.0 * 0.001;
        trace.command[k] = command;
        trace.actual[k] = actual;
        trace.position[k] = posCommand / 16.0;
        trace.following[k] = posCommand - posActual;
        const double friction = std::abs(actual) > 1.0 ? 250.0 : 0.0;
        // At k = 41 the speed gains 3 and friction applies, giving 3 * 60 + 250 = 430. While
        // braking the first term is negative.
        trace.current[k] = (actual - previous) * 60.0 + friction;
    }
    return trace;
}

RecordSamples toSamples(const std::array<double, kRecordSampleCount>& values) {
    RecordSamples samples{};
    std::transform(values.begin(), values.end(), samples.begin(), clamp16);
    return samples;
}

} // namespace

StepSamples StepCurrentResponse(int16_t amplitudeMa, uint16_t riseTenths) {
    // The lower limit also keeps a riseTenths of 0 from causing a division by zero below. A value
    // of 30 gives a rise of 3 samples and wn = 0.6.
    const double rise = std::clamp(riseTenths / 10.0, 0.5, 40.0);
    const double wn = 1.8 / rise; // rise time of a second-order loop is about 1.8 / wn
    StepSamples samples{};
    for (int k = 0; k < kStepSampleCount; ++k) {
        const double ripple = 0.01 * amplitudeMa * std::sin(2.3 * k);
        const double level =
            k < kStepStart ? 0.0 : amplitudeMa * secondOrderStep(k - kStepStart, wn);
        // Ripple is held back until the step starts, so the samples before it are exactly 0.
        samples[k] = clamp16(level + (k < kStepStart ? 0.0 : ripple));
    }
    return samples;
}

RecordSamples RecordedChannel(int channel) {
    // The move takes no input, so channels fetched in separate calls still line up sample by
    // sample.
    const MoveTrace trace = simulateMove();
    switch (channel) {
    case kChannelSpeedCommand:
        return toSamples(trace.command);
    case kChannelSpeedActual:
        return toSamples(trace.actual);
    case kChannelPosition:
        return toSamples(trace.position);
    case kChannelFollowing:
        return toSamples(trace.following);
    case kChannelCurrent:
        return toSamples(trace.current);
    case kChannelSupply: {
        std::array<double, kRecordSampleCount> supply{};
        for (int k = 0; k < kRecordSampleCount; ++k)
            supply[k] = 2400.0 - 0.05 * std::abs(trace.current[k]);
        return toSamples(supply);
    }
    default: {
        // One period is 20 samples, with the first peak of 1000 at sample 5.
        std::array<double, kRecordSampleCount> sine{};
        for (int k = 0; k < kRecordSampleCount; ++k)
            sine[k] = 1000.0 * std::sin(2.0 * std::numbers::pi * k / 20.0);
        return toSamples(sine);
    }
    }
}

} // namespace sim
