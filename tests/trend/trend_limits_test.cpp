// Limits: a value that crosses a limit, or a status bit that changes, fires once as it happens.
#include "trend/trend_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TrendSample sample(qint64 t, double followingError, quint16 status = 0) {
    TrendSample s;
    s.timeMs = t;
    s.values[TREND_FOLLOWING_ERROR] = followingError;
    s.status = status;
    return s;
}

} // namespace

TEST(TrendLimits, FireOnceWhenCrossingIn) {
    LimitWatch watch;
    watch.setLimits({{TREND_FOLLOWING_ERROR, LimitKind::Above, 100.0, LIMIT_MARK | LIMIT_BEEP},
                     {TREND_FOLLOWING_ERROR, LimitKind::Below, -100.0, LIMIT_STOP},
                     {TREND_FIRST_BIT + 1, LimitKind::Changes, 0.0, LIMIT_MARK}}); // bit 3
    struct Step {
        double value;
        quint16 status;
        std::vector<MarkerCause> causes;
    };
    const std::vector<Step> steps = {
        {150.0, 0, {MarkerCause::Above}}, // the first sample already above
        {160.0, 0, {}},                   // stays above: nothing more
        {100.0, 1u << 3, {MarkerCause::BitRose}},
        {101.0, 1u << 3, {MarkerCause::Above}},
        {-101.0, 0, {MarkerCause::Below, MarkerCause::BitFell}},
        {-100.0, 1u << 1, {}}, // another bit, on the limit itself
    };
    qint64 t = 0;
    for (const Step& step : steps) {
        const std::vector<LimitHit> hits = watch.check(sample(t += 100, step.value, step.status));
        ASSERT_EQ(hits.size(), step.causes.size()) << "at " << t;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].marker.cause, step.causes[i]) << "at " << t;
            EXPECT_EQ(hits[i].marker.timeMs, t);
        }
    }
    // The actions come with the limit that fired.
    watch.restart();
    const auto hits = watch.check(sample(1, -500.0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].actions, LIMIT_STOP);
    EXPECT_EQ(hits[0].marker.value, -500.0);
}
