#include "platform/serial/port_watch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSerialPortInfo>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

namespace {

// Changes in /dev come in bursts (a device node, then its links): one call back per burst.
constexpr int kSettleMs = 250;

class PortWatch {
public:
    // everyLook: call back at every look, changed or not (a lookout).
    PortWatch(PortWatchCallback onChange, const std::vector<std::string>& folders, int fallbackMs,
              bool everyLook)
        : m_onChange(std::move(onChange)), m_everyLook(everyLook) {
        for (const std::string& folder : folders)
            m_folders << QString::fromStdString(folder);
        watchFolders();
        m_snapshot = snapshot();
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        QObject::connect(&m_settle, &QTimer::timeout, [this] { check(); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                         [this] { m_settle.start(); });
        m_fallback.setInterval(fallbackMs);
        QObject::connect(&m_fallback, &QTimer::timeout, [this] { check(); });
        m_fallback.start();
    }

    // No more calls back: the watch may be ended from inside its own call.
    void stop() {
        m_onChange = nullptr;
        m_settle.stop();
        m_fallback.stop();
        QObject::disconnect(&m_watcher, nullptr, nullptr, nullptr);
    }

private:
    void watchFolders() {
        for (const QString& folder : m_folders) {
            if (!m_watcher.directories().contains(folder) && QDir(folder).exists())
                m_watcher.addPath(folder);
        }
    }

    // The entries of the watched folders and the machine's serial ports, as one list.
    QStringList snapshot() const {
        QStringList entries;
        for (const QString& folder : m_folders) {
            const QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& name : names)
                entries << folder + QLatin1Char('/') + name;
        }
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            entries << QStringLiteral("port:") + info.systemLocation();
        entries.sort();
        return entries;
    }

    void check() {
        watchFolders(); // a folder made since (/dev/serial/by-id with the first adapter)
        QStringList now = snapshot();
        if (now == m_snapshot && !m_everyLook) return;
        m_snapshot = std::move(now);
        if (!m_onChange) return;
        const PortWatchCallback call = m_onChange; // this watch may be ended by the call
        call();
    }

    PortWatchCallback m_onChange;
    bool m_everyLook = false;
    QStringList m_folders;
    QStringList m_snapshot;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_fallback;
};

std::map<int, std::unique_ptr<PortWatch>>& watches() {
    static std::map<int, std::unique_ptr<PortWatch>> all;
    return all;
}

int g_nextWatch = 1;

int startWatch(PortWatchCallback onChange, const std::vector<std::string>& folders, int intervalMs,
               bool everyLook) {
    if (!QCoreApplication::instance()) return 0;
    const int id = g_nextWatch++;
    watches()[id] = std::make_unique<PortWatch>(std::move(onChange), folders,
                                                intervalMs > 0 ? intervalMs : 3000, everyLook);
    return id;
}

} // namespace

std::vector<std::string> DefaultPortWatchFolders() {
    return {"/dev", "/dev/serial/by-id"};
}

int StartPortWatch(PortWatchCallback onChange, const std::vector<std::string>& folders,
                   int fallbackIntervalMs) {
    return startWatch(std::move(onChange), folders, fallbackIntervalMs, false);
}

int StartPortLookout(PortWatchCallback onLook, int lookIntervalMs,
                     const std::vector<std::string>& folders) {
    return startWatch(std::move(onLook), folders, lookIntervalMs, true);
}

void StopPortWatch(int watch) {
    const auto it = watches().find(watch);
    if (it == watches().end()) return;
    std::unique_ptr<PortWatch> ended = std::move(it->second);
    watches().erase(it);
    ended->stop();
    // Destroyed once the event that may be calling it back has returned.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [gone = ended.release()] { delete gone; }, Qt::QueuedConnection);
}

std::string PortDeviceIdentity(const std::string& device) {
#ifdef Q_OS_WIN
    // Windows ports are names (COM5), not files: one the serial layer lists is there, and an
    // adapter that went and came back was missing from the list in between.
    return device;
#else
    const QFileInfo name(QString::fromStdString(device));
    const QString target = name.canonicalFilePath();
    if (!name.exists() || target.isEmpty()) return {};
    // A stable name that leads to another device, or a new device node under an old name.
    const QDateTime made = QFileInfo(target).fileTime(QFileDevice::FileMetadataChangeTime);
    return device + "|" + target.toStdString() + "|" + std::to_string(made.toMSecsSinceEpoch());
#endif
}
