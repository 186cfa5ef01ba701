#include "link/comm_error.h"

#include "app/app_handles.h"
#include "app/control_ids.h"
#include "link/link_flags.h"
#include "modbus/rtu_frame.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"

std::string CommErrorTitle(bool english) {
    return english ? "Communication error" : "Kommunikationsfehler";
}

std::string CommErrorMessage(int code, bool english) {
    switch (code) {
    case kMbWrongSlave:
        return "invail device.";
    case kMbCrcMismatch:
        return "CRC error";
    case kMbWrongLength:
        return english ? "Connection could not be established,ERROR_MISSDATA"
                       : "Verbindung konnte nicht hergestellt werden!";
    default:
        return "Unknow devices";
    }
}

void CloseLink() {
    if (ComOpen != 1) return;
    FlushInQ(ComPort);
    FlushOutQ(ComPort);
    CloseCom(ComPort);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    ComOpen = 0;
}

void ReportCommError(int code) {
    const bool english = LangEnglish == 1;
    // Dropped before the message: the message box runs an event loop in which operations queued
    // behind the failed one (a hold-to-run stop) start, and they must find no drive.
    DriverLinked = 0;
    MessagePopup(CommErrorTitle(english).c_str(), CommErrorMessage(code, english).c_str());
    SetPanelAttribute(PanelHandle, ATTR_TITLE, "Fehler");
    CloseLink();
    SetCtrlVal(PanelHandle, PANEL_LINKED, DriverLinked);
}
