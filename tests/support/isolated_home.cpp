// Compiled into every test and benchmark program (not into the support library, so that the
// linker cannot leave it out): before anything else runs, the program gets a home, configuration,
// data, cache and runtime folder of its own inside the build tree, removed when it ends. What the
// tool remembers (settings, backups) and every program the tests start as a child (they inherit
// the environment) then stay away from the user's own folders.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

class IsolatedHome {
public:
    IsolatedHome() : m_root(rootTemplate()) {
        if (!m_root.isValid()) qFatal("No folder of its own for the test program under %s", kRoot);
        use("HOME", "home");
        use("XDG_CONFIG_HOME", "config");
        use("XDG_DATA_HOME", "data");
        use("XDG_CACHE_HOME", "cache");
        use("XDG_STATE_HOME", "state");
        const QString runtime = use("XDG_RUNTIME_DIR", "runtime");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    static constexpr const char* kRoot = MORVEX_BINARY_DIR "/test-home";

    static QString rootTemplate() {
        QDir().mkpath(QString::fromUtf8(kRoot));
        return QString::fromUtf8(kRoot) + QStringLiteral("/" MORVEX_TEST_PROGRAM "-XXXXXX");
    }
    QString use(const char* variable, const char* folder) {
        const QString path = m_root.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
        return path;
    }

    QTemporaryDir m_root;
};

const IsolatedHome isolatedHome;

} // namespace
