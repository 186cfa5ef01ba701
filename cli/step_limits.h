// The limits of the step test per device code, read from a small JSON file
// (docs/steptest-limits.md), and the verdict on a step test's figures.
#pragma once

#include "captures/step_figures.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// The figures the limits judge, in the order they are printed.
enum class LimitFigure { RiseTime, Overshoot, SettlingTime, SteadyStateError };
inline constexpr std::array kLimitFigures{LimitFigure::RiseTime, LimitFigure::Overshoot,
                                          LimitFigure::SettlingTime, LimitFigure::SteadyStateError};

struct FigureLimit {
    std::optional<double> min;
    std::optional<double> max;
};

// The limits of one device code: a figure without min and max is not judged.
struct StepLimits {
    std::array<FigureLimit, kLimitFigures.size()> figures{};
};

// The figure's name in the file and in the JSON output: "riseTime", "overshoot", ...
QString LimitFigureName(LimitFigure figure);
// The figure's unit as printed: "ms", "%", "mA".
QString LimitFigureUnit(LimitFigure figure);

// Whether the file's text is a usable limits file, every entry checked; else *error says why.
bool CheckStepLimits(const QByteArray& text, QString* error);
// The limits for deviceCode from the file's text: its entry under the code ("2049"), else under
// "default". Nothing with *error set when the file is damaged or names no limits for the code.
std::optional<StepLimits> ParseStepLimits(const QByteArray& text, int deviceCode, QString* error);

struct FigureVerdict {
    LimitFigure figure;
    std::optional<double> value; // nothing: not measured (never risen, never settled)
    FigureLimit limit;
    bool judged = false; // a limit was given
    bool pass = true;
};

struct StepVerdict {
    std::array<FigureVerdict, kLimitFigures.size()> figures{};
    bool pass = false; // every judged figure within its limits, and a step was measured
};

// The figures' values as the limits read them (unmeasured ones left empty).
std::optional<double> LimitFigureValue(const StepFigures& figures, LimitFigure figure);
// Judges figures by limits; a judged figure that was not measured fails, and so does a test
// that measured no step at all.
StepVerdict JudgeStepFigures(const StepFigures& figures, const StepLimits& limits);
// The verdict as JSON: per figure its value, min, max and "pass"/"fail"/"not judged".
QJsonObject StepVerdictJson(const StepVerdict& verdict);
