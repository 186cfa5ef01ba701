// The longest time the window goes without a turn of its event loop (measured as the largest gap
// between the ticks of a 10 ms timer) while the tool waits on the serial line:
//   connect with no drive answering (the 1.0 s time-out),
//   a 100-register read at 9600 baud from a drive that paces its answers,
//   the 3 s wait of save-to-drive,
//   one acquisition cycle (trigger, recording wait, status read, 8 block reads, drawing).
// Prints each figure; the goal is below 50 ms for every one.
#include "app/vortana_morvex.h"
#include "bench/event_loop_gap.h"
#include "bench/tool_window.h"
#include "channel/window_channel.h"
#include "commissioning/data_acquisition.h"
#include "link/connection.h"
#include "params/drive_commands.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "sim/drive_sim.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/popup_recorder.h"
#include "support/ui_app.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// A drive on a pseudo-terminal, listed among the ports; nullptr-like when it did not start.
struct Drive {
    explicit Drive(sim::DriveSimOptions options) : sim(std::move(options)) {
        path = sim.start();
        port = path.empty() ? 0 : ListPort(path);
    }
    ~Drive() {
        if (!path.empty()) UnlistPort(path);
    }
    sim::DriveSim sim;
    std::string path;
    int port = 0;
};

void connectTo(int port) {
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
}

void disconnect() {
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
}

void report(const char* what, double gapMs) {
    reportGap(40, what, gapMs);
}

} // namespace

int main() {
    EnsureUserInterface();
    PopupRecorder popups; // answers yes to the save's confirmation
    if (!showToolWindow(popups)) return 1;

    {
        sim::DriveSimOptions silent;
        silent.faults.fault = sim::Fault::Silence;
        Drive drive(silent);
        FillPortSelector();
        report("connect, no drive answering", longestGapMs([&] { connectTo(drive.port); }));
        disconnect();
    }
    {
        sim::DriveSimOptions paced;
        paced.baudRate = 9600;
        Drive drive(paced);
        FillPortSelector();
        connectTo(drive.port);
        report("read of 100 registers at 9600 baud",
               longestGapMs([] { MB_Read(kDriveSlave, 100, 100); }));
        disconnect();
    }
    {
        Drive drive({});
        FillPortSelector();
        connectTo(drive.port);
        report("save-to-drive wait", longestGapMs([] {
                   SaveToDriver_CB(PanelHandle, PANEL_SAVE_TO_DRIVE, EVENT_COMMIT, nullptr, 0, 0);
               }));
        SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, 20);
        SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 0);
        SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, 0);
        SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
        report("one acquisition cycle", longestGapMs([] {
                   DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
               }));
        disconnect();
    }
    DiscardPanel(PanelHandle);
    return 0;
}
