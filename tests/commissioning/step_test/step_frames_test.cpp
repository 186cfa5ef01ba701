// The step test of the window and that of morvex steptest send the same frames, byte for
// byte, in the same order: both run the one step sequence on a drive channel.
#include "commissioning/step_test.h"
#include "support/drive_options.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSettings[] = {1500, 20, 300, 40}; // registers 46..49, not the drive's defaults

void setSettings(sim::DriveSim& drive) {
    for (int k = 0; k < 4; ++k)
        drive.setRegister(46 + k, kSettings[k]);
}

// The frames from the first setting written on (the step test's own).
std::vector<std::vector<uint8_t>> stepTestFrames(const sim::DriveSim& drive) {
    const std::vector<LoggedRequest> log = RequestLog(drive);
    const auto first = std::find_if(log.begin(), log.end(), [](const LoggedRequest& r) {
        return r.request.function == kFunctionWriteSingle && r.request.reg == 46;
    });
    std::vector<std::vector<uint8_t>> frames;
    for (auto it = first; it != log.end(); ++it)
        frames.push_back(it->bytes);
    return frames;
}

// The window's step test in simulated time; morvex, a program of its own, waits in real time
// (the test only waits for it to end, so the drives' clock runs at the real pace meanwhile).
class StepFrames : public MonitorTest {
protected:
    sim::DriveSimOptions driveOptions() const override { return QuickStepTestDrive(); }

private:
    SimulatedTime m_simulatedTime;
};

TEST_F(StepFrames, MorvexSendsTheWindowsFramesByteForByte) {
    setSettings(drive());
    linkDriveQuietly(); // the page shows the drive's settings, as after any connect
    clearFrames();
    ASSERT_EQ(iStepTest_CB(page(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0), 0);
    const std::vector<std::vector<uint8_t>> window = stepTestFrames(drive());
    ASSERT_EQ(requests().front(), Write(46, kSettings[0]));
    ASSERT_EQ(window.size(), 7u); // four settings, the start, one poll, the samples

    sim::DriveSim other(QuickStepTestDrive());
    const std::string device = other.start();
    ASSERT_FALSE(device.empty()) << other.errorText();
    setSettings(other);
    QTemporaryDir dir;
    QProcess morvex;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    morvex.setProcessEnvironment(env);
    morvex.start(QStringLiteral(MORVEX_BINARY_DIR "/morvex"),
                 {QStringLiteral("steptest"), QStringLiteral("--port"),
                  QString::fromStdString(device), QStringLiteral("--out"),
                  dir.filePath(QStringLiteral("step.mcap"))});
    ASSERT_TRUE(morvex.waitForFinished(60000));
    EXPECT_EQ(morvex.exitCode(), 0) << morvex.readAllStandardError().toStdString();
    const std::vector<std::vector<uint8_t>> cli = stepTestFrames(other);
    other.stop();
    EXPECT_EQ(cli, window);
}

} // namespace
