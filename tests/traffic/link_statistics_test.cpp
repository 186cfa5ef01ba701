// Link statistics: counters, round-trip percentiles, histogram and the suggested time-out, by
// hand and against drive-sim's faults on the Nth request through the real master.
#include "channel/window_channel.h"
#include "link_diagnostics/frame_log.h"
#include "support/drive_fixture.h"
#include "support/simulated_time.h"
#include "traffic/link_statistics.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkStatistics, PercentilesByNearestRank) {
    LinkStatistics stats;
    EXPECT_FALSE(stats.percentileMs(50).has_value());
    EXPECT_FALSE(stats.suggestedTimeoutMs().has_value());
    // Fed from slowest to fastest, so arrival order is the reverse of rank: the last sample is 1
    // ms while the percentiles must come from sorted values. Times go in as microseconds and come
    // out as milliseconds.
    for (int ms = 100; ms >= 1; --ms)
        stats.addAnswer(FrameMeaning::ReadAnswer, ms * 1000);
    EXPECT_DOUBLE_EQ(*stats.lastMs(), 1.0);
    EXPECT_DOUBLE_EQ(*stats.percentileMs(50), 50.0);
    EXPECT_DOUBLE_EQ(*stats.percentileMs(99), 99.0);
    // Rank 99.9 of 100 samples rounds up to the 100th, with no interpolation between neighbours.
    EXPECT_DOUBLE_EQ(*stats.percentileMs(99.9), 100.0);
    // 100 ms plus 25 ms is 125 ms, which rounds up to 130.
    EXPECT_EQ(*stats.suggestedTimeoutMs(), 130) << "100 ms + a quarter, up to 10 ms";
}

TEST(LinkStatistics, SuggestedTimeoutKeepsAtLeastTwentyMillisecondsOfMargin) {
    LinkStatistics stats;
    stats.addAnswer(FrameMeaning::WriteEcho, 12000);
    // A quarter of 12 ms is only 3 ms, so the 20 ms minimum applies: 32 ms, rounded up to 40.
    EXPECT_EQ(*stats.suggestedTimeoutMs(), 40);
}

TEST(LinkStatistics, HistogramPutsTheSlowOnesInTheLastBin) {
    LinkStatistics stats;
    for (int us : {500, 1500, 1700, 2500, 90000})
        stats.addAnswer(FrameMeaning::ReadAnswer, us);
    // With bins 1 ms wide, 0.5 ms falls in the first, 1.5 and 1.7 in the second, 2.5 in the third;
    // 90 ms lies past all four and is counted in the last.
    EXPECT_EQ(stats.histogram(1.0, 4), (std::vector<int>{1, 2, 1, 1}));
}

TEST(LinkStatistics, CountsFaultsAndKeepsOnlyRealRoundTrips) {
    LinkStatistics stats;
    stats.addRequest();
    stats.addAnswer(FrameMeaning::Timeout, 1000000);
    stats.addAnswer(FrameMeaning::ShortAnswer, 1000000);
    stats.addAnswer(FrameMeaning::CrcError, 5000);
    stats.addAnswer(FrameMeaning::Exception, 4000);
    stats.addAnswer(FrameMeaning::PortError, 3);
    const LinkCounters& c = stats.counters();
    EXPECT_EQ(c.requests, 1);
    // A short answer counts as a time-out too.
    EXPECT_EQ(c.timeouts, 2);
    EXPECT_EQ(c.crcErrors, 1);
    EXPECT_EQ(c.exceptions, 1);
    EXPECT_EQ(c.portErrors, 1);
    // The two samples are the CRC error and the exception: the drive did answer, so their times
    // are real.
    EXPECT_EQ(stats.samples(), 2u) << "a time-out's time is the time-out's";
    stats.reset();
    EXPECT_EQ(stats.counters().requests, 0);
    EXPECT_EQ(stats.samples(), 0u);
}

TEST(LinkStatistics, KeepsTheLatestRoundTripsOnly) {
    LinkStatistics stats;
    for (size_t i = 0; i < LinkStatistics::kSampleCapacity; ++i)
        stats.addAnswer(FrameMeaning::ReadAnswer, 900000);
    // A second full load must push out every 900 ms sample; the 100th percentile is the maximum,
    // so a single one left behind would show.
    for (size_t i = 0; i < LinkStatistics::kSampleCapacity; ++i)
        stats.addAnswer(FrameMeaning::ReadAnswer, 2000);
    EXPECT_EQ(stats.samples(), LinkStatistics::kSampleCapacity);
    EXPECT_DOUBLE_EQ(*stats.percentileMs(100), 2.0);
}

// The Nth request of five meets the drive's fault; the counters see it and nothing else.
struct FaultCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    sim::Fault fault;
    // Points to the one counter that this fault must raise.
    int64_t LinkCounters::*counter;
    size_t roundTrips; // answers whose time counts
};

// In simulated time: a silent or short answer meets its time-out as soon as the drive owes
// nothing more. The round trips that count are the answered ones, on the steady clock.
class CountersAgainstDriveFaults : public DriveTest,
                                   public ::testing::WithParamInterface<FaultCase> {
    // As a member it is built before SetUp runs and destroyed after TearDown, so the whole case
    // runs in simulated time.
    SimulatedTime m_simulatedTime;
};

TEST_P(CountersAgainstDriveFaults, OnTheThirdRequest) {
    const FaultCase& c = GetParam();
    FrameLog log;
    log.install();
    drive().setFaultPlan({c.fault, 3});
    for (int i = 0; i < 5; ++i)
        MB_Read(kDriveSlave, 0, 2);
    log.uninstall();
    const LinkCounters& counters = log.statistics().counters();
    EXPECT_EQ(counters.requests, 5);
    EXPECT_EQ(counters.*c.counter, 1);
    // The sum being 1, with the expected counter already at 1, proves that no other fault counter
    // moved.
    const int64_t faults = counters.timeouts + counters.crcErrors + counters.exceptions +
                           counters.wrongSlave + counters.echoDiffers + counters.portErrors;
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(log.statistics().samples(), c.roundTrips);
    // Two entries for each of the five requests: the request and its outcome, even when that is a
    // time-out.
    EXPECT_EQ(log.ring().size(), 10u);
    EXPECT_GT(*log.statistics().percentileMs(50), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    DriveSimFaults, CountersAgainstDriveFaults,
    ::testing::Values(FaultCase{"silence", sim::Fault::Silence, &LinkCounters::timeouts, 4},
                      FaultCase{"short", sim::Fault::ShortAnswer, &LinkCounters::timeouts, 4},
                      FaultCase{"badCrc", sim::Fault::BadCrc, &LinkCounters::crcErrors, 5},
                      FaultCase{"wrongSlave", sim::Fault::WrongSlave, &LinkCounters::wrongSlave, 5},
                      FaultCase{"exception", sim::Fault::Exception, &LinkCounters::exceptions, 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
