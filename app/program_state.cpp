#include "app/program_state.h"

#include "app/port_selector.h"
#include "bus/bus_rule.h"
#include "commissioning/capture_tools.h"
#include "commissioning/graph_state.h"
#include "commissioning/motion_test.h"
#include "platform/events/event_wait.h"
#include "safety/safety_menu.h"
#include "state/link_flags.h"
#include "state/modbus_buffers.h"
#include "state/register_image.h"
#include "state/window_handles.h"

void ResetProgramState() {
    ResetLinkFlags();
    ResetBusRule();
    ResetRegisterImage();
    ResetModbusBuffers();
    ResetWindowHandles();
    ResetGraphState();
    ResetCaptureTools();
    ResetMotionState();
    ClearQuitRequest();
    ResetParameterSafety();
    RequestPortDevice({});
}
