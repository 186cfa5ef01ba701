// The step-response figures against synthetic curves whose figures are known in closed form
// or from the continuous curve itself.
#include "captures/step_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Curve = std::function<double(double)>;

std::vector<double> Sample(const Curve& curve, int count, double dt) {
    std::vector<double> y(count);
    for (int i = 0; i < count; ++i)
        y[i] = curve(i * dt);
    return y;
}

Curve FirstOrder(double tau, double from, double to) {
    return [=](double t) { return from + (to - from) * (1.0 - std::exp(-t / tau)); };
}

// Unit step response of a second-order system with damping zeta < 1 and natural frequency wn.
Curve SecondOrder(double zeta, double wn) {
    return [=](double t) {
        const double wd = wn * std::sqrt(1.0 - zeta * zeta);
        const double phi = std::acos(zeta);
        return 1.0 -
               std::exp(-zeta * wn * t) / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t + phi);
    };
}

// The first t at which the continuous curve reaches level (finely stepped), and the last t at
// which it lies outside the band around end: the figures as the continuous curve has them.
double FirstReach(const Curve& c, double level, double end) {
    for (double t = 0.0; t < end; t += 1e-4)
        if (c(t) >= level) return t;
    return -1.0;
}
double LastOutside(const Curve& c, double finalValue, double band, double end) {
    double last = 0.0;
    for (double t = 0.0; t < end; t += 1e-3)
        if (std::fabs(c(t) - finalValue) > band) last = t;
    return last;
}

struct Case {
    std::string name;
    std::vector<double> y;
    double dt;
    bool valid;
    double riseTime;     // NAN: not checked
    double overshoot;    // %
    double settlingTime; // NAN: must not settle
    double steadyState;
    double tolerance; // on times, in x units
    double overshootTolerance;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const double tau = 10.0;
    // First order: 10-90 % in tau*ln 9, no overshoot, inside 2 % after tau*ln 50.
    cases.push_back({"first order", Sample(FirstOrder(tau, 0.0, 1000.0), 400, 1.0), 1.0, true,
                     tau * std::log(9.0), 0.0, tau * std::log(50.0), 1000.0, 1.0, 0.01});
    // The same in ms at 0.05 ms a sample, falling from 200 to -300.
    cases.push_back({"falling, scaled x", Sample(FirstOrder(tau * 0.05, 200.0, -300.0), 400, 0.05),
                     0.05, true, tau * 0.05 * std::log(9.0), 0.0, tau * 0.05 * std::log(50.0),
                     -300.0, 0.05, 0.01});
    // Second order, zeta 0.5: overshoot exp(-pi zeta / sqrt(1 - zeta^2)) = 16.3 %.
    const double zeta = 0.5, wn = 0.1;
    const Curve second = SecondOrder(zeta, wn);
    const double overshoot =
        100.0 * std::exp(-std::numbers::pi * zeta / std::sqrt(1.0 - zeta * zeta));
    cases.push_back({"second order", Sample(second, 400, 1.0), 1.0, true,
                     FirstReach(second, 0.9, 400) - FirstReach(second, 0.1, 400), overshoot,
                     LastOutside(second, 1.0, 0.02, 400), 1.0, 1.0, 0.2});
    // First order with noise of +-0.4 % of the step: the figures hold within a few samples.
    std::vector<double> noisy = Sample(FirstOrder(tau, 0.0, 1000.0), 400, 1.0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-4.0, 4.0);
    for (size_t i = 1; i < noisy.size(); ++i)
        noisy[i] += noise(random);
    cases.push_back({"noisy first order", noisy, 1.0, true, tau * std::log(9.0), 0.0,
                     tau * std::log(50.0), 1000.0, 3.0, 1.0});
    // Rises, then swings +-10 % for ever: never settles.
    std::vector<double> swinging(400);
    for (int i = 0; i < 400; ++i)
        swinging[i] = i < 20 ? i * 50.0 : 1000.0 + 100.0 * std::sin(i * 0.3);
    cases.push_back({"never settles", swinging, 1.0, true, NAN, NAN, NAN, NAN, 1.0, 0.0});
    // A flat line has no step at all.
    cases.push_back(
        {"flat line", std::vector<double>(100, 42.0), 1.0, false, NAN, NAN, NAN, 42.0, 0.0, 0.0});
    return cases;
}

TEST(StepFiguresTest, KnownCurves) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const StepFigures f = ComputeStepFigures(c.y, c.dt);
        ASSERT_EQ(f.valid, c.valid);
        if (!std::isnan(c.steadyState)) {
            EXPECT_NEAR(f.steadyState, c.steadyState, 1.0);
        }
        if (!c.valid) continue;
        if (!std::isnan(c.riseTime)) {
            EXPECT_TRUE(f.risen);
            EXPECT_NEAR(f.riseTime, c.riseTime, c.tolerance);
        }
        if (!std::isnan(c.overshoot)) {
            EXPECT_NEAR(f.overshoot, c.overshoot, c.overshootTolerance);
        }
        if (std::isnan(c.settlingTime)) {
            EXPECT_FALSE(f.settled);
        } else {
            EXPECT_TRUE(f.settled);
            EXPECT_NEAR(f.settlingTime, c.settlingTime, c.tolerance);
        }
    }
}

TEST(StepFiguresTest, ErrorAgainstATarget) {
    const std::vector<double> y = Sample(FirstOrder(5.0, 0.0, 950.0), 200, 1.0);
    const StepFigures f = ComputeStepFigures(y, 1.0, 1000.0);
    ASSERT_TRUE(f.steadyStateError.has_value());
    EXPECT_NEAR(*f.steadyStateError, 50.0, 0.5);
    EXPECT_FALSE(ComputeStepFigures(y, 1.0).steadyStateError.has_value());
}

TEST(StepFiguresTest, TooLittleToMeasure) {
    const std::vector<double> two{0.0, 1.0};
    EXPECT_FALSE(ComputeStepFigures(two, 1.0).valid);
    EXPECT_FALSE(ComputeStepFigures({}, 1.0).valid);
    const std::vector<double> y = Sample(FirstOrder(5.0, 0.0, 1.0), 50, 1.0);
    EXPECT_FALSE(ComputeStepFigures(y, 0.0).valid);
}

} // namespace

// A record begins some samples before the step (the drive's step test: 10 samples, 0.5 ms):
// the settling time counts from the step, so a quiet lead-in of any length changes nothing.
TEST(StepFiguresTest, SettlingTimeCountsFromTheStep) {
    const double dt = 0.05; // ms a sample, as the step test records
    const double tau = 0.5;
    const Curve second = SecondOrder(0.5, 2.0);
    struct Response {
        std::string name;
        std::vector<double> y;
        double settlingTime; // from the step, as the continuous curve has it
    };
    const Response responses[] = {
        // Inside 2 % after tau * ln 50 = 1.956 ms.
        {"first order", Sample(FirstOrder(tau, 0.0, 1000.0), 200, dt), tau * std::log(50.0)},
        // Starts smoothly: its first samples after the step still lie inside 2 %.
        {"second order", Sample(second, 200, dt), LastOutside(second, 1.0, 0.02, 10.0)},
    };
    for (const Response& r : responses) {
        for (int leadIn : {0, 10, 37}) {
            SCOPED_TRACE(r.name + ", " + std::to_string(leadIn) + " samples before the step");
            std::vector<double> y(static_cast<size_t>(leadIn), r.y.front());
            y.insert(y.end(), r.y.begin(), r.y.end());
            const StepFigures f = ComputeStepFigures(y, dt);
            ASSERT_TRUE(f.valid);
            ASSERT_TRUE(f.settled);
            EXPECT_NEAR(f.stepAt, leadIn * dt, 1e-9);
            EXPECT_NEAR(f.settlingTime, r.settlingTime, dt);
        }
    }
}
