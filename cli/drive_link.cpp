#include "cli/drive_link.h"

#include "cli/exit_codes.h"
#include "cli/result_words.h"
#include "link/connection.h"
#include "modbus/modbus.h"
#include "params/parameter_download.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/register_image.h"

#include <algorithm>

namespace {

constexpr int kQueueSize = 512;
constexpr double kReadTimeout = 1.0;

// The port number for a number or a device path; a path not listed yet is listed for this run.
int portNumber(const QString& port) {
    bool isNumber = false;
    const int number = port.toInt(&isNumber);
    if (isNumber) return number;
    const std::string device = port.toStdString();
    if (const int listed = ComPortNumberOf(device); listed > 0) return listed;
    QByteArray list = qgetenv("VORTANA_MORVEX_PORTS");
    if (!list.isEmpty()) list += ':';
    qputenv("VORTANA_MORVEX_PORTS", list + port.toLocal8Bit());
    RefreshComPortDevices();
    return ComPortNumberOf(device);
}

// A read that failed: the drive is not there, or not usable.
LinkResult noAnswer(int code, unsigned count) {
    return {kExitNoDrive, QStringLiteral("no valid answer from the drive: %1")
                              .arg(ModbusResultWords(code, ReadAnswerLength(count)))};
}

} // namespace

DriveLink::~DriveLink() {
    if (!m_open) return;
    FlushInQ(m_port);
    FlushOutQ(m_port);
    CloseCom(m_port);
    ComOpen = 0;
}

LinkResult DriveLink::open(const QString& port, int baudRate) {
    m_port = portNumber(port);
    const auto& devices = ComPortDevices();
    if (m_port < 1 || m_port > static_cast<int>(devices.size()))
        return {kExitNoDrive, QStringLiteral("no serial port %1").arg(port)};
    m_device = QString::fromStdString(devices[m_port - 1]);
    const int status =
        OpenComConfig(m_port, "", baudRate, kParityNone, 8, 1, kQueueSize, kQueueSize);
    if (status != 0)
        return {kExitNoDrive, QStringLiteral("%1: %2").arg(
                                  m_device, QString::fromStdString(GetRS232ErrorString(status)))};
    m_open = true;
    SetComTime(m_port, kReadTimeout);
    FlushInQ(m_port);
    FlushOutQ(m_port);
    ComPort = m_port;
    BaudRate = baudRate;
    ComOpen = 1;
    return {};
}

LinkResult DriveLink::identify(DriveIdentity& identity) {
    if (const int result = MB_Read(kDriveSlave, 0, 2); result != 0) return noAnswer(result, 2);
    identity.deviceCode = MB_Data[0];
    identity.versionRaw = MB_Data[1];
    identity.known =
        identity.deviceCode >= kFirstDeviceCode && identity.deviceCode <= kLastDeviceCode;
    if (!identity.known)
        return {kExitUnknownDevice,
                QStringLiteral("unknown device code %1").arg(identity.deviceCode)};
    return {};
}

LinkResult DriveLink::readParameters(FileRegisters& set) {
    constexpr unsigned count = kFileRegisterCount - 2;
    if (const int result = MB_Read(kDriveSlave, 2, count); result != 0)
        return noAnswer(result, count);
    std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
    return {};
}

LinkResult DriveLink::writeRegisters(const FileRegisters& set, const std::vector<int>& regs,
                                     const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(regs.size());
    for (int k = 0; k < total; ++k) {
        const int reg = regs[k];
        if (const int result = MB_WriteSigle(kDriveSlave, reg, set[reg] & 0xFFFF); result != 0)
            // Only a refusal is the drive's answer to the write; anything else means the drive
            // was lost (no answer, a port gone, a garbled echo).
            return {IsExceptionResult(result) ? kExitWriteRefused : kExitNoDrive,
                    QStringLiteral("the drive did not take register %1: %2; registers before it "
                                   "were written")
                        .arg(reg)
                        .arg(ModbusResultWords(result, kRequestLength))};
        if (progress) progress(k + 1, total);
    }
    return {};
}

std::vector<int> DownloadRegisters() {
    std::vector<int> regs;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        if (!IsCommandRegister(reg)) regs.push_back(reg);
    return regs;
}
