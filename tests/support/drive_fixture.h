// A simulated drive inside the test process, reachable through the tool's own serial layer.
#pragma once

#include "sim/drive_sim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class InProcessDrive {
public:
    explicit InProcessDrive(sim::DriveSimOptions options = {});
    // Closes the port if this drive opened it, unlists the path and stops the drive.
    ~InProcessDrive();

    // Starts the drive, lists its device path and returns its port number (0 on failure).
    int start();
    // Opens the drive's port like the tool and makes it ComPort. Returns OpenComConfig's result.
    int openPort(long baudRate = 9600);
    void closePort();

    sim::DriveSim& sim() { return m_sim; }
    int port() const { return m_port; }
    const std::string& devicePath() const { return m_path; }

private:
    sim::DriveSim m_sim;
    std::string m_path;
    int m_port = 0;
    bool m_portOpen = false;
};

// A test with a running drive whose port is open as ComPort, a Qt application, a zeroed
// register image and link flags. Override driveOptions() for another drive.
class DriveTest : public ::testing::Test {
protected:
    virtual sim::DriveSimOptions driveOptions() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    sim::DriveSim& drive() { return m_drive->sim(); }
    int port() const { return m_drive->port(); }

private:
    std::unique_ptr<InProcessDrive> m_drive;
};
