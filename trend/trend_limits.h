// Limits on the trend's channels: a value above or below a threshold, or a status bit that
// changes. Each fires once as the value crosses into it (not again while it stays there) and
// says what to do: place a marker, beep, stop the trend.
#pragma once

#include "trend/trend_sample.h"

#include <optional>
#include <vector>

enum class LimitKind { Above = 0, Below = 1, Changes = 2 };

enum LimitAction : int { LIMIT_MARK = 1, LIMIT_BEEP = 2, LIMIT_STOP = 4 };

struct TrendLimit {
    int channel = TREND_FOLLOWING_ERROR;
    LimitKind kind = LimitKind::Above;
    double threshold = 0.0;
    int actions = LIMIT_MARK;
};

struct LimitHit {
    TrendMarker marker;
    int actions = 0;
};

class LimitWatch {
public:
    void setLimits(std::vector<TrendLimit> limits);
    const std::vector<TrendLimit>& limits() const { return m_limits; }
    // The limits the sample crossed into, in the order of the limits.
    std::vector<LimitHit> check(const TrendSample& sample);
    // Forgets the previous sample (a new recording).
    void restart() { m_previous.reset(); }

private:
    std::vector<TrendLimit> m_limits;
    std::optional<TrendSample> m_previous;
};
