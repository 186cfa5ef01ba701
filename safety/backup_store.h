// Backups of a drive's parameter block: a parameter file and a JSON sidecar per backup, in
// <data folder>/vortana-morvex/backups/<device code>/, newest first, at most 200 per device code.
#pragma once

#include "params/parameter_file_format.h"

#include <QString>

#include <vector>

inline constexpr int kBackupsPerDevice = 200;

// What followed a backup.
enum class BackupReason { Edit, Download, FactoryReset, Manual };

// The sidecar of a backup.
struct BackupInfo {
    QString time; // ISO 8601, UTC, milliseconds
    int deviceCode = 0;
    double version = 0.0; // register 1 / 10
    QString port;         // the device path of the port
    BackupReason reason = BackupReason::Manual;
    int reg = -1; // Edit: the register edited
    QString file; // Download: the file downloaded (empty: a restore or a relink)
    // A download of differences: the other side of the comparison ("file" is the side written)
    QString comparedWith;
    QString tool; // "Vortana_Morvex" or "morvex"
};

// A backup on disk: its parameter file, and its sidecar as read.
struct BackupEntry {
    QString parameterFile;
    QString sidecarFile;
    BackupInfo info;
    // false: the sidecar is missing or broken; info then holds what the names and the
    // parameter file tell (time, device code, version), the rest is unknown
    bool complete = true;
};

// <XDG data folder>/vortana-morvex/backups, read anew at each call.
QString BackupRoot();
// The folder of one device code's backups.
QString BackupFolder(int deviceCode);

// Writes <timestamp>.qxcfg and <timestamp>.json into folder (made if missing); the time stamp
// comes from info.time. Returns an empty string, or why the backup could not be written (then
// nothing of it is left behind).
QString WriteBackup(const QString& folder, const FileRegisters& set, const BackupInfo& info,
                    QString* parameterFile = nullptr);
// Writes the backup into the device code's folder and removes the oldest beyond
// kBackupsPerDevice.
QString StoreBackup(const FileRegisters& set, const BackupInfo& info,
                    QString* parameterFile = nullptr);
// The backups of a folder, newest first; pairs with a missing or broken sidecar are listed as
// incomplete, with what their names and their parameter file tell.
std::vector<BackupEntry> ListBackups(const QString& folder);
// The backups of every device code, newest first.
std::vector<BackupEntry> ListAllBackups();
// Removes the oldest pairs of folder beyond keep.
void PruneBackups(const QString& folder, int keep);

// The sidecar as JSON text, and back (false when the text is not a sidecar).
QByteArray SidecarJson(const BackupInfo& info);
bool ParseSidecar(const QByteArray& json, BackupInfo& info);
// "edit", "download", "factory-reset", "manual".
QString ReasonName(BackupReason reason);
// The current time as the sidecar holds it.
QString BackupTimeNow();
