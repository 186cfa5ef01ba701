// The current step test against the simulated drive, drawn on the real graph. Its waits (the
// write pauses, the 0.2 s before each poll) run in simulated time.
#include "bus/bus_rule.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/graph_state.h"
#include "commissioning/motion_test.h"
#include "commissioning/step_test.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/drive_options.h"
#include "support/frame_pins.h"
#include "support/graph_checks.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <QCoreApplication>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// The order is that of the drive's registers: setSettings({1500, 20, 300, 40}) is expected to
// arrive as 1500 in register 46 up to 40 in register 49.
constexpr int kSettings[] = {TAB3_STEP_PARAM_1, TAB3_STEP_PARAM_2, TAB3_STEP_PARAM_3,
                             TAB3_STEP_PARAM_4};

class StepTest : public MonitorTest {
protected:
    sim::DriveSimOptions driveOptions() const override { return QuickStepTestDrive(); }

    int start() { return iStepTest_CB(page(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0); }
    int startButtonDimmed() { return dimmed(page(3), TAB3_STEP_TEST_START); }

    // Values pair with kSettings by position, so at most four may be passed; a shorter list leaves
    // the remaining controls as they are.
    void setSettings(const std::vector<int>& values) {
        for (size_t k = 0; k < values.size(); ++k)
            SetCtrlVal(page(3), kSettings[k], values[k]);
    }

    // The drive's sample registers 100..199 as signed values.
    std::vector<double> driveSamples() {
        std::vector<double> out;
        for (int k = 0; k < kStepSampleCount; ++k)
            out.push_back(Signed16View(drive().registerValue(100 + k)));
        return out;
    }

    // A plot drawn by hand that a step test must not touch.
    int drawForeignStepPlot() {
        // The handle and the graph state are set together, so the graph looks as it does after a
        // finished step test. A test that fails must leave this plot standing, one that succeeds
        // must replace it.
        const int32_t y[3] = {7, 8, 9};
        StepPlotHandle = PlotY(PanelHandle, PANEL_GRAPH, y, 3, VAL_GREEN);
        GraphPlotState = kGraphShowsStepPlot;
        return StepPlotHandle;
    }

private:
    SimulatedTime m_simulatedTime;
};

TEST_F(StepTest, SendsTheSettingsAndDrawsTheCurrentInRed) {
    linkDriveQuietly();
    setSettings({1500, 20, 300, 40});
    EXPECT_EQ(start(), 0);

    // Four settings, the start written to register 50, one poll of that register and one read of
    // 100 samples. The single poll holds because the drive from QuickStepTestDrive has finished
    // its step by then; a slower one would add further Read(50, 1) entries.
    const std::vector<Request> expected = {Write(46, 1500), Write(47, 20), Write(48, 300),
                                           Write(49, 40),   Write(50, 1),  Read(50, 1),
                                           Read(100, 100)};
    EXPECT_EQ(requests(), expected);
    const std::vector<int> plots = ShownPlotHandles();
    ASSERT_EQ(plots.size(), 1u);
    const ShownPlot plot = ShownPlotOf(plots[0]);
    EXPECT_EQ(plot.y, driveSamples());
    EXPECT_EQ(plot.color, 0xFF0000);
    EXPECT_EQ(plot.yAxis, VAL_LEFT_YAXIS);
    EXPECT_EQ(plot.legend, "Current Step Test");
    const GraphAxesInfo axes = GetGraphAxesInfo(PanelHandle, PANEL_GRAPH);
    EXPECT_EQ(axes.leftYName, "Current(mA)");
    EXPECT_EQ(axes.rightYName, "");
    EXPECT_TRUE(axes.leftLabelsVisible);
    EXPECT_FALSE(axes.rightLabelsVisible);
    // The gain is a float widened to double. 0.05f widened is not the double 0.05, and
    // EXPECT_DOUBLE_EQ would tell them apart, so the expected value takes the same route.
    EXPECT_DOUBLE_EQ(axes.xGain, static_cast<double>(0.05f));
    EXPECT_FLOAT_EQ(GraphXGain, 0.05f);
    EXPECT_EQ(SelectedYAxis(), VAL_LEFT_YAXIS);

    const ShownRanges ranges = ShownAxisRanges();
    EXPECT_EQ(ranges.xMode, VAL_AUTOSCALE);
    EXPECT_EQ(ranges.yMode, VAL_AUTOSCALE);
    EXPECT_DOUBLE_EQ(ranges.xMin, 0.0);
    // The range is in sample numbers, not scaled by the gain: 100 samples run from 0 to 99.
    EXPECT_DOUBLE_EQ(ranges.xMax, 99.0);
    // The saved range has to follow the autoscaled one that the graph shows.
    EXPECT_DOUBLE_EQ(SavedAxisRange.xMax, ranges.xMax);
    EXPECT_DOUBLE_EQ(SavedAxisRange.yMin, ranges.yMin);
    EXPECT_DOUBLE_EQ(SavedAxisRange.yMax, ranges.yMax);

    EXPECT_EQ(GraphPlotState, kGraphShowsStepPlot);
    EXPECT_EQ(StepPlotHandle, plots[0]);
    EXPECT_EQ(StepTestRunning, 0);
    EXPECT_EQ(startButtonDimmed(), 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(popups.empty());
}

// The drive's samples are two's complement; the injection happens once the drive has finished
// its own step, before the tool reads the samples: pinned to the poll's answer that says so.
TEST_F(StepTest, SamplesAreDrawnAsSigned16BitValues) {
    linkDriveQuietly();
    // Values from 32768 up stand for the value less 65536: 65535 becomes -1 and 32768 becomes
    // -32768, while 32767 is the largest that stays positive.
    const uint16_t stored[] = {65535, 32768, 1000, 32767, 0};
    const double drawn[] = {-1, -32768, 1000, 32767, 0};
    OnFrame inject([&](const TappedFrame& frame) {
        // Passes over requests on their way out and answers to other reads; returning false keeps
        // the action waiting for the next frame.
        if (frame.direction != FrameDirection::Received ||
            DecodeRequest(frame.request) != Read(50, 1))
            return false;
        // An answer before the start was written does not count, nor does one while register 50 is
        // still nonzero: the drive would then still be at its step and could write over the
        // injected samples.
        if (count(Write(50, 1)) == 0 || drive().registerValue(50) != 0) return false;
        for (int k = 0; k < 5; ++k)
            drive().setRegister(100 + k, stored[k]);
        // Ends the action, so later frames do not inject again.
        return true;
    });
    EXPECT_EQ(start(), 0);
    // Without this check the test could go on to compare samples that were never injected.
    ASSERT_TRUE(inject.done());
    const std::vector<int> plots = ShownPlotHandles();
    ASSERT_EQ(plots.size(), 1u);
    const ShownPlot plot = ShownPlotOf(plots[0]);
    ASSERT_EQ(plot.y.size(), 100u);
    // The signed values must reach both the plot and the sample buffer SamplesA.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(plot.y[k], drawn[k]) << "register " << 100 + k;
        EXPECT_EQ(SamplesA[k], drawn[k]);
    }
}

// The second start comes while the first test polls (its button dimmed): at the first event
// processing after the drive has echoed the start, the wait before the first poll.
TEST_F(StepTest, SecondStartDuringTheTestIsIgnored) {
    linkDriveQuietly();
    // Starts at -1, which is what start() returns on a failed read, so the 0 expected later can
    // only come from the second call.
    int secondResult = -1;
    bool secondStarted = false;
    OnFrame afterStart([&](const TappedFrame& frame) {
        if (frame.direction != FrameDirection::Received ||
            DecodeRequest(frame.request) != Write(50, 1))
            return false;
        // The frame action runs in the middle of the master's exchange, where a new start would
        // nest inside the unfinished write. The zero timer puts it off to the next event
        // processing, and the application as context makes it run on the application's thread. The
        // locals it refers to outlive it because it fires before the outer start() returns, as
        // secondStarted confirms.
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            EXPECT_EQ(count(Write(50, 1)), 1);
            EXPECT_EQ(startButtonDimmed(), 1);
            const size_t requestsBefore = frames().size();
            secondResult = start();
            // The refused start sends nothing, and it must not undim the button either, as the
            // first test is still running.
            EXPECT_EQ(frames().size(), requestsBefore);
            EXPECT_EQ(startButtonDimmed(), 1);
            secondStarted = true;
        });
        return true;
    });
    EXPECT_EQ(start(), 0);
    ASSERT_TRUE(secondStarted);
    EXPECT_EQ(secondResult, 0);
    EXPECT_EQ(count(Write(50, 1)), 1);
    EXPECT_EQ(count(Read(100, 100)), 1);
    EXPECT_EQ(ShownPlotHandles().size(), 1u);
    EXPECT_EQ(StepTestRunning, 0);
}

TEST_F(StepTest, WithoutALinkNothingIsSentAndTheButtonStaysUsable) {
    drive();
    // Dimmed by hand first, so that the check below shows start() itself undims the button on its
    // early way out.
    SetCtrlAttribute(page(3), TAB3_STEP_TEST_START, ATTR_DIMMED, 1);
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(startButtonDimmed(), 0);
    EXPECT_EQ(StepTestRunning, 0);
    EXPECT_EQ(start(), 0); // the guard was cleared
    EXPECT_TRUE(frames().empty());
}

TEST_F(StepTest, ReplacesBothAcquisitionPlotsAndKeepsChannelB) {
    linkDriveQuietly();
    SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, 1);
    SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, 0);
    // One acquisition, not a repeating one, so it has ended and released the bus before the step
    // test starts.
    SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 0);
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    ASSERT_EQ(DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0), 0);
    ASSERT_EQ(GraphPlotState, kGraphShowsAcqPlots);
    ASSERT_EQ(ShownPlotHandles().size(), 2u);
    // A copy taken before the step test, which may overwrite channel A's samples but not these.
    const auto channelB = SamplesB;

    EXPECT_EQ(start(), 0);
    const std::vector<int> plots = ShownPlotHandles();
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(ShownPlotOf(plots[0]).color, 0xFF0000);
    EXPECT_EQ(ShownPlotOf(plots[0]).legend, "Current Step Test");
    EXPECT_EQ(SamplesB, channelB);
    EXPECT_EQ(GraphPlotState, kGraphShowsStepPlot);
    const GraphAxesInfo axes = GetGraphAxesInfo(PanelHandle, PANEL_GRAPH);
    EXPECT_EQ(axes.rightYName, "");
    EXPECT_FALSE(axes.rightLabelsVisible);
}

TEST_F(StepTest, RepeatedTestsKeepOnlyTheLatestPlot) {
    linkDriveQuietly();
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(ShownPlotHandles(), std::vector<int>{StepPlotHandle});
}

// A place in the request sequence at which the drive answers with a bad CRC.
struct ReadFailure {
    const char* name;
    int failingRequest; // counted from the first setting write
};

// GoogleTest finds this by argument type and prints the name; otherwise it would print the raw
// bytes of the struct, including a pointer.
void PrintTo(const ReadFailure& c, std::ostream* os) {
    *os << c.name;
}

class StepTestReadFailure : public StepTest, public ::testing::WithParamInterface<ReadFailure> {};

// A failed status or sample read: one message, the guard cleared and the button undimmed, the
// graph as it was; after reconnecting the test runs again.
TEST_P(StepTestReadFailure, EndsTheTestAndItCanBeStartedAgain) {
    linkDriveQuietly();
    const int foreign = drawForeignStepPlot();
    // Set after linking, so that the link's own requests do not use up the count.
    drive().setFaultPlan({sim::Fault::BadCrc, GetParam().failingRequest});
    EXPECT_EQ(start(), -1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "CRC error");
    // The CRC error also drops the link, which is why the second half has to link again before it
    // can start.
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(StepTestRunning, 0);
    EXPECT_EQ(startButtonDimmed(), 0);
    EXPECT_EQ(ShownPlotHandles(), std::vector<int>{foreign});
    EXPECT_EQ(GraphPlotState, kGraphShowsStepPlot);

    drive().setFaultPlan({});
    linkDriveQuietly();
    EXPECT_EQ(start(), 0);
    // One, even in the SampleRead case, where the failed test had already sent this read: the
    // request log starts afresh with linkDriveQuietly().
    EXPECT_EQ(count(Read(100, 100)), 1);
    EXPECT_EQ(ShownPlotHandles().size(), 1u);
    EXPECT_NE(ShownPlotHandles()[0], foreign);
}

// Requests 1 to 4 write the settings and 5 writes the start, so 6 is the poll and 7 the sample
// read. The numbers shift if the sequence gains a write or the drive needs a second poll.
INSTANTIATE_TEST_SUITE_P(StepTest, StepTestReadFailure,
                         ::testing::Values(ReadFailure{"StatusPoll", 6},
                                           ReadFailure{"SampleRead", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started inside another operation's write pause, the test finds the bus held: it runs right
// after that operation, and a further start meanwhile is refused.
TEST_F(StepTest, StartedWhileTheBusIsHeldRunsAfterTheHolder) {
    linkDriveQuietly();
    setSettings({1, 2, 3, 4});
    int secondResult = -1;
    // Fires while MotionTestCB processes events in its write pause. Both calls return 0: the first
    // is queued behind the holder, the second finds a test already under way and adds nothing,
    // hence one queued operation below.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(start(), 0);
        secondResult = start();
    });
    MotionTestCB(page(6), TAB6_START_CMD1, EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_EQ(secondResult, 0);
    EXPECT_EQ(QueuedBusOperations(), 1);
    // The queued test has sent nothing yet; its frames may not come between those of the holder.
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 1)});
    // Gives the event loop time to run the queued test to its end.
    settle(0.6);
    const std::vector<Request> expected = {Write(76, 1), Write(46, 1),  Write(47, 2),
                                           Write(48, 3), Write(49, 4),  Write(50, 1),
                                           Read(50, 1),  Read(100, 100)};
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(ShownPlotHandles().size(), 1u);
    EXPECT_EQ(StepTestRunning, 0);
    EXPECT_EQ(startButtonDimmed(), 0);
}

} // namespace
