#include "link_diagnostics/link_status.h"

#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_healer.h"
#include "localization/message_texts.h"
#include "platform/link_diagnostics_ui/status_fields.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <cstdio>

namespace {

constexpr int kRefreshMs = 500;

std::string ms(std::optional<double> value) {
    if (!value) return "–";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

std::string portName() {
    const auto& devices = ComPortDevices();
    if (ComPort < 1 || ComPort > static_cast<int>(devices.size())) return Tr(texts::diag::kNoPort);
    return "COM" + std::to_string(ComPort) + " " + devices[static_cast<size_t>(ComPort - 1)];
}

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
                    {Tr(stateText()), portName(), std::to_string(BaudRate),
                     std::to_string(c.requests), std::to_string(c.timeouts),
                     std::to_string(c.crcErrors), std::to_string(c.exceptions), roundTrips});
}

void ShowLinkStatusField() {
    SetPanelStatusField(PanelHandle, LinkStatusText, kRefreshMs);
}
