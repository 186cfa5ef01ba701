/*
 * Puts a running process back to its start-up state by closing an open serial port and then
 * calling the modules' own resets one after another. It keeps no state itself, so new program-wide
 * state is only covered once its reset is added to this list.
 */
#include "app/program_state.h"

#include "app/event_log_window.h"
#include "app/port_selector.h"
#include "bus/bus_rule.h"
#include "captures/session_folder.h"
#include "channel/window_channel.h"
#include "commissioning/capture_tools.h"
#include "commissioning/commissioning_report.h"
#include "commissioning/graph_state.h"
#include "commissioning/live_feed.h"
#include "commissioning/motion_test.h"
#include "commissioning/trend_recording.h"
#include "event_log/event_log.h"
#include "link/port_permission.h"
#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/link_healer.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "safety/safety_menu.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

void ResetProgramState() {
    // The port is closed before its number is forgotten: a reset never leaves it open and held.
    if (ComOpen == 1) FlushAndCloseCom(ComPort);
    ResetLinkFlags();
    ResetBusRule();
    ResetRegisterImage();
    ResetWindowChannel();
    ResetWindowHandles();
    ResetGraphState();
    ResetCaptureTools();
    ResetMotionState();
    ResetTrend();
    ResetLiveFeed();
    ResetSessionFolder();
    // A quit request left standing would carry over into whatever runs next in this process.
    ClearQuitRequest();
    ResetParameterSafety();
    // Also ends the watch for serial devices, not just the remembered port.
    ResetPortSelector();
    ResetOperationTags();
    ResetPortPermissionHelp();
    ResetLinkHealer();
    ResetDriveFinder();
    // The window goes before the log whose events it shows.
    CloseEventLog();
    ResetEventLog();
    ResetCommissioningReport();
}
