/*
 * Finds the moments when samples enter a limit by comparing each sample with the one before it.
 * check() asks crossing() about each limit in turn, collects a hit for each cause it returns, and
 * only then stores the sample as the reference for the next call. Samples must therefore arrive in
 * time order.
 */
#include "trend/trend_limits.h"

#include <utility>

namespace {

bool beyond(const TrendLimit& limit, double value) {
    return limit.kind == LimitKind::Above ? value > limit.threshold : value < limit.threshold;
}

std::optional<MarkerCause> crossing(const TrendLimit& limit, const TrendSample* previous,
                                    const TrendSample& now) {
    const double value = now.channel(limit.channel);
    if (limit.kind == LimitKind::Changes) {
        if (!previous || previous->channel(limit.channel) == value) return std::nullopt;
        return value > previous->channel(limit.channel) ? MarkerCause::BitRose
                                                        : MarkerCause::BitFell;
    }
    if (!beyond(limit, value)) return std::nullopt;
    // With no previous sample a value already beyond fires at once. For Above 5, the values 4, 6,
    // 7, 5, 6 fire at both 6s, because 5 itself is not beyond and so rearms the limit.
    if (previous && beyond(limit, previous->channel(limit.channel))) return std::nullopt;
    return limit.kind == LimitKind::Above ? MarkerCause::Above : MarkerCause::Below;
}

} // namespace

// Leaves the previous sample in place, so a value that was already beyond a new limit has to leave
// it and cross again before it fires.
void LimitWatch::setLimits(std::vector<TrendLimit> limits) {
    m_limits = std::move(limits);
}

std::vector<LimitHit> LimitWatch::check(const TrendSample& sample) {
    std::vector<LimitHit> hits;
    const TrendSample* previous = m_previous ? &*m_previous : nullptr;
    for (const TrendLimit& limit : m_limits) {
        if (limit.channel < 0 || limit.channel >= kTrendChannelCount) continue;
        if (const auto cause = crossing(limit, previous, sample))
            hits.push_back({{sample.timeMs, limit.channel, *cause, sample.channel(limit.channel)},
                            limit.actions});
    }
    m_previous = sample;
    return hits;
}
