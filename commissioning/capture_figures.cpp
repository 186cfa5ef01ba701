/*
 * Computes the step-response figures of one channel of a capture and lays them out as text lines.
 * FiguresOf picks the channel and the target; FigureLines calls it and then works out the same
 * channel again to get its unit. For recordings both read the global RecordingFiguresChannel, so
 * it must not change in between.
 */
#include "commissioning/capture_figures.h"

#include "localization/capture_texts.h"
#include "localization/number_text.h"

namespace {

QString label(const MessageText& text) {
    return QString::fromUtf8(Tr(text)) + QStringLiteral(": ");
}

QString number(double value, const QString& unit, FigureUse use) {
    // QString::number ignores the locale and writes a decimal point, as a machine-read file needs.
    const QString digits = use == FigureUse::File
                               ? QString::number(value, 'g', 4)
                               : QString::fromStdString(ShortNumberText(value, 4));
    return digits + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

} // namespace

int RecordingFiguresChannel = 0;

std::optional<StepFigures> FiguresOf(const Capture& capture) {
    int channel = 0;
    std::optional<double> target;
    if (capture.kind == CaptureKind::StepTest) {
        if (!capture.selections.empty()) target = capture.selections.front();
    } else {
        if (RecordingFiguresChannel < 1) return std::nullopt;
        channel = RecordingFiguresChannel - 1;
    }
    // A choice of 2 on a recording with one channel gives index 1, which is not below the size of
    // 1, so there are no figures.
    if (channel >= static_cast<int>(capture.channels.size())) return std::nullopt;
    return ComputeStepFigures(capture.channels[static_cast<size_t>(channel)].samples,
                              capture.msPerSample, target);
}

QStringList FigureLines(const Capture& capture, FigureUse use) {
    using namespace capture_texts;
    const std::optional<StepFigures> figures = FiguresOf(capture);
    if (!figures) return {};
    const StepFigures& f = *figures;
    // One line saying there is no step differs from the empty list above, which means nothing was
    // computed.
    if (!f.valid) return {QString::fromUtf8(Tr(kNoStep))};
    // In range, because FiguresOf returns figures only after checking this index.
    const int channel = capture.kind == CaptureKind::StepTest ? 0 : RecordingFiguresChannel - 1;
    const QString unit = capture.channels[static_cast<size_t>(channel)].unit;
    const QString ms = QStringLiteral("ms");
    QStringList lines;
    lines << label(kRiseTime) +
                 (f.risen ? number(f.riseTime, ms, use) : QString::fromUtf8(Tr(kNotReached)));
    lines << label(kOvershoot) + number(f.overshoot, QStringLiteral("%"), use);
    lines << label(kSettlingTime) +
                 (f.settled ? number(f.settlingTime, ms, use) : QString::fromUtf8(Tr(kNotSettled)));
    lines << label(kSteadyState) + number(f.steadyState, unit, use);
    if (f.steadyStateError)
        lines << label(kSteadyStateError) + number(*f.steadyStateError, unit, use);
    return lines;
}
