// The most common first-day problem on Linux: the user is not in the group that owns the serial
// devices. When a port cannot be opened for lack of permission, the status line at the foot of
// the main window says so, names the group and how to join it, in the language in force.
#pragma once

#include <string>

// The text for device owned by group (language by LangEnglish).
std::string PortPermissionText(const std::string& device, const std::string& group);
// Shows it for port number `port` in the status line; it stays until the next successful open.
void ShowPortPermissionHelp(int port);
// The text for a port that another program holds (language by LangEnglish).
std::string PortHeldText(const std::string& device);
// Shows it for port number `port` in the status line, like the permission help. On Windows a
// port held elsewhere is what refuses an open, and there are no device groups.
void ShowPortHeldHelp(int port);
// Takes it down again if it is showing.
void ClearPortPermissionHelp();
// Forgets which help text is showing, without touching the window (program-state reset).
void ResetPortPermissionHelp();
