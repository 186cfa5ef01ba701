#include "platform/serial/port_watch.h"

#include <QCoreApplication>
#include <QDir>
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
    PortWatch(PortWatchCallback onChange, const std::vector<std::string>& folders, int fallbackMs)
        : m_onChange(std::move(onChange)) {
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
        if (now == m_snapshot) return;
        m_snapshot = std::move(now);
        if (m_onChange) m_onChange();
    }

    PortWatchCallback m_onChange;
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

} // namespace

std::vector<std::string> DefaultPortWatchFolders() {
    return {"/dev", "/dev/serial/by-id"};
}

int StartPortWatch(PortWatchCallback onChange, const std::vector<std::string>& folders,
                   int fallbackIntervalMs) {
    if (!QCoreApplication::instance()) return 0;
    const int id = g_nextWatch++;
    watches()[id] = std::make_unique<PortWatch>(std::move(onChange), folders,
                                                fallbackIntervalMs > 0 ? fallbackIntervalMs : 3000);
    return id;
}

void StopPortWatch(int watch) {
    watches().erase(watch);
}
