// The master's transactions over a real pseudo-terminal against the simulated drive: exact
// frames on the wire, every result code from the drive's faults, and the refused requests.
#include "channel/window_channel.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "support/drive_fixture.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

constexpr int32_t kUntouched = -12345; // never the result of a read (0..65535)

void fillImage() {
    MB_Data.fill(kUntouched);
}

bool imageUntouched() {
    for (int32_t entry : MB_Data)
        if (entry != kUntouched) return false;
    return true;
}

Bytes received(int count) {
    return {WindowChannel().answer.begin(), WindowChannel().answer.begin() + count};
}

class MasterOnDrive : public DriveTest {};

TEST_F(MasterOnDrive, IdentificationReadIsByteExactBothWays) {
    ASSERT_EQ(MB_Read(1, 0, 2), kMbOk);
    const Bytes request{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
    EXPECT_EQ(Frames(drive()), std::vector<Bytes>{request});
    EXPECT_EQ(WindowChannel().answerLength, 9);
    EXPECT_EQ(received(9), (Bytes{0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64, 0xA8, 0x78}));
    EXPECT_EQ(MB_Data[0], 2049);
    EXPECT_EQ(MB_Data[1], 100);
}

TEST_F(MasterOnDrive, ParameterReadFillsExactlyItsRange) {
    fillImage();
    ASSERT_EQ(MB_Read(1, 2, 90), kMbOk);
    const Bytes request{0x01, 0x03, 0x00, 0x02, 0x00, 0x5A, 0x64, 0x31};
    EXPECT_EQ(Frames(drive()), std::vector<Bytes>{request});
    EXPECT_EQ(WindowChannel().answerLength, 185);
    EXPECT_EQ(MB_Data[0], kUntouched);
    EXPECT_EQ(MB_Data[1], kUntouched);
    EXPECT_EQ(MB_Data[92], kUntouched);
    EXPECT_EQ(MB_Data[36], 1);
    for (int reg = 9; reg <= 91; ++reg) // past the live block, nothing moves
        EXPECT_EQ(MB_Data[reg], drive().registerValue(reg)) << "register " << reg;
}

TEST_F(MasterOnDrive, ClearCounterWriteIsByteExactAndClears) {
    drive().setRegister(5, 1234);
    drive().setRegister(6, 2);
    ASSERT_EQ(MB_WriteSigle(1, 23, 1), kMbOk);
    const Bytes request{0x01, 0x06, 0x00, 0x17, 0x00, 0x01, 0xF8, 0x0E};
    EXPECT_EQ(Frames(drive()), std::vector<Bytes>{request});
    EXPECT_EQ(received(8), request);
    EXPECT_EQ(drive().registerValue(5), 0);
    EXPECT_EQ(drive().registerValue(6), 0);
}

struct WrittenValue {
    int value;
    uint8_t high, low;
    int32_t readBack;
};

// In simulated time: the values, not the write's 10 ms pause, are what counts.
class WrittenValues : public MasterOnDrive, public ::testing::WithParamInterface<WrittenValue> {
    SimulatedTime m_simulatedTime;
};

// Values go out as their low 16 bits and come back unsigned.
TEST_P(WrittenValues, TravelAsLow16BitsAndReadBackUnsigned) {
    const WrittenValue& c = GetParam();
    ASSERT_EQ(MB_WriteSigle(1, 11, c.value), kMbOk);
    const Bytes sent = Frames(drive()).at(0);
    EXPECT_EQ(sent[4], c.high);
    EXPECT_EQ(sent[5], c.low);
    ASSERT_EQ(MB_Read(1, 11, 1), kMbOk);
    EXPECT_EQ(MB_Data[11], c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Modbus, WrittenValues,
                         ::testing::Values(WrittenValue{-1, 0xFF, 0xFF, 65535},
                                           WrittenValue{-5, 0xFF, 0xFB, 65531},
                                           WrittenValue{70000, 0x11, 0x70, 4464},
                                           WrittenValue{32768, 0x80, 0x00, 32768},
                                           WrittenValue{4000, 0x0F, 0xA0, 4000}));

enum class Op { Read, Write };

struct FaultCase {
    const char* name;
    Op op;
    sim::Fault fault;
    int expected;
    milliseconds lateBy{0};
};

const FaultCase kFaultCases[] = {
    {"ReadWrongSlave", Op::Read, sim::Fault::WrongSlave, kMbWrongSlave},
    {"ReadBadCrc", Op::Read, sim::Fault::BadCrc, kMbCrcMismatch},
    {"ReadShortAnswer", Op::Read, sim::Fault::ShortAnswer, kMbWrongLength},
    {"ReadSilence", Op::Read, sim::Fault::Silence, kMbWrongLength},
    {"ReadLateWithinTimeout", Op::Read, sim::Fault::LateBytes, kMbOk, milliseconds(300)},
    {"ReadUnaffectedByEchoFault", Op::Read, sim::Fault::DifferingEcho, kMbOk},
    {"WriteEchoCrcDiffers", Op::Write, sim::Fault::BadCrc, kMbEchoDiffers},
    {"WriteEchoValueDiffers", Op::Write, sim::Fault::DifferingEcho, kMbEchoDiffers},
    {"WriteEchoFromOtherSlave", Op::Write, sim::Fault::WrongSlave, kMbEchoDiffers},
    {"WriteEchoSevenBytes", Op::Write, sim::Fault::ShortAnswer, kMbEchoLength},
    {"WriteLateWithinTimeout", Op::Write, sim::Fault::LateBytes, kMbOk, milliseconds(300)},
};

// In simulated time a silent or short answer meets its 1 s time-out as soon as the drive has
// taken the request and owes nothing more. A late answer within the time-out is about the
// serial layer really waiting for bytes that come late: those cases keep real time.
class FaultyDrive : public MasterOnDrive, public ::testing::WithParamInterface<FaultCase> {
protected:
    FaultyDrive() {
        if (GetParam().fault != sim::Fault::LateBytes) m_simulatedTime.emplace();
    }

private:
    std::optional<SimulatedTime> m_simulatedTime;
};

TEST_P(FaultyDrive, GivesItsResultCode) {
    const FaultCase& c = GetParam();
    drive().setFaultPlan({c.fault, 0, c.lateBy});
    fillImage();
    if (c.op == Op::Write) {
        EXPECT_EQ(MB_WriteSigle(1, 11, 1234), c.expected);
        EXPECT_TRUE(imageUntouched()); // a write never changes the image
        return;
    }
    EXPECT_EQ(MB_Read(1, 0, 2), c.expected);
    if (c.expected == kMbOk) {
        EXPECT_EQ(MB_Data[0], 2049);
        EXPECT_EQ(MB_Data[1], 100);
    } else {
        EXPECT_TRUE(imageUntouched());
    }
}

INSTANTIATE_TEST_SUITE_P(Modbus, FaultyDrive, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterOnDrive, FaultOnTheNthRequestStrikesOnlyThere) {
    drive().setFaultPlan({sim::Fault::BadCrc, 2});
    EXPECT_EQ(MB_Read(1, 0, 2), kMbOk);
    EXPECT_EQ(MB_Read(1, 0, 2), kMbCrcMismatch);
    EXPECT_EQ(MB_Read(1, 0, 2), kMbOk);
}

// An answer that comes after its time-out never passes as the answer to the next request of the
// same length: the recording's blocks of 100 registers, block k late, block k+1 read next. In
// real time, as on the wire: block k must really arrive after the time-out, during the wait.
TEST_F(MasterOnDrive, LateAnswerNeverPassesAsTheNextAnswer) {
    for (int reg = 100; reg < 300; ++reg)
        drive().setRegister(reg, static_cast<uint16_t>(reg));
    drive().setFaultPlan({sim::Fault::LateBytes, 1, milliseconds(1200)});
    fillImage();
    EXPECT_EQ(MB_Read(1, 100, 100), kMbWrongLength);
    DelayWithEventProcessing(0.5); // block k arrives meanwhile
    EXPECT_EQ(MB_Read(1, 200, 100), kMbOk);
    EXPECT_EQ(MB_Data[200], 200) << "block k was taken for block k+1";
    EXPECT_EQ(MB_Data[299], 299);
}

// The same after a write whose echo came late, and after an answer cut short (real time too).
TEST_F(MasterOnDrive, LeftoversOfAFailedAnswerAreDiscardedBeforeTheNextRequest) {
    drive().setFaultPlan({sim::Fault::LateBytes, 1, milliseconds(1100)});
    EXPECT_EQ(MB_WriteSigle(1, 40, 7), kMbEchoLength);
    DelayWithEventProcessing(0.3);
    EXPECT_EQ(MB_Read(1, 0, 2), kMbOk);
    EXPECT_EQ(MB_Data[0], 2049);
}

// A drive that refuses a request answers with five bytes; each exception code comes back as a
// result of its own long before the time-out would end the wait.
class RefusedByTheDrive : public MasterOnDrive, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedByTheDrive, IsRecognisedAtOnceWithItsCode) {
    const int code = GetParam();
    sim::FaultPlan plan{sim::Fault::Exception, 0};
    plan.exceptionCode = static_cast<uint8_t>(code);
    drive().setFaultPlan(plan);
    fillImage();
    constexpr double kLongTimeout = 5.0; // a wait for it stands out on a loaded machine too
    SetComTime(ComPort, kLongTimeout);
    const auto begin = std::chrono::steady_clock::now();
    const int read = MB_Read(1, 0, 2);
    const double readTook =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(read, kMbExceptionBase + code);
    EXPECT_TRUE(IsExceptionResult(read));
    EXPECT_EQ(ExceptionCodeOf(read), code);
    EXPECT_EQ(WindowChannel().answerLength, kExceptionReplyLength);
    EXPECT_LT(readTook, kLongTimeout - 1.0) << "came back before the time-out, not after it";
    EXPECT_TRUE(imageUntouched());
    const uint16_t held = drive().registerValue(40);
    EXPECT_EQ(MB_WriteSigle(1, 40, 7), kMbExceptionBase + code);
    EXPECT_EQ(drive().registerValue(40), held) << "a drive carries out nothing it refuses";
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedByTheDrive, ::testing::Values(1, 2, 3, 4));

// A drive answers inside the write's 10 ms pause, while events run: the toolkit takes its
// refusal (01 86 02 C3 A1) in before the read begins. The write still ends at once, not after
// the port's time-out (set long, so only a read that waits for it can reach it).
TEST_F(MasterOnDrive, RefusedWriteAnsweredInsideThePauseReturnsAtOnce) {
    constexpr double kLongTimeout = 5.0;
    SetComTime(ComPort, kLongTimeout);
    drive().setFaultPlan({sim::Fault::Exception, 0}); // exception 2
    const auto begin = std::chrono::steady_clock::now();
    const int result = MB_WriteSigle(1, 40, 7);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(result, kMbExceptionBase + 2);
    EXPECT_EQ(received(kExceptionReplyLength), (Bytes{0x01, 0x86, 0x02, 0xC3, 0xA1}));
    EXPECT_LT(seconds, kLongTimeout - 1.0) << "the write waited for its time-out";
}

struct RefusedRead {
    const char* name;
    unsigned start;
    unsigned count;
};

const RefusedRead kRefused[] = {
    {"PastTheImage", 899, 2},
    {"StartAtImageEnd", 900, 1},
    {"AnswerLargerThanRxBuffer", 0, 198},
    {"NoRegisters", 0, 0},
    {"StartWrapsAround", 0xFFFFFFFFu, 2},
    {"CountWrapsAround", 3, 0xFFFFFFFEu},
};

class RefusedReads : public MasterOnDrive, public ::testing::WithParamInterface<RefusedRead> {};

TEST_P(RefusedReads, SendNothingAndWriteNothing) {
    const RefusedRead& c = GetParam();
    fillImage();
    const auto txBefore = WindowChannel().request;
    EXPECT_EQ(MB_Read(1, c.start, c.count), kMbBadRequest);
    EXPECT_TRUE(imageUntouched());
    EXPECT_EQ(WindowChannel().request, txBefore);
    // A read that follows finds the line clean, and it is the only frame the drive saw.
    ASSERT_EQ(MB_Read(1, 0, 2), kMbOk);
    EXPECT_EQ(Requests(drive()), std::vector<Request>{Read(0, 2)});
}

INSTANTIATE_TEST_SUITE_P(Modbus, RefusedReads, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterOnDrive, LargestReadFitsAtTheImageEnd) {
    fillImage();
    ASSERT_EQ(MB_Read(1, 800, 100), kMbOk);
    EXPECT_EQ(WindowChannel().answerLength, 205);
    EXPECT_EQ(MB_Data[799], kUntouched);
    for (int reg = 800; reg < 900; ++reg)
        EXPECT_EQ(MB_Data[reg], drive().registerValue(reg));
}

class PacedDrive : public MasterOnDrive {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.baudRate = 9600;
        return options;
    }
};

// 205 bytes at 9600 baud take 205 x 10 / 9600 s = 0.214 s on the line: the master waits for
// all of them, and the whole answer arrives.
TEST_F(PacedDrive, AnswerTakesItsLineTime) {
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(MB_Read(1, 100, 100), kMbOk);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(seconds, 0.2135);
    EXPECT_EQ(WindowChannel().answerLength, 205);
}

} // namespace
