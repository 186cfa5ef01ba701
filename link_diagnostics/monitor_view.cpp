/*
 * Keeps the view as sequence numbers instead of copies of frames, and turns them into ring
 * positions by subtracting the oldest sequence still held.
 */
#include "link_diagnostics/monitor_view.h"

#include "traffic/frame_decoder.h"

#include <algorithm>

bool PassesFilter(const FrameRecord& record, FrameFilter filter) {
    switch (filter) {
    case FrameFilter::ErrorsOnly:
        return record.direction == FrameDirection::Received &&
               IsFault(ClassifyAnswer(record.request, record.bytes, record.portError));
    case FrameFilter::NoStatusPolls:
        return record.operation.kind != OperationKind::StatusPoll;
    case FrameFilter::All:
        break;
    }
    return true;
}

void MonitorView::update(const FrameRing& ring) {
    // With 1000 frames pushed and 256 held, the oldest is 744, so sequence 750 sits at position 6.
    const uint64_t oldest = ring.pushed() - ring.size();
    while (!m_sequences.empty() && m_sequences.front() < oldest)
        m_sequences.pop_front();
    // Starting at the later of the two skips frames that came and left between updates.
    for (uint64_t seq = std::max(m_seen, oldest); seq < ring.pushed(); ++seq) {
        if (PassesFilter(ring.at(static_cast<size_t>(seq - oldest)), m_filter))
            m_sequences.push_back(seq);
    }
    m_seen = ring.pushed();
}

void MonitorView::setFilter(const FrameRing& ring, FrameFilter filter) {
    m_filter = filter;
    m_sequences.clear();
    // Makes update() walk the whole ring again, not just the new frames.
    m_seen = 0;
    update(ring);
}

const FrameRecord* MonitorView::at(const FrameRing& ring, size_t row) const {
    if (row >= m_sequences.size()) return nullptr;
    const uint64_t oldest = ring.pushed() - ring.size();
    const uint64_t seq = m_sequences[row];
    // The ring may have moved on since the last update().
    if (seq < oldest || seq >= ring.pushed()) return nullptr;
    return &ring.at(static_cast<size_t>(seq - oldest));
}
