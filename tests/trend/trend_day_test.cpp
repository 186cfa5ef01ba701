// A day-long recording at 10 Hz on the simulated clock: the memory stays bounded (the pyramid
// grows by far less than 1 MB an hour after the first), the file holds every sample and, at
// any moment, everything but the last second, and the whole day reads back.
#include "platform/events/wait_clock.h"
#include "support/simulated_time.h"
#include "trend/trend_recorder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr qint64 kPerHour = 36000; // 10 Hz

TrendSample sampleAt(qint64 i, qint64 startMs) {
    TrendSample s;
    s.timeMs = startMs + 100 * i;
    s.values = {24.0, double(i % 500), double(i), double((i * 31) % 200) - 100.0, 800.0};
    s.status = static_cast<quint16>((i % 2) << 10 | 1u << 1);
    return s;
}

qint64 recordsOnDisk(const QString& path) {
    return (QFileInfo(path).size() - kTrendHeaderSize) / kTrendRecordSize;
}

} // namespace

TEST(TrendDay, TwentyFourHoursAtTenHertzStayBoundedAndOnDisk) {
    if (SimulatedTimeSwitchedOff()) GTEST_SKIP() << "a simulated day cannot pass in real time";
    const SimulatedTime simulated;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.mvxtrend"));
    TrendRecorder recorder;
    TrendFileHeader header;
    header.startMs = 1'750'000'000'000;
    header.intervalMs = 100;
    ASSERT_TRUE(recorder.start(path, header).ok());
    size_t afterFirstHour = 0;
    qint64 worstUnwritten = 0;
    for (qint64 i = 0; i < 24 * kPerHour; ++i) {
        WaitClock::skip(100);
        recorder.add(sampleAt(i, header.startMs));
        if (i % 10007 == 0) {
            // A killed tool now loses only the samples since the last flush.
            worstUnwritten = std::max(worstUnwritten, i + 1 - recordsOnDisk(path));
        }
        if (i + 1 == kPerHour) afterFirstHour = recorder.store().memoryBytes();
    }
    const size_t afterDay = recorder.store().memoryBytes();
    const double growthPerHour = double(afterDay - afterFirstHour) / 23.0;
    EXPECT_LT(growthPerHour, 1024.0 * 1024.0) << "bytes per hour after the first";
    EXPECT_LT(afterDay, 16u * 1024 * 1024) << "the whole day";
    EXPECT_LE(worstUnwritten, 11) << "at most a second (10 samples) and the one arriving";
    EXPECT_GT(worstUnwritten, 0) << "the recorder writes in batches, not at every sample";

    recorder.stop();
    EXPECT_EQ(recordsOnDisk(path), 24 * kPerHour);
    qint64 count = 0;
    bool inOrder = true;
    const TrendFileReport report = ReadTrendFile(
        path,
        [&](const TrendSample& s) {
            inOrder = inOrder && s.timeMs == header.startMs + 100 * count;
            ++count;
        },
        nullptr);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(count, 24 * kPerHour);
    EXPECT_TRUE(inOrder);

    // The whole day as one view, and the first minute (long gone from memory) point by point.
    const TrendStore& store = recorder.store();
    const auto day = store.envelope(0, store.count() - 1, 2000);
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(day.back().last, store.count() - 1);
    EXPECT_EQ(day.front().max[TREND_POSITION], day.front().last);
    const auto minute = store.envelope(0, 599, 1000);
    ASSERT_EQ(minute.size(), 600u);
    EXPECT_EQ(minute[599].min[TREND_POSITION], 599.0);
}
