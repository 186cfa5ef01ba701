// The live block of the simulated drive (registers 2..8): the position counter that motion
// commands move, and values that wander a little like real measurements.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

struct MotionState {
    double position = 0.0; // counts, kept as a real so slow moves do not round away
    int command = 0;       // register 76: 0 stop, 1/2 jog forward/back, 3/4 move forward/back
};

// Counts per second that a motion command drives; 0 for stop and unknown commands.
double CommandVelocity(int command);
// Moves the position by the command's velocity over the elapsed seconds.
void AdvanceMotion(MotionState& motion, double seconds);

// Registers 2..8 at uptime seconds: supply, status, speed, position low/high, following
// error and current (the last two signed 16-bit). Register 79 sets the switch status bit.
std::array<uint16_t, 7> LiveRegisters(const MotionState& motion, double uptime, bool switchOn);

} // namespace sim
