/*
 * Keeps the latest frames in reused slots: m_first is the oldest, and m_size counts on from it,
 * wrapping at the end.
 */
#include "traffic/frame_ring.h"

#include <algorithm>

FrameRing::FrameRing(size_t capacity) : m_slots(std::max<size_t>(capacity, 1)) {}

FrameRecord& FrameRing::push() {
    size_t slot = 0;
    if (m_size < m_slots.size()) {
        slot = (m_first + m_size) % m_slots.size();
        ++m_size;
    } else {
        slot = m_first;
        m_first = (m_first + 1) % m_slots.size();
    }
    FrameRecord& record = m_slots[slot];
    record.sequence = m_next++;
    // Apart from the sequence, a reused slot still holds its old frame, so the caller must set
    // every field.
    return record;
}

const FrameRecord& FrameRing::at(size_t index) const {
    return m_slots[(m_first + index) % m_slots.size()];
}

void FrameRing::clear() {
    m_first = m_size = 0;
}
