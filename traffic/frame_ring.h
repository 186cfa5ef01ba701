// The last frames in a ring of fixed capacity: the oldest goes when a new one comes. Memory is
// bounded by capacity × (sizeof(FrameRecord) + kRxBufferSize); slots keep their byte buffers,
// so a full ring allocates nothing more.
#pragma once

#include "traffic/frame_record.h"

#include <cstddef>
#include <vector>

inline constexpr size_t kMonitorFrameCapacity = 100000;

class FrameRing {
public:
    explicit FrameRing(size_t capacity = kMonitorFrameCapacity);

    // The slot for the next frame (the oldest one's when the ring is full), its sequence set.
    FrameRecord& push();
    // Frames held, oldest first: at(0) .. at(size() - 1).
    size_t size() const { return m_size; }
    size_t capacity() const { return m_slots.size(); }
    const FrameRecord& at(size_t index) const;
    // Frames pushed since the ring was made, including those that went: the next sequence.
    uint64_t pushed() const { return m_next; }
    // Drops every frame; sequences go on counting, so a sequence never names two frames.
    void clear();

private:
    std::vector<FrameRecord> m_slots;
    size_t m_first = 0;
    size_t m_size = 0;
    uint64_t m_next = 0;
};
