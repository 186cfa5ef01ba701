// The two-channel acquisition view and its cursor readout against the simulated drive. The
// recording's waits and pauses run in simulated time; the drive logs its requests on the tool's
// clock, so the gaps between them are the waits as the tool made them.
#include "commissioning/data_acquisition.h"
#include "commissioning/graph_state.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/graph_checks.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

namespace {

const std::vector<Request> kSampleReads = {Read(100, 100), Read(200, 100), Read(300, 100),
                                           Read(400, 100), Read(500, 100), Read(600, 100),
                                           Read(700, 100), Read(800, 100)};

class AcquisitionTest : public MonitorTest {
protected:
    void setUpRun(int sampleTime, int pauseMs, int continuous) {
        SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, sampleTime);
        SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, pauseMs);
        SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, continuous);
        SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    }
    static int commit() {
        return DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
    }
    // The user turns the run switch off.
    static void switchOff() {
        SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 0);
        EXPECT_EQ(commit(), 0);
    }
    std::vector<double> driveSamples(int first) {
        std::vector<double> out;
        for (int k = 0; k < kAcqSampleCount; ++k)
            out.push_back(Signed16View(drive().registerValue(first + k)));
        return out;
    }
    static void chooseChannel(int list, const char* label, int value) {
        InsertListItem(PanelHandle, list, -1, label, value);
        SetCtrlVal(PanelHandle, list, value);
    }

private:
    SimulatedTime m_simulatedTime;
};

TEST_F(AcquisitionTest, NothingIsSentWithTheRunSwitchOffOrWithoutALink) {
    drive();
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    EXPECT_EQ(commit(), 0); // not linked
    linkDriveQuietly();
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 0);
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_LEFT_CLICK, nullptr, 0, 0), 0);
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    EXPECT_EQ(DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_LEFT_CLICK, nullptr, 0, 0), 0);
    settle();
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(ShownPlotHandles().empty());
}

// Channel lists with items of our own: the item's value goes to the drive (which records a
// test signal for unknown channels), its label names plot and axis, cut to 31 bytes.
TEST_F(AcquisitionTest, OneCycleDrawsBothChannelsNamedAfterTheirSignals) {
    linkDriveQuietly();
    chooseChannel(PANEL_CHANNEL_A, "Prüfsignal A", 42);
    chooseChannel(PANEL_CHANNEL_B, "Ein sehr langer Signalname mit 41 Zeichen", 43);
    setUpRun(1, 0, 0);
    EXPECT_EQ(commit(), 0);

    std::vector<Request> expected = {Write(80, 42), Write(81, 43), Write(82, 1), Write(83, 1),
                                     Read(83, 1)};
    expected.insert(expected.end(), kSampleReads.begin(), kSampleReads.end());
    EXPECT_EQ(requests(), expected);

    const std::vector<int> plots = ShownPlotHandles();
    ASSERT_EQ(plots.size(), 2u);
    const ShownPlot a = ShownPlotOf(plots[0]);
    const ShownPlot b = ShownPlotOf(plots[1]);
    EXPECT_EQ(a.y, driveSamples(100));
    EXPECT_EQ(b.y, driveSamples(500));
    EXPECT_EQ(a.color, 0xFF0000);
    EXPECT_EQ(b.color, 0xFFFF00);
    EXPECT_EQ(a.yAxis, VAL_LEFT_YAXIS);
    EXPECT_EQ(b.yAxis, VAL_RIGHT_YAXIS);
    const std::string longLabel = "Ein sehr langer Signalname mit ";
    EXPECT_EQ(a.legend, "Prüfsignal A");
    EXPECT_EQ(b.legend, longLabel);
    const GraphAxesInfo axes = GetGraphAxesInfo(PanelHandle, PANEL_GRAPH);
    EXPECT_EQ(axes.leftYName, "Prüfsignal A");
    EXPECT_EQ(axes.rightYName, longLabel);
    EXPECT_TRUE(axes.leftLabelsVisible);
    EXPECT_TRUE(axes.rightLabelsVisible);
    EXPECT_DOUBLE_EQ(axes.xGain, static_cast<double>(0.05f));

    // The saved ranges are those of the x axis and the right axis, selected last.
    EXPECT_EQ(SelectedYAxis(), VAL_RIGHT_YAXIS);
    const ShownRanges ranges = ShownAxisRanges();
    EXPECT_EQ(ranges.xMode, VAL_AUTOSCALE);
    EXPECT_EQ(ranges.yMode, VAL_AUTOSCALE);
    EXPECT_DOUBLE_EQ(ranges.xMax, 399.0);
    EXPECT_DOUBLE_EQ(SavedAxisRange.xMin, ranges.xMin);
    EXPECT_DOUBLE_EQ(SavedAxisRange.xMax, ranges.xMax);
    EXPECT_DOUBLE_EQ(SavedAxisRange.yMin, ranges.yMin);
    EXPECT_DOUBLE_EQ(SavedAxisRange.yMax, ranges.yMax);

    EXPECT_EQ(GraphPlotState, kGraphShowsAcqPlots);
    EXPECT_EQ(PlotHandleA, plots[0]);
    EXPECT_EQ(PlotHandleB, plots[1]);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_ACQ_RUN), 1); // left on after a single drawing
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(popups.empty());
}

TEST_F(AcquisitionTest, SampleTimeTwentyWaitsFourTenthsAndScalesXByOne) {
    linkDriveQuietly();
    setUpRun(20, 0, 0);
    EXPECT_EQ(commit(), 0);
    const double gap = SecondsBetween(RequestLog(drive()), Write(83, 1), Read(83, 1));
    EXPECT_GE(gap, 0.40);
    EXPECT_FLOAT_EQ(GraphXGain, 1.0f);
    EXPECT_DOUBLE_EQ(GetGraphAxesInfo(PanelHandle, PANEL_GRAPH).xGain, 1.0);
}

// Continuous recording goes on until the run switch is turned off; the running cycle ends the
// sequence, whether the drive completes its recordings or never does.
class ContinuousCycles : public AcquisitionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContinuousCycles, EndWhenTheRunSwitchGoesOff) {
    const bool driveCompletes = GetParam();
    linkDriveQuietly();
    setUpRun(1, 100, 1);
    int triggersAtSwitchOff = -1;
    EveryTick user([&] {
        // A drive that never completes: recordings as long as the register allows.
        if (!driveCompletes && count(Write(82, 1)) == 1 && drive().registerValue(82) == 1)
            drive().setRegister(82, 65535);
        if (count(Write(83, 1)) < 3) return false;
        triggersAtSwitchOff = count(Write(83, 1));
        switchOff();
        return true;
    });
    // Should the sequence not end, closing the port ends it through a failure.
    EveryTick safety([&] {
        if (triggersAtSwitchOff < 0 || count(Write(83, 1)) < triggersAtSwitchOff + 3) return false;
        disconnectDrive();
        return true;
    });
    EXPECT_EQ(commit(), 0);
    ASSERT_TRUE(user.done());
    EXPECT_FALSE(safety.done()) << "the sequence went on after the switch was turned off";
    EXPECT_EQ(count(Write(83, 1)), triggersAtSwitchOff);
    EXPECT_EQ(count(Read(83, 1)), triggersAtSwitchOff);
    EXPECT_EQ(count(Read(800, 100)), driveCompletes ? triggersAtSwitchOff : 0);
    EXPECT_EQ(ShownPlotHandles().size(), driveCompletes ? 2u : 0u);
    // The pause lies between the cycles.
    const auto triggers = ArrivalsOf(RequestLog(drive()), Write(83, 1));
    for (size_t k = 1; k < triggers.size(); ++k)
        EXPECT_GE(std::chrono::duration<double>(triggers[k] - triggers[k - 1]).count(), 0.12);
    EXPECT_TRUE(popups.empty());
}

INSTANTIATE_TEST_SUITE_P(Acquisition, ContinuousCycles, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Completing" : "NeverReportingTwo");
});

struct FailedReadCase {
    const char* name;
    int failingRequest; // counted from the channel A write
    int sampleReadsMade;
};

void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedRead : public AcquisitionTest, public ::testing::WithParamInterface<FailedReadCase> {};

// A failed status or sample read ends the sequence at once, turns the run switch off and
// leaves the graph as it was.
TEST_P(FailedRead, TurnsTheRunSwitchOff) {
    const FailedReadCase& c = GetParam();
    linkDriveQuietly();
    setUpRun(1, 0, 1);
    drive().setFaultPlan({sim::Fault::BadCrc, c.failingRequest});
    EXPECT_EQ(commit(), -1);
    std::vector<Request> expected = {Write(80, 0), Write(81, 4), Write(82, 1), Write(83, 1),
                                     Read(83, 1)};
    expected.insert(expected.end(), kSampleReads.begin(), kSampleReads.begin() + c.sampleReadsMade);
    EXPECT_EQ(requests(), expected);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "CRC error");
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_ACQ_RUN), 0);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(ShownPlotHandles().empty());
    EXPECT_EQ(GraphPlotState, kGraphShowsNothing);
}

INSTANTIATE_TEST_SUITE_P(Acquisition, FailedRead,
                         ::testing::Values(FailedReadCase{"StatusRead", 5, 0},
                                           FailedReadCase{"ThirdSampleRead", 8, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A real right click on the graph brings back the ranges of the last drawing, or 0..99 and
// 0..100 before any.
TEST_F(AcquisitionTest, RightClickRestoresTheSavedRanges) {
    QWidget* graph = GetCtrlWidget(PanelHandle, PANEL_GRAPH);
    ASSERT_NE(graph, nullptr);
    const auto rightClick = [graph] {
        const QPointF at(graph->width() / 2.0, graph->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, graph->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &press);
    };

    rightClick();
    ShownRanges r = ShownAxisRanges();
    EXPECT_EQ(r.xMode, VAL_MANUAL);
    EXPECT_EQ(r.yMode, VAL_MANUAL);
    EXPECT_DOUBLE_EQ(r.xMin, 0.0);
    EXPECT_DOUBLE_EQ(r.xMax, 99.0);
    EXPECT_DOUBLE_EQ(r.yMin, 0.0);
    EXPECT_DOUBLE_EQ(r.yMax, 100.0);

    linkDriveQuietly();
    setUpRun(1, 0, 0);
    ASSERT_EQ(commit(), 0);
    const AxisRange saved = SavedAxisRange;
    SetAxisRange(PanelHandle, PANEL_GRAPH, VAL_MANUAL, 10.0, 20.0, VAL_MANUAL, -5.0, 5.0);
    rightClick();
    r = ShownAxisRanges();
    EXPECT_EQ(r.xMode, VAL_MANUAL);
    EXPECT_EQ(r.yMode, VAL_MANUAL);
    EXPECT_DOUBLE_EQ(r.xMin, saved.xMin);
    EXPECT_DOUBLE_EQ(r.xMax, saved.xMax);
    EXPECT_DOUBLE_EQ(r.yMin, saved.yMin);
    EXPECT_DOUBLE_EQ(r.yMax, saved.yMax);
    EXPECT_DOUBLE_EQ(saved.xMax, 399.0);
}

TEST_F(AcquisitionTest, CursorShowsTimeAndBothSamplesOfTheLastRecording) {
    linkDriveQuietly();
    setUpRun(2, 0, 0);
    ASSERT_EQ(commit(), 0);
    ASSERT_EQ(SetGraphCursor(PanelHandle, PANEL_GRAPH, 1, 12.7, 0.0), 0);
    EXPECT_EQ(updatemaker(PanelHandle, PANEL_GRAPH, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_NEAR(realValue(PanelHandle, PANEL_CURSOR_X), 1.27, 1e-6);
    EXPECT_EQ(realValue(PanelHandle, PANEL_CURSOR_A), Signed16View(drive().registerValue(112)));
    EXPECT_EQ(realValue(PanelHandle, PANEL_CURSOR_B), Signed16View(drive().registerValue(512)));
}

// Outside the recorded samples the readout holds the index to 0..399.
TEST_F(AcquisitionTest, CursorIndexIsHeldToTheSamples) {
    for (int k = 0; k < kAcqSampleCount; ++k) {
        SamplesA[k] = 1000 + k;
        SamplesB[k] = -k;
    }
    GraphXGain = 0.5f;
    struct Case {
        double x;
        int index;
    };
    const Case cases[] = {{-3.0, 0},    {0.99, 0},    {12.7, 12},
                          {398.5, 398}, {399.9, 399}, {450.0, 399}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_EQ(SetGraphCursor(PanelHandle, PANEL_GRAPH, 1, c.x, 0.0), 0);
        updatemaker(PanelHandle, PANEL_GRAPH, EVENT_COMMIT, nullptr, 0, 0);
        EXPECT_NEAR(realValue(PanelHandle, PANEL_CURSOR_X), c.x * 0.5, 0.0051); // shown to 0.01
        EXPECT_EQ(realValue(PanelHandle, PANEL_CURSOR_A), 1000 + c.index);
        EXPECT_EQ(realValue(PanelHandle, PANEL_CURSOR_B), -c.index);
    }
    EXPECT_EQ(updatemaker(PanelHandle, PANEL_GRAPH, EVENT_LEFT_CLICK, nullptr, 0, 0), 0);
}

} // namespace
