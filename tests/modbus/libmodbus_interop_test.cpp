// Interoperation with a Modbus implementation we did not write: our master against
// libmodbus's RTU slave, and libmodbus's RTU master against the simulated drive.
#include "channel/window_channel.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/drive_fixture.h"
#include "support/libmodbus_peer.h"
#include "support/listed_ports.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

namespace {

// Runs our master against the libmodbus slave. The slave member is constructed before SetUp, so
// SetUp only checks that it is running, then lists its path as a port and opens it. The MB_ calls
// take no port argument; the line they use is set through ComPort.
class MasterOnLibmodbusSlave : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        // The image outlives a single test, so values read by an earlier one must not satisfy the
        // checks of the next.
        ResetRegisterImage();
        ASSERT_TRUE(m_slave.running()) << m_slave.errorText();
        m_port = ListPort(m_slave.masterPath());
        ASSERT_EQ(OpenPortLikeTool(m_port), kComNoError);
        ComPort = m_port;
    }
    // Runs even when an assertion in SetUp has failed, and before m_slave is destroyed, so the
    // slave can still be asked for its path.
    void TearDown() override {
        CloseCom(m_port);
        UnlistPort(m_slave.masterPath());
    }

    LibmodbusSlave m_slave;
    int m_port = 0;
};

TEST_F(MasterOnLibmodbusSlave, ReadsBlocksAnywhereInTheMap) {
    // 73 is odd, so no two of the 900 registers get the same value here and an answer shifted by
    // even one register shows. The product wraps only for the last two: 899 * 73 = 65627 is stored
    // as 91.
    for (int reg = 0; reg < 900; ++reg)
        m_slave.setRegister(reg, static_cast<uint16_t>(reg * 73));
    m_slave.setRegister(7, 0xFFFF);
    for (unsigned start : {0u, 2u, 100u, 800u}) {
        ASSERT_EQ(MB_Read(1, start, 100), kMbOk) << "start " << start;
        for (unsigned reg = start; reg < start + 100; ++reg)
            EXPECT_EQ(MB_Data[reg], m_slave.registerValue(static_cast<int>(reg))) << reg;
    }
    EXPECT_EQ(MB_Data[7], 65535);
}

TEST_F(MasterOnLibmodbusSlave, WritesAreEchoedAndStored) {
    // The slave must hold -5 as 65531 and 70000 as 4464; 0 and 899 are the two ends of the map.
    const std::array<std::pair<int, int>, 4> writes{{{23, 1}, {42, -5}, {899, 70000}, {0, 2049}}};
    for (const auto& [reg, value] : writes) {
        ASSERT_EQ(MB_WriteSigle(1, reg, value), kMbOk) << "register " << reg;
        EXPECT_EQ(m_slave.registerValue(reg), static_cast<uint16_t>(value & 0xFFFF));
    }
}

TEST_F(MasterOnLibmodbusSlave, ReadAfterWriteSeesTheValue) {
    ASSERT_EQ(MB_WriteSigle(1, 36, 2), kMbOk);
    ASSERT_EQ(MB_Read(1, 36, 1), kMbOk);
    EXPECT_EQ(MB_Data[36], 2);
}

class LibmodbusMasterOnDrive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_drive.start().empty()) << m_drive.errorText();
        m_master = std::make_unique<LibmodbusMaster>(m_drive.devicePath());
        ASSERT_TRUE(m_master->connected()) << m_master->errorText();
    }
    modbus_t* ctx() { return m_master->context(); }

    // Declared before m_master so that the master is destroyed first, while the drive still
    // exists.
    sim::DriveSim m_drive;
    std::unique_ptr<LibmodbusMaster> m_master;
};

TEST_F(LibmodbusMasterOnDrive, ReadsIdentificationAndParameters) {
    std::array<uint16_t, 90> regs{};
    ASSERT_EQ(modbus_read_registers(ctx(), 0, 2, regs.data()), 2) << modbus_strerror(errno);
    EXPECT_EQ(regs[0], 2049);
    EXPECT_EQ(regs[1], 100);
    ASSERT_EQ(modbus_read_registers(ctx(), 2, 90, regs.data()), 90) << modbus_strerror(errno);
    // The second read started at register 2 and refilled the array from index 0, so register n
    // sits at n - 2.
    EXPECT_EQ(regs[36 - 2], 1);
}

TEST_F(LibmodbusMasterOnDrive, WritesAndReadsBack) {
    ASSERT_EQ(modbus_write_register(ctx(), 36, 2), 1) << modbus_strerror(errno);
    ASSERT_EQ(modbus_write_register(ctx(), 66, 0xFFFF), 1) << modbus_strerror(errno);
    std::array<uint16_t, 31> regs{};
    ASSERT_EQ(modbus_read_registers(ctx(), 36, 31, regs.data()), 31);
    EXPECT_EQ(regs[0], 2);
    EXPECT_EQ(regs[66 - 36], 0xFFFF);
    EXPECT_EQ(m_drive.registerValue(36), 2);
}

TEST_F(LibmodbusMasterOnDrive, AddressesOutsideTheMapGetAnException) {
    std::array<uint16_t, 2> regs{};
    // Register 899 exists but 900 does not; one address outside the map refuses the whole read.
    EXPECT_EQ(modbus_read_registers(ctx(), 899, 2, regs.data()), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(modbus_write_register(ctx(), 900, 1), -1);
    EXPECT_EQ(errno, EMBXILADD);
    // The drive is still in step with the master afterwards.
    EXPECT_EQ(modbus_read_registers(ctx(), 899, 1, regs.data()), 1);
}

} // namespace
