#include "diagnose/link_healer.h"

#include "bus/bus_rule.h"
#include "bus/comm_error.h"
#include "diagnose/frame_text.h"
#include "localization/message_texts.h"
#include "modbus/modbus.h"
#include "platform/diag_ui/link_notice.h"
#include "platform/serial/line_state.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QTimer>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <set>
#include <string>

namespace {

constexpr int kWatchMs = 500;
constexpr int kQueueSize = 512;
constexpr double kReadTimeout = 1.0;
// The parameter block as the connect reads it, without the live values the status poll
// refreshes (2..9).
constexpr int kCompareFirst = 10;
constexpr int kCompareLast = 91;
// Command registers: what they read says what the drive is doing, not how it is set.
constexpr int kCommandRegisters[] = {23, 50, 76, 79, 83};

struct Healer {
    bool enabled = false;
    bool searching = false;
    bool scanning = false;
    int deviceCode = 0;
    int baud = 0;
    int lostPort = 0;
    std::set<std::string> present; // identities of the devices at the last look
    RelinkReport report;
    QTimer* watch = nullptr;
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

#ifdef _WIN32
// Windows ports are names (COM5), not files: one the serial layer lists is there, and an adapter
// that went and came back was missing from the list in between.
std::string deviceIdentity(const std::string& path) {
    return path;
}
#else
std::string changeTime(const struct stat& info) {
    return std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec);
}

// What a listed device is now: its path, the device it leads to and when both were made, so a
// device that went and came back (even under the same names) is new. Empty when it is not there.
std::string deviceIdentity(const std::string& path) {
    struct stat name {};
    struct stat device {};
    if (::lstat(path.c_str(), &name) != 0 || ::stat(path.c_str(), &device) != 0) return {};
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    if (error) return {};
    return path + "|" + resolved.string() + "|" + changeTime(name) + "|" + changeTime(device);
}
#endif

std::set<std::string> presentDevices() {
    std::set<std::string> found;
    for (const std::string& device : ComPortDevices())
        if (const std::string id = deviceIdentity(device); !id.empty()) found.insert(id);
    return found;
}

bool isCommandRegister(int reg) {
    for (int command : kCommandRegisters)
        if (command == reg) return true;
    return false;
}

std::vector<int> differingRegisters(const std::array<int32_t, kRegisterCount>& image) {
    std::vector<int> differing;
    for (int reg = kCompareFirst; reg <= kCompareLast; ++reg)
        if (!isCommandRegister(reg) && MB_Data[reg] != image[reg]) differing.push_back(reg);
    return differing;
}

void stopWatch() {
    Healer& h = healer();
    h.searching = false;
    if (h.watch) h.watch->stop();
}

void reportRelink() {
    const RelinkReport& r = healer().report;
    std::string text =
        FillText(Tr(texts::diag::kRelinked), {"COM" + std::to_string(r.port) + " " +
                                              ComPortDevices()[static_cast<size_t>(r.port - 1)]});
    if (r.differing.empty()) {
        text += " " + std::string(Tr(texts::diag::kRelinkedSame));
    } else {
        std::string list;
        for (int reg : r.differing)
            list += (list.empty() ? "R" : ", R") + std::to_string(reg);
        text += " " + FillText(Tr(texts::diag::kRelinkedDiffers), {list});
    }
    if (r.recordingStopped) text += " " + std::string(Tr(texts::diag::kRecordingStopped));
    SetPanelStatusText(PanelHandle, text.c_str(), 0);
}

void closeTried(int port) {
    FlushInQ(port);
    CloseCom(port);
    ComOpen = 0;
    ComPort = healer().lostPort;
}

// Opens the port and asks for the drive; links it when it is the one that was lost.
bool tryPort(int port) {
    Healer& h = healer();
    const auto image = MB_Data; // the pages keep showing it whatever the drive answers
    ComPort = port;
    if (OpenComConfig(port, "", h.baud, kParityNone, 8, 1, kQueueSize, kQueueSize) != 0) {
        ComPort = h.lostPort;
        return false;
    }
    SetComTime(port, kReadTimeout);
    ComOpen = 1;
    FlushInQ(port);
    FlushOutQ(port);
    const OperationScope tag(OperationKind::Reconnect);
    int result = MB_Read(kDriveSlave, 0, 2);
    const bool same = result == 0 && MB_Data[0] == h.deviceCode;
    if (same) result = MB_Read(kDriveSlave, 2, 90);
    const std::vector<int> differing = differingRegisters(image);
    MB_Data = image;
    if (!same || result != 0) {
        closeTried(port);
        return false;
    }
    stopWatch();
    h.report.relinks++;
    h.report.port = port;
    h.report.differing = differing;
    DriverLinked = 1;
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_LINKED, 1);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
    CloseLinkNotice();
    reportRelink();
    return true;
}

// The failure reporter's first question: is this the port's device going away?
bool takeOver(int) {
    Healer& h = healer();
    if (!h.enabled) return false;
    if (h.searching) return true; // an operation that ran on the lost port ends quietly
    if (DriverLinked != 1 || ComOpen != 1 || !ComDeviceGone(ComPort)) return false;
    h.deviceCode = MB_Data[0];
    h.baud = BaudRate;
    h.lostPort = ComPort;
    h.report.recordingStopped = mainInt(PANEL_ACQ_RUN) == 1;
    DriverLinked = 0;
    CloseCom(ComPort); // the connect switch stays on: the link is still wanted
    ComOpen = 0;
    SetCtrlVal(PanelHandle, PANEL_LINKED, 0);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
    h.present = presentDevices();
    h.searching = true;
    ShowLinkNotice(Tr(texts::diag::kNoticeTitle), Tr(texts::diag::kConnectionLost));
    if (h.report.recordingStopped)
        SetPanelStatusText(PanelHandle, Tr(texts::diag::kRecordingStopped), 0);
    if (!h.watch) {
        h.watch = new QTimer();
        QObject::connect(h.watch, &QTimer::timeout, [] { ScanForLostDrive(); });
    }
    h.watch->start(kWatchMs);
    return true;
}

} // namespace

void EnableLinkHealing(bool on) {
    healer().enabled = on;
    SetPortLossHandler(on ? takeOver : nullptr);
    if (!on) CancelLinkHealing();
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
        const std::string id = deviceIdentity(devices[i]);
        if (id.empty() || h.present.contains(id)) continue;
        tryPort(static_cast<int>(i) + 1);
    }
    h.present = now;
    h.scanning = false;
}

const RelinkReport& LastRelink() {
    return healer().report;
}
