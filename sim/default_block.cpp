#include "sim/default_block.h"

#include <utility>

namespace sim {

namespace {

// Register and value; registers not listed read 0. Meanings are this drive's own.
constexpr std::pair<int, int> kFactorySettings[] = {
    {kSupplyRegister, 2400}, // 24.00 V
    {kStatusRegister, kStatusReady | kStatusInPosition},
    {9, 0x0013},                    // control bits
    {10, 0x0112},                   // input configuration bits
    {11, 4000},                     // pulses per revolution
    {12, 1},                        // direction
    {15, 2000},                     // run current, mA
    {16, 1000},                     // hold current, mA
    {19, 3000},                     // maximum speed, rpm
    {20, 500},                      // acceleration, rpm/s x10
    {21, 1},                        // drive address
    {22, 10},                       // filter time, ms
    {26, 200},                      // position loop gain
    {27, 50},                       // speed loop gain
    {28, 300},                      // speed loop integral time
    {29, 100},                      // current loop gain
    {30, 1000},                     // current loop integral time
    {31, 16},                       // microsteps
    {kModeSelectRegister, 1},       // closed-loop mode
    {37, 100},                      // alarm following error, counts
    {38, 25},                       // board temperature, deg C
    {39, 4800},                     // encoder resolution
    {40, 20},                       // in-position window
    {41, 4000},                     // encoder counts per revolution
    {42, 50},                       // brake delay, ms
    {kStepAmplitudeRegister, 1000}, // step test: 1000 mA
    {kStepRiseRegister, 30},        // step test: rise of 3 samples
    {48, 30},                       // step test: proportional gain
    {49, 100},                      // step test: integral gain
    {51, 1500},                     // mode 1: peak current
    {52, 100},                      // mode 1: stiffness
    {53, 50},                       // mode 1: damping
    {54, 10},                       // mode 1: smoothing
    {55, 5},                        // mode 1: settle time
    {56, 800},                      // mode 2: speed
    {57, 120},                      // mode 2: acceleration
    {59, 60},                       // mode 2: deceleration
    {60, 20},                       // mode 2: jerk
    {61, 8},                        // mode 2: filter
    {62, 500},                      // mode 2: current
    {63, 3},                        // mode 2: profile
    {66, 10000},                    // move distance 10000, low word
    {68, 3392},                     // soft limit +200000, low word
    {69, 3},                        // soft limit +200000, high word
    {70, 64536},                    // soft limit -1000, low word
    {71, 65535},                    // soft limit -1000, high word
    {78, 100},                      // jog speed, rpm
    {kChannelARegister, 0},         // record speed command
    {kChannelBRegister, 4},         // record current
    {kSampleTimeRegister, 20},      // 1 ms per sample
    {84, 1},                        // enable input active
    {85, 600},                      // move speed, rpm
    {86, 200},                      // move acceleration
    {87, 50},                       // move dwell, ms
};

} // namespace

RegisterBlock DefaultBlock(uint16_t deviceCode, uint16_t version) {
    RegisterBlock block{};
    for (const auto& [reg, value] : kFactorySettings)
        block[reg] = static_cast<uint16_t>(value);
    block[kDeviceCodeRegister] = deviceCode;
    block[kVersionRegister] = version;
    return block;
}

} // namespace sim
