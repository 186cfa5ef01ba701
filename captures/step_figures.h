// The figures of a step response: rise time (10-90 %), overshoot, settling time (2 % band),
// steady-state value and error. A pure function over the samples.
#pragma once

#include <optional>
#include <span>

struct StepFigures {
    bool valid = false;        // false: no step to measure (flat line, too few samples)
    double initial = 0.0;      // the value before the step (first sample)
    double steadyState = 0.0;  // mean of the last tenth of the samples
    double riseTime = 0.0;     // from 10 % to 90 % of the step, in x units
    bool risen = false;        // false: the response never passed 90 %
    double overshoot = 0.0;    // in % of the step, 0 when the response never passes its end
    double stepAt = 0.0;       // x of the step: the last sample before the response leaves
                               // its initial value
    double settlingTime = 0.0; // from the step until it stays inside the 2 % band
    bool settled = false;      // false: the last tenth leaves the band (or never enters it)
    std::optional<double> steadyStateError; // target - steadyState, when a target is known
};

// Figures of samples y[i] at x = i * dt. A target (the commanded end value) adds the error.
StepFigures ComputeStepFigures(std::span<const double> y, double dt,
                               std::optional<double> target = std::nullopt);
