#include "link_diagnostics/link_healer.h"

#include "bus/bus_rule.h"
#include "bus/comm_error.h"
#include "channel/drive_access.h"
#include "channel/window_channel.h"
#include "event_log/event_log.h"
#include "link/link_note.h"
#include "link_diagnostics/frame_text.h"
#include "localization/message_texts.h"
#include "params/page_registers.h"
#include "params/relink_choice.h"
#include "platform/link_diagnostics_ui/link_notice.h"
#include "platform/serial/line_state.h"
#include "platform/serial/port_watch.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QTime>

#include <chrono>
#include <map>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWatchMs = 500;
// A device that was tried and did not give the drive back is tried again after this long: its
// first answer may have been garbled, or the drive still starting.
constexpr auto kRetryAfter = std::chrono::seconds(2);
// The parameter block as the connect reads it, without the live values the status poll
// refreshes (2..9).
constexpr int kCompareFirst = 10;
constexpr int kCompareLast = 91;

struct Healer {
    bool enabled = false;
    bool searching = false;
    bool scanning = false;
    int deviceCode = 0;
    int baud = 0;
    int lostPort = 0;
    std::set<std::string> present; // identities of the devices at the last look
    // Devices that may hold the drive (come since the loss, or the lost port's own), by path:
    // when each is tried next.
    std::map<std::string, Clock::time_point> candidates;
    int tries = 0; // since the loss
    RelinkReport report;
    int lookout = 0; // the port watch's lookout while searching
};

Healer& healer() {
    static Healer h;
    return h;
}

int mainInt(int ctrl) {
    int value = 0;
    GetCtrlVal(PanelHandle, ctrl, &value);
    return value;
}

// The device path of a numbered port, empty when the list holds no such port.
std::string deviceOf(int port) {
    const auto& devices = ComPortDevices();
    return port >= 1 && port <= static_cast<int>(devices.size())
               ? devices[static_cast<size_t>(port - 1)]
               : std::string();
}

std::set<std::string> presentDevices() {
    std::set<std::string> found;
    for (const std::string& device : ComPortDevices())
        if (const std::string id = PortDeviceIdentity(device); !id.empty()) found.insert(id);
    return found;
}

void stopWatch() {
    Healer& h = healer();
    h.searching = false;
    StopPortWatch(h.lookout);
    h.lookout = 0;
}

const MessageText& differsText(RelinkChoice choice) {
    switch (choice) {
    case RelinkChoice::TookDrive:
        return texts::kRelinkTookDrive;
    case RelinkChoice::WrotePages:
        return texts::kRelinkWrotePages;
    case RelinkChoice::Kept:
        break;
    }
    return texts::diag::kRelinkedDiffers;
}

void reportRelink(RelinkChoice choice) {
    const RelinkReport& r = healer().report;
    std::string text = FillText(Tr(texts::diag::kRelinked),
                                {"COM" + std::to_string(r.port) + " " + deviceOf(r.port)});
    if (r.differing.empty()) {
        text += " " + std::string(Tr(texts::diag::kRelinkedSame));
    } else {
        std::string list;
        for (int reg : r.differing)
            list += (list.empty() ? "R" : ", R") + std::to_string(reg);
        text += " " + FillText(Tr(differsText(choice)), {list});
    }
    if (r.recordingStopped) text += " " + std::string(Tr(texts::diag::kRecordingStopped));
    ShowLinkStateNote(text);
    LogEvent(EventKind::Relink, text);
}

// Shows the last try in the notice under the search text.
void showTry(int port, const std::string& outcome) {
    const std::string portText = "COM" + std::to_string(port) + " " + deviceOf(port);
    const std::string line =
        FillText(Tr(texts::diag::kLastTry),
                 {std::to_string(healer().tries),
                  QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(), portText,
                  outcome});
    ShowLinkNotice(Tr(texts::diag::kNoticeTitle),
                   (std::string(Tr(texts::diag::kConnectionLost)) + "\n" + line).c_str());
}

void closeTried(DriveChannel& channel) {
    CloseDrivePort(channel);
    ComOpen = 0;
    ComPort = healer().lostPort;
}

// Opens the port and asks for the drive on a channel of its own, so that the image and the pages
// keep what they show whatever the drive answers; links it when it is the one that was lost.
bool tryPort(int port) {
    Healer& h = healer();
    ++h.tries;
    const RegisterValues page = PageRegisters(); // compared: what the pages show, not the image
    OwnImageChannel channel;
    channel.port = port;
    channel.baudRate = h.baud;
    ComPort = port;
    if (OpenDrivePort(channel) != 0) {
        ComPort = h.lostPort;
        showTry(port, Tr(texts::diag::kTryCannotOpen));
        return false;
    }
    ComOpen = 1;
    const OperationScope tag(OperationKind::Reconnect, h.tries);
    DriveIdentity identity;
    int result = IdentifyDrive(channel, identity);
    const int answeredCode = identity.deviceCode;
    const bool same = result == 0 && answeredCode == h.deviceCode;
    if (same) result = ReadParameterBlock(channel);
    const RegisterValues& drive = channel.ownImage();
    const std::vector<int> differing =
        RegistersThatDiffer(page, drive, kCompareFirst, kCompareLast);
    if (!same || result != 0) {
        closeTried(channel);
        showTry(port, result == 0 && !same ? FillText(Tr(texts::diag::kTryOtherDrive),
                                                      {std::to_string(answeredCode)})
                                           : std::string(Tr(texts::diag::kTryNoAnswer)));
        return false;
    }
    stopWatch();
    // The window's link goes on from here, on this port, as the try left the line.
    WindowChannel().drainBeforeNextRequest = channel.drainBeforeNextRequest;
    h.report.relinks++;
    h.report.port = port;
    h.report.differing = differing;
    DriverLinked = 1;
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_LINKED, 1);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
    CloseLinkNotice();
    reportRelink(OfferRelinkChoice(page, drive, differing));
    return true;
}

// The failure reporter's first question: is this the port's device going away?
bool takeOver(int) {
    Healer& h = healer();
    if (!h.enabled) return false;
    if (h.searching) return true; // an operation that ran on the lost port ends quietly
    if (DriverLinked != 1 || ComOpen != 1 || !ComDeviceGone(ComPort)) return false;
    h.deviceCode = LinkedDeviceCode != 0 ? LinkedDeviceCode : MB_Data[0];
    h.baud = BaudRate;
    h.lostPort = ComPort;
    h.report.recordingStopped = mainInt(PANEL_ACQ_RUN) == 1;
    DriverLinked = 0;
    CloseCom(ComPort); // the connect switch stays on: the link is still wanted
    ComOpen = 0;
    SetCtrlVal(PanelHandle, PANEL_LINKED, 0);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
    h.present = presentDevices();
    h.candidates.clear();
    h.tries = 0;
    // The lost port's device, when it is still there, may give the drive back by itself.
    const std::string lostDevice = deviceOf(h.lostPort);
    if (!lostDevice.empty() && !PortDeviceIdentity(lostDevice).empty())
        h.candidates[lostDevice] = Clock::now() + kRetryAfter;
    h.searching = true;
    LogEvent(EventKind::Link, QString::fromUtf8(Tr(texts::events::kLinkLost))
                                  .arg(QStringLiteral("COM%1 ").arg(h.lostPort) +
                                       QString::fromStdString(lostDevice)));
    ShowLinkNotice(Tr(texts::diag::kNoticeTitle), Tr(texts::diag::kConnectionLost));
    if (h.report.recordingStopped) ShowLinkStateNote(Tr(texts::diag::kRecordingStopped));
    StopPortWatch(h.lookout);
    h.lookout = StartPortLookout([] { ScanForLostDrive(); }, kWatchMs);
    return true;
}

// Whether the device should be tried now: it has just come (tried at once), or it came earlier,
// did not give the drive back and its next try is due. A device that went is forgotten.
bool dueForATry(const std::string& device) {
    Healer& h = healer();
    const std::string id = PortDeviceIdentity(device);
    if (id.empty()) {
        h.candidates.erase(device);
        return false;
    }
    const Clock::time_point now = Clock::now();
    const bool isNew = !h.present.contains(id);
    auto it = h.candidates.find(device);
    if (isNew) it = h.candidates.insert_or_assign(device, now).first;
    if (it == h.candidates.end() || now < it->second) return false;
    it->second = now + kRetryAfter;
    return true;
}

} // namespace

void EnableLinkHealing(bool on) {
    healer().enabled = on;
    SetPortLossHandler(on ? takeOver : nullptr);
    if (!on) CancelLinkHealing();
}

void ResetLinkHealer() {
    EnableLinkHealing(false);
    StopPortWatch(healer().lookout);
    healer() = Healer{};
}

bool LinkHealing() {
    return healer().searching;
}

void CancelLinkHealing() {
    if (!healer().searching) return;
    stopWatch();
    CloseLinkNotice();
}

void ScanForLostDrive() {
    Healer& h = healer();
    if (!h.searching || h.scanning) return;
    // The technician switched the link off, or linked a drive himself.
    if (mainInt(PANEL_CONNECT) == 0 || DriverLinked == 1 || ComOpen == 1) {
        CancelLinkHealing();
        return;
    }
    if (BusBusy) return;
    h.scanning = true;
    RefreshComPortDevices();
    const std::set<std::string> now = presentDevices();
    const auto& devices = ComPortDevices();
    for (size_t i = 0; i < devices.size() && h.searching; ++i) {
        if (dueForATry(devices[i])) tryPort(static_cast<int>(i) + 1);
    }
    h.present = now;
    h.scanning = false;
}

const RelinkReport& LastRelink() {
    return healer().report;
}
