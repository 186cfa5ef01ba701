#include "params/parameter_download.h"

#include "bus/bus_rule.h"
#include "channel/drive_access.h"
#include "channel/window_channel.h"
#include "event_log/event_log.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A download of registers from..89 of entries; driveHeld is what the drive held before.
struct DownloadPlan {
    FileRegisters entries;
    FileRegisters driveHeld;
    int from = 0;
};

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

std::string withRegister(const MessageText& text, int reg) {
    return QString::fromUtf8(Tr(text)).arg(reg).toStdString();
}

bool ask(const MessagePair& question, int reg) {
    return ConfirmPopup(Tr(question.title), withRegister(question.text, reg).c_str()) == 1;
}

// Writes the registers in order from `from`; stops at the first failed write, which is not a
// link failure. Returns the register it stopped at, or kFileRegisterCount when all went out.
int writeRegisters(const FileRegisters& entries, int from) {
    const OperationScope tag(OperationKind::Download);
    std::vector<int> regs;
    for (int i = from; i < kFileRegisterCount; ++i)
        regs.push_back(i);
    const SetWrite written =
        WriteParameterSet(WindowChannel(), entries, regs, [](int reg, int, int) {
            SetCtrlVal(ProgressPopup, PROGRESS_BAR, 100.0 * reg / 90.0);
        });
    if (written.result == 0) return kFileRegisterCount;
    MessagePopup(Tr(texts::kDownloadFailed.title), Tr(texts::kDownloadFailed.text));
    return written.failedRegister;
}

// A download that waited in the queue ran after whatever held the bus (a factory reset's reload
// may have shown other values meanwhile): the image and the pages take what was written.
void showWritten(const FileRegisters& entries, int handled) {
    for (int i = 0; i < handled; ++i)
        if (!IsCommandRegister(i)) MB_Data[i] = entries[i];
    UpdateParameterDisplay();
}

void download(const DownloadPlan& plan, bool queued);

// The event log's entry for a download that wrote `count` registers: the file they came from
// (when the change named one) and the backup taken before it.
void logDownload(int count) {
    const PlannedChange& change = LastPlannedChange();
    QString source;
    if (change.kind == ChangeKind::Download && !change.file.empty())
        source = QStringLiteral(" (%1)").arg(QString::fromStdString(change.file));
    const QString backup = BackupForEvents();
    source += backup.isEmpty() ? QString::fromUtf8(Tr(texts::events::kNoBackup))
                               : QString::fromUtf8(Tr(texts::events::kWithBackup)).arg(backup);
    LogEvent(EventKind::Download,
             QString::fromUtf8(Tr(texts::events::kDownloaded)).arg(QString::number(count), source));
}

// The registers a download from `from` up to `stop` (not included) wrote.
int writtenBetween(int from, int stop) {
    int count = 0;
    for (int i = from; i < stop; ++i)
        if (!IsCommandRegister(i)) ++count;
    return count;
}

// The registers up to the one the download stopped at get what the drive held before; the
// image and the pages take it for every register, which is then what the drive holds.
void restoreBefore(const DownloadPlan& plan, int stop) {
    std::vector<int> regs;
    for (int i = 0; i <= stop; ++i)
        regs.push_back(i);
    for (int i = stop + 1; i < kFileRegisterCount; ++i)
        if (!IsCommandRegister(i)) MB_Data[i] = plan.driveHeld[i];
    DownloadParameterRegisters(plan.driveHeld, regs);
}

// The drive now holds the file's values before `stop` and its own from there: the window says
// so and lets the user go on, or go back to the values from before the download.
void offerAfterInterruption(const DownloadPlan& plan, int stop) {
    if (DriverLinked == 1 && ask(texts::kDownloadInterrupted, stop)) {
        download({plan.entries, plan.driveHeld, stop}, false);
        return;
    }
    if (DriverLinked == 1 && stop > 0 && ask(texts::kDownloadRestoreBefore, stop)) {
        restoreBefore(plan, stop);
        return;
    }
    SetPanelStatusText(PanelHandle, withRegister(texts::kDownloadMixed, stop).c_str(), 0);
}

void download(const DownloadPlan& plan, bool queued) {
    // The values travel with a queued download: a poll meanwhile may refresh registers 2..9.
    // A failed write has its own message and is not a link failure: nothing is reported.
    int stop = kFileRegisterCount;
    const OperationRun run = RunDriveOperation([plan] { download(plan, true); },
                                               [&] {
                                                   openProgress();
                                                   stop = writeRegisters(plan.entries, plan.from);
                                                   if (queued) showWritten(plan.entries, stop);
                                                   return 0;
                                               },
                                               Report::AfterRelease);
    if (!run.ran) return;
    closeProgress();
    logDownload(writtenBetween(plan.from, stop));
    if (stop < kFileRegisterCount) {
        LogEvent(EventKind::Download,
                 QString::fromUtf8(Tr(texts::events::kDownloadStopped)).arg(stop));
        offerAfterInterruption(plan, stop);
    }
}

// Reads back the written registers in one block; those whose low 16 bits differ from what was
// sent are listed in `outcome`. Returns the read's result.
int readBack(const FileRegisters& entries, const std::vector<int>& written,
             RegisterDownload& outcome) {
    if (written.empty()) return 0;
    const auto [first, last] = std::minmax_element(written.begin(), written.end());
    const int result = MB_Read(kDriveSlave, *first, *last - *first + 1);
    if (result != 0) return result;
    for (int reg : written)
        if (((MB_Data[reg] ^ entries[reg]) & 0xFFFF) != 0) outcome.readBackDiffers.push_back(reg);
    return 0;
}

} // namespace

void DownloadParameters(const FileRegisters& entries, const FileRegisters& driveHeld) {
    download({entries, driveHeld, 0}, false);
}

RegisterDownload DownloadParameterRegisters(const FileRegisters& entries,
                                            const std::vector<int>& regs, OperationKind kind) {
    RegisterDownload outcome;
    const OperationRun run = RunDriveOperation(
        [entries, regs, kind] { DownloadParameterRegisters(entries, regs, kind); },
        [&] {
            const OperationScope tag(kind);
            openProgress();
            std::vector<int> written;
            const SetWrite sent = WriteParameterSet(
                WindowChannel(), entries, regs, [&](int reg, int done, int total) {
                    MB_Data[reg] = entries[reg];
                    written.push_back(reg);
                    SetCtrlVal(ProgressPopup, PROGRESS_BAR, 100.0 * done / total);
                });
            if (sent.result != 0)
                MessagePopup(Tr(texts::kDownloadFailed.title), Tr(texts::kDownloadFailed.text));
            const int result = readBack(entries, written, outcome);
            outcome.complete = result == 0 && sent.result == 0;
            UpdateParameterDisplay();
            return result;
        },
        Report::AfterRelease);
    if (run.ran) {
        closeProgress();
        logDownload(static_cast<int>(std::count_if(
            regs.begin(), regs.end(), [](int reg) { return !IsCommandRegister(reg); })));
    }
    return outcome;
}
