/*
 * Builds the one-line link summary and hands LinkStatusText to the panel's status field as the
 * callback that supplies its text. The counters and round-trip times come from TheFrameLog(),
 * while link state, port and baud rate come from the shared link flags, or from the panel's
 * selectors when no link is in use. Nothing is cached here, so each call describes the state at
 * that moment.
 */
#include "link_diagnostics/link_status.h"

#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_healer.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "platform/link_diagnostics_ui/status_fields.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <QFileInfo>

namespace {

constexpr int kRefreshMs = 500;

// A missing value becomes a dash, so "no answer yet" can't be mistaken for 0.0 ms.
std::string ms(std::optional<double> value) {
    if (!value) return "–";
    return NumberText(*value, 1);
}

// Before a link (and after one) the port and rate the selectors show: what a connect would use.
bool linkInUse() {
    return DriverLinked == 1 || ComOpen == 1 || LinkHealing();
}

int shownPort() {
    int port = ComPort;
    if (!linkInUse()) GetCtrlVal(PanelHandle, PANEL_COMPORT, &port);
    return port;
}

int shownBaudRate() {
    int baud = BaudRate;
    if (!linkInUse()) GetCtrlVal(PanelHandle, PANEL_BAUDRATE, &baud);
    return baud;
}

std::string portName() {
    const int port = shownPort();
    const auto& devices = ComPortDevices();
    // Ports count from 1 and the list from 0: port 3 reads devices[2]. The range check must come
    // before the subtraction and the size_t cast, because port 0 would wrap to a huge index.
    if (port < 1 || port > static_cast<int>(devices.size())) return Tr(texts::diag::kNoPort);
    return "COM" + std::to_string(port) + " " + devices[static_cast<size_t>(port - 1)];
}

// Where the running trace is written, if one runs.
std::string traceNote() {
    const std::string& path = TheFrameLog().tracePath();
    if (path.empty()) return {};
    return " | " + FillText(Tr(texts::diag::kTraceField),
                            {QFileInfo(QString::fromStdString(path)).fileName().toStdString()});
}

// The order matters: a linked driver wins over a running search. A port that is merely open still
// reads as unlinked, although linkInUse() counts it.
const MessageText& stateText() {
    if (DriverLinked == 1) return texts::diag::kStateLinked;
    if (LinkHealing()) return texts::diag::kStateSearching;
    return texts::diag::kStateUnlinked;
}

} // namespace

std::string LinkStatusText() {
    const LinkStatistics& stats = TheFrameLog().statistics();
    const LinkCounters& c = stats.counters();
    const std::string roundTrips =
        FillText(Tr(texts::diag::kRoundTrips),
                 {ms(stats.lastMs()), ms(stats.percentileMs(50.0)), ms(stats.percentileMs(99.0))});
    return FillText(Tr(texts::diag::kStatusFields),
                    {Tr(stateText()), portName(), std::to_string(shownBaudRate()),
                     std::to_string(c.requests), std::to_string(c.timeouts),
                     std::to_string(c.crcErrors), std::to_string(c.exceptions), roundTrips}) +
           traceNote();
}

void ShowLinkStatusField() {
    SetPanelStatusField(PanelHandle, LinkStatusText, kRefreshMs);
}

void RefreshLinkStatusField() {
    RefreshPanelStatusField(PanelHandle);
}
