/*
 * Collects bytes until they form a request of known length or the line falls silent. Feed first,
 * then call take until it returns nothing.
 */
#include "sim/frame_assembler.h"

#include "sim/rtu_slave.h"

namespace sim {

void FrameAssembler::feed(std::span<const uint8_t> bytes, Clock::time_point now) {
    // An empty feed must not restart the silence gap.
    if (bytes.empty()) return;
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    m_lastByte = now;
}

std::optional<std::vector<uint8_t>> FrameAssembler::take(Clock::time_point now) {
    if (m_pending.empty()) return std::nullopt;
    const size_t length = RequestLength(m_pending);
    // Bytes beyond the frame stay pending: with length 8 and 11 bytes, 3 remain. Length 0 leaves
    // the frame to the silence gap.
    if (length != 0 && m_pending.size() >= length) {
        std::vector<uint8_t> frame(m_pending.begin(),
                                   m_pending.begin() + static_cast<long>(length));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(length));
        return frame;
    }
    if (now - m_lastByte < m_gap) return std::nullopt;
    std::vector<uint8_t> frame;
    frame.swap(m_pending);
    return frame;
}

std::optional<FrameAssembler::Clock::time_point> FrameAssembler::silenceDeadline() const {
    if (m_pending.empty()) return std::nullopt;
    return m_lastByte + m_gap;
}

} // namespace sim
