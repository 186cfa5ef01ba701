// The serial layer's Windows reads and writes (platform/serial/serial_port_win.cpp) under Wine,
// without Qt: the port is opened as QSerialPort opens it (overlapped, an event mask and a
// WaitCommEvent left pending), taken over, and asked for registers 0..1 of drive-sim.
//
//   serial_read_check.exe COM5
//
// Exit code 0 when every step gave what drive-sim answers; the steps are printed.
#include "platform/serial/serial_port_win.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++g_failures;
}

// Reads until count bytes came or about 2 s passed, in the tool's slices of 10 ms.
int readReply(HANDLE port, unsigned char* out, int count) {
    int stored = 0;
    const ULONGLONG end = ::GetTickCount64() + 2000;
    while (stored < count && ::GetTickCount64() < end) {
        const int got =
            WinReadArrived(port, reinterpret_cast<char*>(out) + stored, count - stored, 10);
        if (got < 0) return -1;
        stored += got;
    }
    return stored;
}

} // namespace

int main(int argc, char** argv) {
    const std::string name = std::string("\\\\.\\") + (argc > 1 ? argv[1] : "COM5");
    HANDLE port = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        std::printf("FAILED: cannot open %s (error %lu)\n", name.c_str(), ::GetLastError());
        return 1;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(port, &dcb);
    dcb.BaudRate = 19200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    check(::SetCommState(port, &dcb) != 0, "line settings 19200 8N1");

    // What QSerialPort's open leaves behind: its reader waiting for the first byte.
    static OVERLAPPED qtWait{};
    static DWORD qtMask = 0;
    qtWait.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetCommMask(port, EV_RXCHAR);
    ::WaitCommEvent(port, &qtMask, &qtWait);
    check(WinTakeOverReads(port), "QSerialPort's reader stopped, the handle taken over");

    const unsigned char request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
    const unsigned char expected[] = {0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64, 0xA8, 0x78};
    for (int round = 1; round <= 3; ++round) {
        check(WinWrite(port, reinterpret_cast<const char*>(request), sizeof request) == 8,
              "request sent");
        unsigned char reply[sizeof expected] = {};
        const int got = readReply(port, reply, sizeof reply);
        check(got == static_cast<int>(sizeof expected) &&
                  std::memcmp(reply, expected, sizeof expected) == 0,
              "drive-sim's answer, byte for byte");
    }

    // A silent line: the read ends after its time-out with nothing, not before and not never.
    char none[9];
    const ULONGLONG start = ::GetTickCount64();
    const int got = WinReadArrived(port, none, sizeof none, 300);
    const ULONGLONG waited = ::GetTickCount64() - start;
    std::printf("silent line: %d bytes after %llu ms\n", got, waited);
    check(got == 0 && waited >= 250, "a silent line times out with nothing");

    check(WinPurge(port, true, true), "queues purged");
    ::CloseHandle(port);
    std::printf("%s\n", g_failures == 0 ? "serial read check passed" : "serial read check FAILED");
    return g_failures == 0 ? 0 : 1;
}
