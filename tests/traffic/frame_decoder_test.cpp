// The frame decoder against a table of frames: every function the master sends, every exception
// and every fault drive-sim can put into an answer (made by the simulated drive itself).
#include "link_diagnostics/frame_text.h"
#include "modbus/rtu_frame.h"
#include "sim/drive_model.h"
#include "sim/fault_plan.h"
#include "sim/rtu_slave.h"
#include "state/link_flags.h"
#include "traffic/frame_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readRequest(unsigned start, unsigned count) {
    std::array<uint8_t, kRequestLength> frame{};
    // Slave address 1 in both builders; the answer from slave 2 in the table is wrong only against
    // this.
    BuildReadRequest(frame, 1, start, count);
    return {frame.begin(), frame.end()};
}

Bytes writeRequest(int reg, int value) {
    std::array<uint8_t, kRequestLength> frame{};
    BuildWriteRequest(frame, 1, reg, value);
    return {frame.begin(), frame.end()};
}

// The simulated drive's answer to the request, with the fault applied as drive-sim sends it. A
// late answer has not arrived when the master stops waiting.
Bytes driveAnswer(const Bytes& request, sim::Fault fault, uint8_t exceptionCode = 2) {
    // A fresh model for each answer, so no case sees registers changed by another.
    sim::DriveModel model({}, sim::SimClock::now());
    const sim::OutgoingAnswer out =
        sim::ApplyFault(sim::AnswerRequest(request, model, sim::SimClock::now()), fault,
                        std::chrono::milliseconds(1500), exceptionCode);
    // Any delay above zero counts as too late, so LateBytes ends up as an empty answer and must
    // decode like Silence.
    return out.delay.count() > 0 ? Bytes{} : out.bytes;
}

struct AnswerCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    Bytes request;
    sim::Fault fault;
    // What the drive is told to refuse with; rows with a fault other than Exception leave it 0.
    uint8_t exceptionCode;
    FrameMeaning meaning;
    int detail; // exception code, wrong slave, or bytes received, as the meaning has it
};

class DecodeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DecodeAnswerTest, MeaningAndDetail) {
    const AnswerCase& c = GetParam();
    const Bytes answer = driveAnswer(c.request, c.fault, c.exceptionCode);
    const DecodedFrame d = DecodeAnswer(c.request, answer);
    EXPECT_EQ(d.meaning, c.meaning);
    // ClassifyAnswer gives the meaning without the details; checking it on the same rows keeps the
    // two functions from drifting apart.
    EXPECT_EQ(ClassifyAnswer(c.request, answer), c.meaning);
    switch (c.meaning) {
    case FrameMeaning::Exception:
        EXPECT_EQ(d.exceptionCode, c.detail);
        break;
    case FrameMeaning::WrongSlave:
        EXPECT_EQ(d.slave, c.detail);
        break;
    case FrameMeaning::ShortAnswer:
    case FrameMeaning::Timeout:
        EXPECT_EQ(d.received, c.detail);
        // A read's answer is address, function, byte count, two bytes per register and two of CRC:
        // 2 registers make 2 * 2 + 5 = 9 bytes, 8 registers make 21. A write is answered by its
        // echo, 8 bytes. Only the low byte of the count is used, so a row must not ask for more
        // than 255 registers.
        EXPECT_EQ(d.expected, c.request[1] == 3 ? 2 * c.request[5] + 5 : 8);
        break;
    // The remaining meanings have no detail to compare; their rows hold 0 there.
    default:
        break;
    }
}

using sim::Fault;
using M = FrameMeaning;

// Some rows differ from what the fault's name suggests. A bad CRC is a CrcError in a read's answer
// but EchoDiffers in a write's, where the answer should repeat the request. DifferingEcho leaves a
// read normal, as a read has no echo. ShortAnswer takes one byte off: 8 of 9 for the read, 7 of 8
// for the write. In the last row no fault is set: the drive itself refuses register 5000 with
// exception 2.
INSTANTIATE_TEST_SUITE_P(
    EveryFaultOfTheDrive, DecodeAnswerTest,
    ::testing::Values(
        AnswerCase{"read", readRequest(0, 2), Fault::None, 0, M::ReadAnswer, 0},
        AnswerCase{"write", writeRequest(12, 300), Fault::None, 0, M::WriteEcho, 0},
        AnswerCase{"readSilence", readRequest(2, 8), Fault::Silence, 0, M::Timeout, 0},
        AnswerCase{"writeSilence", writeRequest(12, 1), Fault::Silence, 0, M::Timeout, 0},
        AnswerCase{"readWrongSlave", readRequest(0, 2), Fault::WrongSlave, 0, M::WrongSlave, 2},
        AnswerCase{"readBadCrc", readRequest(0, 2), Fault::BadCrc, 0, M::CrcError, 0},
        AnswerCase{"readShort", readRequest(0, 2), Fault::ShortAnswer, 0, M::ShortAnswer, 8},
        AnswerCase{"writeShort", writeRequest(12, 1), Fault::ShortAnswer, 0, M::ShortAnswer, 7},
        AnswerCase{"writeDiffers", writeRequest(12, 7), Fault::DifferingEcho, 0, M::EchoDiffers, 0},
        AnswerCase{"writeBadCrc", writeRequest(12, 7), Fault::BadCrc, 0, M::EchoDiffers, 0},
        AnswerCase{"readDiffersIsNormal", readRequest(0, 2), Fault::DifferingEcho, 0, M::ReadAnswer,
                   0},
        AnswerCase{"readLate", readRequest(0, 2), Fault::LateBytes, 0, M::Timeout, 0},
        AnswerCase{"illegalFunction", readRequest(0, 2), Fault::Exception, 1, M::Exception, 1},
        AnswerCase{"illegalAddress", writeRequest(12, 1), Fault::Exception, 2, M::Exception, 2},
        AnswerCase{"illegalValue", readRequest(0, 2), Fault::Exception, 3, M::Exception, 3},
        AnswerCase{"driveFailure", readRequest(0, 2), Fault::Exception, 4, M::Exception, 4},
        AnswerCase{"unknownException", readRequest(0, 2), Fault::Exception, 11, M::Exception, 11},
        AnswerCase{"addressOutsideTheMap", readRequest(5000, 2), Fault::None, 0, M::Exception, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeFrame, ReadAnswerCarriesTheRegistersAsked) {
    const Bytes request = readRequest(0, 2);
    const DecodedFrame d = DecodeAnswer(request, driveAnswer(request, Fault::None));
    EXPECT_EQ(d.start, 0);
    EXPECT_EQ(d.count, 2);
    // The start values of a fresh drive model. On the line they are 08 01 00 64: 8 * 256 + 1 =
    // 2049 and 0 * 256 + 100 = 100.
    EXPECT_EQ(d.values, (std::vector<int>{2049, 100}));
}

TEST(DecodeFrame, RequestsOfBothFunctionsAndOthers) {
    // Read of registers 0..1 at slave 1 as any Modbus tool writes it.
    const DecodedFrame read =
        DecodeRequestFrame(Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B});
    EXPECT_EQ(read.meaning, M::ReadRequest);
    EXPECT_EQ(read.slave, 1);
    EXPECT_EQ(read.start, 0);
    EXPECT_EQ(read.count, 2);
    const DecodedFrame write = DecodeRequestFrame(writeRequest(83, 1));
    EXPECT_EQ(write.meaning, M::WriteRequest);
    EXPECT_EQ(write.start, 83);
    EXPECT_EQ(write.value, 1);
    // First a function the decoder does not know in a frame of full length, then a known function
    // in a frame cut after three bytes.
    EXPECT_EQ(DecodeRequestFrame(Bytes{0x01, 0x10, 0, 0, 0, 1, 0, 0}).meaning, M::Unknown);
    EXPECT_EQ(DecodeRequestFrame(Bytes{0x01, 0x03, 0}).meaning, M::Unknown);
    // With a request of one byte there is nothing to measure the answer against.
    EXPECT_EQ(DecodeAnswer(Bytes{0x01}, Bytes{0x01, 0x03}).meaning, M::Unknown);
}

TEST(DecodeFrame, PortErrorOutranksWhatArrived) {
    const Bytes request = readRequest(0, 2);
    // The third argument is the port's error code. It must win over an empty answer, which would
    // otherwise be a time-out, and over the two bytes that did arrive.
    EXPECT_EQ(DecodeAnswer(request, {}, -8).meaning, M::PortError);
    EXPECT_EQ(DecodeAnswer(request, Bytes{0x01, 0x03}, -8).meaning, M::PortError);
}

TEST(DecodeFrame, OddAnswersNeverReadPastTheirBytes) {
    const Bytes request = readRequest(0, 2);
    // The lengths run from nothing to past the 9 bytes expected. The first 0x01 matches the slave,
    // the second is not function 3, so no length may pass as a normal answer; which fault it is
    // stays open.
    for (size_t n = 0; n <= 12; ++n) {
        const Bytes answer(n, 0x01);
        const DecodedFrame d = DecodeAnswer(request, answer);
        EXPECT_TRUE(IsFault(d.meaning)) << n << " bytes of 0x01";
    }
}

TEST(DescribeFrame, SaysWhatHappenedInTheLanguageInForce) {
    const Bytes request = readRequest(0, 2);
    const DecodedFrame refused = DecodeAnswer(request, driveAnswer(request, Fault::Exception, 2));
    // LangEnglish is a global read when the text is made, so the frame decoded once above is
    // described in English here and in German below. The test leaves it at 0 for those that
    // follow.
    LangEnglish = 1;
    EXPECT_EQ(DescribeFrame(refused), "exception 2: illegal data address");
    EXPECT_EQ(DescribeFrame(DecodeRequestFrame(request)), "read R0..R1 (2 registers)");
    EXPECT_EQ(DescribeFrame(DecodeAnswer(request, driveAnswer(request, Fault::None))),
              "values R0..: 2049, 100");
    EXPECT_EQ(DescribeFrame(DecodeAnswer(request, {})), "time-out: no answer");
    EXPECT_EQ(OperationName({OperationKind::EditRegister, 12}), "edit of R12");
    LangEnglish = 0;
    EXPECT_EQ(DescribeFrame(refused), "Ausnahme 2: ungültige Datenadresse");
    EXPECT_EQ(DescribeFrame(DecodeAnswer(request, driveAnswer(request, Fault::ShortAnswer))),
              "Antwort zu kurz: 8 von 9 Bytes");
    // Register -1 means that the operation has none, and the name then shows no number.
    EXPECT_EQ(OperationName({OperationKind::StatusPoll, -1}), "Statusabfrage");
}

TEST(FrameCsv, FieldsWithCommasAreQuoted) {
    FrameRecord record;
    record.direction = FrameDirection::Received;
    const Bytes request = readRequest(0, 2);
    std::copy(request.begin(), request.end(), record.request.begin());
    record.bytes = driveAnswer(request, Fault::None);
    // Both times are kept in microseconds and written in milliseconds with three decimals: 12345
    // becomes 12.345 and 4210 becomes 4.210.
    record.timeUs = 12345;
    record.roundTripUs = 4210;
    record.clockMs = 1781604187125; // the time of day, local
    record.port = 2;
    record.baud = 19200;
    LangEnglish = 1;
    // The clock column is taken from ClockText and not written out, because local time depends on
    // the machine's time zone. The last two bytes, the CRC, come from the record itself. The
    // description contains a comma and so must stand in quotes, or it would split into two
    // columns.
    EXPECT_EQ(FrameCsvLine(record), ClockText(record.clockMs, FrameTextUse::File) +
                                        ",12.345,received,4.210,COM2,19200,01 03 04 08 01 00 64 " +
                                        HexBytes({record.bytes.end() - 2, record.bytes.end()}) +
                                        ",\"values R0..: 2049, 100\",\n");
    // Only the length holds in every time zone: 10 characters of date, the T and 12 of time make
    // 23.
    EXPECT_EQ(ClockText(record.clockMs, FrameTextUse::File).size(), 23u); // 2026-06-16T10:03:07.125
    LangEnglish = 0;
}

} // namespace
