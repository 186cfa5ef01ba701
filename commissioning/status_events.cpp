/*
 * Turns the live blocks into event log lines. StatusWatch compares register 3 of each block with
 * the previous one and returns the changes; the listener that StartStatusEvents adds words and
 * logs them. The heartbeat bit is kept apart from the other bits, because its toggling is normal
 * and only its absence is an event.
 */
#include "commissioning/status_events.h"

#include "commissioning/status_bits.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <array>
#include <memory>
#include <string>

namespace {

bool bitOf(int value, int bit) {
    return ((value >> bit) & 1) != 0;
}

// A bit without a labelled indicator is named by its place, for example R3.5 for bit 5.
QString labelOf(int bit) {
    for (const StatusBit& s : kStatusBits) {
        if (s.bit != bit) continue;
        std::string label;
        GetCtrlAttribute(PanelHandle, s.ctrl, ATTR_LABEL_TEXT, &label);
        if (!label.empty()) return QString::fromStdString(label);
    }
    return QStringLiteral("R3.%1").arg(bit);
}

const MessageText& textOf(StatusChange change) {
    switch (change) {
    case StatusChange::On:
        return texts::events::kBitOn;
    case StatusChange::Off:
        return texts::events::kBitOff;
    case StatusChange::HeartbeatStopped:
        return texts::events::kHeartbeatStopped;
    case StatusChange::HeartbeatRunning:
        break;
    }
    return texts::events::kHeartbeatRunning;
}

} // namespace

std::vector<StatusEvent> StatusWatch::take(const LiveBlock& block) {
    std::vector<StatusEvent> events;
    const int bits = block.reg(3);
    const QDateTime& now = block.readAt;
    // Only the heartbeat's watch starts anew after a gap. The other bits are still compared across
    // it, and m_stopped stays, so a heartbeat already reported as stopped can still be reported as
    // running again.
    if (!m_seen || m_last.msecsTo(now) > kPollGapSeconds * 1000.0) {
        m_heartbeatAt = now;
        m_stillBlocks = 0;
    }
    if (m_seen) {
        for (const StatusBit& s : kStatusBits) {
            if (s.bit == kHeartbeatBit || bitOf(bits, s.bit) == bitOf(m_bits, s.bit)) continue;
            events.push_back({s.bit, bitOf(bits, s.bit) ? StatusChange::On : StatusChange::Off});
        }
        if (bitOf(bits, kHeartbeatBit) != bitOf(m_bits, kHeartbeatBit)) {
            m_heartbeatAt = now;
            m_stillBlocks = 0;
            if (m_stopped) events.push_back({kHeartbeatBit, StatusChange::HeartbeatRunning});
            // Both conditions must hold. With blocks 0.5 s apart the fourth still one comes at 2.0
            // s and reports the stop; at 50 ms the fourth comes at 0.2 s, and the report waits for
            // the 2 s. m_stopped keeps it to one report per standstill.
            m_stopped = false;
        } else if (++m_stillBlocks >= kStillBlocks && !m_stopped &&
                   m_heartbeatAt.msecsTo(now) >= kHeartbeatStillSeconds * 1000.0) {
            m_stopped = true;
            events.push_back({kHeartbeatBit, StatusChange::HeartbeatStopped});
        }
    }
    m_seen = true;
    m_last = now;
    m_bits = bits;
    return events;
}

void StartStatusEvents() {
    // PublishLiveBlock copies the listeners for each block. The shared pointer lets every copy
    // work on the same watch, which would otherwise lose the previous block.
    auto watch = std::make_shared<StatusWatch>();
    AddLiveBlockListener([watch](const LiveBlock& block) {
        for (const StatusEvent& e : watch->take(block))
            LogEvent(EventKind::Status,
                     QString::fromUtf8(Tr(textOf(e.change))).arg(labelOf(e.bit)));
    });
}
