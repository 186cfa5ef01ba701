#include "support/drive_fixture.h"

#include "platform/serial/serial_port.h"
#include "sim/drive_clock.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/listed_ports.h"
#include "support/qt_app.h"

InProcessDrive::InProcessDrive(sim::DriveSimOptions options) : m_sim(std::move(options)) {}

namespace {

// In simulated time a read on the drive's port ends its time-out early once the drive has taken
// in every byte sent since it started, every byte it sent has arrived and it is idle. Read in
// this order: the drive counts bytes in after it turns busy and turns idle after its answer.
void letQuietDriveEndTimeOuts(int port) {
    const ComTraffic tool = ComTrafficOf(port);
    const uint64_t takenIn = sim::DriveBytesTakenIn();
    const uint64_t sentOut = sim::DriveBytesSentOut();
    SetFarEndQuiet([=](int p) {
        if (p != port) return false;
        const uint64_t in = sim::DriveBytesTakenIn() - takenIn;
        const bool idle = sim::DrivesIdle();
        const uint64_t out = sim::DriveBytesSentOut() - sentOut;
        const ComTraffic now = ComTrafficOf(port);
        return idle && in == static_cast<uint64_t>(now.sent - tool.sent) &&
               out == static_cast<uint64_t>(now.received - tool.received);
    });
}

} // namespace

InProcessDrive::~InProcessDrive() {
    if (m_port != 0) SetFarEndQuiet({});
    closePort();
    if (!m_path.empty()) UnlistPort(m_path);
    m_sim.stop();
}

int InProcessDrive::start() {
    m_path = m_sim.start();
    m_port = m_path.empty() ? 0 : ListPort(m_path);
    if (m_port != 0) letQuietDriveEndTimeOuts(m_port);
    return m_port;
}

int InProcessDrive::openPort(long baudRate) {
    const int result = OpenPortLikeTool(m_port, baudRate);
    m_portOpen = result == kComNoError;
    if (m_portOpen) ComPort = m_port;
    return result;
}

void InProcessDrive::closePort() {
    if (!m_portOpen) return;
    FlushInQ(m_port);
    FlushOutQ(m_port);
    CloseCom(m_port);
    m_portOpen = false;
}

void DriveTest::SetUp() {
    EnsureCoreApplication();
    ResetRegisterImage();
    ResetLinkFlags();
    m_drive = std::make_unique<InProcessDrive>(driveOptions());
    ASSERT_NE(m_drive->start(), 0) << m_drive->sim().errorText();
    ASSERT_EQ(m_drive->openPort(), kComNoError);
}

void DriveTest::TearDown() {
    m_drive.reset();
}
