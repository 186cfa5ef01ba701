/*
 * Looks a device up afresh in Qt's port list, by location, port name or resolved link, and copies
 * the first match's details.
 */
#include "platform/serial/com_adapter.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace {

bool sameDevice(const QSerialPortInfo& info, const QString& device) {
    if (info.systemLocation() == device || info.portName() == device) return true;
    // Resolving links lets a /dev/serial/by-id name match the /dev/ttyUSB0 it leads to.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    // The canonical path is empty for a missing file; unchecked, two such paths would compare
    // equal.
    return !canonical.isEmpty() &&
           QFileInfo(info.systemLocation()).canonicalFilePath() == canonical;
}

} // namespace

ComAdapterInfo ComAdapterOf(const std::string& device) {
    const QString wanted = QString::fromStdString(device);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!sameDevice(info, wanted)) continue;
        ComAdapterInfo adapter;
        adapter.listed = true;
        adapter.portName = info.portName().toStdString();
        adapter.description = info.description().toStdString();
        adapter.manufacturer = info.manufacturer().toStdString();
        adapter.serialNumber = info.serialNumber().toStdString();
        // Qt returns 0 for a missing id, so unasked it would replace the -1.
        if (info.hasVendorIdentifier()) adapter.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) adapter.productId = info.productIdentifier();
        return adapter;
    }
    return {};
}
