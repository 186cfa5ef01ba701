/*
 * Stores each backup as two files sharing one base name, made from the UTC time, in a folder per
 * device code. StoreBackup picks the folder, WriteBackup writes the parameter file and then its
 * sidecar, and PruneBackups deletes what exceeds the limit. When reading, the parameter files
 * found decide which backups exist, and an unreadable sidecar is replaced by what the name, the
 * folder and the registers tell. Age is judged by base name alone, so the stamp must keep sorting
 * as text the way it sorts in time.
 */
#include "safety/backup_store.h"

#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "platform/files/user_file_writer.h"
#include "safety/parameter_set_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// ParseSidecar accepts exactly this number, so raising it makes sidecars already on disk read as
// broken and their backups show as incomplete.
constexpr int kSidecarFormat = 1;

struct ReasonNameEntry {
    BackupReason reason;
    const char* name;
};
// Used when writing and when reading. The names are stored on disk: once one is renamed, older
// sidecars holding the former name read back as Manual.
constexpr std::array kReasonNames{
    ReasonNameEntry{BackupReason::Edit, "edit"},
    ReasonNameEntry{BackupReason::Download, "download"},
    ReasonNameEntry{BackupReason::FactoryReset, "factory-reset"},
    ReasonNameEntry{BackupReason::Manual, "manual"},
};

// "2026-12-16T11:20:03.123Z" gives "20261216T112003123Z"; a name already taken gets "-001" on.
QString freeBaseName(const QDir& dir, const QString& time) {
    QString stamp = time;
    stamp.remove(QLatin1Char('-')).remove(QLatin1Char(':')).remove(QLatin1Char('.'));
    if (stamp.isEmpty()) stamp = QStringLiteral("backup");
    QString name = stamp;
    // Both extensions are tested, so a sidecar left without its parameter file also blocks the
    // name and is not overwritten. With "…123Z" and "…123Z-001" taken, the result is "…123Z-002".
    for (int k = 1; QFileInfo::exists(dir.filePath(name + ".qxcfg")) ||
                    QFileInfo::exists(dir.filePath(name + ".json"));
         ++k)
        name = stamp + QStringLiteral("-%1").arg(k, 3, 10, QLatin1Char('0'));
    return name;
}

QString writeSidecar(const QString& path, const BackupInfo& info) {
    return WrittenOrWhy(WriteUserFile(path, SidecarJson(info)));
}

// "20261216T112003123Z" (or with "-001" on) gives "2026-12-16T11:20:03.123Z"; a name of
// another form is kept as it is.
QString timeFromName(const QString& baseName) {
    const QString stamp = baseName.section(QLatin1Char('-'), 0, 0);
    // The quoted Z is matched as a plain letter, which leaves the parsed time marked as local.
    // setTimeSpec then relabels it as UTC without shifting the hour; without it the returned text
    // would lack its Z.
    QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    if (!time.isValid()) return baseName;
    time.setTimeSpec(Qt::UTC);
    return time.toString(Qt::ISODateWithMs);
}

// What a backup without a readable sidecar still tells: its time by its name, its device code
// by its folder, device code and version by its parameter file.
BackupInfo knownWithoutSidecar(const QDir& dir, const QString& baseName,
                               const QString& parameterFile) {
    BackupInfo info;
    info.time = timeFromName(baseName);
    bool isNumber = false;
    // Register 0 gives the device code only if the folder name is not a number. The version has no
    // second source: register 1 holding 25 gives 2.5, and an unreadable file leaves 0.0.
    const int code = dir.dirName().toInt(&isNumber);
    if (isNumber) info.deviceCode = code;
    FileRegisters set{};
    if (ReadParameterSetFile(parameterFile, set).isEmpty()) {
        if (!isNumber) info.deviceCode = set[0];
        info.version = set[1] / 10.0;
    }
    return info;
}

BackupEntry entryFor(const QDir& dir, const QString& baseName) {
    BackupEntry entry;
    entry.parameterFile = dir.filePath(baseName + ".qxcfg");
    entry.sidecarFile = dir.filePath(baseName + ".json");
    QFile sidecar(entry.sidecarFile);
    entry.complete =
        sidecar.open(QIODevice::ReadOnly) && ParseSidecar(sidecar.read(64 * 1024), entry.info);
    if (!entry.complete) entry.info = knownWithoutSidecar(dir, baseName, entry.parameterFile);
    return entry;
}

// The base names of the folder's backups, newest first: by base name, so "…Z-001" is newer than
// "…Z" whatever the extension sorts like.
QStringList newestFirst(const QDir& dir) {
    QStringList names;
    // Only parameter files count: a .json without its .qxcfg is neither listed nor reached by
    // pruning.
    for (const QString& file : dir.entryList({QStringLiteral("*.qxcfg")}, QDir::Files))
        names.append(QFileInfo(file).completeBaseName());
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

} // namespace

QString ReasonName(BackupReason reason) {
    for (const ReasonNameEntry& e : kReasonNames)
        if (e.reason == reason) return QString::fromLatin1(e.name);
    return QStringLiteral("manual");
}

QString BackupTimeNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray SidecarJson(const BackupInfo& info) {
    QJsonObject change{{"kind", ReasonName(info.reason)}};
    if (info.reason == BackupReason::Edit) change["register"] = info.reg;
    if (info.reason == BackupReason::Download) change["file"] = info.file;
    if (!info.comparedWith.isEmpty()) change["comparedWith"] = info.comparedWith;
    const QJsonObject root{
        {"format", kSidecarFormat}, {"time", info.time}, {"deviceCode", info.deviceCode},
        {"version", info.version},  {"port", info.port}, {"change", change},
        {"tool", info.tool},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ParseSidecar(const QByteArray& json, BackupInfo& info) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject root = doc.object();
    // A missing or non-numeric format reads as 0 and is refused. info is first written after this
    // check, so a false return leaves the caller's values as they were.
    if (root.value("format").toInt() != kSidecarFormat || !root.value("time").isString())
        return false;
    info.time = root.value("time").toString();
    info.deviceCode = root.value("deviceCode").toInt();
    info.version = root.value("version").toDouble();
    info.port = root.value("port").toString();
    info.tool = root.value("tool").toString();
    const QJsonObject change = root.value("change").toObject();
    const QString kind = change.value("kind").toString();
    info.reason = BackupReason::Manual;
    for (const ReasonNameEntry& e : kReasonNames)
        if (kind == QLatin1String(e.name)) info.reason = e.reason;
    info.reg = change.value("register").toInt(-1);
    info.file = change.value("file").toString();
    info.comparedWith = change.value("comparedWith").toString();
    return true;
}

QString BackupRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vortana-morvex/backups");
}

QString BackupFolder(int deviceCode) {
    return BackupRoot() + QLatin1Char('/') + QString::number(deviceCode);
}

QString WriteBackup(const QString& folder, const FileRegisters& set, const BackupInfo& info,
                    QString* parameterFile) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return QString::fromUtf8(Tr(texts::kBackupFolderCannotBeMade)).arg(folder);
    const QString base = freeBaseName(dir, info.time);
    const QString data = dir.filePath(base + ".qxcfg");
    if (QString why = WriteParameterSetFile(data, set); !why.isEmpty()) return why;
    if (QString why = writeSidecar(dir.filePath(base + ".json"), info); !why.isEmpty()) {
        QFile::remove(data);
        return why;
    }
    // Set on success only; after a failure the caller's string keeps its former value.
    if (parameterFile) *parameterFile = data;
    return {};
}

QString StoreBackup(const FileRegisters& set, const BackupInfo& info, QString* parameterFile) {
    const QString folder = BackupFolder(info.deviceCode);
    QString why = WriteBackup(folder, set, info, parameterFile);
    // Pruning waits for a successful write, so a failed backup does not cost an old one. The new
    // pair counts too: with 200 present, the write makes 201 and the oldest goes.
    if (why.isEmpty()) PruneBackups(folder, kBackupsPerDevice);
    return why;
}

std::vector<BackupEntry> ListBackups(const QString& folder) {
    const QDir dir(folder);
    std::vector<BackupEntry> entries;
    for (const QString& name : newestFirst(dir))
        entries.push_back(entryFor(dir, name));
    return entries;
}

std::vector<BackupEntry> ListAllBackups() {
    const QDir root(BackupRoot());
    std::vector<BackupEntry> all;
    for (const QString& code : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::vector<BackupEntry> some = ListBackups(root.filePath(code));
        all.insert(all.end(), some.begin(), some.end());
    }
    // Compares base names instead of info.time, the same rule as within one folder, so incomplete
    // entries need no special case. Equal names from two device folders stay in folder order.
    std::stable_sort(all.begin(), all.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return QFileInfo(a.parameterFile).completeBaseName() >
               QFileInfo(b.parameterFile).completeBaseName();
    });
    return all;
}

void PruneBackups(const QString& folder, int keep) {
    const QDir dir(folder);
    const QStringList names = newestFirst(dir);
    // Index keep is the first one too old: with 203 names and keep 200, indexes 200 to 202 go. A
    // negative keep counts as 0 and removes all pairs. A failed removal is not reported; the file
    // is met again at the next call.
    for (qsizetype i = std::max(keep, 0); i < names.size(); ++i) {
        QFile::remove(dir.filePath(names[i] + ".qxcfg"));
        QFile::remove(dir.filePath(names[i] + ".json"));
    }
}
