/*
 * Drives one step test from settings to samples over a given channel. The control register is both
 * the start switch and the busy flag, so settings go first, then the start, then the polls. The
 * samples stay in the channel's image, where StepSamples picks them up; call it only after the
 * outcome Done.
 */
#include "channel/step_sequence.h"

#include "modbus/modbus.h"
#include "platform/events/event_wait.h"
#include "state/register_image.h"

namespace {

StepOutcome pollUntilDone(DriveChannel& channel, StepRun& run) {
    // Waits before each poll, so 30 polls of 0.2 s give the drive about 6 s plus the read times.
    for (int poll = 0; poll < kStepMaxPolls; ++poll) {
        DelayWithEventProcessing(kStepPollInterval);
        if (QuitRequested()) return StepOutcome::GaveUp; // the program is ending: silently
        run.read = true;
        run.readCount = 1;
        run.result = ChannelRead(channel, kDriveSlave, kStepControlRegister, 1);
        if (run.result != 0) return StepOutcome::Failed;
        if (channel.image[kStepControlRegister] == 0) return StepOutcome::Done;
    }
    return StepOutcome::GaveUp;
}

} // namespace

StepRun RunStepSequence(DriveChannel& channel, const StepSettings& settings,
                        const std::function<void()>& started) {
    for (size_t k = 0; k < settings.size(); ++k)
        ChannelWriteSingle(channel, kDriveSlave, kStepFirstSettingRegister + static_cast<int>(k),
                           settings[k] & 0xFFFF);
    ChannelWriteSingle(channel, kDriveSlave, kStepControlRegister, 1);
    if (started) started();
    StepRun run;
    run.outcome = pollUntilDone(channel, run);
    if (run.outcome != StepOutcome::Done) return run;
    // Set before the read, so that a failed result is paired with the right register count.
    run.readCount = kStepSamples;
    run.result = ChannelRead(channel, kDriveSlave, kStepFirstSampleRegister, kStepSamples);
    if (run.result != 0) run.outcome = StepOutcome::Failed;
    return run;
}

std::vector<double> StepSamples(const DriveChannel& channel) {
    std::vector<double> samples;
    samples.reserve(kStepSamples);
    // The image holds 0..65535; as a signed value 65535 becomes -1.
    for (int k = 0; k < kStepSamples; ++k)
        samples.push_back(Signed16View(channel.image[kStepFirstSampleRegister + k]));
    return samples;
}
