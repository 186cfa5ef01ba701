/*
 * Builds one line of text from up to two cursor samples: a part for each cursor that is set, and a
 * part with the differences when both are. With no cursor set the text is empty.
 */
#include "commissioning/trend_readout.h"

#include "localization/number_text.h"

#include <QDateTime>

namespace {

QString number(double value) {
    return QString::fromStdString(ShortNumberText(value, 10));
}

QString reading(const char* cursor, const TrendSample& s,
                const std::vector<TrendReadoutChannel>& channels) {
    QString text = QStringLiteral("%1 %2").arg(
        QLatin1String(cursor),
        QDateTime::fromMSecsSinceEpoch(s.timeMs).toString(QStringLiteral("HH:mm:ss.zzz")));
    // Name and value go into a single arg call, so a channel name that itself contains %1 or %2 is
    // left as it is.
    for (const TrendReadoutChannel& c : channels)
        text += QStringLiteral("  %1=%2").arg(c.name, number(s.channel(c.channel)));
    return text;
}

} // namespace

QString TrendReadoutText(const std::optional<TrendSample>& c1, const std::optional<TrendSample>& c2,
                         const std::vector<TrendReadoutChannel>& channels) {
    QStringList parts;
    if (c1) parts << reading("C1", *c1, channels);
    if (c2) parts << reading("C2", *c2, channels);
    if (c1 && c2) {
        // Milliseconds become seconds: cursors at 12:00:01.200 and 12:00:03.700 give 2.5. The
        // difference is negative when cursor 2 stands before cursor 1, and the channel differences
        // follow the same direction.
        QString delta = QStringLiteral("Δt=%1 s").arg(
            QString::fromStdString(NumberText(double(c2->timeMs - c1->timeMs) / 1000.0, 3)));
        for (const TrendReadoutChannel& c : channels)
            delta += QStringLiteral("  Δ%1=%2")
                         .arg(c.name, number(c2->channel(c.channel) - c1->channel(c.channel)));
        parts << delta;
    }
    return parts.join(QStringLiteral("   |   "));
}
