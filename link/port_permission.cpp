/*
 * Puts a help text about a port that could not be opened into the main window's status line and
 * takes it down later. Each text is a localized template whose marks are filled with the device
 * and, for permissions, its group. g_shown remembers what was written, so that clearing leaves
 * other messages alone.
 */
#include "link/port_permission.h"

#include "localization/message_texts.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"

#include <vector>

namespace {

std::string g_shown; // the help text now in the status line, if any

void replaceAll(std::string* text, const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the mark itself
    // cannot loop forever.
    for (size_t at = text->find(mark); at != std::string::npos;
         at = text->find(mark, at + value.size())) {
        text->replace(at, mark.size(), value);
    }
}

} // namespace

std::string PortPermissionText(const std::string& device, const std::string& group) {
    std::string text = Tr(texts::kPortNoPermission);
    // The group goes in before the device, so a "%2" inside a device name is left as it is.
    replaceAll(&text, "%2", group.empty() ? "dialout" : group);
    replaceAll(&text, "%1", device);
    return text;
}

std::string PortHeldText(const std::string& device) {
    std::string text = Tr(texts::kPortHeld);
    replaceAll(&text, "%1", device);
    return text;
}

namespace {

void showHelp(int port, std::string (*text)(const std::string& device)) {
    const std::vector<std::string>& devices = ComPortDevices();
    if (port < 1 || port > static_cast<int>(devices.size())) return;
    g_shown = text(devices[port - 1]);
    SetPanelStatusText(PanelHandle, g_shown.c_str(), 0);
}

} // namespace

void ShowPortPermissionHelp(int port) {
    showHelp(port, [](const std::string& device) {
        return PortPermissionText(device, DeviceOwnerGroup(device));
    });
}

void ShowPortHeldHelp(int port) {
    showHelp(port, PortHeldText);
}

void ClearPortPermissionHelp() {
    if (g_shown.empty()) return;
    std::string current;
    GetPanelStatusText(PanelHandle, &current);
    // Another message may have replaced the help since; it stays, and only the memory of the help
    // is dropped.
    if (current == g_shown) SetPanelStatusText(PanelHandle, "", 0);
    g_shown.clear();
}

void ResetPortPermissionHelp() {
    g_shown.clear();
}
