#include "bus/comm_error.h"

#include "localization/message_texts.h"
#include "modbus/rtu_frame.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

const MessageText& CommErrorMessage(int code) {
    switch (code) {
    case kMbWrongSlave:
        return texts::kCommWrongSlave;
    case kMbCrcMismatch:
        return texts::kCommCrc;
    case kMbWrongLength:
        return texts::kCommNoAnswer;
    default:
        return texts::kCommOther;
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
    // Dropped before the message: the message box runs an event loop in which operations queued
    // behind the failed one (a hold-to-run stop) start, and they must find no drive.
    DriverLinked = 0;
    MessagePopup(Tr(texts::kCommErrorTitle), Tr(CommErrorMessage(code)));
    SetPanelAttribute(PanelHandle, ATTR_TITLE, Tr(texts::kErrorTitle));
    CloseLink();
    SetCtrlVal(PanelHandle, PANEL_LINKED, DriverLinked);
}
