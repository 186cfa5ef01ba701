// Simulated drives that several suites ask for.
#pragma once

#include "sim/drive_sim.h"

#include <chrono>
#include <cstdint>

// A drive that tells this device code.
inline sim::DriveSimOptions DriveWithCode(int deviceCode) {
    sim::DriveSimOptions options;
    options.model.deviceCode = static_cast<uint16_t>(deviceCode);
    return options;
}

// A drive whose step test is done at the tool's first poll.
inline sim::DriveSimOptions QuickStepTestDrive() {
    sim::DriveSimOptions options;
    options.model.stepTestDelay = std::chrono::milliseconds(50);
    return options;
}
