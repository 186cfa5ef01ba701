// The drive channel on simulated drives: each channel keeps its own port, buffers and image,
// the drive is told by its device code, and a parameter set goes out in order without the
// command registers, stopping at the first refused write.
#include "channel/drive_access.h"
#include "channel/window_channel.h"
#include "state/link_flags.h"
#include "support/drive_fixture.h"
#include "support/drive_options.h"
#include "support/qt_app.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// A drive of a known code that answers its request number `request` with `fault`.
sim::DriveSimOptions failingRequest(sim::Fault fault, int request) {
    sim::DriveSimOptions options = DriveWithCode(2049);
    options.faults.fault = fault;
    options.faults.onlyRequest = request;
    return options;
}

// A channel of its own on the drive's numbered port at 9600 bit/s, opened.
void openOn(OwnImageChannel& channel, int port) {
    channel.port = port;
    channel.baudRate = 9600;
    ASSERT_EQ(OpenDrivePort(channel), 0);
}

// Each register holds 1000 plus its own number, so a value written to the wrong register shows in
// the request log.
FileRegisters numberedSet() {
    FileRegisters set{};
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        set[static_cast<size_t>(reg)] = 1000 + reg;
    return set;
}

// Names the command registers too, so that leaving them out is the work of WriteParameterSet and
// not of its caller.
std::vector<int> allFileRegisters() {
    std::vector<int> regs;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        regs.push_back(reg);
    return regs;
}

// In simulated time: the cases look at frames, results and images, not at how long a write's
// pause or a time-out lasts. The drives start in the test, after the clock is simulated.
class DriveChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ResetRegisterImage();
        ResetLinkFlags();
        ResetWindowChannel();
    }

private:
    SimulatedTime m_simulatedTime;
};

TEST(KnownDeviceCodes, AreTheFiveCodesOfTheFamily) {
    // 2048 and 2054 lie just outside the known codes on either side, and -2049 shows that the sign
    // counts.
    const std::vector<std::pair<int, bool>> cases{{0, false},    {2048, false}, {2049, true},
                                                  {2051, true},  {2053, true},  {2054, false},
                                                  {4711, false}, {-2049, false}};
    for (const auto& [code, known] : cases)
        EXPECT_EQ(KnownDeviceCode(code), known) << code;
}

TEST(CommandRegisters, AreLeftOutOfAWholeDownload) {
    const std::vector<int> regs = DownloadRegisters();
    // The sizes fit only if each command register lies within the file's range and is listed once.
    EXPECT_EQ(regs.size(), static_cast<size_t>(kFileRegisterCount) - kCommandRegisters.size());
    for (int reg : kCommandRegisters) {
        EXPECT_TRUE(IsCommandRegister(reg)) << reg;
        EXPECT_EQ(std::count(regs.begin(), regs.end(), reg), 0) << reg;
    }
    EXPECT_FALSE(IsCommandRegister(22));
    EXPECT_FALSE(IsCommandRegister(-1));
    EXPECT_TRUE(std::is_sorted(regs.begin(), regs.end()));
}

TEST_F(DriveChannelTest, TwoChannelsKeepTheirOwnImagesAndLeaveTheWindowsAlone) {
    InProcessDrive first(DriveWithCode(2049));
    InProcessDrive second(DriveWithCode(4711));
    const int firstPort = first.start();
    const int secondPort = second.start();
    ASSERT_GT(firstPort, 0);
    ASSERT_GT(secondPort, 0);
    MB_Data[0] = 77;
    ComPort = 42;
    OwnImageChannel a;
    OwnImageChannel b;
    openOn(a, firstPort);
    openOn(b, secondPort);
    DriveIdentity ofA;
    DriveIdentity ofB;
    EXPECT_EQ(IdentifyDrive(a, ofA), 0);
    EXPECT_EQ(IdentifyDrive(b, ofB), 0);
    EXPECT_EQ(ofA.deviceCode, 2049);
    EXPECT_TRUE(ofA.known);
    EXPECT_EQ(ofB.deviceCode, 4711);
    EXPECT_FALSE(ofB.known);
    EXPECT_EQ(a.ownImage()[0], 2049);
    EXPECT_EQ(b.ownImage()[0], 4711);
    EXPECT_EQ(MB_Data[0], 77);
    EXPECT_EQ(ComPort, 42);
    EXPECT_EQ(ReadParameterBlock(a), 0);
    EXPECT_EQ(Requests(first.sim()), (std::vector<Request>{Read(0, 2), Read(2, 90)}));
    EXPECT_EQ(Requests(second.sim()), (std::vector<Request>{Read(0, 2)}));
    CloseDrivePort(a);
    CloseDrivePort(b);
}

TEST_F(DriveChannelTest, AFailedAnswerDrainsOnlyItsOwnChannel) {
    InProcessDrive faulty(failingRequest(sim::Fault::ShortAnswer, 1));
    InProcessDrive sound(DriveWithCode(2050));
    // The faulty drive starts last: the fixture lets a time-out end early in simulated time on
    // the port of the drive it started last, and the short answer waits for one.
    const int soundPort = sound.start();
    const int faultyPort = faulty.start();
    OwnImageChannel a;
    OwnImageChannel b;
    openOn(a, faultyPort);
    openOn(b, soundPort);
    DriveIdentity identity;
    EXPECT_EQ(IdentifyDrive(a, identity), kMbWrongLength);
    EXPECT_EQ(a.answerLength, 8);
    EXPECT_TRUE(a.drainBeforeNextRequest);
    EXPECT_EQ(IdentifyDrive(b, identity), 0);
    EXPECT_FALSE(b.drainBeforeNextRequest);
    EXPECT_EQ(b.answerLength, 9);
    EXPECT_TRUE(a.drainBeforeNextRequest);
    EXPECT_EQ(IdentifyDrive(a, identity), 0); // drained first, then answered whole
    EXPECT_FALSE(a.drainBeforeNextRequest);
    CloseDrivePort(a);
    CloseDrivePort(b);
}

TEST_F(DriveChannelTest, AParameterSetGoesOutInOrderWithoutTheCommandRegisters) {
    InProcessDrive drive(DriveWithCode(2049));
    const int port = drive.start();
    OwnImageChannel channel;
    openOn(channel, port);
    const FileRegisters set = numberedSet();
    std::vector<std::tuple<int, int, int>> progress;
    const SetWrite written =
        WriteParameterSet(channel, set, allFileRegisters(), [&](int reg, int done, int total) {
            progress.emplace_back(reg, done, total);
        });
    EXPECT_EQ(written.result, 0);
    EXPECT_EQ(written.failedRegister, -1);
    std::vector<Request> expected;
    std::vector<std::tuple<int, int, int>> expectedProgress;
    const std::vector<int> regs = DownloadRegisters();
    for (int reg : regs) {
        expected.push_back(Write(reg, 1000 + reg));
        expectedProgress.emplace_back(reg, static_cast<int>(expectedProgress.size()) + 1,
                                      static_cast<int>(regs.size()));
    }
    EXPECT_EQ(Requests(drive.sim()), expected);
    EXPECT_EQ(progress, expectedProgress);
    CloseDrivePort(channel);
}

TEST_F(DriveChannelTest, AParameterSetStopsAtTheFirstRefusedWrite) {
    InProcessDrive drive(failingRequest(sim::Fault::Exception, 3));
    const int port = drive.start();
    OwnImageChannel channel;
    openOn(channel, port);
    int calls = 0;
    const SetWrite written = WriteParameterSet(channel, numberedSet(), {5, 23, 6, 7, 8},
                                               [&](int, int, int) { ++calls; });
    EXPECT_EQ(written.result, kMbExceptionBase + 2);
    EXPECT_EQ(written.failedRegister, 7);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Requests(drive.sim()),
              (std::vector<Request>{Write(5, 1005), Write(6, 1006), Write(7, 1007)}));
    CloseDrivePort(channel);
}

} // namespace
