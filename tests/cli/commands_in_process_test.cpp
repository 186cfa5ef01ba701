// The station's commands in the test process, in simulated time, where their waits are the
// tool's own: the step test's 30 polls 0.2 s apart, the link test's time-outs at a baud rate the
// drive does not hear. What they decide and count is checked here; cli_test.cpp runs the built
// morvex for the exit status and the words it prints.
#include "in_process_morvex.h"
#include "sim/drive_sim.h"
#include "support/drive_fixture.h"
#include "support/qt_app.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

class InProcessTest : public testing::Test {
protected:
    virtual sim::DriveSimOptions driveOptions() const = 0;

    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(m_home.isValid());
        // Listed, so that in simulated time a read the drive will not answer ends at once.
        m_drive = std::make_unique<InProcessDrive>(driveOptions());
        ASSERT_NE(m_drive->start(), 0) << m_drive->sim().errorText();
        m_device = QString::fromStdString(m_drive->devicePath());
    }
    void TearDown() override { m_drive.reset(); }

    QString path(const QString& name) const { return m_home.filePath(name); }
    sim::DriveSim& drive() { return m_drive->sim(); }
    const QString& device() const { return m_device; }

private:
    SimulatedTime m_simulatedTime; // first: the drive keeps its times on the simulated clock
    QTemporaryDir m_home;
    std::unique_ptr<InProcessDrive> m_drive;
    QString m_device;
};

// A drive whose step test never finishes: the tool gives up after its 30 polls.
class StepNeverDoneInProcess : public InProcessTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.model.stepTestDelay = std::chrono::minutes(5);
        return options;
    }
};

TEST_F(StepNeverDoneInProcess, SteptestFailsAfterThirtyPolls) {
    const qint64 start = WaitClockMs();
    const CliRun r =
        RunMorvexInProcess({"steptest", "--json", "--port", device(), "--out", path("x.mcap")});
    EXPECT_GE(WaitClockMs() - start, 30 * 200) << "a poll every 0.2 s";
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_TRUE(r.oneJsonObject()) << r.out.toStdString();
    EXPECT_EQ(r.json()["exitCode"].toInt(), 8);
    EXPECT_TRUE(r.err.contains("did not finish the step test in 30 polls")) << r.err.toStdString();
    EXPECT_EQ(CountOf(Requests(drive()), Read(50, 1)), 30);
    EXPECT_EQ(CountOf(Requests(drive()), Read(100, 100)), 0);
    EXPECT_FALSE(QFile::exists(path("x.mcap")));
}

// A drive that hears only 9600 Bd: at 19200 every read meets its time-out.
class LinkTestInProcess : public InProcessTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.lineBaud = 9600;
        return options;
    }
};

TEST_F(LinkTestInProcess, LinktestCountsPerRateAndNeverWrites) {
    const CliRun r = RunMorvexInProcess(
        {"linktest", "--json", "--port", device(), "--baud", "9600,19200", "--count", "3"});
    ExpectReliableAt9600ErrorsAt19200(r, 6);
    for (const Request& request : Requests(drive()))
        EXPECT_TRUE(request == Read(0, 2) || request == Read(2, 8)) << "only reads";
    EXPECT_EQ(Requests(drive()).size(), 6u) << "the requests at 19200 Bd were not understood";
}

} // namespace
