#include "platform/serial/serial_port.h"
#include "platform/events/wait_clock.h"
#include "platform/serial/line_state.h"
#include "platform/serial/serial_port_win.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

struct OpenPort {
    // Shared with a ComRd in progress, which keeps the port alive when it is closed meanwhile.
    std::shared_ptr<QSerialPort> port;
    int timeoutMs = 1000;
};

// While a read waits longer than this for its bytes, the window gets a turn (repaints, timer
// ticks); user input waits for the read to end.
constexpr int kEventSliceMs = 10;

std::map<int, OpenPort>& openPorts() {
    static std::map<int, OpenPort> ports;
    return ports;
}

// Bytes sent and taken in per port number, kept across closing: what a test compares with what
// its simulated drive took in and sent before it lets a time-out end early.
std::map<int, ComTraffic>& traffic() {
    static std::map<int, ComTraffic> counts;
    return counts;
}

std::function<bool(int)>& farEndQuiet() {
    static std::function<bool(int)> quiet;
    return quiet;
}

int machinePorts = 0;

// Maker, product and serial number of a USB adapter, as far as it tells them.
std::string usbDescription(const QSerialPortInfo& info) {
    QStringList parts;
    for (const QString& part : {info.manufacturer(), info.description()}) {
        if (!part.isEmpty() && !parts.contains(part)) parts << part;
    }
    if (!info.serialNumber().isEmpty()) parts << QStringLiteral("S/N ") + info.serialNumber();
    return parts.join(QLatin1Char(' ')).toStdString();
}

// Device names in the order of the port numbers: COM2 before COM10 on Windows.
bool nameBefore(const std::string& a, const std::string& b) {
#ifdef Q_OS_WIN
    return WindowsPortNameBefore(a, b);
#else
    return a < b;
#endif
}

std::vector<ComPortInfo>& infoCache() {
    static std::vector<ComPortInfo> infos;
    return infos;
}

std::vector<std::string> listDevices() {
    std::vector<ComPortInfo> infos;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ComPortInfo entry;
        entry.device = info.systemLocation().toStdString();
        entry.usb = info.hasVendorIdentifier();
#ifdef Q_OS_WIN
        entry.device = info.portName().toStdString(); // COM5, as Windows names it
        entry.description = usbDescription(info);     // every port has one there
#else
        if (entry.usb) {
            entry.description = usbDescription(info);
            entry.byIdName = SerialByIdName(entry.device);
        }
#endif
        infos.push_back(std::move(entry));
    }
    std::sort(infos.begin(), infos.end(), [](const ComPortInfo& a, const ComPortInfo& b) {
        return nameBefore(a.device, b.device);
    });
    std::vector<std::string> machine;
    for (const ComPortInfo& entry : infos)
        machine.push_back(entry.device);
    machinePorts = static_cast<int>(machine.size());
    if (const char* extra = std::getenv("VORTANA_MORVEX_PORTS")) {
        std::string list(extra);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            if (end > start) machine.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (size_t i = infos.size(); i < machine.size(); ++i) {
        ComPortInfo entry;
        entry.device = machine[i];
        infos.push_back(std::move(entry));
    }
    for (size_t i = 0; i < infos.size(); ++i)
        infos[i].number = static_cast<int>(i) + 1;
    infoCache() = std::move(infos);
    return machine;
}

std::vector<std::string>& deviceCache() {
    static std::vector<std::string> devices = listDevices();
    return devices;
}

QSerialPort* portFor(int port) {
    auto it = openPorts().find(port);
    return it == openPorts().end() ? nullptr : it->second.port.get();
}

int errorFromQt(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return kComBadPortNumber;
    case QSerialPort::PermissionError:
#ifdef Q_OS_WIN
        return kComInUse; // Windows refuses a port that another program holds
#else
        return kComNoPermission;
#endif
    case QSerialPort::OpenError:
        return kComInUse;
    case QSerialPort::UnsupportedOperationError:
        return kComBadSettings;
    default:
        return kComCannotOpen;
    }
}

bool applySettings(QSerialPort& sp, long baud, int parity, int dataBits, int stopBits) {
    const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                            QSerialPort::EvenParity};
    if (parity < 0 || parity > 2 || dataBits < 5 || dataBits > 8 || stopBits < 1 || stopBits > 2)
        return false;
    return sp.setBaudRate(static_cast<qint32>(baud)) &&
           sp.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
           sp.setParity(parities[parity]) &&
           sp.setStopBits(stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
           sp.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

const std::vector<std::string>& ComPortDevices() {
    return deviceCache();
}

void RefreshComPortDevices() {
    deviceCache() = listDevices();
}

std::vector<ComPortInfo> ComPortInfos() {
    ComPortDevices(); // the first reading fills both lists
    return infoCache();
}

std::string SerialByIdName(const std::string& device, const std::string& byIdFolder) {
    const QString target = QFileInfo(QString::fromStdString(device)).canonicalFilePath();
    if (target.isEmpty()) return {};
    const QDir folder(QString::fromStdString(byIdFolder));
    for (const QFileInfo& link :
         folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.fileName().toStdString();
    }
    return {};
}

std::string DeviceOwnerGroup(const std::string& device) {
#ifdef Q_OS_UNIX
    const QFileInfo info(QString::fromStdString(device));
    if (!info.exists()) return {};
    const QString name = info.group(); // empty when the group has no name
    return name.isEmpty() ? std::to_string(info.groupId()) : name.toStdString();
#else
    (void)device;
    return {};
#endif
}

int FirstListedPortNumber() {
    const auto& devices = ComPortDevices();
    return static_cast<int>(devices.size()) > machinePorts ? machinePorts + 1 : 0;
}

int ComPortNumberOf(const std::string& device) {
    const auto& devices = ComPortDevices();
    auto it = std::find(devices.begin(), devices.end(), device);
    return it == devices.end() ? 0 : static_cast<int>(it - devices.begin()) + 1;
}

int OpenComConfig(int port, const char* deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int /*outputQueueSize*/) {
    std::string device = deviceName ? deviceName : "";
    const auto& devices = ComPortDevices();
    if (device.empty()) {
        if (port < 1 || port > static_cast<int>(devices.size())) return kComBadPortNumber;
        device = devices[static_cast<size_t>(port - 1)];
    }
    if (portFor(port)) return kComInUse;
    auto sp = std::make_shared<QSerialPort>();
    sp->setPortName(QString::fromStdString(device));
    if (!sp->open(QIODevice::ReadWrite)) return errorFromQt(sp->error());
    if (!applySettings(*sp, baudRate, parity, dataBits, stopBits)) return kComBadSettings;
#ifdef Q_OS_WIN
    (void)inputQueueSize; // ComRd reads from the handle: QSerialPort keeps no bytes
    if (!WinTakeOverReads(sp->handle())) return kComCannotOpen;
#else
    sp->setReadBufferSize(std::max(0, inputQueueSize) * 8);
#endif
    openPorts()[port] = OpenPort{std::move(sp), 1000};
    return kComNoError;
}

int SetComTime(int port, double timeoutSeconds) {
    auto it = openPorts().find(port);
    if (it == openPorts().end()) return kComPortNotOpen;
    it->second.timeoutMs = std::max(0, static_cast<int>(timeoutSeconds * 1000.0 + 0.5));
    return kComNoError;
}

namespace {

// A port whose far end is gone (a pulled adapter, an ended simulator) is closed at once: its
// notifiers would otherwise fire without end while a message waits for the user. The port
// stays listed until CloseCom.
void closeWhenGone(QSerialPort& sp, bool hungUp) {
#ifdef Q_OS_WIN
    // QSerialPort's own reader, ended on open, reports its cancelled wait as a resource error;
    // the handle's own calls tell when the device has gone.
    const bool qtSaysGone = false;
#else
    const bool qtSaysGone = sp.error() == QSerialPort::ResourceError;
#endif
    if (sp.isOpen() && (hungUp || qtSaysGone)) sp.close();
}

} // namespace

int ComWrt(int port, const unsigned char* bytes, int count) {
    QSerialPort* sp = portFor(port);
    if (!sp) return kComPortNotOpen;
    if (!sp->isOpen()) return kComIoError; // the far end went away
#ifdef Q_OS_WIN
    const int sent = WinWrite(sp->handle(), reinterpret_cast<const char*>(bytes), count);
    if (sent > 0) traffic()[port].sent += sent;
    closeWhenGone(*sp, sent < 0);
    return sent < 0 ? kComIoError : sent;
#endif
    qint64 written = sp->write(reinterpret_cast<const char*>(bytes), count);
    while (written >= 0 && sp->bytesToWrite() > 0)
        if (!sp->waitForBytesWritten(1000)) break;
    if (written > 0) traffic()[port].sent += written;
    closeWhenGone(*sp, false);
    return written < 0 ? kComIoError : static_cast<int>(written);
}

namespace {

// Waits up to waitMs for bytes and stores up to max of them at out. Returns the number stored
// (0 when none came in time), or -1 when the line reports an error or hang-up.
int readArrived(QSerialPort& sp, char* out, int max, int waitMs) {
#ifdef Q_OS_UNIX
    // Straight from the descriptor into the caller's buffer: QSerialPort would first copy into
    // its own buffer and then out again. Nothing else reads the port while ComRd runs.
    pollfd fd{static_cast<int>(sp.handle()), POLLIN, 0};
    const int ready = ::poll(&fd, 1, waitMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (fd.revents & (POLLERR | POLLNVAL)) return -1;
    const ssize_t got = ::read(fd.fd, out, static_cast<size_t>(max));
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return (fd.revents & POLLHUP) || got < 0 ? -1 : 0;
#elif defined(Q_OS_WIN)
    // Straight from the handle, as above; COMMTIMEOUTS bound the wait.
    return WinReadArrived(sp.handle(), out, max, waitMs);
#else
    const bool ready = sp.waitForReadyRead(waitMs);
    const qint64 got = sp.bytesAvailable() > 0 ? sp.read(out, max) : 0;
    if (got > 0) return static_cast<int>(got);
    return ready ? 0 : -1;
#endif
}

// Takes what QSerialPort itself has buffered (its notifier reads while events run).
int takeBuffered(QSerialPort& sp, char* out, int max) {
    if (max <= 0 || sp.bytesAvailable() <= 0) return 0;
    const qint64 got = sp.read(out, max);
    return got > 0 ? static_cast<int>(got) : 0;
}

// In simulated time (WaitClock), a read whose line stayed quiet for a slice has met its time-out
// when the far end has taken in all that was sent and all it sent has arrived: the clock moves
// on to the deadline. Without that word from the far end the time-out runs its course.
void skipToTimeOutWhenFarEndQuiet(int port, const WaitDeadline& deadline) {
    if (!WaitClock::simulated() || !farEndQuiet()) return;
    if (farEndQuiet()(port)) WaitClock::skip(deadline.remainingMs());
}

// Lets the window repaint and its timers tick while a read waits; user input is held back until
// the transaction is over.
void giveTheWindowATurn() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

int ComRd(int port, unsigned char* buffer, int count, ComRdComplete complete, const void* context) {
    auto it = openPorts().find(port);
    if (it == openPorts().end()) return kComPortNotOpen;
    const std::shared_ptr<QSerialPort> keep = it->second.port;
    QSerialPort& sp = *keep;
    char* const out = reinterpret_cast<char*>(buffer);
    const WaitDeadline deadline(it->second.timeoutMs);
    long long& received = traffic()[port].received;
    int stored = takeBuffered(sp, out, count);
    received += stored;
    // Asked after every change of the count, whichever way the bytes came in: taken from the
    // toolkit's buffer at the start or after a turn of the window, or read from the line.
    int checked = 0;
    const auto done = [&] {
        if (stored >= count) return true;
        if (stored == checked || !complete) return false;
        checked = stored;
        return complete(buffer, stored, context);
    };
    QDeadlineTimer nextTurn(kEventSliceMs);
    while (!done() && sp.isOpen()) {
        const qint64 left = deadline.remainingMs();
        const int slice = static_cast<int>(std::min<qint64>(left, kEventSliceMs));
        const int got = readArrived(sp, out + stored, count - stored, slice);
        if (got < 0) {
            closeWhenGone(sp, true);
            break;
        }
        stored += got;
        received += got;
        if (done() || left == 0) break;
        if (got == 0) skipToTimeOutWhenFarEndQuiet(port, deadline);
        if (nextTurn.hasExpired()) {
            giveTheWindowATurn();
            nextTurn.setRemainingTime(kEventSliceMs);
            const int buffered = sp.isOpen() ? takeBuffered(sp, out + stored, count - stored) : 0;
            stored += buffered;
            received += buffered;
        }
    }
    return stored;
}

int DrainInQ(int port, int quietMs) {
    auto it = openPorts().find(port);
    if (it == openPorts().end()) return kComPortNotOpen;
    const std::shared_ptr<QSerialPort> keep = it->second.port;
    QSerialPort& sp = *keep;
    const WaitDeadline deadline(it->second.timeoutMs);
    ComTraffic& counts = traffic()[port];
    char scrap[256];
    while (sp.isOpen() && !deadline.hasExpired()) {
        const int buffered = takeBuffered(sp, scrap, sizeof scrap);
        counts.received += buffered;
        if (buffered > 0) continue;
        const int got = readArrived(sp, scrap, sizeof scrap, quietMs);
        if (got > 0) counts.received += got;
        if (got == 0) break; // the line was quiet for quietMs
        if (got < 0) {
            closeWhenGone(sp, true);
            break;
        }
    }
    return FlushInQ(port);
}

double GetComTime(int port) {
    auto it = openPorts().find(port);
    return it == openPorts().end() ? 0.0 : it->second.timeoutMs / 1000.0;
}

int FlushInQ(int port) {
    QSerialPort* sp = portFor(port);
    if (!sp) return kComPortNotOpen;
    if (!sp->isOpen()) return kComNoError; // the far end went away: nothing to discard
#ifdef Q_OS_WIN
    WinPurge(sp->handle(), true, false); // QSerialPort's clear() would start its reader again
    return kComNoError;
#endif
    sp->clear(QSerialPort::Input);
    traffic()[port].received += sp->readAll().size();
    return kComNoError;
}

int FlushOutQ(int port) {
    QSerialPort* sp = portFor(port);
    if (!sp) return kComPortNotOpen;
    if (!sp->isOpen()) return kComNoError;
#ifdef Q_OS_WIN
    WinPurge(sp->handle(), false, true);
    return kComNoError;
#endif
    sp->clear(QSerialPort::Output);
    return kComNoError;
}

int CloseCom(int port) {
    auto it = openPorts().find(port);
    if (it == openPorts().end()) return kComPortNotOpen;
    it->second.port->close();
    openPorts().erase(it);
    return kComNoError;
}

int FlushAndCloseCom(int port) {
    FlushInQ(port);
    FlushOutQ(port);
    return CloseCom(port);
}

bool ComIsOpen(int port) {
    return portFor(port) != nullptr;
}

ComTraffic ComTrafficOf(int port) {
    ComTraffic counts = traffic()[port];
    if (const QSerialPort* sp = portFor(port); sp && sp->isOpen())
        counts.received += sp->bytesAvailable();
    return counts;
}

void SetFarEndQuiet(std::function<bool(int port)> quiet) {
    farEndQuiet() = std::move(quiet);
}

std::string GetRS232ErrorString(int errorCode) {
    switch (errorCode) {
    case kComNoError:
        return "No error";
    case kComBadPortNumber:
        return "Port does not exist";
    case kComPortNotOpen:
        return "Port is not open";
    case kComCannotOpen:
        return "Port cannot be opened";
    case kComInUse:
        return "Port is in use";
    case kComBadSettings:
        return "Port settings not supported";
    case kComNoPermission:
        return "No permission to open the port";
    case kComIoError:
        return "Serial input/output error";
    default:
        return "Unknown serial error " + std::to_string(errorCode);
    }
}

bool ComDeviceGone(int port) {
    const QSerialPort* sp = portFor(port);
    if (!sp) return false;
    if (!sp->isOpen()) return true; // closed by the layer after a hang-up or an I/O error
    const auto& devices = ComPortDevices();
    if (port < 1 || port > static_cast<int>(devices.size())) return false;
#ifdef Q_OS_WIN
    // A COM name is no file: the port has gone when Windows no longer lists it.
    const QString name = QString::fromStdString(devices[static_cast<size_t>(port - 1)]);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName() == name) return false;
    return WindowsComNumber(name.toStdString()) > 0;
#endif
    return !QFileInfo::exists(QString::fromStdString(devices[static_cast<size_t>(port - 1)]));
}
