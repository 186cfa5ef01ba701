// Shared by the motion, step-test and acquisition suites: the main window fixture with the
// status poll kept quiet, the drive's requests counted, and actions run inside the tool's waits.
#pragma once

#include "platform/events/event_wait.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/request_log.h"

#include <QTimer>

#include <functional>

class MonitorTest : public MainWindowTest {
protected:
    // How often the drive has received r since the last clear.
    int count(const Request& r) { return CountOf(requests(), r); }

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
