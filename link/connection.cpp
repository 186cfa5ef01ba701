#include "link/connection.h"

#include "bus/bus_rule.h"
#include "bus/comm_error.h"
#include "bus/live_freshness.h"
#include "link/link_note.h"
#include "link/port_permission.h"
#include "localization/message_texts.h"
#include "modbus/modbus.h"
#include "params/display_refresh.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

namespace {

constexpr int kQueueSize = 512;
constexpr double kReadTimeout = 1.0;

// Opens ComPort at BaudRate, 8N1. Returns 0, or -1 after telling the user.
int openPort() {
    const int status =
        OpenComConfig(ComPort, "", BaudRate, kParityNone, 8, 1, kQueueSize, kQueueSize);
    if (status != 0) {
        if (status == kComNoPermission) ShowPortPermissionHelp(ComPort); // seen behind the box
        if (status == kComInUse) ShowPortHeldHelp(ComPort);
        MessagePopup(GetRS232ErrorString(status).c_str(), Tr(texts::kCheckPortSetup));
        SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
        ComOpen = 0;
        return -1;
    }
    ClearPortPermissionHelp();
    SetComTime(ComPort, kReadTimeout);
    ComOpen = 1;
    FlushInQ(ComPort);
    FlushOutQ(ComPort);
    return 0;
}

bool knownDevice(int code) {
    return code >= kFirstDeviceCode && code <= kLastDeviceCode;
}

// Identifies the drive and reads its parameter block; leaves DriverLinked as it ends.
void identifyAndRead() {
    const OperationScope tag(OperationKind::Connect);
    LastResult = MB_Read(kDriveSlave, 0, 2);
    if (LastResult != 0) {
        ReportCommError(LastResult);
        return;
    }
    if (!knownDevice(MB_Data[0])) {
        MessagePopup(Tr(texts::kUnknownDevice.title), Tr(texts::kUnknownDevice.text));
        DriverLinked = 0;
        return;
    }
    LinkedDeviceCode = MB_Data[0];
    LinkedVersion = MB_Data[1];
    SetCtrlVal(PanelHandle, PANEL_DEVICE, MB_Data[0]);
    SetCtrlVal(PanelHandle, PANEL_VERSION, ScaledView(MB_Data[1], 10.0));
    SetCtrlAttribute(TabPage(1), TAB1_R9_BITS4_6, ATTR_DIMMED, 0);
    SetCtrlAttribute(TabPage(1), TAB1_R9_BIT7, ATTR_DIMMED, 0);
    SetCtrlAttribute(PanelHandle, PANEL_STATUS_BIT10, ATTR_DIMMED, 0);
    LastResult = MB_Read(kDriveSlave, 2, 90);
    if (LastResult == 0) {
        UpdateParameterDisplay();
        SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
        DriverLinked = 1;
    } else {
        ReportCommError(LastResult);
    }
    ClearBusFlag();
}

void disconnect() {
    CloseLink();
    DriverLinked = 0;
}

} // namespace

int connect_CB(int panel, int /*control*/, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    ClearLinkStateNote(); // a relink report no longer holds once the link is made by hand
    int on = 0;
    GetCtrlVal(panel, PANEL_CONNECT, &on);
    if (on == 1) {
        GetCtrlVal(panel, PANEL_COMPORT, &ComPort);
        GetCtrlVal(panel, PANEL_BAUDRATE, &BaudRate);
        if (openPort() != 0) return -1;
        identifyAndRead();
    } else {
        disconnect();
    }
    SetCtrlVal(PanelHandle, PANEL_LINKED, DriverLinked);
    return 0;
}
