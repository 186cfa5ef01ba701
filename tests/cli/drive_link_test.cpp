// The command-line tool's link in the test process: a device path is opened as it is, without
// adding it to the port list the window's selector reads.
#include "cli/drive_link.h"
#include "cli/exit_codes.h"
#include "platform/serial/serial_port.h"
#include "sim/drive_sim.h"
#include "support/drive_options.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

TEST(DriveLinkInProcess, OpensADevicePathWithoutListingIt) {
    EnsureCoreApplication();
    sim::DriveSim drive(DriveWithCode(2050));
    const std::string path = drive.start();
    ASSERT_FALSE(path.empty()) << drive.errorText();
    RefreshComPortDevices();
    const QByteArray listedBefore = qgetenv("VORTANA_MORVEX_PORTS");
    const size_t portsBefore = ComPortDevices().size();
    {
        DriveLink link;
        const LinkResult opened = link.open(QString::fromStdString(path), 9600);
        ASSERT_EQ(opened.exitCode, kExitOk) << opened.message.toStdString();
        EXPECT_EQ(link.devicePath().toStdString(), path);
        DriveIdentity identity;
        EXPECT_EQ(link.identify(identity).exitCode, kExitOk);
        EXPECT_EQ(identity.deviceCode, 2050);
        EXPECT_EQ(qgetenv("VORTANA_MORVEX_PORTS"), listedBefore);
        RefreshComPortDevices();
        EXPECT_EQ(ComPortNumberOf(path), 0);
        EXPECT_EQ(ComPortDevices().size(), portsBefore);
    }
    DriveLink again; // the port was given back when the first link ended
    EXPECT_EQ(again.open(QString::fromStdString(path), 9600).exitCode, kExitOk);
}

} // namespace
