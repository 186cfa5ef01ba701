/*
 * Reads min and max bounds for four step-response figures from JSON text and judges measured
 * figures by them. CheckStepLimits and ParseStepLimits both go through checkedRoot, which tries
 * every entry, so one bad entry rejects the text even for a drive it isn't meant for.
 * ParseStepLimits then picks a single entry and reads it into the StepLimits that JudgeStepFigures
 * takes; StepVerdictJson turns the verdict back into JSON. LimitFigureName supplies the keys on
 * the way in and on the way out. Nothing is kept between calls.
 */
#include "cli/step_limits.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// The enumerators are array positions, RiseTime 0 to SteadyStateError 3, in arrays of
// kLimitFigures.size() elements, so they must stay numbered from 0 without gaps.
constexpr size_t index(LimitFigure figure) {
    return static_cast<size_t>(figure);
}

// A bound given as a number, or left out; anything else is an error.
bool readBound(const QJsonObject& object, const char* key, std::optional<double>& bound) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key and a null leave bound as the caller had it, which is empty in a fresh
    // StepLimits: {"max": 5} limits from above only.
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return false;
    bound = value.toDouble();
    return true;
}

bool readLimits(const QJsonObject& entry, StepLimits& limits, QString* error) {
    // Going through the file's keys, not the known figures, lets a misspelt "risetime" be reported
    // instead of leaving riseTime quietly unjudged.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (LimitFigure figure : kLimitFigures) {
            if (it.key() != LimitFigureName(figure)) continue;
            known = true;
            FigureLimit& limit = limits.figures[index(figure)];
            if (!it.value().isObject() || !readBound(it.value().toObject(), "min", limit.min) ||
                !readBound(it.value().toObject(), "max", limit.max)) {
                *error = QStringLiteral("%1: min and max must be numbers").arg(it.key());
                return false;
            }
            if (limit.min && limit.max && *limit.min > *limit.max) {
                *error = QStringLiteral("%1: min is above max").arg(it.key());
                return false;
            }
        }
        if (!known) {
            *error = QStringLiteral("unknown figure %1").arg(it.key());
            return false;
        }
    }
    return true;
}

QJsonValue number(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

// File keys must equal these strings, case included; renaming one makes existing limits files fail
// as "unknown figure".
QString LimitFigureName(LimitFigure figure) {
    switch (figure) {
    case LimitFigure::RiseTime:
        return QStringLiteral("riseTime");
    case LimitFigure::Overshoot:
        return QStringLiteral("overshoot");
    case LimitFigure::SettlingTime:
        return QStringLiteral("settlingTime");
    case LimitFigure::SteadyStateError:
        return QStringLiteral("steadyStateError");
    }
    return {};
}

// Bounds are compared with measured values without conversion, so the file's numbers are in these
// units.
QString LimitFigureUnit(LimitFigure figure) {
    switch (figure) {
    case LimitFigure::Overshoot:
        return QStringLiteral("%");
    case LimitFigure::SteadyStateError:
        return QStringLiteral("mA");
    default:
        return QStringLiteral("ms");
    }
}

namespace {

// The file's object with every entry checked. Nothing with *error set when it is damaged.
std::optional<QJsonObject> checkedRoot(const QByteArray& text, QString* error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("not a JSON object (%1)").arg(parse.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        StepLimits limits;
        if (!it.value().isObject()) {
            *error = QStringLiteral("%1: not an object of figures").arg(it.key());
            return std::nullopt;
        }
        // readLimits names just the figure, so the entry's key goes in front: min 10 and max 5
        // give "2049: overshoot: min is above max".
        if (!readLimits(it.value().toObject(), limits, error)) {
            *error = it.key() + QStringLiteral(": ") + *error;
            return std::nullopt;
        }
    }
    return root;
}

} // namespace

bool CheckStepLimits(const QByteArray& text, QString* error) {
    return checkedRoot(text, error).has_value();
}

std::optional<StepLimits> ParseStepLimits(const QByteArray& text, int deviceCode, QString* error) {
    const std::optional<QJsonObject> checked = checkedRoot(text, error);
    if (!checked) return std::nullopt;
    const QJsonObject& root = *checked;
    QJsonValue entry = root.value(QString::number(deviceCode));
    // The default is a substitute, not a base: a figure missing from the "2049" entry stays
    // unjudged even if "default" limits it.
    if (entry.isUndefined()) entry = root.value(QStringLiteral("default"));
    if (!entry.isObject()) {
        *error = QStringLiteral("no limits for device code %1 and no default").arg(deviceCode);
        return std::nullopt;
    }
    StepLimits limits;
    if (!readLimits(entry.toObject(), limits, error)) return std::nullopt;
    return limits;
}

// Times are handed on only with their flag set, so a number left in riseTime or settlingTime is
// not judged when the point was never reached.
std::optional<double> LimitFigureValue(const StepFigures& f, LimitFigure figure) {
    if (!f.valid) return std::nullopt;
    switch (figure) {
    case LimitFigure::RiseTime:
        return f.risen ? std::optional(f.riseTime) : std::nullopt;
    case LimitFigure::Overshoot:
        return f.overshoot;
    case LimitFigure::SettlingTime:
        return f.settled ? std::optional(f.settlingTime) : std::nullopt;
    case LimitFigure::SteadyStateError:
        return f.steadyStateError;
    }
    return std::nullopt;
}

StepVerdict JudgeStepFigures(const StepFigures& figures, const StepLimits& limits) {
    StepVerdict verdict;
    verdict.pass = figures.valid;
    for (LimitFigure figure : kLimitFigures) {
        FigureVerdict& v = verdict.figures[index(figure)];
        v.figure = figure;
        v.value = LimitFigureValue(figures, figure);
        v.limit = limits.figures[index(figure)];
        v.judged = v.limit.min.has_value() || v.limit.max.has_value();
        // Bounds are inclusive: with max 10, 10 passes and 10.1 fails. An empty value fails before
        // it is dereferenced, and an unjudged figure keeps its default pass of true.
        if (v.judged)
            v.pass = v.value && (!v.limit.min || *v.value >= *v.limit.min) &&
                     (!v.limit.max || *v.value <= *v.limit.max);
        verdict.pass = verdict.pass && v.pass;
    }
    return verdict;
}

QJsonObject StepVerdictJson(const StepVerdict& verdict) {
    QJsonObject figures;
    for (const FigureVerdict& v : verdict.figures) {
        figures.insert(LimitFigureName(v.figure),
                       QJsonObject{{"value", number(v.value)},
                                   {"unit", LimitFigureUnit(v.figure)},
                                   {"min", number(v.limit.min)},
                                   {"max", number(v.limit.max)},
                                   {"verdict", !v.judged ? QStringLiteral("not judged")
                                               : v.pass  ? QStringLiteral("pass")
                                                         : QStringLiteral("fail")}});
    }
    return figures;
}
