// Which frames of the ring the traffic monitor shows: all, only failures, or all but the status
// polls. Follows the ring as it fills and turns; frames that left the ring leave the view.
#pragma once

#include "traffic/frame_ring.h"

#include <cstdint>
#include <deque>

enum class FrameFilter : int { All = 0, ErrorsOnly = 1, NoStatusPolls = 2 };

// Whether the filter lets the frame through.
bool PassesFilter(const FrameRecord& record, FrameFilter filter);

class MonitorView {
public:
    // Takes the frames pushed since the last update that pass the filter, and lets go of those
    // the ring has dropped (or cleared).
    void update(const FrameRing& ring);
    // A new filter: the view is made again from the whole ring.
    void setFilter(const FrameRing& ring, FrameFilter filter);
    FrameFilter filter() const { return m_filter; }
    size_t size() const { return m_sequences.size(); }
    // Row `row` of the view, oldest first; nullptr when that frame has left the ring.
    const FrameRecord* at(const FrameRing& ring, size_t row) const;

private:
    FrameFilter m_filter = FrameFilter::All;
    std::deque<uint64_t> m_sequences;
    uint64_t m_seen = 0; // ring.pushed() at the last update
};
