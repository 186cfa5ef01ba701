#include "bus/comm_error.h"

#include "bus/live_freshness.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "modbus/rtu_frame.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"

#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include <string>

namespace {

std::string refusedMessage(int exceptionCode) {
    const MessageText& meaning = ExceptionMeaning(exceptionCode);
    std::string text = Tr(texts::kCommRefused);
    text.replace(text.find("%1"), 2, std::to_string(exceptionCode));
    text.replace(text.find("%2"), 2, Tr(meaning));
    return text;
}

const MessageText& commErrorText(int code) {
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

PortLossHandler portLossHandler = nullptr;

} // namespace

void SetPortLossHandler(PortLossHandler handler) {
    portLossHandler = handler;
}

std::string CommErrorMessage(int code) {
    if (IsExceptionResult(code)) return refusedMessage(ExceptionCodeOf(code));
    return Tr(commErrorText(code));
}

void CloseLink() {
    if (ComOpen != 1) return;
    FlushAndCloseCom(ComPort); // as the drive channel closes its port
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    ComOpen = 0;
    MarkLiveValuesStale(); // no poll reaches them any more
}

void ReportCommError(int code) {
    if (portLossHandler && portLossHandler(code)) return;
    LogEvent(IsExceptionResult(code) ? EventKind::Exception : EventKind::Failure,
             CommErrorMessage(code));
    // Dropped before the message: the message box runs an event loop in which operations queued
    // behind the failed one (a hold-to-run stop) start, and they must find no drive.
    DriverLinked = 0;
    MessagePopup(Tr(texts::kCommErrorTitle), CommErrorMessage(code).c_str());
    SetPanelAttribute(PanelHandle, ATTR_TITLE, Tr(texts::kErrorTitle));
    CloseLink();
    MarkLiveValuesStale();
    SetCtrlVal(PanelHandle, PANEL_LINKED, DriverLinked);
}
