/*
 * Runs the parameter-safety menu: it switches automatic backups, exports the registers as CSV, and
 * sets up and resets the backup guard. The check mark and the marker both take their state from
 * AutomaticBackupsOn, so they are refreshed together after each switch. StartParameterSafety uses
 * the main window's panel and menu bar handles, so both must exist before it is called.
 */
#include "safety/safety_menu.h"

#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/ui/panel_marker.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_guard.h"
#include "safety/backups_window.h"
#include "safety/compare_window.h"
#include "safety/parameter_csv.h"
#include "safety/row_labels.h"
#include "state/control_ids.h"
#include "state/register_image.h"
#include "state/safety_ids.h"
#include "state/window_handles.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

// The column headers of a CSV export in the language in force: texts of the compare window.
std::array<std::string, 4> csvHeaders() {
    // These texts remain in use when the compare panel cannot be loaded.
    std::array<std::string, 4> headers{"Register", "Label", "Value", "Raw"};
    // Loads a copy of the panel of its own just to read its texts, and discards it below, so an
    // open compare window is not involved.
    const int panel = LoadPanel(0, kLayoutFile, COMPARE);
    if (panel <= 0) return headers;
    LocalizeInCurrentLanguage(panel);
    // Must stay in the order of headers: register, label, value, raw.
    const std::array ids{COMPARE_COL_REGISTER, COMPARE_COL_LABEL, COMPARE_COL_VALUE,
                         COMPARE_COL_RAW};
    for (size_t i = 0; i < ids.size(); ++i)
        GetCtrlVal(panel, ids[i], &headers[i]);
    DiscardPanel(panel);
    return headers;
}

constexpr int kMarkerRefreshMs = 1000;

// The menu's check mark, and the marker at the foot of the main window while backups are off.
void showCheckMark() {
    SetMenuBarAttribute(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, ATTR_CHECKED,
                        AutomaticBackupsOn() ? 1 : 0);
    RefreshPanelMarker(PanelHandle);
}

std::string backupsMarker() {
    return AutomaticBackupsOn() ? std::string() : std::string(Tr(texts::kBackupsOffMarker));
}

} // namespace

void ToggleAutomaticBackups(int, int, void*, int) {
    if (AutomaticBackupsOn()) {
        // An answer other than 1 leaves backups on. The check mark is still set again below from
        // the actual state.
        if (ConfirmPopup(Tr(texts::kBackupsOffWarning.title), Tr(texts::kBackupsOffWarning.text)) ==
            1)
            SetAutomaticBackups(false);
    } else {
        SetAutomaticBackups(true);
    }
    showCheckMark();
}

void ExportParametersCsv(int, int, void*, int) {
    std::array<char, 4096> path{};
    const std::string folder = QDir::homePath().toStdString();
    // A result of 0 or less, or an empty path, ends the export without a message.
    if (FileSelectPopup(folder.c_str(), "*.csv", "", Tr(texts::kExportSaveDialog), VAL_SAVE_BUTTON,
                        0, 0, 1, 0, path.data(), static_cast<int>(path.size())) <= 0 ||
        path[0] == '\0')
        return;
    FileRegisters set{};
    // Takes the values from the register image in memory, so the export itself reads nothing from
    // the drive.
    std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
    const QString why =
        WriteTextFile(QString::fromUtf8(path.data()), ParameterCsv(set, csvHeaders(), RowLabel));
    if (!why.isEmpty()) {
        const std::string text =
            std::string(Tr(texts::kFileCannotWrite)) + "\n" + why.toStdString();
        MessagePopup(Tr(texts::kFileProblemTitle), text.c_str());
    }
}

void StartParameterSafety() {
    InstallBackupGuard();
    // Asked again every second, so it follows a change of language.
    SetPanelMarker(PanelHandle, backupsMarker, kMarkerRefreshMs);
    showCheckMark();
}

void ResetParameterSafety() {
    ForgetBackupsWindow();
    ForgetCompareWindow();
    ResetBackupGuard();
}
