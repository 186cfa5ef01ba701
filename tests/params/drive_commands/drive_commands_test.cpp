// Save to drive and factory reset against the simulated drive: texts, the order of the
// confirmation and the link check, the 3 s wait and what follows it. The waits run in simulated
// time: the 3 s are checked on the tool's clock, on which the drive takes its time too.
#include "app/vortana_morvex.h"
#include "bus/bus_rule.h"
#include "params/drive_commands.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/simulated_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Picks which of the two commands a case drives: press() maps it to the button's callback and
// commandRegister() to the register the drive should see written.
enum class Command { Save, Reset };

// What a popup showed.
struct PopupSeen {
    PopupKind kind;
    std::string title, text;
    // Memberwise comparison lets a test check a whole popup sequence, order included, with one
    // EXPECT_EQ on vectors. The bus state at the popup is no part of it and is checked separately.
    bool operator==(const PopupSeen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable texts
// instead of the raw bytes of the struct.
void PrintTo(const PopupSeen& p, std::ostream* os) {
    *os << (p.kind == PopupKind::Confirm ? "confirm " : "message ") << '"' << p.title << "\" / \""
        << p.text << '"';
}

PopupSeen Confirm(const char* title, const char* text) {
    return {PopupKind::Confirm, title, text};
}
PopupSeen Message(const char* title, const char* text) {
    return {PopupKind::Message, title, text};
}

// Spelled as its three UTF-8 bytes, so the expected text does not depend on the encoding of this
// source file. Only the English save uses it; the German text ends in a plain "!".
const char* const kSuccessFullWidth = "Success\xEF\xBC\x81"; // U+FF01, not "!"

class DriveCommandTest : public MainWindowTest {
protected:
    // The base fixture is set up first, then the popup hook is installed. The hook adds one entry
    // per popup, so entry i of requestsAtPopup belongs to popups[i]. Before link() has finished it
    // records 0 without asking the drive.
    void SetUp() override {
        MainWindowTest::SetUp();
        onPopup = [this](const RecordedPopup&) {
            requestsAtPopup.push_back(m_linked ? Requests(drive()).size() : 0);
        };
    }

    // The flag is set only after linking, and the popups are forgotten last, so a test starts with
    // empty lists and counts only what its own command causes.
    void link() {
        linkDriveQuietly();
        m_linked = true;
        forgetPopups();
    }

    // Both lists must be cleared together, otherwise their indices no longer match and a popup
    // would be checked against another one's request count.
    void forgetPopups() {
        popups.clear();
        requestsAtPopup.clear();
    }

    // Reduces the recorded popups to the parts that the expected lists spell out, in the order
    // they appeared.
    std::vector<PopupSeen> seen() const {
        std::vector<PopupSeen> result;
        for (const RecordedPopup& p : popups)
            result.push_back({p.kind, p.title, p.text});
        return result;
    }

    // Calls the button's callback directly, as the UI would, and returns its result. Only the
    // default event, a commit, should start a command; the tests pass other events to show that
    // they do nothing.
    static int press(Command c, int event = EVENT_COMMIT) {
        return c == Command::Save
                   ? SaveToDriver_CB(PanelHandle, PANEL_SAVE_TO_DRIVE, event, nullptr, 0, 0)
                   : RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, event, nullptr, 0, 0);
    }

    // Either command is started by writing 1 to its register, and the same register is read back
    // after the wait.
    static int commandRegister(Command c) { return c == Command::Save ? 90 : 91; }

    std::vector<size_t> requestsAtPopup; // requests the drive had received at each popup

private:
    // As a member it exists before SetUp() runs and until after TearDown(), so every wait of a
    // test falls within simulated time.
    SimulatedTime m_simulatedTime;
    bool m_linked = false;
};

// ---- without waiting ----------------------------------------------------------------------

struct UnlinkedCase {
    // NameFromWhat() builds the test's name from this text, so it must differ between the cases.
    const char* what;
    Command command;
    // Value for LangEnglish: 1 for English, 0 for German.
    int english;
    // Answer given to the confirmation: 1 goes ahead, 0 declines.
    int answer;
    // The complete sequence expected, confirmation included, so an extra popup fails the case too.
    std::vector<PopupSeen> popups;
};

void PrintTo(const UnlinkedCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandWithoutADrive : public DriveCommandTest,
                             public testing::WithParamInterface<UnlinkedCase> {};

// Nothing is linked here. The confirmation must still come first, and the missing drive is
// mentioned only after a yes; declining therefore leaves a single popup.
TEST_P(CommandWithoutADrive, AsksFirstThenSaysNoDriveInTheCurrentLanguage) {
    const UnlinkedCase& c = GetParam();
    LangEnglish = c.english;
    confirmAnswer = c.answer;
    EXPECT_EQ(press(c.command), 0);
    EXPECT_EQ(seen(), c.popups);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(Requests(drive()).empty());
}

// The titles are pinned exactly as shown: in English the message after a save is titled "Error",
// the one after a reset "Fehler".
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandWithoutADrive,
    testing::Values(
        UnlinkedCase{
            "save, English",
            Command::Save,
            1,
            1,
            {Confirm("Save to Driver", "When saving parameters, please keep the motor stationary."),
             Message("Error", "Driver unconnect!")}},
        UnlinkedCase{"save, German",
                     Command::Save,
                     0,
                     1,
                     {Confirm("Hochladen", "Beim Hochladen muss der Motor stillstehen!"),
                      Message("Fehler", "Treiber nicht verbunden!")}},
        UnlinkedCase{"reset, English",
                     Command::Reset,
                     1,
                     1,
                     {Confirm("Reset", "Do you want to reset the settings?"),
                      Message("Fehler", "Driver unconnect!")}},
        UnlinkedCase{"reset, German",
                     Command::Reset,
                     0,
                     1,
                     {Confirm("Reset", "Wollen Sie die Einstellungen zuruecksetzen?"),
                      Message("Fehler", "Treiber nicht verbunden!")}},
        UnlinkedCase{"save answered no",
                     Command::Save,
                     1,
                     0,
                     {Confirm("Save to Driver",
                              "When saving parameters, please keep the motor stationary.")}},
        UnlinkedCase{"reset answered no",
                     Command::Reset,
                     0,
                     0,
                     {Confirm("Reset", "Wollen Sie die Einstellungen zuruecksetzen?")}}),
    NameFromWhat());

TEST_F(DriveCommandTest, AnsweringNoOrAnotherEventSendsNothing) {
    link();
    confirmAnswer = 0;
    for (Command c : {Command::Save, Command::Reset}) {
        EXPECT_EQ(press(c), 0);
        EXPECT_EQ(press(c, EVENT_LEFT_CLICK), 0);
        EXPECT_EQ(press(c, EVENT_RIGHT_CLICK), 0);
    }
    // Two commands with one commit each give 2; the four clicks must add nothing.
    EXPECT_EQ(popups.size(), 2u) << "one confirmation per commit, none for other events";
    for (const RecordedPopup& p : popups)
        EXPECT_EQ(p.kind, PopupKind::Confirm);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, 1);
}

// A command started while the bus is held is queued after the confirmation; a link that dropped
// meanwhile ends it without a word (the failure that dropped it was reported already).
TEST_F(DriveCommandTest, QueuedCommandWhoseLinkDroppedMeanwhileSendsNothing) {
    link();
    // Holds the bus with an operation that does nothing, so the command pressed next has to queue.
    ASSERT_TRUE(TakeBus([] {}));
    EXPECT_EQ(press(Command::Reset), 0);
    EXPECT_EQ(QueuedBusOperations(), 1);
    // The link must drop while the bus is still held; after ReleaseBus() the queued command could
    // already start.
    disconnectDrive();
    ReleaseBus();
    // A command's wait would let this watcher run while the command holds the bus.
    bool busHeldDuringAWait = false;
    QTimer watcher;
    // The flag is only ever set, never cleared, so a single tick that finds the bus held is enough
    // to fail the test.
    QObject::connect(&watcher, &QTimer::timeout, [&] { busHeldDuringAWait |= BusBusy == 1; });
    watcher.start(1);
    // Both conditions are needed: the queue is also empty while an operation taken from it is
    // still running.
    ASSERT_TRUE(ProcessEventsUntil([] { return QueuedBusOperations() == 0 && BusBusy == 0; }));
    EXPECT_FALSE(busHeldDuringAWait) << "no command, so no 3 s wait";
    EXPECT_EQ(seen(), std::vector<PopupSeen>{Confirm("Reset", "Wollen Sie die Einstellungen "
                                                              "zuruecksetzen?")});
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_EQ(BusBusy, 0);
}

// ---- with the 3 s wait ----------------------------------------------------------------------

struct WaitCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    // driveOptions() also compares it with "ResetStillBusy", so renaming that case removes its
    // long delay.
    const char* name;
    Command command;
    int english;
    // The number selects the request that is disturbed: 1 the command write, 2 the read-back, 3
    // the reread. Empty braces mean no fault.
    sim::FaultPlan fault;
    std::vector<PopupSeen> afterConfirm; // the popups after the confirmation
    // Says that the request is sent, not that it succeeds: it is true for ResetRereadFails as
    // well.
    bool reread;                         // registers 1..90 read again
    bool linkedAfter;
    int r11Shown; // 1234 before, 4000 after a finished factory reset that was read again
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandWait : public DriveCommandTest, public testing::WithParamInterface<WaitCase> {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        // "still busy": the drive needs longer than the tool waits
        if (std::string(GetParam().name) == "ResetStillBusy") options.model.commandDelay = 10s;
        return options;
    }
};

TEST_P(CommandWait, WritesWaitsReadsBackAndEndsAsTheDriveAnswers) {
    const WaitCase& c = GetParam();
    const int reg = commandRegister(c.command);
    // Set before linking, so that connecting brings 1234 onto the page; the check after link()
    // makes sure of this starting value.
    drive().setRegister(11, 1234); // undone by a factory reset
    link();
    ASSERT_EQ(field(2, TAB2_R11), 1234);
    drive().setRegister(4, 555); // after connecting: only a reread shows it
    LangEnglish = c.english;
    // Planned only after linking, so the fault strikes the command's requests and not those of the
    // connection.
    drive().setFaultPlan(c.fault);

    // The callback returns only when the command is over, so the difference covers the whole wait.
    // Only a lower bound is checked because the drive's own time is added to it.
    const qint64 start = WaitClockMs();
    EXPECT_EQ(press(c.command), 0);
    EXPECT_GE(WaitClockMs() - start, 3000);

    // For a reset that is read again this gives a write of 1 to register 91, a read of register
    // 91, then a read of 90 registers from 1. The exact comparison also rules out retries and
    // stray polls.
    std::vector<Request> expected{Write(reg, 1), Read(reg, 1)};
    if (c.reread) expected.push_back(Read(1, 90));
    EXPECT_EQ(Requests(drive()), expected);
    // Must stop the test on an empty list, since begin() + 1 below would then be past the end.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    const std::vector<PopupSeen> shown = seen();
    EXPECT_EQ(std::vector<PopupSeen>(shown.begin() + 1, shown.end()), c.afterConfirm);
    // Starts at 1 because the confirmation is asked before the command takes the bus.
    for (size_t i = 1; i < popups.size(); ++i) {
        EXPECT_EQ(popups[i].busBusy, 1) << "reported while the command holds the bus";
        // In these cases "Fehler" is the title of the success messages. Two requests, the write
        // and the read-back, mean that the message came before the reread was sent.
        if (popups[i].title == "Fehler") {
            EXPECT_EQ(requestsAtPopup[i], 2u) << "success comes first";
        }
    }
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, c.linkedAfter ? 1 : 0);
    EXPECT_EQ(ComOpen, c.linkedAfter ? 1 : 0);
    int liveR4 = 0;
    GetCtrlVal(PanelHandle, PANEL_LIVE_R4, &liveR4);
    // Register 4 was changed behind the tool's back, so 555 appears only if the reread was sent
    // and answered. After a save, or when the reread fails, the page keeps the old value.
    EXPECT_EQ(liveR4 == 555, c.reread && c.linkedAfter) << "the pages show the reread values";
    EXPECT_EQ(field(2, TAB2_R11), c.r11Shown);
}

// ResetStillBusy gets a valid read-back, so it shows no success but still rereads, and finds 1234
// because the reset has not happened yet. ResetRereadFails also ends at 1234, but there because
// the page was never refreshed.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandWait,
    testing::Values(
        WaitCase{"SaveEnglish",
                 Command::Save,
                 1,
                 {},
                 {Message("Fehler", kSuccessFullWidth)},
                 false,
                 true,
                 1234},
        WaitCase{
            "SaveGerman", Command::Save, 0, {}, {Message("Fehler", "Erfolg!")}, false, true, 1234},
        // The command write is not examined: a differing echo changes nothing.
        WaitCase{"ResetAfterDifferingEcho",
                 Command::Reset,
                 1,
                 {sim::Fault::DifferingEcho, 1},
                 {Message("Fehler", "Reset success.")},
                 true,
                 true,
                 4000},
        WaitCase{"ResetStillBusy", Command::Reset, 0, {}, {}, true, true, 1234},
        WaitCase{
            "ResetRereadFails",
            Command::Reset,
            1,
            {sim::Fault::WrongSlave, 3},
            {Message("Fehler", "Reset success."), Message("Communication error", "invail device.")},
            true,
            false,
            1234},
        // A failed read-back ends the command silently and keeps the link.
        WaitCase{"ResetReadBackFails",
                 Command::Reset,
                 1,
                 {sim::Fault::BadCrc, 2},
                 {},
                 false,
                 true,
                 1234}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// A command pressed while the bus is held asks once, waits in the queue and runs after the
// holder without asking again.
TEST_F(DriveCommandTest, QueuedCommandRunsAfterTheHolderWithoutAskingAgain) {
    link();
    LangEnglish = 1;
    ASSERT_TRUE(TakeBus([] {}));
    EXPECT_EQ(press(Command::Save), 0);
    EXPECT_EQ(QueuedBusOperations(), 1);
    // Confirming alone sends nothing: while another operation holds the bus, the write stays in
    // the queue.
    EXPECT_TRUE(Requests(drive()).empty());

    ReleaseBus();
    // The confirmation is already the first popup, so the second one is the command's result. A
    // repeated confirmation would also end this wait, which is why the texts are compared next.
    ASSERT_TRUE(ProcessEventsUntil([&] { return popups.size() == 2; }, 6000));
    EXPECT_EQ(seen(), (std::vector<PopupSeen>{Confirm("Save to Driver", "When saving parameters, "
                                                                        "please keep the motor "
                                                                        "stationary."),
                                              Message("Fehler", kSuccessFullWidth)}));
    // A save changes no settings on the pages, so no reread follows the read-back.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(90, 1), Read(90, 1)}));
    EXPECT_EQ(BusBusy, 0);
}

} // namespace
