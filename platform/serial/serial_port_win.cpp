#include "platform/serial/serial_port_win.h"

#ifdef _WIN32
#include <windows.h>
#endif

int WindowsComNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0) return 0;
    if (name[3] == '0') return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number <= 256 ? number : 0;
}

bool WindowsPortNameBefore(const std::string& a, const std::string& b) {
    const int na = WindowsComNumber(a);
    const int nb = WindowsComNumber(b);
    if (na > 0 && nb > 0) return na < nb;
    if (na > 0 || nb > 0) return na > 0; // COM names first
    return a < b;
}

#ifdef _WIN32

namespace {

// An event for one overlapped call whose completion is not queued to QSerialPort's completion
// port: Windows leaves the packet out when the event handle's low bit is set.
class QuietOverlapped {
public:
    QuietOverlapped() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_overlapped.hEvent =
            m_event ? reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(m_event) | 1) : nullptr;
    }
    ~QuietOverlapped() {
        if (m_event) ::CloseHandle(m_event);
    }
    QuietOverlapped(const QuietOverlapped&) = delete;
    QuietOverlapped& operator=(const QuietOverlapped&) = delete;

    bool valid() const { return m_event != nullptr; }
    OVERLAPPED* get() { return &m_overlapped; }

    // Waits for the call started with get() to end. Returns the bytes moved, or -1.
    int finish(HANDLE handle, BOOL started) {
        DWORD moved = 0;
        if (!started && ::GetLastError() != ERROR_IO_PENDING) return -1;
        if (::GetOverlappedResult(handle, &m_overlapped, &moved, TRUE))
            return static_cast<int>(moved);
        // Wine ends a read whose time-out passed with a time-out status, Windows with success.
        const DWORD error = ::GetLastError();
        return error == ERROR_TIMEOUT || error == WAIT_TIMEOUT ? static_cast<int>(moved) : -1;
    }

private:
    HANDLE m_event;
    OVERLAPPED m_overlapped{};
};

// The read time-outs now on each handle's port: set again only when the wait changes.
struct ReadTimeouts {
    HANDLE handle = nullptr;
    int waitMs = -1;
};
ReadTimeouts g_timeouts;

// A read that returns when all bytes asked for have come or waitMs have passed, with what came;
// with waitMs 0 it returns at once with what has arrived. (The form "return at the first byte",
// with both interval and multiplier at MAXDWORD, never times out under Wine.)
bool setReadWait(HANDLE handle, int waitMs) {
    if (g_timeouts.handle == handle && g_timeouts.waitMs == waitMs) return true;
    COMMTIMEOUTS timeouts{};
    if (waitMs > 0)
        timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(waitMs);
    else
        timeouts.ReadIntervalTimeout = MAXDWORD;
    if (!::SetCommTimeouts(handle, &timeouts)) return false;
    g_timeouts = {handle, waitMs};
    return true;
}

} // namespace

bool WinTakeOverReads(void* native) {
    const HANDLE handle = static_cast<HANDLE>(native);
    // QSerialPort's open left a WaitCommEvent pending on this thread; cancelled, its reader
    // ends (it does not start again on a failed wait). An empty event mask keeps any later
    // wait from starting a read.
    ::CancelIo(handle);
    if (!::SetCommMask(handle, 0)) return false;
    g_timeouts = {};
    return setReadWait(handle, 0);
}

int WinReadArrived(void* native, char* out, int max, int waitMs) {
    const HANDLE handle = static_cast<HANDLE>(native);
    if (max <= 0) return 0;
    if (!setReadWait(handle, waitMs > 0 ? waitMs : 0)) return -1;
    QuietOverlapped call;
    if (!call.valid()) return -1;
    const BOOL started = ::ReadFile(handle, out, static_cast<DWORD>(max), nullptr, call.get());
    return call.finish(handle, started);
}

int WinWrite(void* native, const char* bytes, int count) {
    const HANDLE handle = static_cast<HANDLE>(native);
    if (count <= 0) return 0;
    QuietOverlapped call;
    if (!call.valid()) return -1;
    const BOOL started = ::WriteFile(handle, bytes, static_cast<DWORD>(count), nullptr, call.get());
    return call.finish(handle, started);
}

bool WinPurge(void* native, bool input, bool output) {
    DWORD flags = 0;
    if (input) flags |= PURGE_RXABORT | PURGE_RXCLEAR;
    if (output) flags |= PURGE_TXABORT | PURGE_TXCLEAR;
    return ::PurgeComm(static_cast<HANDLE>(native), flags) != 0;
}

#endif
