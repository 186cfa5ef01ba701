// Makes a device reachable by port number the way the tool finds a simulated drive: its path
// goes into VORTANA_MORVEX_PORTS and the serial layer's port list is read anew.
#pragma once

#include <string>

// Adds the path to VORTANA_MORVEX_PORTS (once) and returns its port number (0 if not found).
int ListPort(const std::string& devicePath);
// Takes the path out of VORTANA_MORVEX_PORTS again and refreshes the port list.
void UnlistPort(const std::string& devicePath);

// Opens the port as the tool does (OpenDrivePort): no parity, 8 data bits, 1 stop bit, 512-byte
// queues, 1.0 s time-out, both queues flushed. Returns OpenComConfig's result.
int OpenPortLikeTool(int port, long baudRate = 9600);
