// Register numbers of the simulated drive that carry behaviour, and the size of its map.
#pragma once

namespace sim {

inline constexpr int kDriveRegisterCount = 900;

inline constexpr int kDeviceCodeRegister = 0;
inline constexpr int kVersionRegister = 1;
inline constexpr int kSupplyRegister = 2;      // live, 0.01 V
inline constexpr int kStatusRegister = 3;      // live status bits
inline constexpr int kSpeedRegister = 4;       // live, rpm
inline constexpr int kPositionLowRegister = 5; // live 32-bit position, low word
inline constexpr int kPositionHighRegister = 6;
inline constexpr int kFollowingErrorRegister = 7; // live, signed
inline constexpr int kCurrentRegister = 8;        // live, signed mA
inline constexpr int kLastLiveRegister = 8;
inline constexpr int kClearCounterRegister = 23;
inline constexpr int kModeSelectRegister = 36;
inline constexpr int kStepAmplitudeRegister = 46; // step-test setting 1, mA
inline constexpr int kStepRiseRegister = 47;      // step-test setting 2, rise time in 0.1 samples
inline constexpr int kStepTestControl = 50;
inline constexpr int kMotionCommand = 76;
inline constexpr int kMotionSwitch = 79;
inline constexpr int kChannelARegister = 80;
inline constexpr int kChannelBRegister = 81;
inline constexpr int kSampleTimeRegister = 82;
inline constexpr int kAcqControl = 83;
inline constexpr int kSaveCommand = 90;
inline constexpr int kResetCommand = 91;
inline constexpr int kStepSamplesStart = 100;
inline constexpr int kStepSampleCount = 100;
inline constexpr int kChannelAStart = 100;
inline constexpr int kChannelBStart = 500;
inline constexpr int kRecordSampleCount = 400;

// Status bits of register 3.
inline constexpr int kStatusReady = 1 << 1;
inline constexpr int kStatusMoving = 1 << 3;
inline constexpr int kStatusInPosition = 1 << 5;
inline constexpr int kStatusForward = 1 << 8;
inline constexpr int kStatusSwitchOn = 1 << 9;
inline constexpr int kStatusHeartbeat = 1 << 10;

// What register 83 reads while a recording runs and when it is complete.
inline constexpr int kAcqRunning = 1;
inline constexpr int kAcqComplete = 2;

} // namespace sim
