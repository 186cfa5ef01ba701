#include "support/drive_fixture.h"

#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/listed_ports.h"
#include "support/qt_app.h"

InProcessDrive::InProcessDrive(sim::DriveSimOptions options) : m_sim(std::move(options)) {}

InProcessDrive::~InProcessDrive() {
    closePort();
    if (!m_path.empty()) UnlistPort(m_path);
    m_sim.stop();
}

int InProcessDrive::start() {
    m_path = m_sim.start();
    m_port = m_path.empty() ? 0 : ListPort(m_path);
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
