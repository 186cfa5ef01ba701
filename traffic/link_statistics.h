// Counters and round-trip times of the link since it was made: what the status bar shows and
// what the monitor's histogram and suggested time-out are made of.
#pragma once

#include "traffic/frame_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct LinkCounters {
    int64_t requests = 0;
    int64_t timeouts = 0; // no answer, or an answer that did not come whole
    int64_t crcErrors = 0;
    int64_t exceptions = 0;
    int64_t wrongSlave = 0;
    int64_t echoDiffers = 0;
    int64_t portErrors = 0;
};

class LinkStatistics {
public:
    // Round-trip times kept for the percentiles: the latest this many answers.
    static constexpr size_t kSampleCapacity = 10000;

    // Counts a request that went out.
    void addRequest();
    // Counts an answer of this meaning; its round trip counts when the answer came whole.
    void addAnswer(FrameMeaning meaning, int roundTripUs);
    void reset();

    const LinkCounters& counters() const { return m_counters; }
    // Round trips in milliseconds: the latest, and the p-th percentile (0 < p <= 100, nearest
    // rank) of those kept. Nothing before the first answer.
    std::optional<double> lastMs() const;
    std::optional<double> percentileMs(double p) const;
    size_t samples() const { return m_samples.size(); }
    // Answers per bin of binMs milliseconds, bins in all; the last bin takes everything longer.
    std::vector<int> histogram(double binMs, size_t bins) const;
    // A time-out that 99.9 % of the answers kept beat with room to spare: the 99.9th
    // percentile plus a quarter of it, at least 20 ms more, rounded up to 10 ms.
    std::optional<int> suggestedTimeoutMs() const;

private:
    LinkCounters m_counters;
    std::vector<int> m_samples; // µs, a ring once full
    size_t m_nextSample = 0;
    int m_lastUs = -1;
};
