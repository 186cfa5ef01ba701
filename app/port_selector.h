// The port selector: the numbered ports with their device paths and, for USB adapters, their
// descriptions and stable names. It is read afresh when its list opens and when a serial device
// comes or goes; a port once chosen stays chosen by its device path.
#pragma once

#include "platform/serial/serial_port.h"

#include <string>

// The settings keys of the port and baud rate used last.
inline constexpr const char* kLastPortSetting = "serial/port";
inline constexpr const char* kLastBaudSetting = "serial/baud";

// What the selector shows for a port: "COM3  /dev/ttyUSB0  maker product S/N … (by-id name)";
// a Windows port by its own name and description: "COM5  FTDI USB Serial Port".
std::string PortEntryLabel(const ComPortInfo& port);
// Re-reads the ports and refills the selector; the port chosen before stays chosen by its device
// path when it is still there, else the preferred port is chosen (PreferredPortNumber).
void RefreshPortSelector();
// The port to preselect: the one used last (by device path) if present, else the first listed
// in VORTANA_MORVEX_PORTS (the simulated drive), else the first USB adapter, else port 1.
int PreferredPortNumber(const std::string& lastDevice);
// The device path of the entry chosen in the selector (as it was when the selector was filled),
// or empty.
std::string SelectedPortDevice();
// The device given with "--port DEVICE" (or "--port=DEVICE") on the command line; empty when
// none is.
std::string PortOption(int argc, char** argv);
// Makes device the port the selector preselects whatever the settings remember (and lists it,
// as VORTANA_MORVEX_PORTS would, when the machine does not). Empty: the remembered port again.
void RequestPortDevice(const std::string& device);
// Watches for serial devices coming and going while the program runs (refreshing the selector).
void StartPortSelectorWatch();
void StopPortSelectorWatch();
// Ends the watch and forgets the requested port and the ports shown (program-state reset).
void ResetPortSelector();

// The selector's callback: refreshes its list when the list is about to open.
int PortSelectorCB(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
