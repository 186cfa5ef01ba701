/*
 * Runs the connect switch from the commit event to the linked drive. Switching on takes port and
 * baud rate from the panel into ComPort and BaudRate, opens the port, identifies the drive and
 * reads its parameters; switching off closes the port. The steps pass their outcome through the
 * globals ComOpen, DriverLinked and LastResult, and connect_CB copies DriverLinked to the panel at
 * the end.
 */
#include "link/connection.h"

#include "bus/bus_rule.h"
#include "bus/comm_error.h"
#include "bus/live_freshness.h"
#include "channel/drive_access.h"
#include "channel/window_channel.h"
#include "event_log/event_log.h"
#include "link/link_note.h"
#include "link/port_permission.h"
#include "localization/message_texts.h"
#include "params/display_refresh.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

namespace {

QString portName(int port) {
    const auto& devices = ComPortDevices();
    QString name = QStringLiteral("COM%1").arg(port);
    // Port numbers start at 1 and the device list at 0: port 2 takes devices[1]. A number outside
    // the list gives just "COM" and the number.
    if (port >= 1 && port <= static_cast<int>(devices.size()))
        name += u' ' + QString::fromStdString(devices[static_cast<size_t>(port - 1)]);
    return name;
}

void logLinked() {
    // Reads the globals, so LinkedDeviceCode and LinkedVersion must be set before the call.
    LogEvent(EventKind::Link, QString::fromUtf8(Tr(texts::events::kLinked))
                                  .arg(portName(ComPort), QString::number(BaudRate),
                                       QString::number(LinkedDeviceCode),
                                       QString::number(ScaledView(LinkedVersion, 10.0), 'f', 1)));
}

// Opens ComPort at BaudRate on the window's channel. Returns 0, or -1 after telling the user.
int openPort() {
    const int status = OpenDrivePort(WindowChannel());
    if (status != 0) {
        if (status == kComNoPermission) ShowPortPermissionHelp(ComPort); // seen behind the box
        if (status == kComInUse) ShowPortHeldHelp(ComPort);
        LogEvent(EventKind::Failure, portName(ComPort) + QStringLiteral(": ") +
                                         QString::fromStdString(GetRS232ErrorString(status)));
        MessagePopup(GetRS232ErrorString(status).c_str(), Tr(texts::kCheckPortSetup));
        // The switch goes back to off here because connect_CB returns at once after a failed open.
        SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
        ComOpen = 0;
        return -1;
    }
    ClearPortPermissionHelp();
    ComOpen = 1;
    return 0;
}

// Identifies the drive and reads its parameter block; leaves DriverLinked as it ends.
void identifyAndRead() {
    const OperationScope tag(OperationKind::Connect);
    DriveIdentity identity;
    LastResult = IdentifyDrive(WindowChannel(), identity);
    if (LastResult != 0) {
        // Clears DriverLinked, shows the message and closes the port, so nothing is left to undo
        // here.
        ReportCommError(LastResult);
        return;
    }
    if (!identity.known) {
        LogEvent(EventKind::Failure, Tr(texts::kUnknownDevice.text));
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
    LastResult = ReadParameterBlock(WindowChannel());
    if (LastResult == 0) {
        UpdateParameterDisplay();
        SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
        // Set only after both identification and parameter block have succeeded; a drive that
        // answers the first but fails the second ends unlinked through ReportCommError.
        DriverLinked = 1;
        logLinked();
    } else {
        ReportCommError(LastResult);
    }
    ClearBusFlag();
}

void disconnect() {
    // Tested before CloseLink, which sets ComOpen to 0. With no open port and no linked drive, no
    // entry is written.
    if (ComOpen == 1 || DriverLinked == 1)
        LogEvent(EventKind::Link, QString::fromUtf8(Tr(texts::events::kUnlinked)));
    CloseLink();
    // CloseLink returns early when the port is not open and never touches this flag, so it is
    // cleared separately.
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
    // Reached after switching on and off alike, also when identification failed, so the panel
    // shows how the attempt really ended.
    SetCtrlVal(PanelHandle, PANEL_LINKED, DriverLinked);
    return 0;
}
