#include "params/parameter_download.h"

#include "bus/bus_rule.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "modbus/modbus.h"
#include "params/display_refresh.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <algorithm>
#include <array>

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
// Returns how many registers from 0 on were handled (written, or skipped as commands).
int writeRegisters(const FileRegisters& entries) {
    const OperationScope tag(OperationKind::Download);
    for (int i = 0; i < kFileRegisterCount; ++i) {
        if (IsCommandRegister(i)) continue;
        if (MB_WriteSigle(kDriveSlave, i, entries[i] & 0xFFFF) != 0) {
            MessagePopup(Tr(texts::kDownloadFailed.title), Tr(texts::kDownloadFailed.text));
            return i;
        }
        SetCtrlVal(ProgressPopup, PROGRESS_BAR, 100.0 * i / 90.0);
    }
    return kFileRegisterCount;
}

// A download that waited in the queue ran after whatever held the bus (a factory reset's reload
// may have shown other values meanwhile): the image and the pages take what was written.
void showWritten(const FileRegisters& entries, int handled) {
    for (int i = 0; i < handled; ++i)
        if (!IsCommandRegister(i)) MB_Data[i] = entries[i];
    UpdateParameterDisplay();
}

void download(const FileRegisters& entries, bool queued) {
    // The values travel with a queued download: a poll meanwhile may refresh registers 2..9.
    // A failed write has its own message and is not a link failure: nothing is reported.
    int handled = 0;
    const OperationRun run = RunDriveOperation([entries] { download(entries, true); },
                                               [&] {
                                                   openProgress();
                                                   handled = writeRegisters(entries);
                                                   if (queued) showWritten(entries, handled);
                                                   return 0;
                                               },
                                               Report::AfterRelease);
    if (run.ran) closeProgress();
}

} // namespace

bool IsCommandRegister(int reg) {
    return std::find(kCommandRegisters.begin(), kCommandRegisters.end(), reg) !=
           kCommandRegisters.end();
}

void DownloadParameters(const FileRegisters& entries) {
    download(entries, false);
}

bool DownloadParameterRegisters(const FileRegisters& entries, const std::vector<int>& regs) {
    bool complete = false;
    const OperationRun run = RunDriveOperation(
        [entries, regs] { DownloadParameterRegisters(entries, regs); },
        [&] {
            openProgress();
            const int total = static_cast<int>(regs.size());
            int written = 0;
            for (int reg : regs) {
                if (reg < 0 || reg >= kFileRegisterCount || IsCommandRegister(reg)) continue;
                if (MB_WriteSigle(kDriveSlave, reg, entries[reg] & 0xFFFF) != 0) {
                    MessagePopup(Tr(texts::kDownloadFailed.title), Tr(texts::kDownloadFailed.text));
                    break;
                }
                MB_Data[reg] = entries[reg];
                SetCtrlVal(ProgressPopup, PROGRESS_BAR, 100.0 * ++written / total);
            }
            complete =
                written == static_cast<int>(std::count_if(regs.begin(), regs.end(), [](int r) {
                    return r >= 0 && r < kFileRegisterCount && !IsCommandRegister(r);
                }));
            UpdateParameterDisplay();
            return 0;
        },
        Report::AfterRelease);
    if (run.ran) closeProgress();
    return run.ran && complete;
}
