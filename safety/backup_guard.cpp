/*
 * Stores the linked drive's parameter block before a change is allowed to go ahead.
 * InstallBackupGuard hooks BackUpBeforeChange into the change path; that function builds the
 * register set, writes it with a description, and refuses the change if the write fails. A flag
 * for the current link lets later edits pass without another backup, and NoteNewLink must be
 * called at each new link to clear it. Backups that succeed are also listed for the session.
 */
#include "safety/backup_guard.h"

#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "params/relink_choice.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_store.h"
#include "safety/parameter_set_file.h"
#include "state/link_flags.h"
#include "state/register_image.h"

#include <algorithm>

namespace {

// Switched off for this run of the tool only: every start begins with backups on. (Earlier
// versions stored "off" in parameter-safety.ini; that entry is no longer read.)
bool backupsOn = true;
bool backedUpThisLink = false;
std::vector<std::string> sessionBackups;
std::vector<QString> sessionBackupFiles;

std::string sessionLine(const BackupInfo& info, const QString& file) {
    QString what = ReasonName(info.reason);
    if (info.reason == BackupReason::Edit) what += QStringLiteral(" R%1").arg(info.reg);
    if (info.reason == BackupReason::Download && !info.file.isEmpty()) what += u' ' + info.file;
    // All three texts go in through one arg call, so a percent sign followed by a digit in a file
    // name is not taken for a placeholder.
    return QStringLiteral("%1  %2  %3").arg(info.time, what, file).toStdString();
}

QString linkedDevice() {
    const auto& devices = ComPortDevices();
    // ComPort counts from 1 while the list counts from 0, so port 3 reads devices[2]. Zero or a
    // number past the end of the list gives an empty name.
    if (ComPort < 1 || ComPort > static_cast<int>(devices.size())) return {};
    return QString::fromStdString(devices[ComPort - 1]);
}

BackupReason reasonOf(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Edit:
        return BackupReason::Edit;
    case ChangeKind::Download:
        return BackupReason::Download;
    case ChangeKind::FactoryReset:
        return BackupReason::FactoryReset;
    }
    return BackupReason::Manual;
}

BackupInfo infoFor(const PlannedChange& change) {
    BackupInfo info;
    info.time = BackupTimeNow();
    info.deviceCode = LinkedDeviceCode;
    info.version = ScaledView(LinkedVersion, 10.0);
    info.port = linkedDevice();
    info.reason = reasonOf(change.kind);
    info.reg = change.reg;
    info.file = QString::fromStdString(change.file);
    info.comparedWith = QString::fromStdString(change.comparedWith);
    info.tool = QStringLiteral("Vortana_Morvex");
    return info;
}

} // namespace

bool AutomaticBackupsOn() {
    return backupsOn;
}

void SetAutomaticBackups(bool on) {
    backupsOn = on;
}

FileRegisters DriveSetForBackup() {
    FileRegisters set{};
    // The set starts zeroed and takes the first kFileRegisterCount registers of the image. With a
    // device code of 0, registers 0 and 1 stay as the image has them.
    std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
    // The drive's identification, whatever a file loaded into the image says: the drive keeps
    // its own, and a restore checks it.
    if (LinkedDeviceCode != 0) {
        set[0] = LinkedDeviceCode;
        set[1] = LinkedVersion;
    }
    return set;
}

bool BackUpBeforeChange(const PlannedChange& change) {
    if (!AutomaticBackupsOn()) return true;
    // Only edits are covered by an earlier backup of this link; a download or factory reset takes
    // a new one each time. Any of the three sets the flag, so an edit that follows a download on
    // the same link takes none.
    if (change.kind == ChangeKind::Edit && backedUpThisLink) return true;
    const FileRegisters set = DriveSetForBackup();
    const BackupInfo info = infoFor(change);
    QString file;
    const QString why = StoreBackup(set, info, &file);
    // StoreBackup answers with the reason for a failure, and an empty text means success. After a
    // failure the flag stays unset, so the next edit tries the backup again.
    if (!why.isEmpty()) {
        const std::string text = std::string(Tr(texts::kBackupFailed)) + "\n" + why.toStdString();
        MessagePopup(Tr(texts::kBackupTitle), text.c_str());
        return false;
    }
    backedUpThisLink = true;
    NoteBackupForEvents(file);
    // Both lists grow together, so entry i of one describes entry i of the other.
    sessionBackupFiles.push_back(file);
    sessionBackups.push_back(sessionLine(info, file));
    return true;
}

std::optional<FileRegisters> NewestBackupOfLinkedDrive() {
    // The first file that can be read is returned, so this relies on ListBackups giving the newest
    // first. Unreadable files are passed over, and each attempt starts with a fresh set so that a
    // partial read cannot leak into the next.
    for (const BackupEntry& entry : ListBackups(BackupFolder(LinkedDeviceCode))) {
        FileRegisters set{};
        if (ReadParameterSetFile(entry.parameterFile, set).isEmpty()) return set;
    }
    return std::nullopt;
}

void InstallBackupGuard() {
    SetChangeGuard(BackUpBeforeChange);
    SetLastBackupSource(NewestBackupOfLinkedDrive);
}

void NoteNewLink() {
    backedUpThisLink = false;
    NoteBackupForEvents({}); // a backup of the link before protects none of this one's changes
}

void ResetBackupGuard() {
    // Only the source of the last backup is taken out here; the change guard stays installed.
    // Backups are switched on again and the session lists start empty.
    SetLastBackupSource({});
    backupsOn = true;
    backedUpThisLink = false;
    sessionBackups.clear();
    sessionBackupFiles.clear();
}

std::vector<std::string> BackupsTakenThisSession() {
    return sessionBackups;
}

std::vector<QString> BackupFilesThisSession() {
    return sessionBackupFiles;
}
