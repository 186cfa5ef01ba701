/*
 * Counts requests and failures, and keeps round-trip times in a ring. Percentiles, histogram and
 * suggested time-out are worked out from that ring on demand, so once it is full they describe the
 * latest answers, while the counters run on until reset().
 */
#include "traffic/link_statistics.h"

#include <algorithm>
#include <cmath>

void LinkStatistics::addRequest() {
    ++m_counters.requests;
}

void LinkStatistics::addAnswer(FrameMeaning meaning, int roundTripUs) {
    switch (meaning) {
    case FrameMeaning::Timeout:
    case FrameMeaning::ShortAnswer:
        ++m_counters.timeouts;
        return; // its time is the time-out, not the drive's
    case FrameMeaning::PortError:
        ++m_counters.portErrors;
        return;
    case FrameMeaning::CrcError:
        ++m_counters.crcErrors;
        break;
    case FrameMeaning::Exception:
        ++m_counters.exceptions;
        break;
    case FrameMeaning::WrongSlave:
        ++m_counters.wrongSlave;
        break;
    case FrameMeaning::EchoDiffers:
        ++m_counters.echoDiffers;
        break;
    default:
        break;
    }
    if (roundTripUs < 0) return;
    m_lastUs = roundTripUs;
    if (m_samples.size() < kSampleCapacity) {
        m_samples.push_back(roundTripUs);
    } else {
        // Once full, m_nextSample points at the oldest sample, which is overwritten.
        m_samples[m_nextSample] = roundTripUs;
        m_nextSample = (m_nextSample + 1) % kSampleCapacity;
    }
}

void LinkStatistics::reset() {
    *this = LinkStatistics();
}

std::optional<double> LinkStatistics::lastMs() const {
    if (m_lastUs < 0) return std::nullopt;
    return m_lastUs / 1000.0;
}

std::optional<double> LinkStatistics::percentileMs(double p) const {
    if (m_samples.empty()) return std::nullopt;
    // Works on a copy, because nth_element reorders and the ring relies on its order.
    std::vector<int> sorted = m_samples;
    // With 200 samples and p = 99.9 the rank is 199.8, rounded up to 200, so index 199. The clamp
    // and the minimum of 1 keep the index within the samples.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * sorted.size());
    const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
    return sorted[index] / 1000.0;
}

std::vector<int> LinkStatistics::histogram(double binMs, size_t bins) const {
    std::vector<int> counts(bins, 0);
    if (bins == 0 || binMs <= 0) return counts;
    for (int us : m_samples) {
        const double bin = us / 1000.0 / binMs;
        // 12500 µs in bins of 5 ms gives 2.5, so bin 2.
        counts[std::min(static_cast<size_t>(bin), bins - 1)]++;
    }
    return counts;
}

std::optional<int> LinkStatistics::suggestedTimeoutMs() const {
    const auto p999 = percentileMs(99.9);
    if (!p999) return std::nullopt;
    // The quarter outgrows the 20 ms above 80 ms: 100 ms gives 125, rounded up to 130, while 48 ms
    // gives 68 and so 70.
    const double withMargin = *p999 + std::max(20.0, *p999 / 4.0);
    return static_cast<int>(std::ceil(withMargin / 10.0)) * 10;
}
