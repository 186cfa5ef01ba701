// The service bundle (menu "Diagnose"): one zip for the manufacturer's support with the
// session's records (event log, trend files), the traffic, the session's backups and captures,
// the last commissioning report, and the tool, system, port and adapter it ran on.
#pragma once

#include "platform/archive/zip_writer.h"

#include <QString>

#include <vector>

// What goes into the bundle, gathered now, in the order it goes in.
std::vector<ZipMember> ServiceBundleMembers();
// The tool's version, the operating system, Qt, the port, the drive and the adapter, as text.
QByteArray SystemReport();
// The lines the user confirms: each member's name and size.
QString ServiceBundleList(const std::vector<ZipMember>& members);

// Menu callback: shows what goes in, asks where to write it, writes it and says where it is
// (or why it could not be written).
void WriteServiceBundle_CB(int menuBar, int menuItem, void* callbackData, int panel);
