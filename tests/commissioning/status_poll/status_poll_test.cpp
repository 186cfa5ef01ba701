// The status poll against the simulated drive: what a tick shows, when it stays silent, and
// how a failed read ends polling.
#include "app/vortana_morvex.h"
#include "bus/bus_rule.h"
#include "commissioning/live_feed.h"
#include "commissioning/status_poll.h"
#include "params/parameter_editing.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The indicators in the order of bits 5, 3, 1, 8, 10, 9 of register 3.
constexpr std::array kLeds{PANEL_STATUS_BIT5, PANEL_STATUS_BIT3,  PANEL_STATUS_BIT1,
                           PANEL_STATUS_BIT8, PANEL_STATUS_BIT10, PANEL_STATUS_BIT9};

// The defaulted comparison is exact for r2 too, so a computed voltage needs its own tolerance
// check first.
struct LiveDisplay {
    double r2;
    int r4, r5r6, r7, r8;
    std::array<int, 6> leds;
    bool operator==(const LiveDisplay&) const = default;
};

void PrintTo(const LiveDisplay& d, std::ostream* os) {
    *os << "R2 " << d.r2 << ", R4 " << d.r4 << ", R5/R6 " << d.r5r6 << ", R7 " << d.r7 << ", R8 "
        << d.r8 << ", LEDs";
    for (int led : d.leds)
        *os << ' ' << led;
}

// Reads the controls themselves rather than the register image, so the tests judge what the user
// sees.
LiveDisplay shownLiveValues() {
    LiveDisplay d{};
    GetCtrlVal(PanelHandle, PANEL_LIVE_R2, &d.r2);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R4, &d.r4);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R5_R6, &d.r5r6);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R7, &d.r7);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R8, &d.r8);
    for (size_t i = 0; i < kLeds.size(); ++i)
        GetCtrlVal(PanelHandle, kLeds[i], &d.leds[i]);
    return d;
}

class StatusPollTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        linkDriveQuietly();
        // Linking comes first, so that a popup from it cannot count against the test.
        popups.clear();
    }

    // Calls the timer callback directly, so a poll has ended when this returns and no test depends
    // on the real timer. Another event can be passed to check that it is ignored.
    static int tick(int event = EVENT_TIMER_TICK) {
        return TIMERCB(PanelHandle, PANEL_TIMER, event, nullptr, 0, 0);
    }

    // Registers 2..8 of the drive, pinned to these values.
    void setLiveBlock(const std::array<uint16_t, 7>& values) {
        for (int k = 0; k < 7; ++k)
            drive().setRegister(2 + k, values[k]);
    }
};

struct LiveBlockCase {
    const char* what;
    std::array<uint16_t, 7> registers; // 2..8
    uint16_t reg9;
    LiveDisplay shown;
};

void PrintTo(const LiveBlockCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TickShows : public StatusPollTest, public ::testing::WithParamInterface<LiveBlockCase> {};

TEST_P(TickShows, TheLiveBlockAndRefreshesTheBitFieldCaches) {
    const LiveBlockCase& c = GetParam();
    setLiveBlock(c.registers);
    drive().setRegister(9, c.reg9);
    // One more than the cache holds, so the later check can pass only if the tick really copied
    // the value.
    const int32_t reg10 = Reg10Cache + 1;
    MB_Data[10] = reg10; // not polled: the cache takes whatever the image holds
    clearFrames();
    std::vector<LiveBlock> heard;
    LiveDisplay shownWhenHeard{};
    AddLiveBlockListener([&](const LiveBlock& b) {
        heard.push_back(b);
        // The display is captured inside the listener, which proves that the window was updated
        // before the listener ran.
        shownWhenHeard = shownLiveValues();
    });

    EXPECT_EQ(tick(), 0);

    // One request covers registers 2 to 9: the seven of the live band and register 9 for its
    // cache.
    EXPECT_EQ(Requests(drive()), std::vector<Request>{Read(2, 8)});
    EXPECT_EQ(LastResult, 0);
    EXPECT_EQ(BusBusy, 0);
    const LiveDisplay shown = shownLiveValues();
    EXPECT_NEAR(shown.r2, c.shown.r2, 1e-9);
    // R2 was checked with a tolerance just above; putting the shown value into the expected one
    // leaves the exact comparison to the other fields.
    EXPECT_EQ(shown, (LiveDisplay{shown.r2, c.shown.r4, c.shown.r5r6, c.shown.r7, c.shown.r8,
                                  c.shown.leds}));
    EXPECT_EQ(Reg9Cache, c.reg9);
    EXPECT_EQ(Reg10Cache, reg10);
    EXPECT_TRUE(popups.empty());
    // Listeners hear the block as read, once the window shows it.
    ASSERT_EQ(heard.size(), 1u);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(heard[0].reg(2 + k), c.registers[k]) << "register " << 2 + k;
    EXPECT_EQ(heard[0].reg(9), c.reg9);
    EXPECT_TRUE(heard[0].readAt.isValid());
    EXPECT_EQ(shownWhenHeard, shown);
}

// Status 1314 is 2 + 32 + 256 + 1024, bits 1, 5, 8 and 10, which in the order 5, 3, 1, 8, 10, 9
// gives 1, 0, 1, 1, 1, 0. Its complement lights just the other two indicators, bits 3 and 9. In
// the pair, register 5 is the low word and register 6 the high one, so 0 and 32768 give INT32_MIN.
// Register 4 stays unsigned, while 7 and 8 are read as signed 16-bit values.
INSTANTIATE_TEST_SUITE_P(StatusPoll, TickShows,
                         ::testing::Values(
                             // 655.35, 65535, status 1314, 1 + 2 x 65536, -1, -32768
                             LiveBlockCase{"upper ends",
                                           {65535, 1314, 65535, 1, 2, 65535, 32768},
                                           0x00A5,
                                           {655.35, 65535, 131073, -1, -32768, {1, 0, 1, 1, 1, 0}}},
                             // 0.01, 0, the other status bits, pair -1, 32767, 1
                             LiveBlockCase{
                                 "lower ends",
                                 {1, static_cast<uint16_t>(~1314), 0, 65535, 65535, 32767, 1},
                                 0xFF5A,
                                 {0.01, 0, -1, 32767, 1, {0, 1, 0, 0, 0, 1}}},
                             // status bits 0, 2, 4, 6, 7, 11..15 never show
                             LiveBlockCase{"most negative pair",
                                           {0, 0xF8D5, 4000, 0, 32768, 32768, 65535},
                                           0,
                                           {0.0, 4000, INT32_MIN, -32768, -1, {0, 0, 0, 0, 0, 0}}}),
                         NameFromWhat());

// A tick that may not use the bus sends nothing, shows nothing new and leaves the bus as it was.
TEST_F(StatusPollTest, TickStaysSilentWhenItMayNotPoll) {
    // A first successful poll gives the window known values, against which the silent ticks are
    // compared at the end.
    setLiveBlock({1234, 0xFFFF, 4321, 7, 0, 9, 10});
    ASSERT_EQ(tick(), 0);
    const LiveDisplay before = shownLiveValues();
    setLiveBlock({1, 0, 2, 3, 4, 5, 6}); // what a poll would now show
    // A marker value that differs from what a poll would read, so an unwanted refresh of the cache
    // shows up.
    Reg9Cache = 77;
    clearFrames();
    int heard = 0;
    AddLiveBlockListener([&](const LiveBlock&) { ++heard; });

    {
        SCOPED_TRACE("not a tick");
        EXPECT_EQ(tick(EVENT_COMMIT), 0);
        EXPECT_TRUE(Requests(drive()).empty());
    }
    {
        SCOPED_TRACE("bus held by another operation");
        ASSERT_TRUE(TakeBus([] {}));
        EXPECT_EQ(tick(), 0);
        // The dropped tick must not release a bus it did not take, so the flag still belongs to
        // the holder.
        EXPECT_EQ(BusBusy, 1);
        EXPECT_EQ(QueuedBusOperations(), 0) << "a tick is dropped, never queued";
        // Released before the next part, so that the missing link is then the one reason for
        // silence.
        ReleaseBus();
        EXPECT_TRUE(Requests(drive()).empty());
    }
    {
        SCOPED_TRACE("no drive linked");
        // This part comes last because the others need a linked drive to show that the event or
        // the held bus stops the poll.
        disconnectDrive();
        ASSERT_EQ(DriverLinked, 0);
        clearFrames();
        EXPECT_EQ(tick(), 0);
        EXPECT_TRUE(Requests(drive()).empty());
        EXPECT_EQ(BusBusy, 0);
    }
    EXPECT_EQ(shownLiveValues(), before);
    EXPECT_EQ(Reg9Cache, 77);
    EXPECT_EQ(heard, 0) << "a silent tick reaches no listener";
    EXPECT_TRUE(popups.empty());
}

TEST_F(StatusPollTest, TickInsideAWritePauseIsDroppedAndSendsNothing) {
    // Stays -1 if the hook never runs, so the test cannot pass without a tick inside the write.
    int busAtTick = -1;
    DuringNextWait([&] {
        busAtTick = BusBusy;
        tick();
    });
    SetCtrlVal(page(2), TAB2_R11, 1234);
    // The commit writes register 11, pauses and reads it back; the hook fires in that pause, while
    // the write still holds the bus.
    ParaSet_CB2(page(2), TAB2_R11, EVENT_COMMIT, nullptr, 0, 0);

    EXPECT_EQ(busAtTick, 1) << "the tick did not come inside the write";
    // A poll that slipped in would appear as a Read(2, 8) between the write and its read-back.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(11, 1234), Read(11, 1)}));
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(QueuedBusOperations(), 0);
}

TEST_F(StatusPollTest, FailedReadReportsOnceAfterReleasingTheBusAndLaterTicksIdle) {
    setLiveBlock({2400, 1314, 100, 5, 0, 1, 2});
    ASSERT_EQ(tick(), 0);
    const LiveDisplay before = shownLiveValues();
    const int32_t reg9Before = Reg9Cache;
    // The drive now holds different values, so a display filled from the damaged reply would
    // differ from the one saved before.
    setLiveBlock({1, 0, 2, 3, 4, 5, 6});
    // The fault hits the first request from here on, which is the read of the next tick.
    drive().setFaultPlan({sim::Fault::BadCrc, 1});
    clearFrames();

    EXPECT_EQ(tick(), 0);

    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Kommunikationsfehler");
    EXPECT_EQ(popups[0].text, "CRC error");
    // Each recorded popup keeps the bus flag as it was when the message came up, which makes the
    // order of release and report testable.
    EXPECT_EQ(popups[0].busBusy, 0) << "the bus is released before the failure is reported";
    EXPECT_EQ(LastResult, 3);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(shownLiveValues(), before);
    EXPECT_EQ(Reg9Cache, reg9Before);

    // The failure cleared the link flag, so these ticks take the same silent path as with no drive
    // linked: the log still holds the one failed read, and no second message appears.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tick(), 0);
    EXPECT_EQ(Requests(drive()), std::vector<Request>{Read(2, 8)});
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(BusBusy, 0);
}

} // namespace
