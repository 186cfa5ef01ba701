// A drive that never finishes its step test: the tool gives up after 30 polls (about 6 s, in
// simulated time).
#include "commissioning/graph_state.h"
#include "commissioning/step_test.h"
#include "state/link_flags.h"
#include "support/graph_checks.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <chrono>

namespace {

// Keeps the drive busy for an hour, so that register 50 never reports the end, and lets the step
// test run into its limit on simulated time. Giving up counts as a normal end: the callback
// returns 0, shows no message, keeps the link and reads no samples. The plot, sample buffer and
// saved axis range set up beforehand must therefore come through unchanged.
class NeverFinishingStepTest : public MonitorTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.model.stepTestDelay = std::chrono::hours(1); // register 50 stays 1
        return options;
    }

private:
    SimulatedTime m_simulatedTime;
};

TEST_F(NeverFinishingStepTest, GivesUpAfterThirtyPollsWithoutMessageOrPlot) {
    linkDriveQuietly();
    const int32_t y[3] = {7, 8, 9};
    StepPlotHandle = PlotY(PanelHandle, PANEL_GRAPH, y, 3, VAL_GREEN);
    GraphPlotState = kGraphShowsStepPlot;
    // A marker value: any write to the start of the buffer would replace it.
    SamplesA[0] = 4711;
    const AxisRange saved = SavedAxisRange;
    int dimmedWhilePolling = -1;
    EveryTick watch([&] {
        if (count(Read(50, 1)) == 0) return false;
        dimmedWhilePolling = dimmed(page(3), TAB3_STEP_TEST_START);
        return true;
    });

    const qint64 start = WaitClockMs();
    EXPECT_EQ(iStepTest_CB(page(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0), 0);
    // Thirty polls 200 ms apart take at least 6000 ms on the simulated clock.
    EXPECT_GE(WaitClockMs() - start, 30 * 200); // a poll every 0.2 s

    EXPECT_EQ(dimmedWhilePolling, 1);
    EXPECT_EQ(count(Read(50, 1)), 30);
    EXPECT_EQ(count(Read(100, 100)), 0);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(ShownPlotHandles(), std::vector<int>{StepPlotHandle});
    EXPECT_EQ(GraphPlotState, kGraphShowsStepPlot);
    EXPECT_EQ(SamplesA[0], 4711);
    EXPECT_DOUBLE_EQ(SavedAxisRange.yMax, saved.yMax);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_EQ(StepTestRunning, 0);
    EXPECT_EQ(dimmed(page(3), TAB3_STEP_TEST_START), 0);
}

} // namespace
