// The samples of a trend with bounded memory: the newest hour point by point, and for the whole
// recording a pyramid of min/max buckets (16 samples, then 8 of those, and so on), from which a
// view of any span is drawn as one min/max column a pixel without losing a peak. Samples older
// than the newest hour are read back from the trend file when a view needs them point by point.
#pragma once

#include "trend/trend_sample.h"

#include <QString>

#include <array>
#include <deque>
#include <vector>

// The lowest and highest value of every channel over a run of samples.
struct TrendSpan {
    qint64 first = 0; // sample indices, inclusive
    qint64 last = -1;
    qint64 firstMs = 0;
    qint64 lastMs = 0;
    std::array<double, kTrendChannelCount> min{};
    std::array<double, kTrendChannelCount> max{};

    void take(const TrendSample& s, qint64 index);
    void merge(const TrendSpan& other); // other follows this one
    bool empty() const { return last < first; }
};

class TrendStore {
public:
    static constexpr int kBucket = 16; // samples of a first-level bucket
    static constexpr int kFactor = 8;  // buckets of one level in a bucket of the next
    static constexpr int kLevels = 7;
    static constexpr qint64 kRecentKept = 36000; // one hour at 10 Hz

    explicit TrendStore(qint64 recentKept = kRecentKept);

    void append(const TrendSample& sample);
    // A marker placed after the samples appended so far (its record follows theirs in the file).
    void addMarker(const TrendMarker& marker);
    // The file holding every sample in order (from the recorder or a reopened recording); older
    // samples than those kept are read from it. Empty: none (such samples are not shown point
    // by point).
    void setBackingFile(const QString& path) { m_backing = path; }

    qint64 count() const { return m_count; }
    qint64 firstMs() const { return m_firstMs; }
    qint64 lastMs() const { return m_lastMs; }
    const std::deque<TrendMarker>& markers() const { return m_markers; }
    // The sample each of markers() followed (its index).
    const std::deque<qint64>& markerSamples() const { return m_markerSamples; }

    // Samples first..last (clamped), from memory or the backing file; empty when unavailable.
    std::vector<TrendSample> samples(qint64 first, qint64 last) const;
    // The index of the first sample at or after ms (count() when none).
    qint64 indexAtOrAfter(qint64 ms) const;
    // Columns covering samples first..last (clamped): each a run of whole samples, together
    // covering the range without gap or overlap (the first may start before `first` and the
    // last end after `last`, on a bucket boundary); at most 2 * columns + 2 of them. Runs of one
    // sample where the range has no more than `columns` samples.
    std::vector<TrendSpan> envelope(qint64 first, qint64 last, int columns) const;

    // The memory the store holds (its containers' capacity), in bytes.
    size_t memoryBytes() const;

    static qint64 bucketSize(int level); // level >= 1

private:
    struct Bucket {
        qint64 firstMs = 0, lastMs = 0;
        std::array<double, kTrendValueCount> min{}, max{};
        quint16 statusAnd = 0xFFFF, statusOr = 0;

        // Takes in what follows it (a sample as a bucket of one, or a later bucket): its end,
        // its extremes and its status bits.
        void widen(const Bucket& later);
    };

    void completeBucket(int level, const Bucket& bucket);
    TrendSpan spanOf(qint64 first, qint64 last, const std::vector<TrendSample>& raw,
                     qint64 rawFirst) const;
    std::vector<TrendSpan> columnsOf(qint64 first, qint64 last, qint64 width) const;
    void takeBucket(TrendSpan* span, int level, qint64 index) const;
    qint64 recordIndex(qint64 sample) const;
    bool inMemory(qint64 index) const { return index >= m_count - qint64(m_recent.size()); }

    qint64 m_recentKept;
    std::deque<TrendSample> m_recent;
    std::array<std::vector<Bucket>, kLevels + 1> m_levels; // [0] unused
    Bucket m_open;                                         // the first-level bucket being filled
    std::deque<TrendMarker> m_markers;
    std::deque<qint64> m_markerSamples;
    std::vector<qint64> m_markerAfter; // samples appended before each marker's record
    QString m_backing;
    qint64 m_count = 0;
    qint64 m_firstMs = 0, m_lastMs = 0;
};
