// Work pinned to a frame of the tool's: an action run as a given request or answer passes the
// frame tap, on the master's thread, before the tool goes on. In simulated time a wait lasts too
// short a moment for a timer to find a state in it; a frame finds it in either time.
#pragma once

#include "modbus/frame_tap.h"

#include <functional>
#include <utility>

class OnFrame {
public:
    // Calls action with every frame from now on until it returns true.
    explicit OnFrame(std::function<bool(const TappedFrame&)> action)
        : m_action(std::move(action)), m_observer(frame_tap::observer),
          m_context(frame_tap::context) {
        SetFrameObserver(&OnFrame::observe, this);
    }
    // The observer before this one observes again.
    ~OnFrame() { SetFrameObserver(m_observer, m_context); }
    OnFrame(const OnFrame&) = delete;
    OnFrame& operator=(const OnFrame&) = delete;

    bool done() const { return m_done; }

private:
    static void observe(const TappedFrame& frame, void* context) {
        auto* self = static_cast<OnFrame*>(context);
        if (!self->m_done) self->m_done = self->m_action(frame);
    }

    std::function<bool(const TappedFrame&)> m_action;
    FrameObserver m_observer;
    void* m_context;
    bool m_done = false;
};
