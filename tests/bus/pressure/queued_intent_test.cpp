// Operations queued behind another keep what the user did at the moment of the action, and motion
// is never started late or left running.
#include "app/vortana_morvex.h"
#include "bus/bus_rule.h"
#include "commissioning/motion_test.h"
#include "localization/message_texts.h"
#include "modbus/frame_tap.h"
#include "params/drive_commands.h"
#include "params/parameter_editing.h"
#include "params/parameter_file_format.h"
#include "params/parameter_files.h"
#include "platform/serial/serial_port.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/simulated_time.h"

#include "support/frame_pins.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kFilterRegister = 22; // TAB1_R22, factory value 10
constexpr int kMotionCommand = 76;
constexpr int kSaveRegister = 90;
constexpr int kResetRegister = 91;

class QueuedIntentFixture : public MainWindowTest {
protected:
    // Runs `inside` in the 3 s wait of the save or reset started next, right after the drive
    // answered its command write: the bus is held, as it is 0.3 s into that wait.
    void DuringTheCommandWait(int commandRegister, std::function<void()> inside) {
        m_inTheWait.reset();
        m_inTheWait.emplace(Write(commandRegister, 1), std::move(inside));
    }
    bool RanInTheWait() const { return m_inTheWait && m_inTheWait->ran(); }
    void FactoryReset() {
        RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);
    }
    void SaveToDrive() {
        SaveToDriver_CB(PanelHandle, PANEL_SAVE_TO_DRIVE, EVENT_COMMIT, nullptr, 0, 0);
    }
    void Motion(int button, int event) { MotionTestCB(page(6), button, event, nullptr, 0, 0); }
    bool AllDone() {
        return ProcessEventsUntil([] { return QueuedBusOperations() == 0 && BusBusy == 0; }, 8000);
    }
    bool Wrote(int reg, int value) {
        const auto all = writes();
        return std::find(all.begin(), all.end(), WrittenRegister{reg, value}) != all.end();
    }
    bool WroteTo(int reg) {
        const auto all = writes();
        return std::any_of(all.begin(), all.end(), [reg](auto& w) { return w.reg == reg; });
    }

private:
    std::optional<AfterAnswer> m_inTheWait;
};

// What these cases check is the order of operations and what reaches the drive: their 3 s
// command waits pass in simulated time.
class QueuedIntentTest : public QueuedIntentFixture {
    SimulatedTime m_simulatedTime;
};

TEST_F(QueuedIntentTest, EditQueuedBehindAFactoryResetSendsTheValueCommitted) {
    drive().setRegister(kFilterRegister, 33);
    linkDriveQuietly();
    DuringTheCommandWait(kResetRegister, [&] {
        SetCtrlVal(page(1), TAB1_R22, 77);
        ParaSet_CB1(page(1), TAB1_R22, EVENT_COMMIT, nullptr, 0, 0);
    });
    FactoryReset();
    ASSERT_TRUE(AllDone());
    ASSERT_TRUE(RanInTheWait());
    EXPECT_TRUE(Wrote(kFilterRegister, 77));
    EXPECT_FALSE(Wrote(kFilterRegister, 10)) << "the reset's refresh must not be sent as the edit";
    EXPECT_EQ(drive().registerValue(kFilterRegister), 77);
    EXPECT_EQ(field(1, TAB1_R22), 77);
}

TEST_F(QueuedIntentTest, FileLoadedDuringAFactoryResetLeavesThePagesShowingTheDrive) {
    linkDriveQuietly();
    FileRegisters entries{};
    std::copy_n(MB_Data.begin(), kFileRegisterCount, entries.begin());
    entries[kFilterRegister] = 55;
    entries[21] = 1234;
    QTemporaryDir dir;
    const QString path = dir.filePath("set.qxcfg");
    const ParameterFileBytes bytes = EncodeParameterFile(entries);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize);
    file.close();

    DuringTheCommandWait(kResetRegister, [&] {
        fileAnswers.push_back(path.toStdString());
        LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
    });
    FactoryReset();
    ASSERT_TRUE(AllDone());
    ASSERT_TRUE(RanInTheWait());
    EXPECT_EQ(drive().registerValue(kFilterRegister), 55);
    EXPECT_EQ(drive().registerValue(21), 1234);
    EXPECT_EQ(field(1, TAB1_R22), 55) << "the page shows what the drive holds";
    EXPECT_EQ(field(1, TAB1_R21), 1234);
    EXPECT_EQ(MB_Data[kFilterRegister], 55);
}

// A hold-to-run press that waits in the queue (a 3 s save holds the bus) and is released before
// its turn sends neither the press nor its stop.
TEST_F(QueuedIntentTest, QueuedPressReleasedBeforeItsTurnSendsNothing) {
    linkDriveQuietly();
    for (const int release : {EVENT_COMMIT, EVENT_PRESS_LOST}) {
        SCOPED_TRACE(release);
        clearFrames();
        DuringTheCommandWait(kSaveRegister, [&] {
            Motion(TAB6_HOLD_CMD4, EVENT_LEFT_CLICK);
            Motion(TAB6_HOLD_CMD4, release);
        });
        SaveToDrive();
        ASSERT_TRUE(AllDone());
        ASSERT_TRUE(RanInTheWait());
        EXPECT_FALSE(WroteTo(kMotionCommand));
        EXPECT_FALSE(MotionCommandActive());
    }
}

// The motor runs on start command 1; a hold-to-run click during a save's 3 s wait is queued
// and released before its turn. The press is dropped, but its stop still reaches the drive once
// the save has freed the bus: the motor is never left running.
TEST_F(QueuedIntentTest, QueuedPressReleasedWhileAMotionRunsStillStopsIt) {
    linkDriveQuietly();
    for (const int release : {EVENT_COMMIT, EVENT_PRESS_LOST}) {
        SCOPED_TRACE(release);
        clearFrames();
        Motion(TAB6_START_CMD1, EVENT_LEFT_CLICK);
        Motion(TAB6_START_CMD1, EVENT_COMMIT);
        ASSERT_TRUE(MotionCommandActive());
        DuringTheCommandWait(kSaveRegister, [&] {
            Motion(TAB6_HOLD_CMD3, EVENT_LEFT_CLICK);
            Motion(TAB6_HOLD_CMD3, release);
        });
        SaveToDrive();
        ASSERT_TRUE(AllDone());
        ASSERT_TRUE(RanInTheWait());
        const std::vector<Request> sent = requests();
        EXPECT_EQ(sent, (std::vector<Request>{Write(kMotionCommand, 1), Write(kSaveRegister, 1),
                                              Read(kSaveRegister, 1), Write(kMotionCommand, 0)}));
        EXPECT_FALSE(MotionCommandActive());
        EXPECT_EQ(drive().registerValue(kMotionCommand), 0);
    }
}

// A queued press whose turn has come is on its way: a release during its own write is an
// ordinary release and stops the motor right after the press.
TEST_F(QueuedIntentTest, ReleaseDuringAQueuedPressWriteStopsAfterIt) {
    linkDriveQuietly();
    struct Release {
        int page;
        bool done = false;
    } release{page(6)};
    // When the press goes out, its button is released inside the press's write pause.
    SetFrameObserver(
        [](const TappedFrame& frame, void* context) {
            auto* r = static_cast<Release*>(context);
            if (frame.direction != FrameDirection::Sent || r->done) return;
            if (DecodeRequest(frame.bytes) != Write(kMotionCommand, 4)) return;
            r->done = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [panel = r->page] {
                MotionTestCB(panel, TAB6_HOLD_CMD4, EVENT_COMMIT, nullptr, 0, 0);
            });
        },
        &release);
    DuringNextWait([&] { Motion(TAB6_HOLD_CMD4, EVENT_LEFT_CLICK); }); // queued behind the edit
    ParaSet_CB2(page(2), TAB2_R16, EVENT_COMMIT, nullptr, 0, 0);
    const bool allDone = AllDone();
    SetFrameObserver(nullptr, nullptr);
    ASSERT_TRUE(allDone);
    ASSERT_TRUE(release.done);
    const std::vector<WrittenRegister> all = writes();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(std::vector<WrittenRegister>(all.end() - 2, all.end()),
              (std::vector<WrittenRegister>{{kMotionCommand, 4}, {kMotionCommand, 0}}));
    EXPECT_FALSE(MotionCommandActive());
}

TEST_F(QueuedIntentTest, LostPressSendsTheStop) {
    linkDriveQuietly();
    Motion(TAB6_HOLD_CMD3, EVENT_LEFT_CLICK);
    Motion(TAB6_HOLD_CMD3, EVENT_PRESS_LOST);
    ASSERT_TRUE(AllDone());
    EXPECT_EQ(writes(), (std::vector<WrittenRegister>{{kMotionCommand, 3}, {kMotionCommand, 0}}));
    EXPECT_FALSE(MotionCommandActive());
}

struct StartCase {
    const char* name;
    bool longHolder; // a 3 s save, or a 10 ms edit write
    bool sent;
};

// The half second a start may wait is measured on the wait clock, as the waits it sits out.
class QueuedStart : public QueuedIntentTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QueuedStart, IsSentOnlyWhenItWaitedAtMostHalfASecond) {
    linkDriveQuietly();
    const StartCase& c = GetParam();
    if (c.longHolder) {
        DuringTheCommandWait(kSaveRegister, [&] { Motion(TAB6_START_CMD1, EVENT_LEFT_CLICK); });
        SaveToDrive();
        ASSERT_TRUE(RanInTheWait());
    } else {
        DuringNextWait([&] { Motion(TAB6_START_CMD1, EVENT_LEFT_CLICK); });
        ParaSet_CB2(page(2), TAB2_R16, EVENT_COMMIT, nullptr, 0, 0);
    }
    ASSERT_TRUE(AllDone());
    EXPECT_EQ(Wrote(kMotionCommand, 1), c.sent);
    std::string status;
    GetPanelStatusText(PanelHandle, &status);
    EXPECT_EQ(status, c.sent ? "" : Tr(texts::kStartDropped));
    EXPECT_TRUE(std::none_of(popups.begin(), popups.end(), [](const RecordedPopup& p) {
        return p.text == Tr(texts::kStartDropped);
    })) << "said without a modal popup";
}

INSTANTIATE_TEST_SUITE_P(Holders, QueuedStart,
                         ::testing::Values(StartCase{"BehindASave", true, false},
                                           StartCase{"BehindAnEdit", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueuedIntentTest, QuitWhileAMotionRunsStopsItBeforeThePortCloses) {
    linkDriveQuietly();
    Motion(TAB6_START_CMD2, EVENT_LEFT_CLICK);
    ASSERT_TRUE(AllDone());
    ASSERT_TRUE(MotionCommandActive());
    quitCB(PanelHandle, PANEL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(DriveHasHandled(drive(), Write(kMotionCommand, 0)));
    EXPECT_EQ(writes(), (std::vector<WrittenRegister>{{kMotionCommand, 2}, {kMotionCommand, 0}}));
    EXPECT_EQ(ComOpen, 0);
}

TEST_F(QueuedIntentTest, QuitWithoutAMotionSendsNothing) {
    linkDriveQuietly();
    quitCB(PanelHandle, PANEL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    QThread::msleep(100);
    EXPECT_TRUE(frames().empty());
}

} // namespace
