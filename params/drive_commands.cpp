#include "params/drive_commands.h"

#include "bus/bus_rule.h"
#include "channel/window_channel.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "platform/events/event_wait.h"
#include "platform/ui/ui_runtime.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"

namespace {

constexpr double kCommandWait = 3.0; // the drive gets no way to report completion earlier

// A command register: write 1, wait, read it back; 0 means the drive is done.
struct DriveCommand {
    int reg;
    MessagePair confirm;
    MessagePair noDrive;
    MessagePair done;
    bool rereadParameters; // factory reset: the parameters are read again and shown
    MessageText logged;    // the event log's entry
};

const DriveCommand kSaveToDrive{
    90,    texts::kSaveConfirm,         texts::kSaveNoDrive, texts::kSaveDone,
    false, texts::events::kSavedToDrive};
const DriveCommand kFactoryReset{
    91,   texts::kResetConfirm,        texts::kResetNoDrive, texts::kResetDone,
    true, texts::events::kFactoryReset};

void showPopup(const MessagePair& popup) {
    MessagePopup(Tr(popup.title), Tr(popup.text));
}

// Reads registers 1..90 after a reset and shows them. Returns the read's result.
int rereadParameters() {
    const OperationScope tag(OperationKind::Refresh);
    LastResult = MB_Read(kDriveSlave, 1, 90);
    if (LastResult == 0) UpdateParameterDisplay();
    return LastResult;
}

// The command with the bus held. Only the reset's reload is reported (before the release).
int command(const DriveCommand& c) {
    const OperationScope tag(OperationKind::DriveCommand);
    MB_WriteSigle(kDriveSlave, c.reg, 1); // not examined: the read-back tells
    DelayWithEventProcessing(kCommandWait);
    if (QuitRequested()) return 0; // the program is ending: nothing more is sent
    // A failed read-back ends the command silently and keeps the link.
    if (MB_Read(kDriveSlave, c.reg, 1) != 0) return 0;
    const bool done = MB_Data[c.reg] == 0;
    LogEvent(c.rereadParameters ? EventKind::FactoryReset : EventKind::Parameter,
             QString::fromUtf8(Tr(c.logged)) +
                 (done ? QString() : QString::fromUtf8(Tr(texts::events::kCommandUnfinished))));
    if (done) showPopup(c.done);
    return c.rereadParameters ? rereadParameters() : 0;
}

// Everything after the confirmation. Queued when the bus is held, so the user is never asked
// twice; a link that dropped meanwhile was already reported, so it ends without a word.
void runCommand(const DriveCommand& c) {
    RunDriveOperation([&c] { runCommand(c); }, [&c] { return command(c); }, Report::BeforeRelease);
}

int commandButton(const DriveCommand& c, int event) {
    if (event != EVENT_COMMIT) return 0;
    if (ConfirmPopup(Tr(c.confirm.title), Tr(c.confirm.text)) != 1) return 0;
    if (DriverLinked != 1) {
        showPopup(c.noDrive);
        return 0;
    }
    if (c.rereadParameters && !ChangeMayGoAhead({ChangeKind::FactoryReset, -1, {}, {}})) return 0;
    runCommand(c);
    return 0;
}

} // namespace

int SaveToDriver_CB(int, int, int event, void*, int, int) {
    return commandButton(kSaveToDrive, event);
}

int RestparametersCB(int, int, int event, void*, int, int) {
    return commandButton(kFactoryReset, event);
}
