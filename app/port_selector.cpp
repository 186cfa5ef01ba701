/*
 * Fills the port selector and keeps the user's choice across changes of the port list. Port
 * numbers may shift whenever the list is read again, so a choice is carried as a device path and
 * turned back into a number after each refill. All refills go through fillWith, which also records
 * which device each shown number stood for. The list is read again at filling, when the drop-down
 * opens and when the port watch reports a change.
 */
#include "app/port_selector.h"

#include "app/vortana_morvex.h"
#include "platform/serial/port_watch.h"
#include "platform/serial/serial_port_win.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The id of the running port watch; 0 means that none is running.
int g_watch = 0;
std::string g_requested; // the port asked for on the command line
// The device of each entry as the selector shows it (by port number - 1): the serial layer's
// list may have been read anew since, with other numbers.
std::vector<std::string> g_shown;

void fillWith(const std::vector<ComPortInfo>& ports, const std::string& keep) {
    ClearListCtrl(PanelHandle, PANEL_COMPORT);
    g_shown.clear();
    for (const ComPortInfo& port : ports) {
        InsertListItem(PanelHandle, PANEL_COMPORT, -1, PortEntryLabel(port).c_str(), port.number);
        // Port numbers count from 1 and may have gaps, so the vector grows to the highest number
        // and unused places stay empty. Ports 1 and 3 give three places, the middle one an empty
        // string.
        g_shown.resize(std::max<size_t>(g_shown.size(), port.number));
        g_shown[port.number - 1] = port.device;
    }
    if (ports.empty()) return;
    // The kept device is looked up in the list as it is now, so it stays chosen even if its number
    // changed. If it is gone, the preferred port is taken.
    const int kept = keep.empty() ? 0 : ComPortNumberOf(keep);
    SetCtrlVal(PanelHandle, PANEL_COMPORT, kept > 0 ? kept : PreferredPortNumber(keep));
}

} // namespace

std::string PortEntryLabel(const ComPortInfo& port) {
    // A Windows port is shown by its own name (COM5), not by its place in the list.
    std::string label = WindowsComNumber(port.device) > 0
                            ? port.device
                            : "COM" + std::to_string(port.number) + "  " + port.device;
    if (!port.description.empty()) label += "  " + port.description;
    if (!port.byIdName.empty()) label += "  (" + port.byIdName + ")";
    return label;
}

int PreferredPortNumber(const std::string& lastDevice) {
    const int last = lastDevice.empty() ? 0 : ComPortNumberOf(lastDevice);
    if (last > 0) return last;
    const int listed = FirstListedPortNumber();
    if (listed > 0) return listed;
    for (const ComPortInfo& port : ComPortInfos()) {
        if (port.usb) return port.number;
    }
    return 1;
}

std::string SelectedPortDevice() {
    int number = 0;
    if (GetCtrlVal(PanelHandle, PANEL_COMPORT, &number) != 0) return {};
    // Looks the number up among the devices shown, not in the serial layer's list, which may have
    // been renumbered. Numbers out of range give an empty string.
    return number >= 1 && number <= static_cast<int>(g_shown.size()) ? g_shown[number - 1]
                                                                     : std::string();
}

void FillPortSelector() {
    RefreshComPortDevices();
    fillWith(ComPortInfos(), g_requested.empty() ? GetUserSetting(kLastPortSetting) : g_requested);
}

// The first match wins. A "--port" at the very end has no value and is ignored, and an argument
// such as "--portable" matches neither form.
std::string PortOption(int argc, char** argv) {
    constexpr std::string_view kOption = "--port";
    for (int i = 1; argv && i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kOption && i + 1 < argc && argv[i + 1]) return argv[i + 1];
        if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=')
            return std::string(arg.substr(kOption.size() + 1));
    }
    return {};
}

void RequestPortDevice(const std::string& device) {
    g_requested = device;
    if (device.empty()) return;
    // Reading the ports first lets the test below see a device that was plugged in just now.
    RefreshComPortDevices();
    if (ComPortNumberOf(device) > 0) return;
    const QByteArray listed = qgetenv("VORTANA_MORVEX_PORTS");
    // The device goes in front of the ports already listed: /tmp/a asked for with /tmp/b listed
    // gives "/tmp/a:/tmp/b". The selector shows it after the next refresh.
    qputenv("VORTANA_MORVEX_PORTS",
            QByteArray::fromStdString(device) + (listed.isEmpty() ? QByteArray() : ":" + listed));
}

void RefreshPortSelector() {
    // The choice must be read before the refill, which clears both the list and the record of
    // devices.
    const std::string chosen = SelectedPortDevice();
    RefreshComPortDevices();
    fillWith(ComPortInfos(), chosen.empty() ? GetUserSetting(kLastPortSetting) : chosen);
}

void StartPortSelectorWatch() {
    // The test keeps a second call from starting another watch, whose id would overwrite the first
    // and leave that one with no way to stop it.
    if (g_watch == 0) g_watch = StartPortWatch([] { RefreshPortSelector(); });
}

void StopPortSelectorWatch() {
    StopPortWatch(g_watch);
    g_watch = 0;
}

void ResetPortSelector() {
    // The watch ends first so that it cannot refill the selector from state that is being cleared.
    StopPortSelectorWatch();
    g_requested.clear();
    g_shown.clear();
}

int PortSelectorCB(int, int, int event, void*, int, int) {
    if (event == EVENT_DROP_DOWN) RefreshPortSelector();
    return 0;
}
