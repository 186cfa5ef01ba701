#include "params/parameter_download.h"

#include "app/control_ids.h"
#include "link/bus_rule.h"
#include "link/link_flags.h"
#include "localization/language_selection.h"
#include "modbus/modbus.h"
#include "platform/ui/ui_runtime.h"

#include <algorithm>
#include <array>

int ProgressPopup = 0;

namespace {

constexpr std::array kCommandRegisters{23, 50, 76, 79, 83};

void openProgress() {
    ProgressPopup = LoadPanel(0, kLayoutFile, PROGRESS);
    LocalizeInCurrentLanguage(ProgressPopup);
    SetCtrlVal(ProgressPopup, PROGRESS_BAR, 0.0);
    InstallPopup(ProgressPopup);
}

void closeProgress() {
    if (ProgressPopup > 0) {
        RemovePopup(ProgressPopup);
        DiscardPanel(ProgressPopup);
    }
    ProgressPopup = 0;
}

// Writes the registers in order; stops at the first failed write, which is not a link failure.
void writeRegisters(const FileRegisters& entries) {
    for (int i = 0; i < kFileRegisterCount; ++i) {
        if (IsCommandRegister(i)) continue;
        if (MB_WriteSigle(1, i, entries[i] & 0xFFFF) != 0) {
            MessagePopup("Error", "Please try again!");
            return;
        }
        SetCtrlVal(ProgressPopup, PROGRESS_BAR, 100.0 * i / 90.0);
    }
}

} // namespace

bool IsCommandRegister(int reg) {
    return std::find(kCommandRegisters.begin(), kCommandRegisters.end(), reg) !=
           kCommandRegisters.end();
}

void DownloadParameters(const FileRegisters& entries) {
    if (DriverLinked != 1) return;
    // The values travel with a queued download: a poll meanwhile may refresh registers 2..9.
    if (!TakeBus([entries] { DownloadParameters(entries); })) return;
    openProgress();
    writeRegisters(entries);
    ReleaseBus();
    closeProgress();
}
