// The register map of the simulated drive and what writes to it set in motion: identification,
// parameters, live values, the counter clear, motion commands, store and factory reset, the
// current step test and the two-channel recorder. Not thread-safe; DriveSim guards it.
#pragma once

#include "sim/default_block.h"
#include "sim/live_values.h"

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>

namespace sim {

using SimClock = std::chrono::steady_clock;

struct DriveModelSettings {
    uint16_t deviceCode = 2049;
    uint16_t version = 100;                       // version x 10
    std::chrono::milliseconds commandDelay{1000}; // store and factory reset
    std::chrono::milliseconds stepTestDelay{400}; // start of the step test to its samples
};

class DriveModel {
public:
    DriveModel(const DriveModelSettings& settings, SimClock::time_point start);

    // Whether count registers from start lie inside the map (count 1..125, as Modbus allows).
    static bool ValidRange(unsigned start, unsigned count);

    // The register as a read request at the last advance() sees it.
    uint16_t value(int reg) const { return m_registers[reg]; }
    // A write request: stores the value and starts what the register commands. Registers 0..8
    // are read-only and keep their value.
    void write(int reg, uint16_t value, SimClock::time_point now);
    // Sets a register directly, starting nothing. A live register (2..8) then holds this value;
    // registers 5 and 6 move the position counter instead.
    void set(int reg, uint16_t value);
    // Brings live values and pending commands up to `now`.
    void advance(SimClock::time_point now);

private:
    struct Pending {
        std::optional<SimClock::time_point> save, reset, stepTest, recording;
    };

    void startCommand(int reg, uint16_t value, SimClock::time_point now);
    void finishDue(SimClock::time_point now);
    void finishStepTest();
    void finishRecording();
    void refreshLive();

    DriveModelSettings m_settings;
    std::array<uint16_t, kDriveRegisterCount> m_registers{};
    RegisterBlock m_stored{}; // what the last store command saved
    std::bitset<kLastLiveRegister + 1> m_pinned;
    MotionState m_motion;
    Pending m_pending;
    SimClock::time_point m_start;
    SimClock::time_point m_last;
};

} // namespace sim
