// The serial layer on real pseudo-terminals, opened by port number like the tool opens them;
// the test plays the far end of the line.
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "support/case_names.h"
#include "support/listed_ports.h"
#include "support/pty_pair.h"
#include "support/qt_app.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double secondsSince(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// A pseudo-terminal listed as a numbered port.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(m_peer.isOpen());
        m_port = ListPort(m_peer.devicePath());
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override {
        if (ComIsOpen(m_port)) CloseCom(m_port);
        UnlistPort(m_peer.devicePath());
    }
    int openPort() { return OpenPortLikeTool(m_port); }

    PtyPair m_peer;
    int m_port = 0;
};

TEST_F(SerialPortTest, PortNumbersThatDoNotExistAreRefusedWithAText) {
    const int pastTheList = static_cast<int>(ComPortDevices().size()) + 1;
    for (int port : {0, -1, pastTheList, 9999}) {
        const int result = OpenComConfig(port, "", 9600, kParityNone, 8, 1, 512, 512);
        EXPECT_NE(result, kComNoError) << "port " << port;
        EXPECT_FALSE(ComIsOpen(port));
        const std::string text = GetRS232ErrorString(result);
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, GetRS232ErrorString(kComNoError));
    }
}

TEST_F(SerialPortTest, ListedDeviceThatIsGoneIsRefused) {
    const std::string gone = "/nonexistent/ttyGone";
    const int port = ListPort(gone);
    ASSERT_NE(port, 0);
    const int result = OpenPortLikeTool(port);
    UnlistPort(gone);
    EXPECT_NE(result, kComNoError);
    EXPECT_FALSE(ComIsOpen(port));
    EXPECT_FALSE(GetRS232ErrorString(result).empty());
}

TEST_F(SerialPortTest, SecondOpenOfTheSamePortIsRefusedAndTheFirstStaysUsable) {
    ASSERT_EQ(openPort(), kComNoError);
    const int second = OpenComConfig(m_port, "", 9600, kParityNone, 8, 1, 512, 512);
    EXPECT_NE(second, kComNoError);
    EXPECT_FALSE(GetRS232ErrorString(second).empty());
    const std::array<uint8_t, 3> bytes{0x01, 0x02, 0x03};
    EXPECT_EQ(ComWrt(m_port, bytes.data(), 3), 3);
    EXPECT_EQ(m_peer.receive(3, milliseconds(500)), Bytes(bytes.begin(), bytes.end()));
}

TEST_F(SerialPortTest, WrittenBytesArriveExactly) {
    ASSERT_EQ(openPort(), kComNoError);
    const Bytes frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
    EXPECT_EQ(ComWrt(m_port, frame.data(), 8), 8);
    EXPECT_EQ(m_peer.receive(8, milliseconds(500)), frame);
}

TEST_F(SerialPortTest, ReadWithNothingAnsweringReturnsZeroAfterTheTimeout) {
    ASSERT_EQ(openPort(), kComNoError);
    std::array<uint8_t, 9> buffer{};
    const auto begin = Clock::now();
    EXPECT_EQ(ComRd(m_port, buffer.data(), 9), 0);
    EXPECT_GE(secondsSince(begin), 0.95);
}

TEST_F(SerialPortTest, AnswerCutShortReturnsTheBytesThatArrived) {
    ASSERT_EQ(openPort(), kComNoError);
    const Bytes part{0x01, 0x03, 0x04, 0x08, 0x01};
    ASSERT_TRUE(m_peer.send(part));
    std::array<uint8_t, 9> buffer{};
    const auto begin = Clock::now();
    EXPECT_EQ(ComRd(m_port, buffer.data(), 9), 5);
    EXPECT_GE(secondsSince(begin), 0.95);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), part);
}

// The read goes on past the first piece and returns the answer whole.
TEST_F(SerialPortTest, AnswerInPiecesIsReadUntilComplete) {
    ASSERT_EQ(openPort(), kComNoError);
    const Bytes answer{0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64, 0xA8, 0x78};
    const auto begin = Clock::now();
    std::thread far([&] {
        m_peer.send(std::span(answer).first(4));
        std::this_thread::sleep_for(milliseconds(100));
        m_peer.send(std::span(answer).subspan(4));
    });
    std::array<uint8_t, 9> buffer{};
    const int got = ComRd(m_port, buffer.data(), 9);
    const double seconds = secondsSince(begin);
    far.join();
    EXPECT_EQ(got, 9);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), answer);
    EXPECT_GE(seconds, 0.1); // the second piece was sent 0.1 s after the first
}

// While events are processed (a write's pause, the user interface between transactions), the
// toolkit takes arriving bytes into the port's own buffer; a read hands those out first and the
// bytes still on the line after them.
TEST_F(SerialPortTest, BytesTakenInWhileEventsRanComeBeforeLaterOnes) {
    ASSERT_EQ(openPort(), kComNoError);
    const Bytes answer{0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64, 0xA8, 0x78};
    ASSERT_TRUE(m_peer.send(std::span(answer).first(4)));
    DelayWithEventProcessing(0.1);
    std::thread far([&] {
        std::this_thread::sleep_for(milliseconds(50));
        m_peer.send(std::span(answer).subspan(4));
    });
    std::array<uint8_t, 9> buffer{};
    const int got = ComRd(m_port, buffer.data(), 9);
    far.join();
    EXPECT_EQ(got, 9);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), answer);
}

TEST_F(SerialPortTest, ExtraBytesWaitForTheNextRead) {
    ASSERT_EQ(openPort(), kComNoError);
    const Bytes twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(m_peer.send(twelve));
    std::array<uint8_t, 9> first{};
    std::array<uint8_t, 3> rest{};
    EXPECT_EQ(ComRd(m_port, first.data(), 9), 9);
    EXPECT_EQ(ComRd(m_port, rest.data(), 3), 3);
    EXPECT_EQ(Bytes(rest.begin(), rest.end()), (Bytes{10, 11, 12}));
}

TEST_F(SerialPortTest, FlushInQDiscardsWhatArrived) {
    ASSERT_EQ(openPort(), kComNoError);
    ASSERT_TRUE(m_peer.send(Bytes{0xAA, 0xBB, 0xCC}));
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(FlushInQ(m_port), kComNoError);
    SetComTime(m_port, 0.1);
    std::array<uint8_t, 3> buffer{};
    EXPECT_EQ(ComRd(m_port, buffer.data(), 3), 0);
}

TEST_F(SerialPortTest, ClosedPortRefusesIoAndCanBeOpenedAgain) {
    ASSERT_EQ(openPort(), kComNoError);
    EXPECT_EQ(CloseCom(m_port), kComNoError);
    EXPECT_FALSE(ComIsOpen(m_port));
    std::array<uint8_t, 2> buffer{};
    EXPECT_LT(ComRd(m_port, buffer.data(), 2), 0);
    EXPECT_LT(ComWrt(m_port, buffer.data(), 2), 0);
    EXPECT_NE(CloseCom(m_port), kComNoError);
    ASSERT_EQ(openPort(), kComNoError);
    ASSERT_TRUE(m_peer.send(Bytes{0x42, 0x43}));
    EXPECT_EQ(ComRd(m_port, buffer.data(), 2), 2);
}

// A reply that is whole in itself (an exception reply, five bytes) ends the read at once, by
// whichever way its bytes came into the read: taken in by the toolkit before the read began (a
// write's pause), taken in while the read gave the window a turn, or read from the line.
enum class Arrival { BeforeTheRead, DuringAWindowTurn, OnTheLine };

struct WholeReplyCase {
    const char* what;
    Arrival arrival;
};

const WholeReplyCase kWholeReplyCases[] = {
    {"taken in before the read", Arrival::BeforeTheRead},
    {"taken in during a window turn", Arrival::DuringAWindowTurn},
    {"read from the line", Arrival::OnTheLine},
};

class WholeShortReply : public SerialPortTest,
                        public ::testing::WithParamInterface<WholeReplyCase> {};

bool fiveBytesAreWhole(const unsigned char*, int stored, const void*) {
    return stored == 5;
}

TEST_P(WholeShortReply, EndsTheReadLongBeforeTheTimeout) {
    ASSERT_EQ(openPort(), kComNoError);
    constexpr double kLongTimeout = 5.0;
    SetComTime(m_port, kLongTimeout);
    const Bytes reply{0x01, 0x86, 0x02, 0xC3, 0xA1};
    std::thread far;
    switch (GetParam().arrival) {
    case Arrival::BeforeTheRead:
        ASSERT_TRUE(m_peer.send(reply));
        std::this_thread::sleep_for(milliseconds(50));
        DelayWithEventProcessing(0.1); // the port's notifier takes the bytes in
        break;
    case Arrival::DuringAWindowTurn:
        // Runs in the read's first turn of the window: the bytes arrive and are taken in by
        // the toolkit there, not by the read itself.
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            m_peer.send(reply);
            std::this_thread::sleep_for(milliseconds(50));
            QCoreApplication::processEvents();
        });
        break;
    case Arrival::OnTheLine:
        far = std::thread([&] {
            std::this_thread::sleep_for(milliseconds(50));
            m_peer.send(reply);
        });
        break;
    }
    std::array<uint8_t, 8> buffer{};
    const auto begin = Clock::now();
    const int got = ComRd(m_port, buffer.data(), 8, fiveBytesAreWhole);
    const double seconds = secondsSince(begin);
    if (far.joinable()) far.join();
    EXPECT_EQ(got, 5);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), reply);
    EXPECT_LT(seconds, kLongTimeout - 1.0) << "the read waited for bytes that never came";
}

INSTANTIATE_TEST_SUITE_P(Serial, WholeShortReply, ::testing::ValuesIn(kWholeReplyCases),
                         NameFromWhat{});

} // namespace
