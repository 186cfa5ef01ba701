// The frame tap: hands every frame the master sends or receives to one registered observer (the
// traffic monitor, the link statistics, a trace file). When nothing observes, a transaction
// pays one pointer check.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

enum class FrameDirection : unsigned char { Sent, Received };

struct TappedFrame {
    FrameDirection direction = FrameDirection::Sent;
    std::span<const uint8_t> bytes;   // what went out, or what arrived (may be empty)
    std::span<const uint8_t> request; // received frames: the request they answer
    int result = 0;                   // received frames: the transaction's result code
    int portError = 0;                // received frames: a ComError of the read, else 0
    std::chrono::steady_clock::time_point time;
};

using FrameObserver = void (*)(const TappedFrame& frame, void* context);

namespace frame_tap {
inline FrameObserver observer = nullptr;
inline void* context = nullptr;
} // namespace frame_tap

// Registers the observer (nullptr: none); it is called on the master's thread, in order.
inline void SetFrameObserver(FrameObserver observer, void* context) {
    frame_tap::observer = observer;
    frame_tap::context = context;
}

// Hands a frame to the observer, if there is one.
inline void TapFrame(FrameDirection direction, std::span<const uint8_t> bytes,
                     std::span<const uint8_t> request = {}, int result = 0, int portError = 0) {
    if (!frame_tap::observer) return;
    frame_tap::observer(
        {direction, bytes, request, result, portError, std::chrono::steady_clock::now()},
        frame_tap::context);
}
