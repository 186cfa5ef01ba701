/*
 * Simulates a drive as a block of registers that changes with time. The caller passes the time in;
 * no clock is read here. A write first brings the model up to that time, then stores the value and
 * may start a command, whose result appears when a later advance reaches its due time. Each
 * advance moves the motion, finishes due commands and refreshes the live registers. In contrast,
 * set places a value directly, without starting a delayed command.
 */
#include "sim/drive_model.h"

#include "sim/waveforms.h"

#include <algorithm>

namespace sim {

namespace {

constexpr unsigned kMaxReadCount = 125;

bool isDue(const std::optional<SimClock::time_point>& due, SimClock::time_point now) {
    return due && *due <= now;
}

// A sample time of 20 gives 20 * 20 = 400 ms.
std::chrono::milliseconds recordingTime(uint16_t sampleTime) {
    return std::chrono::milliseconds(20 * sampleTime); // 0.02 x T seconds
}

} // namespace

DriveModel::DriveModel(const DriveModelSettings& settings, SimClock::time_point start)
    : m_settings(settings), m_start(start), m_last(start) {
    const RegisterBlock block = DefaultBlock(settings.deviceCode, settings.version);
    std::copy(block.begin(), block.end(), m_registers.begin());
    m_stored = block;
    refreshLive();
}

bool DriveModel::ValidRange(unsigned start, unsigned count) {
    // start is checked before the subtraction, so the difference is at least 1; a sum of start and
    // count could wrap instead.
    return count >= 1 && count <= kMaxReadCount && start < kDriveRegisterCount &&
           count <= kDriveRegisterCount - start;
}

void DriveModel::write(int reg, uint16_t value, SimClock::time_point now) {
    // Commands already due finish first, with the registers as they were before this write.
    advance(now);
    if (reg <= kLastLiveRegister) return;
    m_registers[reg] = value;
    startCommand(reg, value, now);
}

void DriveModel::set(int reg, uint16_t value) {
    if (reg == kPositionLowRegister || reg == kPositionHighRegister) {
        // The position is one 32-bit counter in two registers, and only the half written is
        // replaced: at 200000 (high 3, low 3392), setting the high half to 0 leaves 3392.
        auto counter = static_cast<uint32_t>(static_cast<int64_t>(m_motion.position));
        const int shift = reg == kPositionLowRegister ? 0 : 16;
        counter = (counter & ~(0xFFFFu << shift)) | (static_cast<uint32_t>(value) << shift);
        m_motion.position = static_cast<int32_t>(counter);
    } else if (reg <= kLastLiveRegister) {
        // From here on refreshLive leaves this register alone, so the value set stays.
        m_pinned.set(static_cast<size_t>(reg));
    }
    m_registers[reg] = value;
    if (reg == kMotionCommand) m_motion.command = value;
    refreshLive();
}

void DriveModel::advance(SimClock::time_point now) {
    // A time at or before m_last moves nothing, so the motion never runs backwards.
    if (now > m_last) {
        AdvanceMotion(m_motion, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }
    // Comes before the refresh because a reset can change the motion command.
    finishDue(now);
    refreshLive();
}

void DriveModel::startCommand(int reg, uint16_t value, SimClock::time_point now) {
    switch (reg) {
    case kClearCounterRegister:
        if (value == 1) m_motion.position = 0.0;
        m_registers[reg] = 0; // a command register: it reads 0 again
        break;
    case kMotionCommand:
        m_motion.command = value;
        break;
    case kSaveCommand:
        // Writing 1 again before the due time starts the delay anew; other values leave a pending
        // save in place.
        if (value == 1) m_pending.save = now + m_settings.commandDelay;
        break;
    case kResetCommand:
        if (value == 1) m_pending.reset = now + m_settings.commandDelay;
        break;
    case kStepTestControl:
        if (value == 1) m_pending.stepTest = now + m_settings.stepTestDelay;
        break;
    case kAcqControl:
        // The sample time is taken now, so changing it later does not move the due time; the
        // channels are read only at the end. Unlike the other delayed commands, a value other than
        // 1 cancels.
        if (value == 1)
            m_pending.recording = now + recordingTime(m_registers[kSampleTimeRegister]);
        else
            m_pending.recording.reset();
        break;
    default:
        break;
    }
}

void DriveModel::finishDue(SimClock::time_point now) {
    // Save is handled before reset: if both come due in one advance, the stored copy keeps the
    // values from before the reset.
    if (isDue(m_pending.save, now)) {
        std::copy_n(m_registers.begin(), kDefaultBlockSize, m_stored.begin());
        m_registers[kSaveCommand] = 0;
        m_pending.save.reset();
    }
    if (isDue(m_pending.reset, now)) {
        const RegisterBlock factory = DefaultBlock(m_settings.deviceCode, m_settings.version);
        // Only the running registers are restored; m_stored stays as it was until the next save.
        for (int reg = 0; reg < kDefaultBlockSize; ++reg)
            if (IsFactoryParameter(reg)) m_registers[reg] = factory[reg];
        // The motion keeps its own copy of the command, which would otherwise still hold the value
        // from before the reset.
        m_motion.command = m_registers[kMotionCommand];
        m_registers[kResetCommand] = 0;
        m_pending.reset.reset();
    }
    if (isDue(m_pending.stepTest, now)) finishStepTest();
    if (isDue(m_pending.recording, now)) finishRecording();
}

void DriveModel::finishStepTest() {
    // The register holds a signed value in 16 bits: 64536 is read as -1000.
    const auto amplitude = static_cast<int16_t>(m_registers[kStepAmplitudeRegister]);
    const StepSamples samples = StepCurrentResponse(amplitude, m_registers[kStepRiseRegister]);
    for (int k = 0; k < kStepSampleCount; ++k)
        m_registers[kStepSamplesStart + k] = static_cast<uint16_t>(samples[k]);
    m_registers[kStepTestControl] = 0;
    m_pending.stepTest.reset();
}

void DriveModel::finishRecording() {
    const RecordSamples a = RecordedChannel(m_registers[kChannelARegister]);
    const RecordSamples b = RecordedChannel(m_registers[kChannelBRegister]);
    for (int k = 0; k < kRecordSampleCount; ++k) {
        m_registers[kChannelAStart + k] = static_cast<uint16_t>(a[k]);
        m_registers[kChannelBStart + k] = static_cast<uint16_t>(b[k]);
    }
    // Ends on the completion value, where the other delayed commands go back to 0.
    m_registers[kAcqControl] = kAcqComplete;
    m_pending.recording.reset();
}

void DriveModel::refreshLive() {
    // Uptime runs to m_last, the time the motion has reached, so both belong to the same moment.
    const double uptime = std::chrono::duration<double>(m_last - m_start).count();
    const auto live = LiveRegisters(m_motion, uptime, m_registers[kMotionSwitch] == 1);
    for (int k = 0; k < static_cast<int>(live.size()); ++k) {
        const int reg = kSupplyRegister + k;
        if (!m_pinned.test(static_cast<size_t>(reg))) m_registers[reg] = live[k];
    }
}

} // namespace sim
