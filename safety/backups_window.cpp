/*
 * Lists the stored backups in a table and lets the user restore one to the drive, compare it with
 * the drive or hand it to the compare window. fill reads the disk and keeps the entries in the
 * same order as the table rows, so a row number is enough to find its entry. The actions go
 * through selected, which reads the parameter file again before anything is done with it. Closing
 * only hides the panel, so it is loaded once and used again until it is discarded or forgotten.
 */
#include "safety/backups_window.h"

#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "params/parameter_download.h"
#include "platform/ui/table_control.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_store.h"
#include "safety/compare_window.h"
#include "safety/parameter_set_file.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/safety_ids.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Above 0 once loaded. A failed load leaves a value of 0 or less, and the next ShowBackupsWindow
// tries again.
int backupsPanel = 0;
// Index i belongs to table row i. fill replaces the whole vector, so pointers returned by selected
// do not outlive the next fill.
std::vector<BackupEntry> shown;
// The side of the comparison waiting for a backup: -1 none, 1 left, 0 right.
int pickingFor = -1;

std::string ctrlText(int ctrl) {
    std::string text;
    GetCtrlVal(backupsPanel, ctrl, &text);
    return text;
}

std::string changeText(const BackupInfo& info) {
    switch (info.reason) {
    case BackupReason::Edit:
        return QString::fromStdString(ctrlText(BACKUPS_CHANGE_EDIT)).arg(info.reg).toStdString();
    case BackupReason::Download:
        // A download without a file name is shown as a restore; otherwise only the file name
        // without its folders appears.
        if (info.file.isEmpty()) return ctrlText(BACKUPS_CHANGE_RESTORE);
        return QString::fromStdString(ctrlText(BACKUPS_CHANGE_DOWNLOAD))
            .arg(QFileInfo(info.file).fileName())
            .toStdString();
    case BackupReason::FactoryReset:
        return ctrlText(BACKUPS_CHANGE_RESET);
    case BackupReason::Manual:
        return ctrlText(BACKUPS_CHANGE_MANUAL);
    }
    return {};
}

// A backup without its sidecar shows what is known and says that it is incomplete.
std::vector<std::string> row(const BackupEntry& e) {
    // With a complete sidecar even version 0 is shown as stored. In an incomplete entry 0.0 means
    // the parameter file gave none, hence the "?".
    const bool versionKnown = e.complete || e.info.version > 0.0;
    return {BackupLocalTime(e.info.time),
            e.info.deviceCode > 0 ? std::to_string(e.info.deviceCode) : std::string("?"),
            versionKnown ? NumberText(e.info.version, 1) : "?", e.info.port.toStdString(),
            e.complete ? changeText(e.info) : std::string(Tr(texts::kBackupIncomplete))};
}

void fill() {
    shown = ListAllBackups();
    std::vector<std::vector<std::string>> rows;
    for (const BackupEntry& e : shown)
        rows.push_back(row(e));
    SetTableRows(backupsPanel, BACKUPS_LIST, rows, {});
}

void problem(const MessageText& text, const std::string& detail = {}) {
    const std::string shownText = detail.empty() ? Tr(text) : std::string(Tr(text)) + "\n" + detail;
    MessagePopup(Tr(texts::kBackupTitle), shownText.c_str());
}

// The selected backup's parameters, or nothing after telling the user.
const BackupEntry* selected(FileRegisters& set) {
    int row = -1;
    GetSelectedTableRow(backupsPanel, BACKUPS_LIST, &row);
    if (row < 0 || row >= static_cast<int>(shown.size())) {
        problem(texts::kNothingChosen);
        return nullptr;
    }
    // The file is read now and not when the list is filled, so one deleted in the meantime ends
    // here with a message.
    if (const QString why = ReadParameterSetFile(shown[row].parameterFile, set); !why.isEmpty()) {
        problem(texts::kFileCannotRead, why.toStdString());
        return nullptr;
    }
    return &shown[row];
}

void restore() {
    FileRegisters set{};
    const BackupEntry* entry = selected(set);
    if (!entry) return;
    if (ConfirmPopup(Tr(texts::kRestoreConfirm.title), Tr(texts::kRestoreConfirm.text)) != 1)
        return;
    // Link and device code are checked after the popup, so they count as they are once the user
    // has agreed. Register 0 of the set is its device code and must match the linked drive, or
    // another device's parameters would be sent.
    if (DriverLinked != 1) return problem(texts::kNoDriveLinked);
    if (set[0] != LinkedDeviceCode) return problem(texts::kWrongDevice);
    if (!ChangeMayGoAhead({ChangeKind::Download, -1, {}, {}})) return;
    // Must be copied before the next step overwrites MB_Data with the backup: DownloadParameters
    // needs the former values beside the new ones.
    FileRegisters driveHeld{};
    std::copy_n(MB_Data.begin(), kFileRegisterCount, driveHeld.begin());
    std::copy(set.begin(), set.end(), MB_Data.begin());
    UpdateParameterDisplay();
    DownloadParameters(set, driveHeld);
    fill(); // the backup taken before the restore shows at the top
}

// The chosen backup goes to the side of the comparison that asked for one.
void pickForCompare() {
    if (pickingFor < 0) return;
    FileRegisters set{};
    const BackupEntry* entry = selected(set);
    if (!entry) return;
    // Kept in a local because pickingFor is cleared before the hand-over. When selected fails
    // above, pickingFor stays set and the user can choose another row.
    const bool left = pickingFor == 1;
    pickingFor = -1;
    SetCtrlAttribute(backupsPanel, BACKUPS_PICK, ATTR_DIMMED, 1);
    HidePanel(backupsPanel);
    SetCompareSideFromBackup(left, set, entry->parameterFile, entry->info.time);
}

void showTexts() {
    SetTableColumns(backupsPanel, BACKUPS_LIST,
                    {ctrlText(BACKUPS_COL_TIME), ctrlText(BACKUPS_COL_DEVICE),
                     ctrlText(BACKUPS_COL_VERSION), ctrlText(BACKUPS_COL_PORT),
                     ctrlText(BACKUPS_COL_CHANGE)});
}

void compareWithDrive() {
    FileRegisters backup{};
    const BackupEntry* entry = selected(backup);
    if (!entry) return;
    FileRegisters drive{};
    if (!ReadDriveParameters(drive)) return;
    // The empty left name is what marks that side as the drive; the backup goes to the right, the
    // side a download writes from.
    OpenCompareWindow(drive, {}, backup, entry->parameterFile.toStdString(), entry->info.time);
}

} // namespace

std::string BackupLocalTime(const QString& isoUtc) {
    QDateTime time = QDateTime::fromString(isoUtc, Qt::ISODateWithMs);
    if (!time.isValid()) return isoUtc.toStdString(); // shown as stored
    // In a zone one hour ahead of UTC, "2026-12-16T11:20:03.123Z" gives "2026-12-16 12:20:03" in
    // English and "16.12.2026 12:20:03" otherwise.
    const QString format = LangEnglish == 1 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                            : QStringLiteral("dd.MM.yyyy HH:mm:ss");
    return time.toLocalTime().toString(format).toStdString();
}

void ShowBackupsWindow(int, int, void*, int) {
    if (backupsPanel <= 0) {
        backupsPanel = LoadPanel(0, kLayoutFile, BACKUPS);
        if (backupsPanel <= 0) return;
        LocalizeInCurrentLanguage(backupsPanel);
        AddLanguageFollower(FollowLanguageInBackupsWindow);
        showTexts();
    }
    // Each plain opening drops a choice still pending for the comparison, so the pick button
    // cannot act on an old request.
    pickingFor = -1;
    SetCtrlAttribute(backupsPanel, BACKUPS_PICK, ATTR_DIMMED, 1);
    fill();
    DisplayPanel(backupsPanel);
}

void ChooseBackupForCompare(bool left) {
    ShowBackupsWindow(0, 0, nullptr, 0);
    if (backupsPanel <= 0) return;
    // Has to follow ShowBackupsWindow, which resets pickingFor and dims the button.
    pickingFor = left ? 1 : 0;
    SetCtrlAttribute(backupsPanel, BACKUPS_PICK, ATTR_DIMMED, 0);
    SetPanelStatusText(backupsPanel, Tr(texts::kChooseBackupForCompare), 0);
}

void FollowLanguageInBackupsWindow() {
    if (backupsPanel <= 0) return;
    LocalizeInCurrentLanguage(backupsPanel);
    showTexts();
    int row = -1;
    // Read before fill replaces the rows, then selected again by its position. The refill is
    // needed because times, numbers and change texts depend on the language.
    GetSelectedTableRow(backupsPanel, BACKUPS_LIST, &row);
    fill();
    if (row >= 0) SelectTableRow(backupsPanel, BACKUPS_LIST, row);
}

int BackupsWindowPanel() {
    return backupsPanel;
}

// Leaves the panel itself alone, since its handle may already be gone; CloseBackupsWindow discards
// it first and then comes here.
void ForgetBackupsWindow() {
    backupsPanel = 0;
    shown.clear();
    pickingFor = -1;
}

void CloseBackupsWindow() {
    if (backupsPanel > 0) DiscardPanel(backupsPanel);
    ForgetBackupsWindow();
}

int BackupsWindowCB(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case BACKUPS_RESTORE:
        restore();
        break;
    case BACKUPS_COMPARE:
        compareWithDrive();
        break;
    case BACKUPS_REFRESH:
        fill();
        break;
    case BACKUPS_PICK:
        pickForCompare();
        break;
    case BACKUPS_CLOSE:
        HidePanel(panel);
        break;
    default:
        break;
    }
    return 0;
}

int BackupsPanelCB(int panel, int event, void*, int, int) {
    if (event == EVENT_CLOSE) HidePanel(panel);
    return 0;
}
