#include "captures/capture.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {

// A float gain carries about seven decimal digits; six keep every spacing the tool makes
// (0.05 ms to 50 ms) and drop the binary rest.
constexpr int kSpacingDigits = 6;
constexpr int kMaxDecimals = 9;

// The number of decimals that write the spacing exactly, or -1 when it has more than nine.
int decimalsOf(double spacing) {
    double scale = 1.0;
    for (int decimals = 0; decimals <= kMaxDecimals; ++decimals, scale *= 10.0) {
        const double scaled = spacing * scale;
        if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled) return decimals;
    }
    return -1;
}

} // namespace

void SplitNameAndUnit(const QString& label, QString* name, QString* unit) {
    const QString trimmed = label.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (trimmed.endsWith(QLatin1Char(')')) && open > 0) {
        *name = trimmed.left(open).trimmed();
        *unit = trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed();
        return;
    }
    *name = trimmed;
    unit->clear();
}

QString NameWithUnit(const CaptureChannel& channel) {
    if (channel.unit.isEmpty()) return channel.name;
    return channel.name + QStringLiteral(" (") + channel.unit + QLatin1Char(')');
}

double DecimalSpacing(double gain) {
    if (!std::isfinite(gain) || gain <= 0.0) return gain;
    return QLocale::c().toString(gain, 'g', kSpacingDigits).toDouble();
}

QString SampleTimeText(size_t index, double msPerSample) {
    const int decimals = decimalsOf(msPerSample);
    if (decimals < 0 || !std::isfinite(msPerSample) || msPerSample <= 0.0)
        return QLocale::c().toString(static_cast<double>(index) * msPerSample, 'g', 10);
    // In whole units of the last decimal: integer arithmetic, no rounding on the way.
    const auto step =
        static_cast<std::int64_t>(std::llround(msPerSample * std::pow(10.0, decimals)));
    const std::int64_t units = static_cast<std::int64_t>(index) * step;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString text = QString::number(units / unit);
    if (decimals == 0 || units % unit == 0) return text;
    QString fraction = QStringLiteral("%1").arg(units % unit, decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return text + QLatin1Char('.') + fraction;
}
