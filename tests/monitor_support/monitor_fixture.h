// Shared by the motion, step-test and acquisition suites: the main window fixture with the
// status poll kept quiet, the drive's requests decoded, and a watcher that times them.
#pragma once

#include "modbus/rtu_frame.h"
#include "platform/events/event_wait.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

// One request as the drive received it: a write (register, value) or a read (start, count).
struct Request {
    char kind; // 'W' or 'R'
    int reg;
    int arg; // value written, or number of registers read
    bool operator==(const Request&) const = default;
};
inline Request W(int reg, int value) {
    return {'W', reg, value};
}
inline Request R(int reg, int count) {
    return {'R', reg, count};
}
inline std::ostream& operator<<(std::ostream& out, const Request& r) {
    return out << r.kind << '(' << r.reg << ", " << r.arg << ')';
}

inline Request DecodeRequest(const std::vector<uint8_t>& f) {
    const char kind = f.size() > 1 && f[1] == kFunctionWriteSingle ? 'W' : 'R';
    if (f.size() < kRequestLength) return {'?', -1, -1};
    return {kind, f[2] * 256 + f[3], f[4] * 256 + f[5]};
}

class MonitorTest : public MainWindowTest {
protected:
    std::vector<Request> requests() {
        std::vector<Request> out;
        for (const auto& f : frames())
            out.push_back(DecodeRequest(f));
        return out;
    }

    int count(const Request& r) {
        int n = 0;
        for (const Request& seen : requests())
            n += seen == r ? 1 : 0;
        return n;
    }

    // Lets queued bus operations and posted events run.
    static void settle(double seconds = 0.05) { DelayWithEventProcessing(seconds); }

    static double realValue(int panel, int ctrl) {
        double v = -12345.0;
        GetCtrlVal(panel, ctrl, &v);
        return v;
    }
    static int dimmed(int panel, int ctrl) {
        int v = -1;
        GetCtrlAttribute(panel, ctrl, ATTR_DIMMED, &v);
        return v;
    }
};

// Runs `action` from the event loop every millisecond (so inside the tool's waits and write
// pauses) until it returns true.
class EveryTick {
public:
    explicit EveryTick(std::function<bool()> action) : m_action(std::move(action)) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_action()) m_timer.stop();
        });
        m_timer.start();
    }
    bool done() const { return !m_timer.isActive(); }

private:
    std::function<bool()> m_action;
    QTimer m_timer;
};

// Notes when each request reaches the drive, from a thread of its own, so that the times do
// not depend on when the tool processes events. Resolution about a millisecond.
class RequestClock {
public:
    using Clock = std::chrono::steady_clock;
    struct Timed {
        Request request;
        Clock::time_point at;
    };

    explicit RequestClock(sim::DriveSim& drive) : m_drive(drive), m_thread([this] { watch(); }) {}
    ~RequestClock() {
        m_stop = true;
        m_thread.join();
    }

    std::vector<Timed> seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    // Seconds from the first request `from` to the first later request `to`; -1 if none.
    double gap(const Request& from, const Request& to) const {
        const std::vector<Timed> all = seen();
        for (size_t i = 0; i < all.size(); ++i) {
            if (!(all[i].request == from)) continue;
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[j].request == to)
                    return std::chrono::duration<double>(all[j].at - all[i].at).count();
        }
        return -1.0;
    }

private:
    void watch() {
        while (!m_stop) {
            const auto log = m_drive.requestLog();
            const auto now = Clock::now();
            {
                std::lock_guard lock(m_mutex);
                for (size_t i = m_seen.size(); i < log.size(); ++i)
                    m_seen.push_back({DecodeRequest(log[i]), now});
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    sim::DriveSim& m_drive;
    mutable std::mutex m_mutex;
    std::vector<Timed> m_seen;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
