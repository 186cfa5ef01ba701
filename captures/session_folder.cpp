/*
 * Builds the session path once and returns the cached copy until a reset clears it.
 */
#include "captures/session_folder.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {

QString current;

} // namespace

QString DataRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vortana-morvex");
}

QString SessionFolder() {
    if (!current.isEmpty()) return current;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QString base = DataRoot() + QStringLiteral("/sessions/") + stamp;
    // Two starts within one second get folders of their own.
    QString path = base;
    // The first clash gets the suffix _2, the next _3, until a name is not taken.
    for (int n = 2; QDir(path).exists(); ++n)
        path = base + QLatin1Char('_') + QString::number(n);
    // current stays empty on failure, so the next call tries again under a new time stamp.
    if (!QDir().mkpath(path)) return {};
    current = path;
    return current;
}

void ResetSessionFolder() {
    current.clear();
}
