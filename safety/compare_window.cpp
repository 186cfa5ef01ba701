/*
 * Compares two parameter sets side by side and can write the right side's differing registers to
 * the drive, or save either side to a file. Each side is filled from the drive, a file or a
 * backup, and refresh rebuilds the names and the table from the two sides. A backup arrives by a
 * detour: loadSource opens the backups window and returns, and SetCompareSideFromBackup fills the
 * side later. Both sides outlive hiding the window and are emptied when it is closed or forgotten.
 */
#include "safety/compare_window.h"

#include "bus/bus_rule.h"
#include "channel/window_channel.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "params/parameter_download.h"
#include "platform/ui/table_control.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_store.h"
#include "safety/backups_window.h"
#include "safety/parameter_compare.h"
#include "safety/parameter_csv.h"
#include "safety/parameter_set_file.h"
#include "safety/row_labels.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/safety_ids.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>

namespace {

enum class SideKind { Drive, File, Backup };

// Filled by position as {loaded, set, kind, path, backupTime} in several places, so a new or moved
// member must be followed there.
struct Side {
    bool loaded = false;
    FileRegisters set{};
    SideKind kind = SideKind::File;
    std::string path;   // a file or a backup's parameter file
    QString backupTime; // a backup: its time (ISO 8601, UTC)
};

int comparePanel = 0;
// loadSource tells the sides apart by address, so it must be given one of these two objects and
// not a copy.
Side leftSide, rightSide;

std::string ctrlText(int ctrl) {
    std::string text;
    GetCtrlVal(comparePanel, ctrl, &text);
    return text;
}

// The side's name as the window shows it, in the language in force.
std::string shownName(const Side& side) {
    if (!side.loaded) return {};
    switch (side.kind) {
    case SideKind::Drive:
        return ctrlText(COMPARE_DRIVE);
    case SideKind::Backup:
        return QString::fromUtf8(Tr(texts::kCompareBackupName))
            .arg(QString::fromStdString(BackupLocalTime(side.backupTime)))
            .toStdString();
    case SideKind::File:
        break;
    }
    return side.path;
}

// The side's name in a backup's record of the change: the drive, or the file.
std::string recordedName(const Side& side) {
    // Unlike shownName, a backup is recorded by its file path, which does not change with the
    // language or the time zone.
    return side.kind == SideKind::Drive ? ctrlText(COMPARE_DRIVE) : side.path;
}

void showMessage(const MessageText& text, const std::string& detail = {}) {
    const std::string shown = detail.empty() ? Tr(text) : std::string(Tr(text)) + "\n" + detail;
    MessagePopup(Tr(texts::kFileProblemTitle), shown.c_str());
}

std::optional<QString> choosePath(const std::string& directory, const char* spec, const char* title,
                                  int mode) {
    std::array<char, 4096> path{};
    const int chosen = FileSelectPopup(directory.c_str(), spec, "", title, mode, 0, 0, 1, 0,
                                       path.data(), static_cast<int>(path.size()));
    // A cancelled dialog and an empty path both give nullopt, so callers have one case to handle.
    if (chosen <= 0 || path[0] == '\0') return std::nullopt;
    return QString::fromUtf8(path.data());
}

void refresh() {
    if (comparePanel <= 0) return;
    SetCtrlVal(comparePanel, COMPARE_LEFT_NAME, shownName(leftSide).c_str());
    SetCtrlVal(comparePanel, COMPARE_RIGHT_NAME, shownName(rightSide).c_str());
    int only = 0;
    GetCtrlVal(comparePanel, COMPARE_DIFF_ONLY, &only);
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marks;
    // Stands in for a side not loaded, so that the registers can still be listed. Its zeros are
    // not real values: with 5 on the left and no right side, the row shows 5 and a blank, and
    // differs stays false although 5 and 0 are unequal.
    const FileRegisters empty{};
    for (const CompareRow& c :
         CompareParameterSets(leftSide.loaded ? leftSide.set : empty,
                              rightSide.loaded ? rightSide.set : empty, only == 1)) {
        const bool differs = c.differs && leftSide.loaded && rightSide.loaded;
        rows.push_back({RowRegisterName(*c.row), RowLabel(*c.row),
                        leftSide.loaded ? LocalDecimals(c.left) : "",
                        rightSide.loaded ? LocalDecimals(c.right) : ""});
        marks.push_back(differs);
    }
    SetTableRows(comparePanel, COMPARE_TABLE, rows, marks);
}

void showColumns() {
    SetTableColumns(comparePanel, COMPARE_TABLE,
                    {ctrlText(COMPARE_COL_REGISTER), ctrlText(COMPARE_COL_LABEL),
                     ctrlText(COMPARE_COL_LEFT), ctrlText(COMPARE_COL_RIGHT)});
}

// Does nothing when the window is already loaded. LoadPanel may fail, so callers test comparePanel
// before they go on. The texts are localized first because showColumns takes the headings from the
// panel's controls.
void loadWindow() {
    if (comparePanel > 0) return;
    comparePanel = LoadPanel(0, kLayoutFile, COMPARE);
    if (comparePanel <= 0) return;
    LocalizeInCurrentLanguage(comparePanel);
    AddLanguageFollower(FollowLanguageInCompareWindow);
    showColumns();
}

// Loads the source chosen for a side; a cancelled or failed choice leaves the side as it was.
// A backup is chosen in the backups window, which hands it back to SetCompareSideFromBackup.
void loadSource(Side& side, int source) {
    if (source == kSourceDrive) {
        FileRegisters set{};
        if (!ReadDriveParameters(set)) return;
        side = {true, set, SideKind::Drive, {}, {}};
        return;
    }
    if (source == kSourceBackup) {
        // Returns before anything is chosen. The side keeps its old content until the user picks a
        // backup.
        ChooseBackupForCompare(&side == &leftSide);
        return;
    }
    const std::optional<QString> path = choosePath(QDir::homePath().toStdString(), "*.qxcfg",
                                                   Tr(texts::kCompareLoadDialog), VAL_LOAD_BUTTON);
    if (!path) return;
    FileRegisters set{};
    // Read into a local set, so a file that fails halfway cannot leave the side with mixed values.
    if (const QString why = ReadParameterSetFile(*path, set); !why.isEmpty()) {
        showMessage(texts::kFileCannotRead, why.toStdString());
        return;
    }
    side = {true, set, SideKind::File, path->toStdString(), {}};
}

// The differing registers a download writes: command registers are shown, never sent.
std::vector<int> registersToSend() {
    std::vector<int> regs = DifferingRegisters(leftSide.set, rightSide.set);
    // Done before the count is shown and before the emptiness test: if only command registers
    // differ, the user is told that there are no differences.
    std::erase_if(regs, IsCommandRegister);
    return regs;
}

bool downloadConfirmed(size_t count) {
    const std::string text = QString::fromUtf8(Tr(texts::kCompareDownloadConfirm.text))
                                 .arg(static_cast<qulonglong>(count))
                                 .toStdString();
    return ConfirmPopup(Tr(texts::kCompareDownloadConfirm.title), text.c_str()) == 1;
}

// What the read-back found: a message when a register holds another value than was sent.
void tellReadBack(const RegisterDownload& outcome) {
    // Registers 3 and 17 give "R3, R17". A download that is incomplete but has no differing
    // read-back gets no message here.
    if (!outcome.readBackDiffers.empty()) {
        std::string list;
        for (int reg : outcome.readBackDiffers)
            list += (list.empty() ? "R" : ", R") + std::to_string(reg);
        const std::string text = QString::fromUtf8(Tr(texts::kReadBackDiffers))
                                     .arg(QString::fromStdString(list))
                                     .toStdString();
        MessagePopup(Tr(texts::kBackupTitle), text.c_str());
    } else if (outcome.complete) {
        SetPanelStatusText(comparePanel, Tr(texts::kReadBackSame), 0);
    }
}

// Asks first, backs up (the sidecar names both sides), writes the right side's differing
// registers, reads them back; the drive side then holds what was read.
void downloadDifferences() {
    if (!leftSide.loaded || !rightSide.loaded) return showMessage(texts::kNoDifferences);
    // The list is fixed here, and the same one serves the confirmation, the download and the
    // update of the left side afterwards.
    const std::vector<int> regs = registersToSend();
    if (regs.empty()) return showMessage(texts::kNoDifferences);
    if (DriverLinked != 1) return showMessage(texts::kNoDriveLinked);
    if (!downloadConfirmed(regs.size())) return;
    // The right side comes first, as the side written, and the left one second, as what it was
    // compared with. Swapping them would reverse the record of the change.
    if (!ChangeMayGoAhead(
            {ChangeKind::Download, -1, recordedName(rightSide), recordedName(leftSide)}))
        return;
    const bool leftIsDrive = leftSide.kind == SideKind::Drive;
    const RegisterDownload outcome =
        DownloadParameterRegisters(rightSide.set, regs, OperationKind::CompareDownload);
    // Only the registers sent are taken over; the others keep the values from when the side was
    // loaded. If register 10 was 5, 8 was sent and the drive now holds 7, the left side shows 7
    // and the row still differs. After a lost link the old values stay.
    if (leftIsDrive && DriverLinked == 1)
        for (int reg : regs)
            leftSide.set[reg] = MB_Data[reg];
    refresh();
    tellReadBack(outcome);
}

// csv decides the file pattern, the dialog title and the writer together. A side not loaded is
// passed over without a message, as there is nothing to write.
void saveSide(const Side& side, bool csv) {
    if (!side.loaded) return;
    const std::optional<QString> path =
        choosePath(QDir::homePath().toStdString(), csv ? "*.csv" : "*.qxcfg",
                   Tr(csv ? texts::kExportSaveDialog : texts::kSaveFileDialog), VAL_SAVE_BUTTON);
    if (!path) return;
    const std::array<std::string, 4> headers{
        ctrlText(COMPARE_COL_REGISTER), ctrlText(COMPARE_COL_LABEL), ctrlText(COMPARE_COL_VALUE),
        ctrlText(COMPARE_COL_RAW)};
    const QString why = csv ? WriteTextFile(*path, ParameterCsv(side.set, headers, RowLabel))
                            : WriteParameterSetFile(*path, side.set);
    if (!why.isEmpty()) showMessage(texts::kFileCannotWrite, why.toStdString());
}

} // namespace

bool ReadDriveParameters(FileRegisters& set) {
    if (DriverLinked != 1) {
        showMessage(texts::kNoDriveLinked);
        return false;
    }
    // Stays -1 when the operation is not run, which then counts as a failed read. The lambda
    // writes this local by reference, so it must not run after ReadDriveParameters has returned.
    int result = -1;
    RunDriveOperation([] {}, // a read asked for while the bus is held is not made later
                      [&] {
                          // Registers 0 and 1 are read first, then the rest from 2 on; 2 and
                          // kFileRegisterCount - 2 together cover the block without gap or
                          // overlap. A failure in the first read skips the second and the display
                          // update.
                          result = MB_Read(kDriveSlave, 0, 2);
                          if (result == 0) result = MB_Read(kDriveSlave, 2, kFileRegisterCount - 2);
                          if (result == 0) UpdateParameterDisplay();
                          return result;
                      },
                      Report::AfterRelease);
    if (result != 0) return false;
    // Reached only after both reads succeeded, so on false the caller's set is unchanged.
    std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
    return true;
}

void OpenCompareWindow(const FileRegisters& left, const std::string& leftName,
                       const FileRegisters& right, const std::string& rightName,
                       const QString& rightBackupTime) {
    loadWindow();
    if (comparePanel <= 0) return;
    // The left side can only be the drive or a file here. The right one becomes a backup when a
    // time is given, since shownName needs that time for its label.
    leftSide = leftName.empty() ? Side{true, left, SideKind::Drive, {}, {}}
                                : Side{true, left, SideKind::File, leftName, {}};
    rightSide = {true, right, rightBackupTime.isEmpty() ? SideKind::File : SideKind::Backup,
                 rightName, rightBackupTime};
    refresh();
    DisplayPanel(comparePanel);
}

void SetCompareSideFromBackup(bool left, const FileRegisters& set, const QString& file,
                              const QString& time) {
    // The backup may be chosen when this window is not loaded, so it is loaded here if needed
    // before the side is set.
    loadWindow();
    if (comparePanel <= 0) return;
    (left ? leftSide : rightSide) = {true, set, SideKind::Backup, file.toStdString(), time};
    refresh();
    DisplayPanel(comparePanel);
}

void FollowLanguageInCompareWindow() {
    if (comparePanel <= 0) return;
    LocalizeInCurrentLanguage(comparePanel);
    showColumns();
    // Names, labels and decimals in the table depend on the language, so the rows are rebuilt as
    // well as the headings.
    refresh();
}

void ShowCompareWindow(int, int, void*, int) {
    loadWindow();
    if (comparePanel <= 0) return;
    // Only an empty left side is filled from the drive, so opening the window again keeps an
    // earlier choice. The link is tested here because ReadDriveParameters would otherwise greet
    // the user with a message.
    if (!leftSide.loaded && DriverLinked == 1) {
        SetCtrlVal(comparePanel, COMPARE_LEFT, kSourceDrive);
        loadSource(leftSide, kSourceDrive);
    }
    refresh();
    DisplayPanel(comparePanel);
}

// For when the panel is already gone: the handle is dropped without discarding it, and the next
// window starts with two empty sides.
void ForgetCompareWindow() {
    comparePanel = 0;
    leftSide = {};
    rightSide = {};
}

bool CompareSideLoaded(bool left) {
    return (left ? leftSide : rightSide).loaded;
}

// Refers to the live set, which changes with the next load or download. A side not loaded gives
// zeros, so CompareSideLoaded has to be asked first.
const FileRegisters& CompareSide(bool left) {
    return (left ? leftSide : rightSide).set;
}

int CompareWindowPanel() {
    return comparePanel;
}

void CloseCompareWindow() {
    if (comparePanel > 0) DiscardPanel(comparePanel);
    comparePanel = 0;
    leftSide = {};
    rightSide = {};
}

int CompareWindowCB(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int source = 0;
    switch (control) {
    case COMPARE_LEFT:
    case COMPARE_RIGHT:
        GetCtrlVal(panel, control, &source);
        loadSource(control == COMPARE_LEFT ? leftSide : rightSide, source);
        break;
    case COMPARE_DOWNLOAD:
        downloadDifferences();
        // downloadDifferences refreshes by itself once it has written, and saving or closing
        // changes no side, so these cases return early. A new source or another control, such as
        // the differences-only choice, goes on to refresh below.
        return 0;
    case COMPARE_SAVE_LEFT:
    case COMPARE_SAVE_RIGHT:
        saveSide(control == COMPARE_SAVE_LEFT ? leftSide : rightSide, false);
        return 0;
    case COMPARE_EXPORT_LEFT:
    case COMPARE_EXPORT_RIGHT:
        saveSide(control == COMPARE_EXPORT_LEFT ? leftSide : rightSide, true);
        return 0;
    case COMPARE_CLOSE:
        HidePanel(panel);
        return 0;
    default:
        break;
    }
    refresh();
    return 0;
}

int ComparePanelCB(int panel, int event, void*, int, int) {
    // Hidden and not discarded, so the handle stays valid and both sides are still there when the
    // window is shown again.
    if (event == EVENT_CLOSE) HidePanel(panel);
    return 0;
}
