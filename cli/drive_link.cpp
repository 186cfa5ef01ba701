#include "cli/drive_link.h"

#include "cli/exit_codes.h"
#include "cli/result_words.h"
#include "modbus/rtu_frame.h"
#include "platform/serial/serial_port.h"

#include <algorithm>

namespace {

// The port as the tool counts them (a number), or a device path opened directly: under its
// number when the serial layer lists it, else under the first number after the list.
bool choosePort(const QString& port, DriveChannel& channel) {
    bool isNumber = false;
    const int number = port.toInt(&isNumber);
    const auto& devices = ComPortDevices();
    if (isNumber) {
        if (number < 1 || number > static_cast<int>(devices.size())) return false;
        channel.port = number;
        channel.device = devices[static_cast<size_t>(number - 1)];
        return true;
    }
    channel.device = port.toStdString();
    const int listed = ComPortNumberOf(channel.device);
    channel.port = listed > 0 ? listed : static_cast<int>(devices.size()) + 1;
    return true;
}

// A read that failed: the drive is not there, or not usable.
LinkResult noAnswer(const DriveChannel& channel, int code, unsigned count) {
    return {kExitNoDrive, QStringLiteral("no valid answer from the drive: %1")
                              .arg(ModbusResultWords(channel, code, ReadAnswerLength(count)))};
}

} // namespace

DriveLink::~DriveLink() {
    if (m_open) CloseDrivePort(m_channel);
}

LinkResult DriveLink::open(const QString& port, int baudRate) {
    if (!choosePort(port, m_channel))
        return {kExitNoDrive, QStringLiteral("no serial port %1").arg(port)};
    m_device = QString::fromStdString(m_channel.device);
    m_channel.baudRate = baudRate;
    const int status = OpenDrivePort(m_channel);
    if (status != 0)
        return {kExitNoDrive, QStringLiteral("%1: %2").arg(
                                  m_device, QString::fromStdString(GetRS232ErrorString(status)))};
    m_open = true;
    return {};
}

LinkResult DriveLink::identify(DriveIdentity& identity) {
    if (const int result = IdentifyDrive(m_channel, identity); result != 0)
        return noAnswer(m_channel, result, 2);
    if (!identity.known)
        return {kExitUnknownDevice,
                QStringLiteral("unknown device code %1").arg(identity.deviceCode)};
    return {};
}

LinkResult DriveLink::readParameters(FileRegisters& set) {
    constexpr int last = kFileRegisterCount - 1;
    if (const int result = ReadParameterBlock(m_channel, last); result != 0)
        return noAnswer(m_channel, result, last - 1);
    std::copy_n(m_channel.image.begin(), kFileRegisterCount, set.begin());
    return {};
}

LinkResult DriveLink::writeRegisters(const FileRegisters& set, const std::vector<int>& regs,
                                     const std::function<void(int, int)>& progress) {
    const SetWrite written = WriteParameterSet(m_channel, set, regs, [&](int, int done, int total) {
        if (progress) progress(done, total);
    });
    if (written.result == 0) return {};
    // Only a refusal is the drive's answer to the write; anything else means the drive was lost
    // (no answer, a port gone, a garbled echo).
    return {IsExceptionResult(written.result) ? kExitWriteRefused : kExitNoDrive,
            QStringLiteral("the drive did not take register %1: %2; registers before it were "
                           "written")
                .arg(written.failedRegister)
                .arg(ModbusResultWords(m_channel, written.result, kRequestLength))};
}
