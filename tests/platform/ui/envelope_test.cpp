// The min/max envelope that draws long captures: every column's lowest and highest sample kept
// (so a one-sample spike anywhere survives), at most two points a column, x rising, and short
// lines left whole.
#include "platform/ui/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The run of samples column c covers when count samples are cut into columns.
std::pair<size_t, size_t> ColumnRun(size_t c, size_t count, size_t columns) {
    return {c * count / columns, (c + 1) * count / columns};
}

TEST(EnvelopeTest, KeepsEveryColumnsPeaksWithFewPoints) {
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 25.0);
    struct Case {
        size_t count;
        int columns;
    };
    for (const Case c : {Case{100000, 900}, Case{100000, 2048}, Case{4097, 2048}, Case{7, 3}}) {
        SCOPED_TRACE(std::to_string(c.count) + " samples in " + std::to_string(c.columns));
        std::vector<double> y(c.count);
        for (size_t i = 0; i < c.count; ++i)
            y[i] = 1000.0 * std::sin(i * 0.001) + noise(random);
        const size_t spike = c.count * 2 / 3 + 1, dip = c.count / 5 + 3;
        y[spike] = 5000.0; // one-sample peaks
        y[dip] = -5000.0;
        const double xScale = 0.05;
        const EnvelopePoints e = MinMaxEnvelope(y, xScale, c.columns);
        ASSERT_EQ(e.x.size(), e.y.size());
        EXPECT_LE(e.x.size(), 2 * static_cast<size_t>(c.columns));
        EXPECT_GE(e.x.size(), static_cast<size_t>(c.columns));
        EXPECT_TRUE(std::is_sorted(e.x.begin(), e.x.end()));
        EXPECT_TRUE(std::adjacent_find(e.x.begin(), e.x.end()) == e.x.end()) << "x repeats";
        // Every point is a real sample at its own time.
        for (size_t p = 0; p < e.x.size(); ++p) {
            const auto i = static_cast<size_t>(std::lround(e.x[p] / xScale));
            ASSERT_LT(i, c.count);
            ASSERT_EQ(e.y[p], y[i]) << "point " << p;
        }
        // The peaks, and each column's extremes, are among the points.
        auto has = [&](size_t i) {
            for (size_t p = 0; p < e.x.size(); ++p)
                if (std::lround(e.x[p] / xScale) == static_cast<long>(i)) return true;
            return false;
        };
        EXPECT_TRUE(has(spike));
        EXPECT_TRUE(has(dip));
        EXPECT_EQ(*std::max_element(e.y.begin(), e.y.end()), 5000.0);
        EXPECT_EQ(*std::min_element(e.y.begin(), e.y.end()), -5000.0);
        for (size_t col = 0; col < static_cast<size_t>(c.columns); ++col) {
            const auto [first, end] = ColumnRun(col, c.count, static_cast<size_t>(c.columns));
            if (first == end) continue;
            const auto lo = std::min_element(y.begin() + first, y.begin() + end) - y.begin();
            const auto hi = std::max_element(y.begin() + first, y.begin() + end) - y.begin();
            ASSERT_TRUE(has(static_cast<size_t>(lo)) && has(static_cast<size_t>(hi)))
                << "column " << col;
        }
    }
}

TEST(EnvelopeTest, ShortLinesStayWhole) {
    const std::vector<double> y{3.0, -1.0, 4.0, 1.0, -5.0};
    const EnvelopePoints e = MinMaxEnvelope(y, 2.0, 3);
    EXPECT_EQ(e.y, y);
    EXPECT_EQ(e.x, (std::vector<double>{0.0, 2.0, 4.0, 6.0, 8.0}));
    EXPECT_TRUE(MinMaxEnvelope({}, 1.0, 10).x.empty());
}

} // namespace
