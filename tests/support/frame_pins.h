// Test actions pinned to the tool's traffic instead of to real time: in simulated time a wait
// lasts too short a moment for a timer to find a state in it; a frame finds it in either time.
#pragma once

#include "modbus/frame_tap.h"
#include "support/request_log.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Calls an action with every frame that passes the frame tap, on the master's thread before the
// tool goes on, until it returns true. The observer before it observes again when it goes.
class OnFrame {
public:
    explicit OnFrame(std::function<bool(const TappedFrame&)> action)
        : m_action(std::move(action)), m_observer(frame_tap::observer),
          m_context(frame_tap::context) {
        SetFrameObserver(&OnFrame::observe, this);
    }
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

// Runs an action once, at the first event processing after the answer to a matching request
// came back: inside the wait that follows that request (the 3 s command wait after a save's or
// reset's write, a recording's wait after its trigger), in simulated and in real time alike.
class AfterAnswer {
public:
    using Match = std::function<bool(const Request&)>;

    AfterAnswer(Match match, std::function<void()> action)
        : m_action(std::move(action)),
          m_watch([this, match = std::move(match)](const TappedFrame& frame) {
              if (frame.direction != FrameDirection::Received) return false;
              if (!match(DecodeRequest(frame.request))) return false;
              // Not a moment before: the operation is still inside the transaction here.
              QTimer::singleShot(0, &m_guard, [this] {
                  m_ran = true;
                  m_action();
              });
              return true;
          }) {}
    AfterAnswer(const Request& request, std::function<void()> action)
        : AfterAnswer([request](const Request& r) { return r == request; }, std::move(action)) {}

    // Whether the action has run.
    bool ran() const { return m_ran; }

private:
    std::function<void()> m_action;
    bool m_ran = false;
    QObject m_guard; // a pending action dies with the watch
    OnFrame m_watch; // last: it stops watching before the rest goes
};
