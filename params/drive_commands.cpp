#include "params/drive_commands.h"

#include "link/bus_rule.h"
#include "link/comm_error.h"
#include "link/link_flags.h"
#include "modbus/modbus.h"
#include "params/display_refresh.h"
#include "params/register_image.h"
#include "platform/ui/event_wait.h"
#include "platform/ui/ui_runtime.h"

namespace {

constexpr double kCommandWait = 3.0; // the drive gets no way to report completion earlier

struct Popup {
    const char* title;
    const char* text;
};

struct CommandTexts {
    Popup confirm;
    Popup noDrive;
    Popup done;
};

// A command register: write 1, wait, read it back; 0 means the drive is done.
struct DriveCommand {
    int reg;
    CommandTexts english;
    CommandTexts german;
    bool rereadParameters; // factory reset: the parameters are read again and shown
};

const DriveCommand kSaveToDrive{
    90,
    {{"Save to Driver", "When saving parameters, please keep the motor stationary."},
     {"Error", "Driver unconnect!"},
     {"Fehler", "Success\xEF\xBC\x81"}}, // ends in the full-width exclamation mark U+FF01
    {{"Hochladen", "Beim Hochladen muss der Motor stillstehen!"},
     {"Fehler", "Treiber nicht verbunden!"},
     {"Fehler", "Erfolg!"}},
    false,
};

const DriveCommand kFactoryReset{
    91,
    {{"Reset", "Do you want to reset the settings?"},
     {"Fehler", "Driver unconnect!"},
     {"Fehler", "Reset success."}},
    {{"Reset", "Wollen Sie die Einstellungen zuruecksetzen?"},
     {"Fehler", "Treiber nicht verbunden!"},
     {"Fehler", "Reset success."}},
    true,
};

// The texts of the language in force when the popup is shown.
const CommandTexts& texts(const DriveCommand& c) {
    return LangEnglish == 1 ? c.english : c.german;
}

// Reads registers 1..90 after a reset and shows them; a failure drops the link.
void rereadParameters() {
    LastResult = MB_Read(1, 1, 90);
    if (LastResult == 0)
        UpdateParameterDisplay();
    else
        ReportCommError(LastResult);
}

// Everything after the confirmation. Queued when the bus is held, so the user is never asked
// twice; a link that dropped meanwhile was already reported, so it ends without a word.
void runCommand(const DriveCommand& c) {
    if (DriverLinked != 1) return;
    if (!TakeBus([&c] { runCommand(c); })) return;
    MB_WriteSigle(1, c.reg, 1); // not examined: the read-back tells
    DelayWithEventProcessing(kCommandWait);
    // A failed read-back ends the command silently and keeps the link.
    if (MB_Read(1, c.reg, 1) == 0) {
        if (MB_Data[c.reg] == 0) MessagePopup(texts(c).done.title, texts(c).done.text);
        if (c.rereadParameters) rereadParameters();
    }
    ReleaseBus();
}

int commandButton(const DriveCommand& c, int event) {
    if (event != EVENT_COMMIT) return 0;
    if (ConfirmPopup(texts(c).confirm.title, texts(c).confirm.text) != 1) return 0;
    if (DriverLinked != 1) {
        MessagePopup(texts(c).noDrive.title, texts(c).noDrive.text);
        return 0;
    }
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
