// Quitting during any wait of a drive operation ends the event loop at once and sends nothing
// more; the program runs its real event loop here, as it does for the user.
#include "app/vortana_morvex.h"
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

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Declared ahead because the two types need each other: a case's start function takes the fixture,
// and the fixture is parameterised by the case.
class QuitTest;

struct QuitCase {
    const char* name;
    std::function<void(QuitTest&)> start; // the operation, started from the event loop
    std::function<bool()> inTheWait;      // quit once this holds (polled every 20 ms)
    std::chrono::milliseconds naturalEnd; // when the wait would end by itself, from the start
};

class QuitTest : public MainWindowTest, public ::testing::WithParamInterface<QuitCase> {
public:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.model.stepTestDelay = 8s; // a step test that keeps polling
        options.baudRate = 9600;          // a download that takes its time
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
    // A member rather than a local, so the directory and its file last as long as the fixture;
    // QTemporaryDir deletes them when destroyed.
    QTemporaryDir m_dir;
};

TEST_P(QuitTest, EndsTheEventLoopAtOnceAndSendsNothingMore) {
    const QuitCase& c = GetParam();
    linkDriveQuietly();
    QElapsedTimer clock;
    qint64 quitAt = -1;
    size_t framesAtQuit = 0;
    // Started from inside the event loop, with the clock set going just before it, so elapsed
    // times compare directly with naturalEnd. The locals captured by reference stay valid because
    // RunUserInterface returns before they go.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        clock.start();
        c.start(*this);
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Quits once only, and not before 200 ms: a condition such as BusBusy == 0 already holds
        // before a recording has begun its wait.
        if (quitAt >= 0 || !clock.isValid() || clock.elapsed() < 200 || !c.inTheWait()) return;
        QThread::msleep(20); // a request already on its way lands in the log first
        // Counted before the quit callback, so a frame sent by the quit itself would also fail the
        // comparison below.
        framesAtQuit = frames().size();
        // Set before the callback, so a timer tick handled inside it cannot quit a second time.
        quitAt = clock.elapsed();
        quitCB(PanelHandle, PANEL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    });
    poll.start(20);
    RunUserInterface();
    const qint64 endedAt = clock.elapsed();
    poll.stop();

    ASSERT_GE(quitAt, 0) << "the wait was never reached";
    EXPECT_LT(endedAt, c.naturalEnd.count()) << "the loop ended before the wait would have";
    // Gives a frame sent late time to reach the log before the count is compared.
    QThread::msleep(100);
    EXPECT_EQ(frames().size(), framesAtQuit) << "nothing is sent after the quit";
    EXPECT_EQ(ComOpen, 0);
    EXPECT_TRUE(std::none_of(popups.begin(), popups.end(), [](const RecordedPopup& p) {
        return p.title == "Kommunikationsfehler";
    })) << "no failure message after the user quit";
}

// Each condition picks out one wait. A recording waits with the bus free, so BusBusy == 0 marks
// it; its pause leaves the bus free too, and is told apart by the plots already being shown. The
// download is recognised by its open progress popup.
INSTANTIATE_TEST_SUITE_P(
    Waits, QuitTest,
    ::testing::Values(
        QuitCase{"FactoryResetWait",
                 [](QuitTest&) {
                     RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 [] { return BusBusy == 1; }, 3000ms},
        QuitCase{"StepTestPolls",
                 [](QuitTest&) {
                     // The simulated drive holds the step test back for 8 s, so it is still
                     // polling when the quit comes shortly after 200 ms.
                     iStepTest_CB(TabPage(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 [] { return BusBusy == 1; }, 6000ms},
        QuitCase{"RecordingWait", [](QuitTest& t) { t.Record(500, 0, 0); },
                 [] { return BusBusy == 0; }, 10000ms},
        QuitCase{"RecordingPause", [](QuitTest& t) { t.Record(20, 60000, 1); },
                 [] { return GraphPlotState == kGraphShowsAcqPlots && BusBusy == 0; }, 60000ms},
        QuitCase{"Download", [](QuitTest& t) { t.LoadFile(); }, [] { return ProgressPopup > 0; },
                 1500ms}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
