// Serial-port runtime layer: numbered ports in blocking use, on QSerialPort.
//
// Port numbers start at 1: first the machine's serial ports sorted by device name, then the
// devices listed in the environment variable VORTANA_MORVEX_PORTS (paths separated by ':').
#pragma once

#include <functional>

#include <cstddef>
#include <string>
#include <vector>

// Error codes returned by OpenComConfig and ComRd; GetRS232ErrorString turns them into text.
enum ComError : int {
    kComNoError = 0,
    kComBadPortNumber = -2,
    kComPortNotOpen = -3,
    kComCannotOpen = -4,
    kComInUse = -5,
    kComBadSettings = -6,
    kComNoPermission = -7,
    kComIoError = -8,
};

enum ComParity : int { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };

// Device paths of the numbered ports: entry 0 is port 1. Read once and kept for the run.
const std::vector<std::string>& ComPortDevices();
// Reads the port list anew (tests change VORTANA_MORVEX_PORTS between cases).
void RefreshComPortDevices();
// The number of the first device from VORTANA_MORVEX_PORTS, or 0 when none is listed.
int FirstListedPortNumber();
// The number of the port with this device path, or 0 when it is not listed.
int ComPortNumberOf(const std::string& device);

// What the port selector shows of a numbered port.
struct ComPortInfo {
    int number = 0;          // 1..
    std::string device;      // its device path, e.g. /dev/ttyUSB0
    bool usb = false;        // a USB adapter
    std::string description; // USB adapters: maker, product and serial number (when it has one)
    std::string byIdName;    // the adapter's stable name under /dev/serial/by-id (file name)
};
// The numbered ports as the last reading of the port list found them, with their descriptions.
std::vector<ComPortInfo> ComPortInfos();
// The file name in byIdFolder that is a link to device, or empty when there is none.
std::string SerialByIdName(const std::string& device,
                           const std::string& byIdFolder = "/dev/serial/by-id");
// The name of the group that owns the device file, or empty when it cannot be told.
std::string DeviceOwnerGroup(const std::string& device);

// Opens port `port` with the given line settings; an empty deviceName uses the port's own
// device. Returns 0, or a ComError; on error the port is not open.
int OpenComConfig(int port, const char* deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
// Sets the time-out, in seconds, that bounds every ComRd on the port.
int SetComTime(int port, double timeoutSeconds);
// Sends count bytes. Returns the number of bytes sent, or a ComError.
int ComWrt(int port, const unsigned char* bytes, int count);
// Reads until count bytes have arrived or the time-out has passed. Returns the number of bytes
// stored (0..count), or a ComError. While it waits, the window repaints and timers tick (user
// input waits); it ends early when the port is closed meanwhile or the far end goes away.
// `complete`, when given, is asked after each arrival with the bytes stored so far; returning
// true ends the read there (a reply shorter than expected that is whole in itself).
using ComRdComplete = bool (*)(const unsigned char* bytes, int stored, const void* context);
int ComRd(int port, unsigned char* buffer, int count, ComRdComplete complete = nullptr,
          const void* context = nullptr);
// Discards what arrives until the line has been quiet for quietMs (at most the time-out), then
// flushes the input queue: bytes of an answer that came too late cannot pass as the next one.
int DrainInQ(int port, int quietMs);
// The port's time-out in seconds (0 when it is not open).
double GetComTime(int port);
// Discards received bytes not yet read / bytes not yet sent.
int FlushInQ(int port);
int FlushOutQ(int port);
// Releases the port. Returns 0, or kComPortNotOpen.
int CloseCom(int port);
// Discards what waits in both queues and releases the port: how a drive's port is closed.
// Returns CloseCom's result.
int FlushAndCloseCom(int port);
// Whether port `port` is open now.
bool ComIsOpen(int port);
// Bytes sent on port `port` and bytes received from it (read, drained, flushed or waiting in the
// layer's buffer) since the program started, kept across closing and opening.
struct ComTraffic {
    long long sent = 0;
    long long received = 0;
};
ComTraffic ComTrafficOf(int port);
// In simulated time (WaitClock), a read whose line stayed quiet for a moment ends its time-out
// at once when this says that the far end of `port` owes nothing more. Tests set it for their
// simulated drive; unset, every time-out runs its full length.
void SetFarEndQuiet(std::function<bool(int port)> quiet);
// A readable text for a ComError.
std::string GetRS232ErrorString(int errorCode);
