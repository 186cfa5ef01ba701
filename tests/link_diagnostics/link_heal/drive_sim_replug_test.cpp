// drive-sim, the program: SIGUSR1 unplugs it (its stable link and its device go away), SIGUSR2
// plugs it back on a new device path, which it prints; the link moves there.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include "localization/temp_dir.h"
#include "support/qt_app.h"

#include <csignal>
#include <filesystem>

namespace {

std::string nextLine(QProcess& process) {
    while (!process.canReadLine())
        if (!process.waitForReadyRead(-1)) return {};
    return process.readLine().trimmed().toStdString();
}

TEST(DriveSimProgram, UnplugAndReplugBySignal) {
    EnsureCoreApplication();
    TempDir dir;
    const std::filesystem::path link = dir.path() / "by-id-drive";
    QProcess sim;
    sim.start(QString(MORVEX_BINARY_DIR) + "/drive-sim",
              {"--link", QString::fromStdString(link.string())});
    ASSERT_TRUE(sim.waitForStarted(-1));
    const std::string first = nextLine(sim);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::canonical(link).string(), first);

    ::kill(static_cast<pid_t>(sim.processId()), SIGUSR1);
    while (std::filesystem::exists(link) || std::filesystem::exists(first))
        sim.waitForReadyRead(20);
    ::kill(static_cast<pid_t>(sim.processId()), SIGUSR2);
    const std::string second = nextLine(sim);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(std::filesystem::canonical(link).string(), second);

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(-1));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(link));
}

} // namespace
