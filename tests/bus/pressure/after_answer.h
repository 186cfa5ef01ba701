// Runs a test's action at a point pinned to the traffic: at the first event processing after the
// answer to a given request came back, i.e. inside the wait that follows that request (the 3 s
// command wait after a save's or reset's write, a recording's pause after its last read). The
// point is the same in simulated and in real time, where a timer of real time would miss a wait
// that passes at once.
#pragma once

#include "modbus/frame_tap.h"
#include "support/request_log.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

class AfterAnswer {
public:
    using Match = std::function<bool(const Request&)>;

    // Watches the traffic from now on; the action runs once, after the first answer to a request
    // that matches.
    AfterAnswer(Match match, std::function<void()> action)
        : m_match(std::move(match)), m_action(std::move(action)), m_previous(frame_tap::observer),
          m_previousContext(frame_tap::context) {
        SetFrameObserver(&AfterAnswer::observe, this);
    }
    // The same after the first answer to request.
    AfterAnswer(const Request& request, std::function<void()> action)
        : AfterAnswer([request](const Request& r) { return r == request; }, std::move(action)) {}
    // Puts back the observer that was registered before.
    ~AfterAnswer() { SetFrameObserver(m_previous, m_previousContext); }
    AfterAnswer(const AfterAnswer&) = delete;
    AfterAnswer& operator=(const AfterAnswer&) = delete;

    // Whether the action has run.
    bool ran() const { return m_ran; }

private:
    static void observe(const TappedFrame& frame, void* context) {
        auto* self = static_cast<AfterAnswer*>(context);
        if (frame.direction != FrameDirection::Received || self->m_seen) return;
        if (!self->m_match(DecodeRequest(frame.request))) return;
        self->m_seen = true;
        // Not a moment before: the operation is still inside the transaction here.
        QTimer::singleShot(0, &self->m_guard, [self] {
            self->m_ran = true;
            self->m_action();
        });
    }

    Match m_match;
    std::function<void()> m_action;
    FrameObserver m_previous;
    void* m_previousContext;
    bool m_seen = false;
    bool m_ran = false;
    QObject m_guard; // a pending action dies with the watch
};
