// Cuts the byte stream a slave receives into request frames. A frame ends when it is complete
// for its function code, or when the line has been silent for the frame gap (then whatever
// arrived is one frame, usually a broken one that the slave drops).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim {

class FrameAssembler {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameAssembler(std::chrono::milliseconds gap) : m_gap(gap) {}

    // Bytes that arrived at `now`.
    void feed(std::span<const uint8_t> bytes, Clock::time_point now);
    // The next frame that is complete at `now`, if any.
    std::optional<std::vector<uint8_t>> take(Clock::time_point now);
    // When the pending bytes will count as a frame for silence; nothing when none are pending.
    std::optional<Clock::time_point> silenceDeadline() const;
    // When the latest bytes were fed. Frames taken right after a feed arrived then.
    Clock::time_point lastArrival() const { return m_lastByte; }

private:
    std::chrono::milliseconds m_gap;
    std::vector<uint8_t> m_pending;
    Clock::time_point m_lastByte{};
};

} // namespace sim
