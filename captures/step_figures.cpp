#include "captures/step_figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kLow = 0.1;
constexpr double kHigh = 0.9;
constexpr double kBand = 0.02;
constexpr double kRest = 0.001; // below 0.1 % of the step a sample is still at rest
constexpr int kMinSamples = 3;

// The x where the step's normalised response first reaches level, interpolated between the
// samples; -1 when it never does.
double firstCrossing(std::span<const double> y, double initial, double step, double level,
                     double dt) {
    double previous = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        const double progress = (y[i] - initial) / step;
        if (progress >= level) {
            if (i == 0) return 0.0;
            const double fraction = (level - previous) / (progress - previous);
            return (static_cast<double>(i - 1) + fraction) * dt;
        }
        previous = progress;
    }
    return -1.0;
}

// The sample at which the step starts: the last one before the response leaves the band
// around its initial value, taken back over the samples that already lead steadily away from
// rest (a smooth start is part of the step, a record's quiet lead-in is not).
size_t stepStart(std::span<const double> y, double initial, double step, double band) {
    size_t left = 0;
    while (left < y.size() && std::fabs(y[left] - initial) <= band)
        ++left;
    if (left == 0 || left == y.size()) return 0;
    size_t start = left - 1;
    auto progress = [&](size_t i) { return (y[i] - initial) / step; };
    while (start > 0 && progress(start) > kRest && progress(start) < progress(start + 1))
        --start;
    return start;
}

} // namespace

StepFigures ComputeStepFigures(std::span<const double> y, double dt, std::optional<double> target) {
    StepFigures f;
    if (y.size() < static_cast<size_t>(kMinSamples) || !(dt > 0.0)) return f;
    const size_t tail = std::max<size_t>(1, y.size() / 10);
    const auto tailStart = y.end() - static_cast<std::ptrdiff_t>(tail);
    f.initial = y.front();
    f.steadyState = std::accumulate(tailStart, y.end(), 0.0) / static_cast<double>(tail);
    if (target) f.steadyStateError = *target - f.steadyState;
    const double step = f.steadyState - f.initial;
    const double scale = std::max({1.0, std::fabs(f.initial), std::fabs(f.steadyState)});
    if (!std::isfinite(step) || std::fabs(step) <= 1e-9 * scale) return f;
    f.valid = true;

    const double low = firstCrossing(y, f.initial, step, kLow, dt);
    const double high = firstCrossing(y, f.initial, step, kHigh, dt);
    f.risen = low >= 0.0 && high >= 0.0;
    if (f.risen) f.riseTime = high - low;

    double peak = 0.0; // the furthest beyond the end value, in the step's direction
    for (double v : y)
        peak = std::max(peak, (v - f.steadyState) / step);
    f.overshoot = peak * 100.0;

    // The last sample outside the band; settled when that lies before the last tenth.
    const double band = kBand * std::fabs(step);
    const size_t start = stepStart(y, f.initial, step, band);
    f.stepAt = static_cast<double>(start) * dt;
    std::ptrdiff_t lastOutside = -1;
    for (size_t i = 0; i < y.size(); ++i) {
        if (std::fabs(y[i] - f.steadyState) > band) lastOutside = static_cast<std::ptrdiff_t>(i);
    }
    f.settled = lastOutside < static_cast<std::ptrdiff_t>(y.size() - tail);
    if (f.settled) {
        const double end = static_cast<double>(lastOutside + 1) * dt;
        f.settlingTime = std::max(0.0, end - f.stepAt);
    }
    return f;
}
