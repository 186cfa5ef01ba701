/*
 * Keeps the device paths in one environment variable, joined by colons, and changes the list by
 * reading it, editing it and writing it back whole. Each write also refreshes the serial layer's
 * devices, so a port number is looked up only after that.
 */
#include "support/listed_ports.h"

#include "channel/drive_channel.h"

#include "platform/serial/serial_port.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kPortsVariable = "VORTANA_MORVEX_PORTS";

std::vector<std::string> listedPaths() {
    std::vector<std::string> paths;
    const char* value = std::getenv(kPortsVariable);
    std::stringstream list(value ? value : "");
    // Empty parts are skipped: an unset variable gives no paths, and "a::b" gives two.
    for (std::string path; std::getline(list, path, ':');)
        if (!path.empty()) paths.push_back(path);
    return paths;
}

void setListedPaths(const std::vector<std::string>& paths) {
    std::string value;
    // The colon goes in only once something is stored, so "a" and "b" become "a:b".
    for (const std::string& path : paths)
        value += (value.empty() ? "" : ":") + path;
    setenv(kPortsVariable, value.c_str(), 1);
    RefreshComPortDevices();
}

} // namespace

int ListPort(const std::string& devicePath) {
    std::vector<std::string> paths = listedPaths();
    // A path already listed causes neither a write nor a refresh.
    if (std::find(paths.begin(), paths.end(), devicePath) == paths.end()) {
        paths.push_back(devicePath);
        setListedPaths(paths);
    }
    return ComPortNumberOf(devicePath);
}

void UnlistPort(const std::string& devicePath) {
    std::vector<std::string> paths = listedPaths();
    std::erase(paths, devicePath);
    setListedPaths(paths);
}

int OpenPortLikeTool(int port, long baudRate) {
    OwnImageChannel channel; // only its settings: the port stays open when it goes
    channel.port = port;
    channel.baudRate = static_cast<int>(baudRate);
    return OpenDrivePort(channel);
}
