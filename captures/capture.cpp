#include "captures/capture.h"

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
