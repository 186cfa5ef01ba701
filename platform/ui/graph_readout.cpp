/*
 * Turns cursor positions into sample indices, and indices into one line of times, values and
 * differences. SnapToSample and TruncatedSample hold a position within the samples, ReadCursors
 * looks both indices up in the two channels, and FormatReadout prints the result. A missing value
 * travels as an empty optional and is printed as a dash, so it cannot be mistaken for zero.
 */
#include "platform/ui/graph_readout.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> valueAt(const std::vector<double>& samples, int index) {
    if (index < 0 || index >= static_cast<int>(samples.size())) return std::nullopt;
    return samples[static_cast<size_t>(index)];
}

std::optional<double> difference(std::optional<double> second, std::optional<double> first) {
    if (!second || !first) return std::nullopt;
    return *second - *first;
}

QString number(std::optional<double> value) {
    if (!value) return QStringLiteral("–");
    // Six significant digits: 1234.5678 is shown as 1234.57.
    return QString::number(*value, 'g', 6);
}

QString reading(const char* name, const CursorReading& r) {
    if (r.index < 0) return QString::fromUtf8(name) + QStringLiteral(" –");
    return QStringLiteral("%1 t=%2 ms A=%3 B=%4")
        .arg(QString::fromUtf8(name), number(r.time), number(r.a), number(r.b));
}

} // namespace

int SnapToSample(double x, int count) {
    if (count <= 0) return -1;
    if (!std::isfinite(x) || x <= 0.0) return 0;
    // With 10 samples, 3.5 gives 4 and 25 gives 9.
    return static_cast<int>(std::min<double>(std::lround(x), count - 1));
}

int TruncatedSample(double x, int count) {
    if (count <= 0) return -1;
    if (!std::isfinite(x) || !(x > 0.0)) return 0;
    // The limit is applied before the cast, so a large x cannot overflow int. 3.9 gives 3.
    return static_cast<int>(std::min<double>(std::floor(x), count - 1));
}

CursorReadout ReadCursors(const std::vector<double>& a, const std::vector<double>& b, int i1,
                          int i2, double msPerSample) {
    auto read = [&](int index) {
        CursorReading r;
        if (index < 0) return r;
        r.index = index;
        r.time = index * msPerSample;
        r.a = valueAt(a, index);
        r.b = valueAt(b, index);
        return r;
    };
    CursorReadout out{read(i1), read(i2), {}, {}, {}};
    if (out.c1.index >= 0 && out.c2.index >= 0) {
        // Indices 10 and 25 at 0.5 ms give 5 and 12.5 ms, so dt is 7.5.
        out.dt = out.c2.time - out.c1.time;
        out.dA = difference(out.c2.a, out.c1.a);
        out.dB = difference(out.c2.b, out.c1.b);
    }
    return out;
}

QString FormatReadout(const CursorReadout& r, bool decimalComma) {
    QString line = QStringLiteral("%1    %2    Δt=%3 ms ΔA=%4 ΔB=%5")
                       .arg(reading("C1", r.c1), reading("C2", r.c2), number(r.dt), number(r.dA),
                            number(r.dB));
    // The line holds no other point than the numbers' decimal points.
    if (decimalComma) line.replace(QLatin1Char('.'), QLatin1Char(','));
    return line;
}
