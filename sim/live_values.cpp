/*
 * Computes the live registers from the motion state and the uptime alone, using sines instead of
 * random noise, so equal inputs give equal values. AdvanceMotion must run first for the position
 * to be current.
 */
#include "sim/live_values.h"

#include "sim/drive_registers.h"

#include <cmath>

namespace sim {

namespace {

constexpr double kCountsPerRevolution = 4000.0;

// Negative values keep their two's complement bits: -150 becomes 65386.
uint16_t signed16(double value) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(value)));
}

uint16_t statusWord(double velocity, double uptime, bool switchOn) {
    int status = kStatusReady;
    status |= velocity != 0.0 ? kStatusMoving : kStatusInPosition;
    if (velocity > 0.0) status |= kStatusForward;
    if (switchOn) status |= kStatusSwitchOn;
    // The heartbeat bit is on for the first half of each second. At rest with the switch off, the
    // word is 2 + 32 = 34, or 1058 with the heartbeat.
    if (std::fmod(uptime, 1.0) < 0.5) status |= kStatusHeartbeat;
    return static_cast<uint16_t>(status);
}

} // namespace

double CommandVelocity(int command) {
    switch (command) {
    case 1:
        return 2000.0;
    case 2:
        return -2000.0;
    case 3:
        return 8000.0;
    case 4:
        return -8000.0;
    default:
        return 0.0;
    }
}

void AdvanceMotion(MotionState& motion, double seconds) {
    motion.position += CommandVelocity(motion.command) * seconds;
}

std::array<uint16_t, 7> LiveRegisters(const MotionState& motion, double uptime, bool switchOn) {
    const double velocity = CommandVelocity(motion.command);
    const double direction = velocity > 0.0 ? 1.0 : (velocity < 0.0 ? -1.0 : 0.0);
    // Goes through int64_t because converting a negative double straight to unsigned is undefined.
    // Position -0.5 floors to -1, so both words read 65535.
    const auto counter = static_cast<uint32_t>(static_cast<int64_t>(std::floor(motion.position)));
    const double following = direction * (12.0 + 3.0 * std::sin(7.0 * uptime)) +
                             (direction == 0.0 ? 2.0 * std::sin(3.1 * uptime) : 0.0);
    const double current = direction == 0.0 ? 150.0 + 10.0 * std::sin(2.0 * uptime)
                                            : direction * (800.0 + 40.0 * std::sin(5.0 * uptime));
    // Speed carries no sign; the direction shows only in the status bit and the signed values.
    // 2000 counts/s gives 2000 * 60 / 4000 = 30 rpm.
    return {
        static_cast<uint16_t>(std::lround(2400.0 + 6.0 * std::sin(1.3 * uptime))),
        statusWord(velocity, uptime, switchOn),
        static_cast<uint16_t>(std::lround(std::abs(velocity) * 60.0 / kCountsPerRevolution)),
        static_cast<uint16_t>(counter & 0xFFFF),
        static_cast<uint16_t>(counter >> 16),
        signed16(following),
        signed16(current),
    };
}

} // namespace sim
