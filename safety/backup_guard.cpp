#include "safety/backup_guard.h"

#include "localization/message_texts.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_store.h"
#include "state/link_flags.h"
#include "state/register_image.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr auto kBackupsKey = "backups/automatic";

bool backedUpThisLink = false;
std::vector<std::string> sessionBackups;

std::string sessionLine(const BackupInfo& info, const QString& file) {
    QString what = ReasonName(info.reason);
    if (info.reason == BackupReason::Edit) what += QStringLiteral(" R%1").arg(info.reg);
    if (info.reason == BackupReason::Download && !info.file.isEmpty()) what += u' ' + info.file;
    return QStringLiteral("%1  %2  %3").arg(info.time, what, file).toStdString();
}

QSettings settings() {
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/vortana-morvex/parameter-safety.ini"),
                     QSettings::IniFormat);
}

QString linkedDevice() {
    const auto& devices = ComPortDevices();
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
    info.deviceCode = MB_Data[0];
    info.version = ScaledView(MB_Data[1], 10.0);
    info.port = linkedDevice();
    info.reason = reasonOf(change.kind);
    info.reg = change.reg;
    info.file = QString::fromStdString(change.file);
    info.tool = QStringLiteral("Vortana_Morvex");
    return info;
}

} // namespace

bool AutomaticBackupsOn() {
    return settings().value(kBackupsKey, true).toBool();
}

void SetAutomaticBackups(bool on) {
    QSettings s = settings();
    s.setValue(kBackupsKey, on);
    s.sync(); // QSettings replaces its file atomically; a failure is told, the choice holds now
    if (s.status() != QSettings::NoError)
        qWarning("The backup setting could not be saved to %s", qPrintable(s.fileName()));
}

bool BackUpBeforeChange(const PlannedChange& change) {
    if (!AutomaticBackupsOn()) return true;
    if (change.kind == ChangeKind::Edit && backedUpThisLink) return true;
    FileRegisters set{};
    std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
    const BackupInfo info = infoFor(change);
    QString file;
    const QString why = StoreBackup(set, info, &file);
    if (!why.isEmpty()) {
        const std::string text = std::string(Tr(texts::kBackupFailed)) + "\n" + why.toStdString();
        MessagePopup(Tr(texts::kBackupTitle), text.c_str());
        return false;
    }
    backedUpThisLink = true;
    sessionBackups.push_back(sessionLine(info, file));
    return true;
}

void InstallBackupGuard() {
    SetChangeGuard(BackUpBeforeChange);
}

void NoteNewLink() {
    backedUpThisLink = false;
}

void ResetBackupGuard() {
    backedUpThisLink = false;
    sessionBackups.clear();
}

std::vector<std::string> BackupsTakenThisSession() {
    return sessionBackups;
}
