// Quitting during any wait of a drive operation ends the event loop at once and sends nothing
// more; the program runs its real event loop here, as it does for the user. The waits run in
// simulated time: the quit is pinned to the request the wait follows, and "at once" is measured
// on the tool's clock, which a wait that ran to its end would have moved past its end.
#include "app/vortana_morvex.h"
#include "channel/step_sequence.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/graph_state.h"
#include "commissioning/step_test.h"
#include "params/drive_commands.h"
#include "params/parameter_file_format.h"
#include "params/parameter_files.h"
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
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Declared ahead because the two types need each other: a case's start function takes the fixture,
// and the fixture is parameterised by the case.
class QuitTest;

struct QuitCase {
    const char* name;
    std::function<void(QuitTest&)> start; // the operation, started from the event loop
    AfterAnswer::Match before;            // the wait follows the answer to this request
    std::function<bool()> inTheWait;      // holds while the operation is in that wait
    std::chrono::milliseconds naturalEnd; // when the wait would end by itself, from the start,
                                          // on the tool's clock
    long baudRate = 0;                    // the drive's pace; 0: none
    // In real time: a wait whose own loop ignored the quit would then last its whole time,
    // which simulated time, where a wait lasts a moment, cannot show.
    bool realTime = false;
};

AfterAnswer::Match Is(const Request& request) {
    return [request](const Request& r) { return r == request; };
}

class QuitTest : public MainWindowTest, public ::testing::WithParamInterface<QuitCase> {
public:
    QuitTest() {
        if (!GetParam().realTime) m_simulatedTime.emplace();
    }

    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.model.stepTestDelay = 8s; // a step test that keeps polling
        options.baudRate = GetParam().baudRate;
        return options;
    }

    // The settings go into the controls before the callback runs, because the callback gets no
    // values through its arguments. A sample time of 500 belongs to the case with a 10 s wait.
    void Record(int sampleTime, int pauseMs, int continuous) {
        SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, sampleTime);
        SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, pauseMs);
        SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, continuous);
        SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
        DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
    }

    void LoadFile() {
        FileRegisters entries{};
        // Writes the register values the program already holds back to a file, so the load has a
        // complete set to send.
        std::copy_n(MB_Data.begin(), kFileRegisterCount, entries.begin());
        const QString path = m_dir.filePath("set.qxcfg");
        const ParameterFileBytes bytes = EncodeParameterFile(entries);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize);
        file.close();
        // The answer to the file selection has to be waiting before the callback asks for it.
        fileAnswers.push_back(path.toStdString());
        LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
    }

private:
    std::optional<SimulatedTime> m_simulatedTime;
    // A member rather than a local, so the directory and its file last as long as the fixture;
    // QTemporaryDir deletes them when destroyed.
    QTemporaryDir m_dir;
};

TEST_P(QuitTest, EndsTheEventLoopAtOnceAndSendsNothingMore) {
    const QuitCase& c = GetParam();
    linkDriveQuietly();
    qint64 startedAt = -1; // on the tool's clock
    qint64 quitAt = -1;
    size_t framesAtQuit = 0;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        startedAt = WaitClockMs();
        c.start(*this);
    });
    // At the first event processing after the answer, i.e. in the wait that follows it. Outside
    // that wait the quit still ends the loop, and the case fails below.
    const AfterAnswer quit(c.before, [&] {
        if (c.inTheWait()) {
            QThread::msleep(20); // a request already on its way lands in the log first
            framesAtQuit = frames().size();
            quitAt = WaitClockMs() - startedAt;
        }
        quitCB(PanelHandle, PANEL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    });
    RunUserInterface();
    const qint64 endedAt = WaitClockMs() - startedAt;

    ASSERT_GE(quitAt, 0) << "the wait was never reached";
    EXPECT_LT(endedAt, c.naturalEnd.count()) << "the loop ended before the wait would have";
    QThread::msleep(100);
    EXPECT_EQ(frames().size(), framesAtQuit) << "nothing is sent after the quit";
    EXPECT_EQ(ComOpen, 0);
    EXPECT_TRUE(std::none_of(popups.begin(), popups.end(), [](const RecordedPopup& p) {
        return p.title == "Kommunikationsfehler";
    })) << "no failure message after the user quit";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, QuitTest,
    ::testing::Values(
        // The command wait follows the command write.
        QuitCase{"FactoryResetWait",
                 [](QuitTest&) {
                     RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 Is(Write(91, 1)), [] { return BusBusy == 1; }, 3000ms, 0, true},
        // The pause before the second poll follows the first.
        QuitCase{"StepTestPolls",
                 [](QuitTest&) {
                     iStepTest_CB(TabPage(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 Is(Read(kStepControlRegister, 1)), [] { return BusBusy == 1; }, 6000ms},
        // The recording's wait follows its trigger.
        QuitCase{"RecordingWait", [](QuitTest& t) { t.Record(500, 0, 0); }, Is(Write(83, 1)),
                 [] { return BusBusy == 0; }, 10000ms},
        // The pause follows the last read of the samples.
        QuitCase{"RecordingPause", [](QuitTest& t) { t.Record(20, 60000, 1); }, Is(Read(800, 100)),
                 [] { return GraphPlotState == kGraphShowsAcqPlots && BusBusy == 0; }, 60000ms},
        // A download that takes its time, on a slow line: the quit comes a few registers in,
        // in the pause of the write after register 10.
        QuitCase{"Download", [](QuitTest& t) { t.LoadFile(); },
                 [](const Request& r) { return r.function == kFunctionWriteSingle && r.reg == 10; },
                 [] { return ProgressPopup > 0; }, 1500ms, 9600}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
