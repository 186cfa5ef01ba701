// The trend's min/max pyramid against a brute-force reference: every column of a view holds
// exactly the lowest and highest value of its samples, the columns cover the view without gap
// or overlap, and samples older than those kept come back from the file.
#include "trend/trend_recorder.h"
#include "trend/trend_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A signal with single-sample spikes, so a lost peak shows.
TrendSample sampleAt(qint64 i) {
    TrendSample s;
    s.timeMs = 1'000'000 + 100 * i;
    // The spike sits at samples 500, 1497, 2494 and so on, one sample wide, and enters the fourth
    // value negated, so there it tests the minimum.
    const double spike = i % 997 == 500 ? 1000.0 : 0.0;
    s.values = {24.0 + std::sin(i * 0.01), double((i * 7919) % 3001) - 1500.0, double(i),
                -spike + std::cos(i * 0.003) * 50.0, double(i % 13)};
    // Bit 1 toggles every 5 samples, bit 9 every 1000, and bit 10 is set for a single sample in
    // 389, so the status has short, long and isolated changes.
    s.status = static_cast<quint16>(((i / 5) % 2) << 1 | ((i % 389 == 0) ? 1 : 0) << 10 |
                                    ((i / 1000) % 2) << 9);
    return s;
}

// Compares an envelope with minima and maxima taken straight from the samples. The bounds are
// inclusive and may lie outside the data; the list must hold the same samples as the store, index
// for index.
void checkAgainstBruteForce(const TrendStore& store, const std::vector<TrendSample>& all,
                            qint64 first, qint64 last, int columns, const char* name) {
    const std::vector<TrendSpan> spans = store.envelope(first, last, columns);
    const qint64 lo = std::max<qint64>(first, 0);
    const qint64 hi = std::min<qint64>(last, qint64(all.size()) - 1);
    if (hi < lo) {
        EXPECT_TRUE(spans.empty()) << name;
        return;
    }
    ASSERT_FALSE(spans.empty()) << name;
    // The spans may reach beyond the view on both sides, but not past the last sample.
    EXPECT_LE(spans.front().first, lo) << name;
    EXPECT_GE(spans.back().last, hi) << name;
    EXPECT_LE(spans.back().last, qint64(all.size()) - 1) << name;
    EXPECT_LE(spans.size(), size_t(2 * columns + 2)) << name;
    // With at least as many columns as samples, nothing may be merged: 50 samples on 800 columns
    // must give spans of one sample each.
    if (hi - lo + 1 <= columns) {
        for (const TrendSpan& s : spans)
            EXPECT_EQ(s.first, s.last) << name << ": point by point";
    }
    for (size_t k = 0; k < spans.size(); ++k) {
        const TrendSpan& s = spans[k];
        if (k > 0) {
            ASSERT_EQ(s.first, spans[k - 1].last + 1) << name << " column " << k;
        }
        ASSERT_LE(s.first, s.last) << name;
        EXPECT_EQ(s.firstMs, all[size_t(s.first)].timeMs) << name;
        EXPECT_EQ(s.lastMs, all[size_t(s.last)].timeMs) << name;
        for (int c = 0; c < kTrendChannelCount; ++c) {
            // Seeding with the first sample keeps the result right for ranges that are wholly
            // negative or wholly positive.
            double mn = all[size_t(s.first)].channel(c), mx = mn;
            for (qint64 i = s.first; i <= s.last; ++i) {
                mn = std::min(mn, all[size_t(i)].channel(c));
                mx = std::max(mx, all[size_t(i)].channel(c));
            }
            // Exact equality is right, since a minimum or maximum is one of the samples and
            // involves no rounding.
            ASSERT_EQ(s.min[size_t(c)], mn) << name << " column " << k << " channel " << c;
            ASSERT_EQ(s.max[size_t(c)], mx) << name << " column " << k << " channel " << c;
        }
    }
}

struct Case {
    const char* name;
    qint64 samples, first, last;
    int columns;
};

const Case kCases[] = {
    {"empty store", 0, 0, 100, 10},
    {"one sample", 1, 0, 0, 10},
    {"fewer samples than columns", 50, 0, 49, 800},
    {"exactly twice the columns", 1600, 0, 1599, 800},
    {"range reaching past the end", 1000, 900, 5000, 10},
    {"range before the start", 1000, -50, 20, 10},
    {"one column", 100000, 0, 99999, 1},
    {"unaligned zoom in the middle", 100000, 12345, 23456, 300},
    {"raw columns of a few samples", 100000, 777, 2777, 400},
    {"unfinished buckets at the end", 70001, 60000, 70000, 50},
    {"whole day-like span", 300000, 0, 299999, 2048},
    {"last sample alone", 4097, 4096, 4096, 3},
};

} // namespace

TEST(TrendStore, EnvelopeMatchesBruteForce) {
    for (const Case& c : kCases) {
        TrendStore store;
        std::vector<TrendSample> all;
        for (qint64 i = 0; i < c.samples; ++i) {
            all.push_back(sampleAt(i));
            store.append(all.back());
        }
        checkAgainstBruteForce(store, all, c.first, c.last, c.columns, c.name);
    }
}

TEST(TrendStore, OldSamplesComeBackFromTheFile) {
    QTemporaryDir dir;
    TrendRecorder recorder;
    ASSERT_TRUE(recorder.start(dir.filePath(QStringLiteral("t.mvxtrend")), {}).ok());
    std::vector<TrendSample> all;
    // Goes 5000 samples beyond kRecentKept, so that the early ones must be read from the file.
    for (qint64 i = 0; i < TrendStore::kRecentKept + 5000; ++i) {
        all.push_back(sampleAt(i));
        recorder.add(all.back());
        // Markers shift the records: those after samples 3 and 1003 make sample 1004 record 1006,
        // so a sample's index cannot serve as its record number.
        if (i % 1000 == 3) recorder.mark({all.back().timeMs, 3, MarkerCause::Above, 1.0});
    }
    // Old samples are read from the file below, so what was recorded has to be written out first.
    recorder.flush();
    const TrendStore& store = recorder.store();
    const std::vector<TrendSample> old = store.samples(100, 2100);
    ASSERT_EQ(old.size(), 2001u) << "read past the markers between them";
    EXPECT_EQ(old.front().timeMs, all[100].timeMs);
    EXPECT_EQ(old.back().timeMs, all[2100].timeMs);
    checkAgainstBruteForce(store, all, 500, 1500, 400, "old, point by point");
    checkAgainstBruteForce(store, all, 30000, 38000, 1000, "across the kept edge");
    EXPECT_EQ(store.indexAtOrAfter(all[1234].timeMs), 1234);
    // 50 ms earlier falls between samples 1233 and 1234, and the later one is wanted.
    EXPECT_EQ(store.indexAtOrAfter(all[1234].timeMs - 50), 1234);
    EXPECT_EQ(store.indexAtOrAfter(all[40000].timeMs), 40000);
    EXPECT_EQ(store.indexAtOrAfter(0), 0);
    // Past the last sample the answer is count(), one beyond the last valid index.
    EXPECT_EQ(store.indexAtOrAfter(all.back().timeMs + 1), store.count());
}
