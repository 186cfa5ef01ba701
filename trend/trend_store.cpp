/*
 * Stores a growing run of trend samples so that a long stretch can be drawn as min/max columns
 * without visiting each sample. append() keeps the latest samples raw and folds every sample into
 * buckets, and full buckets into larger ones. envelope() picks a column width, columnsOf() lays
 * out the columns and spanOf() fills each from the largest buckets that fit. Samples that have
 * left memory are read back from m_backing by record index, so markers have to be counted too.
 */
#include "trend/trend_store.h"

#include "trend/trend_file.h"

#include <algorithm>

namespace {

constexpr size_t kMarkersKept = 100000;

// Rounds up, for a >= 0 and b > 0: 1000 samples over 300 columns give 4 per column, so 250 columns
// hold them all.
qint64 ceilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

} // namespace

void TrendSpan::take(const TrendSample& s, qint64 index) {
    if (empty()) {
        first = last = index;
        firstMs = lastMs = s.timeMs;
        for (int c = 0; c < kTrendChannelCount; ++c)
            min[static_cast<size_t>(c)] = max[static_cast<size_t>(c)] = s.channel(c);
        return;
    }
    last = index;
    lastMs = s.timeMs;
    for (int c = 0; c < kTrendChannelCount; ++c) {
        const double v = s.channel(c);
        min[static_cast<size_t>(c)] = std::min(min[static_cast<size_t>(c)], v);
        max[static_cast<size_t>(c)] = std::max(max[static_cast<size_t>(c)], v);
    }
}

// other must lie after this span: first and firstMs stay, last and lastMs are overwritten without
// comparing.
void TrendSpan::merge(const TrendSpan& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    last = other.last;
    lastMs = other.lastMs;
    for (size_t c = 0; c < min.size(); ++c) {
        min[c] = std::min(min[c], other.min[c]);
        max[c] = std::max(max[c], other.max[c]);
    }
}

// At least one bucket's worth stays raw, because the samples of the unfinished bucket are in no
// level yet and must be found in m_recent.
TrendStore::TrendStore(qint64 recentKept) : m_recentKept(std::max<qint64>(recentKept, kBucket)) {}

qint64 TrendStore::bucketSize(int level) {
    qint64 size = kBucket;
    for (int l = 1; l < level; ++l)
        size *= kFactor;
    return size;
}

void TrendStore::append(const TrendSample& s) {
    if (m_count == 0) m_firstMs = s.timeMs;
    m_lastMs = s.timeMs;
    m_recent.push_back(s);
    if (qint64(m_recent.size()) > m_recentKept) m_recent.pop_front();
    const Bucket sample{s.timeMs, s.timeMs, s.values, s.values, s.status, s.status};
    // Tested before the count goes up, this opens a bucket on the first sample of each group; the
    // same test after it closes the bucket on the last.
    if (m_count % kBucket == 0)
        m_open = sample;
    else
        m_open.widen(sample);
    ++m_count;
    if (m_count % kBucket == 0) completeBucket(1, m_open);
}

// A bucket's position in its level is its sample range (index * bucketSize(level)), so buckets are
// only ever added at the end. Each time a level gains kFactor more, those are merged and passed
// one level up, until kLevels.
void TrendStore::completeBucket(int level, const Bucket& bucket) {
    auto& buckets = m_levels[static_cast<size_t>(level)];
    buckets.push_back(bucket);
    if (level >= kLevels || buckets.size() % kFactor != 0) return;
    Bucket merged = buckets[buckets.size() - kFactor];
    for (size_t i = buckets.size() - kFactor + 1; i < buckets.size(); ++i)
        merged.widen(buckets[i]);
    completeBucket(level + 1, merged);
}

void TrendStore::Bucket::widen(const Bucket& later) {
    lastMs = later.lastMs;
    for (size_t c = 0; c < min.size(); ++c) {
        min[c] = std::min(min[c], later.min[c]);
        max[c] = std::max(max[c], later.max[c]);
    }
    // The AND keeps bits set in every sample, the OR bits set in at least one; takeBucket() reads
    // them as a bit's minimum and maximum.
    statusAnd &= later.statusAnd;
    statusOr |= later.statusOr;
}

void TrendStore::addMarker(const TrendMarker& marker) {
    // Never trimmed, unlike the two lists below: a marker dropped from memory still takes up a
    // record in the file. Values ascend with m_count, as recordIndex() needs for its search.
    m_markerAfter.push_back(m_count);
    m_markers.push_back(marker);
    m_markerSamples.push_back(std::max<qint64>(m_count - 1, 0));
    if (m_markers.size() > kMarkersKept) {
        m_markers.pop_front();
        m_markerSamples.pop_front();
    }
}

// Samples and markers share the file's numbering, so a sample's record is its index plus the
// markers placed before it. With one marker added after 3 samples, sample 2 is record 2 and sample
// 3 is record 4.
qint64 TrendStore::recordIndex(qint64 sample) const {
    const auto before = std::upper_bound(m_markerAfter.begin(), m_markerAfter.end(), sample);
    return sample + (before - m_markerAfter.begin());
}

// Returns the whole clamped range or nothing, so element i is always sample first + i; callers
// rely on that.
std::vector<TrendSample> TrendStore::samples(qint64 first, qint64 last) const {
    first = std::max<qint64>(first, 0);
    last = std::min(last, m_count - 1);
    std::vector<TrendSample> out;
    if (last < first) return out;
    const qint64 recentFirst = m_count - qint64(m_recent.size());
    if (first < recentFirst) {
        if (m_backing.isEmpty()) return out;
        const qint64 upTo = std::min(last, recentFirst - 1);
        // Markers between the samples are skipped by the reader: ask for enough records.
        const qint64 records = recordIndex(upTo) - recordIndex(first) + 1;
        out = ReadTrendSamples(m_backing, recordIndex(first), records);
        // A short read would shift the samples that follow from memory, so the whole result is
        // dropped.
        if (qint64(out.size()) != upTo - first + 1) return {};
        first = upTo + 1;
    }
    for (qint64 i = first; i <= last; ++i)
        out.push_back(m_recent[static_cast<size_t>(i - recentFirst)]);
    return out;
}

// Expects times in ascending order. Gives m_count when ms is past the last sample. For times older
// than m_recent, the level 1 buckets narrow the search to one bucket, whose samples are then read;
// if they cannot be, the bucket's start is the answer.
qint64 TrendStore::indexAtOrAfter(qint64 ms) const {
    if (m_count == 0 || ms > m_lastMs) return m_count;
    if (!m_recent.empty() && m_recent.front().timeMs <= ms) {
        const auto it =
            std::lower_bound(m_recent.begin(), m_recent.end(), ms,
                             [](const TrendSample& s, qint64 t) { return s.timeMs < t; });
        return m_count - qint64(m_recent.size()) + (it - m_recent.begin());
    }
    const auto& buckets = m_levels[1];
    const auto it = std::lower_bound(buckets.begin(), buckets.end(), ms,
                                     [](const Bucket& b, qint64 t) { return b.lastMs < t; });
    const qint64 start = (it - buckets.begin()) * kBucket;
    const std::vector<TrendSample> near = samples(start, start + kBucket - 1);
    for (size_t i = 0; i < near.size(); ++i)
        if (near[i].timeMs >= ms) return start + qint64(i);
    return start;
}

void TrendStore::takeBucket(TrendSpan* span, int level, qint64 index) const {
    const Bucket& b = m_levels[static_cast<size_t>(level)][static_cast<size_t>(index)];
    const qint64 size = bucketSize(level);
    TrendSpan s;
    s.first = index * size;
    s.last = s.first + size - 1;
    s.firstMs = b.firstMs;
    s.lastMs = b.lastMs;
    for (int c = 0; c < kTrendValueCount; ++c) {
        s.min[static_cast<size_t>(c)] = b.min[static_cast<size_t>(c)];
        s.max[static_cast<size_t>(c)] = b.max[static_cast<size_t>(c)];
    }
    // A bit that was 1 for only part of the bucket gets min 0 and max 1; one that never changed
    // gets the same value twice.
    for (size_t i = 0; i < kTrendStatusBits.size(); ++i) {
        const int bit = kTrendStatusBits[i];
        s.min[TREND_FIRST_BIT + i] = (b.statusAnd >> bit) & 1u;
        s.max[TREND_FIRST_BIT + i] = (b.statusOr >> bit) & 1u;
    }
    span->merge(s);
}

// first..last from the largest whole buckets that fit, single samples where none does (the
// unfinished end, or raw samples handed in).
TrendSpan TrendStore::spanOf(qint64 first, qint64 last, const std::vector<TrendSample>& raw,
                             qint64 rawFirst) const {
    TrendSpan span;
    for (qint64 i = first; i <= last;) {
        int level = kLevels;
        for (; level >= 1; --level) {
            const qint64 size = bucketSize(level);
            // The bucket must start exactly at i, end within last and already be complete.
            if (i % size == 0 && i + size - 1 <= last &&
                i / size < qint64(m_levels[static_cast<size_t>(level)].size()))
                break;
        }
        if (level >= 1) {
            takeBucket(&span, level, i / bucketSize(level));
            i += bucketSize(level);
            continue;
        }
        if (i >= rawFirst && i < rawFirst + qint64(raw.size())) {
            span.take(raw[static_cast<size_t>(i - rawFirst)], i);
        } else {
            const std::vector<TrendSample> one = samples(i, i);
            if (one.empty()) return span; // not available: the column ends here
            span.take(one.front(), i);
        }
        ++i;
    }
    return span;
}

std::vector<TrendSpan> TrendStore::envelope(qint64 first, qint64 last, int columns) const {
    first = std::max<qint64>(first, 0);
    last = std::min(last, m_count - 1);
    if (last < first) return {};
    const qint64 per = ceilDiv(last - first + 1, std::max(columns, 1));
    // Columns narrower than a bucket need the raw samples.
    if (per < kBucket) {
        std::vector<TrendSpan> out = columnsOf(first, last, per);
        if (!out.empty()) return out;
        // Gone from memory and no file to read them from: the finest buckets instead.
        return columnsOf(first, last, kBucket);
    }
    int level = 1;
    while (level < kLevels && bucketSize(level + 1) <= per)
        ++level;
    // Rounded down to whole buckets so that no old raw samples are read; with buckets of 10 and
    // per = 25 the width is 20, which yields more columns than asked for.
    return columnsOf(first, last, per / bucketSize(level) * bucketSize(level));
}

// Columns of `width` samples each, on multiples of width, covering first..last.
std::vector<TrendSpan> TrendStore::columnsOf(qint64 first, qint64 last, qint64 width) const {
    std::vector<TrendSpan> out;
    // Edges sit on multiples of width, so they do not shift as the view moves: 7..12 at width 5
    // becomes 5..14, cut at the last sample.
    const qint64 start = first / width * width;
    const qint64 end = std::min(m_count - 1, (last / width + 1) * width - 1);
    // Point by point: read the samples once (from the file where they are old).
    std::vector<TrendSample> raw;
    if (width < kBucket) {
        raw = samples(start, end);
        // Empty tells envelope() to fall back to buckets.
        if (raw.empty()) return out;
    }
    out.reserve(static_cast<size_t>(ceilDiv(end - start + 1, width)));
    for (qint64 a = start; a <= end; a += width) {
        TrendSpan span = spanOf(a, std::min(a + width - 1, end), raw, start);
        if (span.empty()) break;
        out.push_back(span);
    }
    return out;
}

// An estimate: deques count by elements held, vectors by reserved capacity.
size_t TrendStore::memoryBytes() const {
    size_t bytes = sizeof *this + m_recent.size() * sizeof(TrendSample) +
                   m_markers.size() * (sizeof(TrendMarker) + sizeof(qint64)) +
                   m_markerAfter.capacity() * sizeof(qint64);
    for (const auto& level : m_levels)
        bytes += level.capacity() * sizeof(Bucket);
    return bytes;
}
