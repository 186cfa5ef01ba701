// The simulated drive as a peer: its behaviour seen through libmodbus's master (a client we
// did not write), its framing, its command line and the drive-sim program itself.
#include "channel/window_channel.h"
#include "modbus/rtu_frame.h"
#include "platform/events/wait_clock.h"
#include "platform/serial/serial_port.h"
#include "sim/drive_clock.h"
#include "sim/drive_model.h"
#include "sim/drive_registers.h"
#include "sim/frame_assembler.h"
#include "sim/sim_options.h"
#include "sim/waveforms.h"
#include "state/register_image.h"
#include "support/drive_fixture.h"
#include "support/libmodbus_peer.h"
#include "support/qt_app.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the tests poll for a command that must finish at all; its timing is checked on the
// drive's own clock.
constexpr double kDoneAtAll = 10.0;

// Seconds on the drives' clock: the wait clock in simulated time, the steady clock otherwise.
double driveSecondsSince(Clock::time_point begin) {
    // `begin` has to come from sim::DriveNow() as well; a time taken from Clock::now() would mix
    // two clocks when time is simulated.
    return std::chrono::duration<double>(sim::DriveNow() - begin).count();
}

// Lets time pass on the drives' clock: skipped at once in simulated time, slept in real time.
void letDriveTimePass(milliseconds time) {
    if (WaitClock::simulated())
        WaitClock::skip(time.count());
    else
        std::this_thread::sleep_for(time);
}

// A drive with libmodbus's master on its line. What the drive does over time runs on its own
// clock, in simulated time: the tests look at what it does after a time, not at how long that
// takes. libmodbus's own time-outs stay real; the drive answers at once.
class DriveBehaviour : public ::testing::Test {
protected:
    // SetUp() calls this rather than the constructor, so an override in a derived fixture takes
    // effect and may use GetParam().
    virtual sim::DriveSimOptions options() const {
        sim::DriveSimOptions o;
        // Shorter than the 1000 ms a command takes by default, but long enough that a read right
        // after the write still finds the drive busy. DriveCommands expects at least 0.1 s, so a
        // delay below that would fail it.
        o.model.commandDelay = milliseconds(150);
        o.model.stepTestDelay = milliseconds(100);
        return o;
    }
    // The drive must be started before its device path can be handed to the master. A failed
    // assertion here makes gtest skip the test body, so tests may use both pointers unchecked.
    void SetUp() override {
        m_drive = std::make_unique<sim::DriveSim>(options());
        ASSERT_FALSE(m_drive->start().empty()) << m_drive->errorText();
        m_master = std::make_unique<LibmodbusMaster>(m_drive->devicePath());
        ASSERT_TRUE(m_master->connected()) << m_master->errorText();
    }
    // Reads `count` registers in one request. A failed read is recorded without ending the test,
    // and registers that were not filled stay 0; ASSERT_* cannot be used in a function that
    // returns a value.
    std::vector<uint16_t> read(int start, int count) {
        std::vector<uint16_t> regs(static_cast<size_t>(count));
        const int got = modbus_read_registers(m_master->context(), start, count, regs.data());
        EXPECT_EQ(got, count) << modbus_strerror(errno);
        return regs;
    }
    uint16_t read(int reg) { return read(reg, 1).at(0); }
    // libmodbus returns the number of registers written, so 1 means the drive confirmed the write.
    // It does not mean that the register took the value: read-only ones confirm it too.
    void write(int reg, int value) {
        EXPECT_EQ(modbus_write_register(m_master->context(), reg, value), 1)
            << "register " << reg << ": " << modbus_strerror(errno);
    }
    // Polls the register until it reads `value`; returns the seconds it took on the drive's
    // clock, or -1.
    double secondsUntil(int reg, uint16_t value, double limit) {
        // The clock starts here, after the caller's write, so the result can fall slightly short
        // of the real delay; the callers' lower bounds leave room for that. The first read comes
        // before any time passes, and each later one follows a 10 ms step.
        const auto begin = sim::DriveNow();
        while (driveSecondsSince(begin) < limit) {
            if (read(reg) == value) return driveSecondsSince(begin);
            letDriveTimePass(milliseconds(10));
        }
        // Negative, so that callers can tell a timeout from a command that was done at once by
        // checking for >= 0.
        return -1.0;
    }
    int32_t position() {
        // Both words come from one request; with two requests a moving drive could carry from the
        // low word into the high one in between.
        const auto words = read(sim::kPositionLowRegister, 2);
        // Low word first: 0xFF9C and 0xFFFF give 0xFFFFFF9C, which is -100. The high word is
        // widened to uint32_t before the shift, because a uint16_t would be promoted to int and
        // 0xFFFF << 16 does not fit there.
        return static_cast<int32_t>(words[0] | static_cast<uint32_t>(words[1]) << 16);
    }

    SimulatedTime m_simulatedTime; // first: the drive keeps its times on the simulated clock
    std::unique_ptr<sim::DriveSim> m_drive;
    // Members are destroyed in reverse order: the master goes first, then the drive it talks to,
    // and the simulated clock last.
    std::unique_ptr<LibmodbusMaster> m_master;
};

// Reads register words as two's complement, so 65535 becomes -1. Samples travel as unsigned 16-bit
// words, but currents and speeds can be negative.
std::vector<int16_t> signedValues(const std::vector<uint16_t>& regs) {
    return {regs.begin(), regs.end()};
}

struct Identity {
    uint16_t code, version;
};

class DriveIdentity : public DriveBehaviour, public ::testing::WithParamInterface<Identity> {
protected:
    sim::DriveSimOptions options() const override {
        sim::DriveSimOptions o;
        o.model.deviceCode = GetParam().code;
        o.model.version = GetParam().version;
        return o;
    }
};

TEST_P(DriveIdentity, AnswersWithItsCodeAndVersion) {
    // One read covers both registers: 0 holds the code and 1 the version.
    EXPECT_EQ(read(0, 2), (std::vector<uint16_t>{GetParam().code, GetParam().version}));
}

INSTANTIATE_TEST_SUITE_P(Sim, DriveIdentity,
                         ::testing::Values(Identity{2049, 100}, Identity{2053, 123},
                                           Identity{4660, 7}));

// write() already checks that the drive confirms each request; the reads afterwards show that the
// confirmed values were not taken over.
TEST_F(DriveBehaviour, ReadOnlyRegistersEchoWritesButKeepTheirValue) {
    write(sim::kDeviceCodeRegister, 1);
    write(sim::kStatusRegister, 0);
    EXPECT_EQ(read(sim::kDeviceCodeRegister), 2049);
    EXPECT_TRUE(read(sim::kStatusRegister) & sim::kStatusReady);
}

struct DriveCommand {
    const char* name;
    int reg;
    uint16_t parameterAfter; // register 11, which was set to 1234 before the command
};

class DriveCommands : public DriveBehaviour, public ::testing::WithParamInterface<DriveCommand> {};

TEST_P(DriveCommands, ReadOneWhileBusyAndZeroWhenDone) {
    // 1234 differs from the factory value 4000, so the last check can tell a store, which keeps
    // the register, from a reset, which replaces it.
    write(11, 1234);
    write(GetParam().reg, 1);
    EXPECT_EQ(read(GetParam().reg), 1);
    const double took = secondsUntil(GetParam().reg, 0, kDoneAtAll);
    ASSERT_GE(took, 0.0) << "never done";
    // The fixture sets the delay to 150 ms; the bound stays below it because the time is measured
    // from after the write.
    EXPECT_GE(took, 0.1);
    EXPECT_EQ(read(11), GetParam().parameterAfter);
    // Code and version are no parameters: they must survive the factory reset as well as the
    // store.
    EXPECT_EQ(read(0, 2), (std::vector<uint16_t>{2049, 100}));
}

INSTANTIATE_TEST_SUITE_P(Sim, DriveCommands,
                         ::testing::Values(DriveCommand{"Store", sim::kSaveCommand, 1234},
                                           DriveCommand{"FactoryReset", sim::kResetCommand, 4000}),
                         [](const auto& info) { return std::string(info.param.name); });

class DefaultDrive : public DriveBehaviour {
protected:
    // Empty options leave out the shortened delays of DriveBehaviour, so this drive runs with its
    // default ones.
    sim::DriveSimOptions options() const override { return {}; }
};

TEST_F(DefaultDrive, StoreIsBusyForItsDelay) {
    write(sim::kSaveCommand, 1);
    const double took = secondsUntil(sim::kSaveCommand, 0, kDoneAtAll);
    ASSERT_GE(took, 0.0) << "never done";
    // The default delay is 1000 ms; CommandTimes checks the exact limit, this test only that the
    // delay is seen over the line.
    EXPECT_GE(took, 0.8);
}

struct CommandTiming {
    const char* name;
    int sampleTime; // T, written before the command
    int reg;
    uint16_t done; // what the register reads once the command is done
    milliseconds takes;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CommandTiming& c, std::ostream* os) {
    *os << c.name;
}

class CommandTimes : public ::testing::TestWithParam<CommandTiming> {};

// On the drive's own clock, with the default settings: busy until the command's time has
// passed, done from then on. The tool waits 3 s before it reads a store or reset back, polls a
// step test 30 times, and waits 0.02 x T s before it reads a recording's state.
TEST_P(CommandTimes, FinishExactlyWhenTheirTimeHasPassed) {
    const CommandTiming& c = GetParam();
    const auto t0 = Clock::now();
    // The model gets the time as an argument in every call, so t0 is just a starting point and the
    // test neither waits nor needs simulated time.
    sim::DriveModel model({}, t0);
    // Must come before the command, since the recording's length follows from T: 0.02 x 20 s = 400
    // ms for RecordingT20 and 200 ms for T = 10.
    model.write(sim::kSampleTimeRegister, static_cast<uint16_t>(c.sampleTime), t0);
    model.write(c.reg, 1, t0);
    // The last millisecond before the end and the end itself pin the limit from both sides: a step
    // test still reads 1 at 399 ms and reads 0 at 400 ms.
    model.advance(t0 + c.takes - milliseconds(1));
    EXPECT_EQ(model.value(c.reg), 1) << "still busy";
    model.advance(t0 + c.takes);
    EXPECT_EQ(model.value(c.reg), c.done);
}

INSTANTIATE_TEST_SUITE_P(
    Sim, CommandTimes,
    ::testing::Values(
        CommandTiming{"Store", 10, sim::kSaveCommand, 0, milliseconds(1000)},
        CommandTiming{"FactoryReset", 10, sim::kResetCommand, 0, milliseconds(1000)},
        CommandTiming{"StepTest", 10, sim::kStepTestControl, 0, milliseconds(400)},
        CommandTiming{"RecordingT10", 10, sim::kAcqControl, sim::kAcqComplete, milliseconds(200)},
        CommandTiming{"RecordingT20", 20, sim::kAcqControl, sim::kAcqComplete, milliseconds(400)}),
    [](const auto& info) { return std::string(info.param.name); });

class StepTest : public DriveBehaviour, public ::testing::WithParamInterface<int> {};

TEST_P(StepTest, FillsAPlausibleCurrentStep) {
    const int amplitude = GetParam();
    // The mask turns a negative amplitude into its 16-bit register form: -800 is sent as 64736.
    write(sim::kStepAmplitudeRegister, amplitude & 0xFFFF);
    write(sim::kStepTestControl, 1);
    EXPECT_EQ(read(sim::kStepTestControl), 1);
    // The samples are read only after the test is done, and a timeout ends the test here instead
    // of judging an unfinished buffer.
    ASSERT_GE(secondsUntil(sim::kStepTestControl, 0, kDoneAtAll), 0.0);
    const auto samples = signedValues(read(sim::kStepSamplesStart, sim::kStepSampleCount));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(samples[k], 0) << "before the step, sample " << k;
    // Within 3 % of the amplitude, whatever its sign: for -800 that is -824 to -776.
    for (int k = 80; k < 100; ++k)
        EXPECT_NEAR(samples[k], amplitude, 0.03 * std::abs(amplitude)) << "settled, sample " << k;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // With a negative amplitude the overshoot is the lowest sample, so the peak is taken on the
    // side of the step. For -800 it must lie between -800 and -1200, both excluded.
    const int peak = amplitude > 0 ? *high : *low;
    EXPECT_GT(std::abs(peak), std::abs(amplitude)); // the loop overshoots a little
    EXPECT_LT(std::abs(peak), 1.5 * std::abs(amplitude));
}

INSTANTIATE_TEST_SUITE_P(Sim, StepTest, ::testing::Values(1000, 2500, -800));

class Recording : public DriveBehaviour {
protected:
    // Records channels a and b with T = 10 (0.2 s); returns both buffers.
    std::pair<std::vector<int16_t>, std::vector<int16_t>> record(int a, int b) {
        // Channels and sample time are set before the start command, so that they apply to this
        // recording and not to a later one.
        write(sim::kChannelARegister, a);
        write(sim::kChannelBRegister, b);
        write(sim::kSampleTimeRegister, 10);
        write(sim::kAcqControl, 1);
        EXPECT_EQ(read(sim::kAcqControl), sim::kAcqRunning);
        const double took = secondsUntil(sim::kAcqControl, sim::kAcqComplete, kDoneAtAll);
        // A recording with T = 10 takes 0.2 s; the bound is a little lower because the time is
        // measured from after the start command.
        EXPECT_GE(took, 0.18);
        std::vector<uint16_t> all;
        // Registers 100 to 899 in eight reads of 100, since Modbus allows at most 125 registers in
        // one read.
        for (int start = 100; start < 900; start += 100) {
            const auto block = read(start, 100);
            all.insert(all.end(), block.begin(), block.end());
        }
        // The first 400 values belong to channel A and the other 400 to channel B; 400 is both the
        // end of one and the start of the other.
        return {signedValues({all.begin(), all.begin() + 400}),
                signedValues({all.begin() + 400, all.end()})};
    }
};

TEST_F(Recording, CompletesAfterTheSampleTimeWithTwoWaveforms) {
    const auto [speed, current] = record(sim::kChannelSpeedCommand, sim::kChannelCurrent);
    EXPECT_EQ(speed.front(), 0);
    EXPECT_EQ(speed.back(), 0);
    EXPECT_EQ(*std::max_element(speed.begin(), speed.end()), 1200);
    EXPECT_GT(*std::max_element(current.begin(), current.end()), 500);  // accelerating
    EXPECT_LT(*std::min_element(current.begin(), current.end()), -500); // braking
}

TEST_F(Recording, ChannelRegistersChooseTheWaveforms) {
    const auto first = record(sim::kChannelSpeedCommand, sim::kChannelCurrent);
    const auto swapped = record(sim::kChannelCurrent, sim::kChannelSpeedCommand);
    // Without this, two equal waveforms would pass the swap checks below even if the channel
    // registers had no effect. Those checks also need a waveform to come out identical in each
    // recording.
    EXPECT_NE(first.first, first.second);
    EXPECT_EQ(swapped.first, first.second);
    EXPECT_EQ(swapped.second, first.first);
}

struct Motion {
    int command;
    // Sign of the expected movement: 1 for a rising position, -1 for a falling one.
    int direction;
};

class MotionCommands : public DriveBehaviour, public ::testing::WithParamInterface<Motion> {};

TEST_P(MotionCommands, MoveThePositionWhileActive) {
    write(sim::kMotionCommand, GetParam().command);
    // Taken after the command, when the drive may already be moving, so only the difference over
    // the 200 ms counts.
    const int32_t start = position();
    letDriveTimePass(milliseconds(200));
    const int32_t moved = position() - start;
    // Multiplying by the direction lets one comparison serve both ways: a move of -150 with
    // direction -1 counts as 150.
    EXPECT_GT(moved * GetParam().direction, 100);
    EXPECT_TRUE(read(sim::kStatusRegister) & sim::kStatusMoving);
    // read() returns an unsigned value, so this says that the speed is not zero and nothing about
    // its sign.
    EXPECT_GT(read(sim::kSpeedRegister), 0);

    write(sim::kMotionCommand, 0);
    // Read after the stop command; the position must then stay exactly the same for 100 ms.
    const int32_t stopped = position();
    letDriveTimePass(milliseconds(100));
    EXPECT_EQ(position(), stopped);
    EXPECT_TRUE(read(sim::kStatusRegister) & sim::kStatusInPosition);
}

INSTANTIATE_TEST_SUITE_P(Sim, MotionCommands,
                         ::testing::Values(Motion{1, 1}, Motion{2, -1}, Motion{3, 1},
                                           Motion{4, -1}));

TEST_F(DriveBehaviour, ClearCounterSetsThePositionToZero) {
    // Command 4 moves the position below zero, so the clear has to reset the high word too, not
    // just the low one.
    write(sim::kMotionCommand, 4);
    letDriveTimePass(milliseconds(50));
    write(sim::kMotionCommand, 0);
    // The checks below would prove nothing if the position were still 0 here.
    ASSERT_NE(position(), 0);
    write(sim::kClearCounterRegister, 0); // only 1 clears
    EXPECT_NE(position(), 0);
    write(sim::kClearCounterRegister, 1);
    EXPECT_EQ(position(), 0);
    // The command register does not keep the 1; it reads 0 again after the clear.
    EXPECT_EQ(read(sim::kClearCounterRegister), 0);
}

TEST_F(DriveBehaviour, LiveValuesMove) {
    std::set<uint16_t> supply;
    std::set<bool> heartbeat;
    for (int poll = 0; poll < 12; ++poll) {
        // One read from the supply register on: live[0] is the supply and live[1] the status word
        // with the heartbeat bit.
        const auto live = read(sim::kSupplyRegister, 7);
        supply.insert(live[0]);
        // The masked bit is converted to bool, so the set ends up with two entries only if the
        // heartbeat was seen both on and off during the twelve polls.
        heartbeat.insert(live[1] & sim::kStatusHeartbeat);
        EXPECT_NEAR(live[0], 2400, 10);
        letDriveTimePass(milliseconds(100));
    }
    EXPECT_GE(supply.size(), 2u);
    EXPECT_EQ(heartbeat.size(), 2u);
}

TEST_F(DriveBehaviour, LiveRegisterSetByATestHoldsItsValue) {
    // A supply or status register would go on moving by itself, as LiveValuesMove shows; a value
    // set from a test must win over that.
    m_drive->setRegister(sim::kFollowingErrorRegister, 0xFFFF);
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(read(sim::kFollowingErrorRegister), 0xFFFF);
        letDriveTimePass(milliseconds(20));
    }
}

// Raw frames through the tool's serial layer: what a real slave ignores, the drive ignores. In
// simulated time: a read that gets no answer ends once the drive has taken every byte and owes
// nothing, and the stamps are on the drive's clock.
class DriveFraming : public DriveTest {
protected:
    void send(std::span<const uint8_t> bytes) {
        ComWrt(port(), bytes.data(), static_cast<int>(bytes.size()));
    }
    // Returns how many bytes arrive, 0 meaning no answer. The 0.2 s limit holds for this read
    // alone; it is put back to 1 s afterwards so that later requests get their usual time.
    int answerBytes() {
        SetComTime(port(), 0.2);
        std::array<uint8_t, 16> buffer{};
        const int got = ComRd(port(), buffer.data(), 16);
        SetComTime(port(), 1.0);
        return got;
    }

private:
    SimulatedTime m_simulatedTime;
};

TEST_F(DriveFraming, BroadcastWriteIsCarriedOutButNotAnswered) {
    std::array<uint8_t, kRequestLength> frame{};
    // Slave address 0 is the Modbus broadcast address: each slave carries the write out and none
    // answers.
    BuildWriteRequest(frame, 0, 84, 7);
    send(frame);
    EXPECT_EQ(answerBytes(), 0);
    // Checked only after answerBytes(), whose wait gives the drive time to take in the frame.
    EXPECT_EQ(drive().registerValue(84), 7);
}

TEST_F(DriveFraming, BrokenFramesGetNoAnswerAndTheLineRecovers) {
    std::array<uint8_t, kRequestLength> badCrc{};
    BuildReadRequest(badCrc, 1, 0, 2);
    // Byte 7 is the high byte of the CRC, the last of the frame. Flipping all its bits makes the
    // CRC wrong for certain, while the request itself stays readable.
    badCrc[7] ^= 0xFF;
    send(badCrc);
    EXPECT_EQ(answerBytes(), 0);
    const std::array<uint8_t, 3> noise{0x01, 0x41, 0x00};
    send(noise);
    // The drive resynchronises on silence: its frame gap runs on the steady clock.
    std::this_thread::sleep_for(milliseconds(60));
    EXPECT_EQ(MB_Read(1, 0, 2), kMbOk);
    EXPECT_EQ(MB_Data[0], 2049);
    const Request noiseFrame{-1, 3, 0};
    // The log also holds frames that got no answer. The noise stands as an entry of its own, which
    // shows that it was not joined to the valid request after it.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Read(0, 2), noiseFrame, Read(0, 2)}));
}

TEST_F(DriveFraming, StampsEachRequestWhenItArrives) {
    const auto beforeFirst = sim::DriveNow();
    ASSERT_EQ(MB_Read(1, 0, 2), kMbOk);
    const auto afterFirst = sim::DriveNow();
    // Sets the two requests apart on the drive's clock, so that a stamp from the first cannot fit
    // the second one's limits.
    letDriveTimePass(milliseconds(30));
    const auto beforeSecond = sim::DriveNow();
    ASSERT_EQ(MB_WriteSigle(1, 11, 5), kMbOk);
    const auto afterSecond = sim::DriveNow();
    const std::vector<LoggedRequest> log = RequestLog(drive());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].request, Write(11, 5));
    EXPECT_LE(beforeFirst, log[0].at);
    EXPECT_LE(log[0].at, afterFirst); // answered only after it arrived
    EXPECT_LE(beforeSecond, log[1].at);
    EXPECT_LE(log[1].at, afterSecond);
}

TEST(FrameAssembler, CutsFramesByLengthAndBySilence) {
    sim::FrameAssembler assembler(milliseconds(20));
    const auto t0 = Clock::now();
    std::array<uint8_t, 16> two{};
    BuildReadRequest(std::span(two).first<8>(), 1, 0, 2);
    BuildWriteRequest(std::span(two).last<8>(), 1, 23, 1);
    // Two 8-byte requests arrive in one piece; each take() must hand out exactly one, in the order
    // they came.
    assembler.feed(two, t0);
    EXPECT_EQ(assembler.take(t0), std::vector<uint8_t>(two.begin(), two.begin() + 8));
    EXPECT_EQ(assembler.take(t0), std::vector<uint8_t>(two.begin() + 8, two.end()));
    EXPECT_FALSE(assembler.take(t0));

    // Five bytes of an 8-byte request: its length never completes, so only the 20 ms of silence
    // release it, at 20 ms and not yet at 19.
    const std::array<uint8_t, 5> part{0x01, 0x03, 0x00, 0x00, 0x00};
    assembler.feed(part, t0);
    EXPECT_FALSE(assembler.take(t0 + milliseconds(19)));
    EXPECT_EQ(assembler.take(t0 + milliseconds(20)),
              std::vector<uint8_t>(part.begin(), part.end()));
    // With nothing left in the buffer there is no silence to wait for.
    EXPECT_FALSE(assembler.silenceDeadline());
}

struct CommandLine {
    const char* name;
    std::vector<std::string> args;
    bool accepted;
};

// EveryOptionLandsInItsField takes its arguments from entry 1, so "Everything" has to stay in
// second place.
const CommandLine kCommandLines[] = {
    {"Empty", {}, true},
    {"Everything",
     {"--device-code",
      "2053",
      "--version",
      "12",
      "--baud",
      "9600",
      "--link",
      "/tmp/x",
      "--fault",
      "late",
      "--fault-on",
      "3",
      "--late-ms",
      "50",
      "--command-delay-ms",
      "10",
      "--step-delay-ms",
      "5",
      "--request-log",
      "/tmp/requests",
      "--live-values",
      "held"},
     true},
    {"UnknownOption", {"--colour", "red"}, false},
    {"MissingValue", {"--baud"}, false},
    {"NotANumber", {"--baud", "fast"}, false},
    {"CodeTooLarge", {"--device-code", "65536"}, false},
    {"UnknownFault", {"--fault", "fire"}, false},
    {"FaultOnZero", {"--fault-on", "0"}, false},
    {"LiveValuesMoving", {"--live-values", "moving"}, true},
    {"LiveValuesUnknown", {"--live-values", "frozen"}, false},
    {"Help", {"--help"}, false},
};

class SimCommandLine : public ::testing::TestWithParam<CommandLine> {};

TEST_P(SimCommandLine, IsAcceptedOrRefused) {
    std::string error;
    const auto options = sim::ParseSimOptions(GetParam().args, error);
    EXPECT_EQ(options.has_value(), GetParam().accepted) << error;
    // The error text is filled exactly when the options are refused. That includes --help, which
    // yields no options but a text.
    EXPECT_EQ(error.empty(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Sim, SimCommandLine, ::testing::ValuesIn(kCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimCommandLine, EveryOptionLandsInItsField) {
    std::string error;
    const auto o = sim::ParseSimOptions(kCommandLines[1].args, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->model.deviceCode, 2053);
    EXPECT_EQ(o->model.version, 12);
    EXPECT_EQ(o->baudRate, 9600);
    EXPECT_EQ(o->linkPath, "/tmp/x");
    EXPECT_EQ(o->faults.fault, sim::Fault::LateBytes);
    EXPECT_EQ(o->faults.onlyRequest, 3);
    EXPECT_EQ(o->faults.lateBy, milliseconds(50));
    EXPECT_EQ(o->model.commandDelay, milliseconds(10));
    EXPECT_EQ(o->model.stepTestDelay, milliseconds(5));
    EXPECT_EQ(o->requestLogPath, "/tmp/requests");
    EXPECT_TRUE(o->liveValuesHeld);
}

// Held live values answer the same later; moving ones (the default) change within a second of
// the drive's clock.
TEST(DriveSimLiveValues, HeldOnesKeepTheirStartValues) {
    const SimulatedTime simulated; // before the drives: they keep their times on its clock
    // The moving drive is the control: it shows that the same loop would notice a change if the
    // held values made one.
    for (const bool held : {true, false}) {
        sim::DriveSimOptions options;
        options.liveValuesHeld = held;
        sim::DriveSim drive(options);
        std::vector<uint16_t> first;
        for (int reg = sim::kSupplyRegister; reg <= sim::kLastLiveRegister; ++reg)
            first.push_back(drive.registerValue(reg));
        bool changed = false;
        // A held drive goes through all ten steps, 1.5 s of its time; a moving one leaves the loop
        // at its first change.
        for (int tries = 0; tries < 10 && !changed; ++tries) {
            letDriveTimePass(milliseconds(150));
            for (int reg = sim::kSupplyRegister; reg <= sim::kLastLiveRegister; ++reg)
                changed |= drive.registerValue(reg) != first[reg - sim::kSupplyRegister];
        }
        EXPECT_EQ(changed, !held) << (held ? "held" : "moving");
    }
}

// The program: prints its device, links it, serves, and ends cleanly on SIGTERM.
TEST(DriveSimProgram, ServesItsPrintedDeviceUntilTerminated) {
    EnsureCoreApplication();
    // The process id keeps test programs that run side by side from sharing a link or a log.
    const std::string link =
        std::filesystem::temp_directory_path() / ("drive-sim-test-" + std::to_string(::getpid()));
    const std::string log = link + ".requests";
    QProcess program;
    program.start(MORVEX_BINARY_DIR "/drive-sim",
                  {"--device-code", "2050", "--link", QString::fromStdString(link), "--request-log",
                   QString::fromStdString(log)});
    ASSERT_TRUE(program.waitForReadyRead(5000)) << "drive-sim did not start";
    // Without trimming, the line break would stay in the path and the comparison with the link's
    // target would fail. The link is read at once, so the program must create it before it prints
    // the device.
    const std::string device = program.readLine().trimmed().toStdString();
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), device);
    {
        LibmodbusMaster master(link);
        ASSERT_TRUE(master.connected()) << master.errorText();
        std::array<uint16_t, 2> regs{};
        EXPECT_EQ(modbus_read_registers(master.context(), 0, 2, regs.data()), 2);
        EXPECT_EQ(regs, (std::array<uint16_t, 2>{2050, 100}));
    }
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
    // A process ended by the signal itself would count as CrashExit; NormalExit shows that the
    // program caught SIGTERM and returned on its own.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // symlink_status looks at the link itself. A plain exists() follows it and would also be false
    // for a link left behind whose device is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    // The request log: the one request, in hex, as it came over the line.
    QFile requests(QString::fromStdString(log));
    ASSERT_TRUE(requests.open(QIODevice::ReadOnly));
    // Slave 1, function 3, start 0, count 2, then the CRC 0x0BC4 with its low byte first. The
    // whole file is compared, so a second logged request would fail too.
    EXPECT_EQ(requests.readAll(), QByteArray("01 03 00 00 00 02 C4 0B\n"));
    requests.remove();
}

TEST(DriveSimProgram, RefusesABadCommandLine) {
    EnsureCoreApplication();
    QProcess program;
    program.start(MORVEX_BINARY_DIR "/drive-sim", {"--fault", "fire"});
    ASSERT_TRUE(program.waitForFinished(5000));
    // A refused command line ends with exit code 2, unlike the 0 of a normal end, and the message
    // on standard error names the option.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("--fault"));
}

} // namespace
