// The bus queue on its own: operations nested inside another's wait, without a window or a port.
// Nesting is what happens when the event loop dispatches a callback inside a holder's wait; here
// the holder's body starts the nested operation itself.
#include "app/program_state.h"
#include "bus/bus_rule.h"
#include "state/link_flags.h"
#include "support/popup_recorder.h"
#include "support/qt_app.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using Body = std::function<int(Log&)>;

// A user operation as its callback starts it: the frame, and `again` repeats the whole call.
void userOp(Log& log, const std::string& name, Body body = {},
            Report order = Report::AfterRelease) {
    // The first callable repeats the whole call when a queued operation gets its turn. Name, body
    // and order are captured by copy because that happens after this function has returned; the
    // log is held by reference and must outlive the queue.
    RunDriveOperation([&log, name, body, order] { userOp(log, name, body, order); },
                      [&log, name, body] {
                          // Logged when the body runs, not when the operation is started, so the
                          // log shows the order of execution.
                          log.push_back(name);
                          return body ? body(log) : 0;
                      },
                      order);
}

// Lets the queue run: it starts from the event loop once the holder has returned.
void drain() {
    // The limit of 20 passes turns a queue that never empties into a failed expectation instead of
    // an endless loop.
    for (int i = 0; i < 20 && (QueuedBusOperations() > 0 || BusBusy != 0); ++i)
        QCoreApplication::processEvents();
    // One more pass even when the bus is already idle, so that a late popup or operation reaches
    // the log before it is compared.
    QCoreApplication::processEvents();
}

struct QueueCase {
    const char* name;
    std::function<void(Log&)> run;
    // The whole log must match, so an unexpected popup fails a case as surely as a wrong order.
    Log expected;
};

class BusQueue : public ::testing::TestWithParam<QueueCase>, protected PopupRecorder {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ResetProgramState();
        // Set after the reset so that the reset cannot undo it; a case that needs no link clears
        // it itself.
        DriverLinked = 1;
        onPopup = [this](const RecordedPopup& popup) {
            // The entry keeps the bus state at the moment of the popup: bus=1 means the failure
            // was reported while the operation still held the bus, bus=0 after it let go.
            log.push_back("popup " + popup.title + " bus=" + std::to_string(popup.busBusy));
        };
        startRecording();
    }
    void TearDown() override {
        stopRecording();
        ResetProgramState();
    }
    Log log;
};

TEST_P(BusQueue, RunsOperationsInTheOrderTheUserStartedThem) {
    GetParam().run(log);
    drain();
    EXPECT_EQ(log, GetParam().expected);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(QueuedBusOperations(), 0);
}

// A body that starts `inner` operations, then ends with `result`.
Body starting(std::vector<std::string> inner, int result = 0) {
    // Captured by copy, since a body such as B's in the third case runs from the queue, long after
    // this call has returned.
    return [inner, result](Log& log) {
        for (const std::string& name : inner)
            userOp(log, name);
        // Tells queued from nested running: if B ran inside A, the log would read A, B, end
        // instead of A, end, B.
        log.push_back("end");
        return result;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusQueue,
    ::testing::Values(QueueCase{"NestedRunsAfterTheHolder",
                                [](Log& l) { userOp(l, "A", starting({"B"})); },
                                {"A", "end", "B"}},
                      QueueCase{"SeveralNestedKeepTheirOrder",
                                [](Log& l) {
                                    userOp(l, "A", starting({"B", "C"}));
                                },
                                {"A", "end", "B", "C"}},
                      QueueCase{"NestedInsideAQueuedOneComesLast",
                                [](Log& l) {
                                    userOp(l, "A", [](Log& log) {
                                        // A leaves B and C in the queue. B runs first and starts
                                        // D, which goes behind the waiting C, so the rest of the
                                        // log is B, end, C, D.
                                        userOp(log, "B", starting({"D"}));
                                        userOp(log, "C");
                                        return 0;
                                    });
                                },
                                {"A", "B", "end", "C", "D"}},
                      QueueCase{"HoldToRunStopFollowsItsPress",
                                [](Log& l) { userOp(l, "press", starting({"stop"})); },
                                {"press", "end", "stop"}},
                      QueueCase{"OperationsOneAfterAnotherDoNotQueue",
                                [](Log& l) {
                                    userOp(l, "A");
                                    // A has returned by now and left nothing behind, so B on the
                                    // next line starts directly, without waiting for the drain.
                                    l.push_back(QueuedBusOperations() == 0 ? "free" : "queued");
                                    userOp(l, "B");
                                },
                                {"A", "free", "B"}},
                      QueueCase{"FailureInTheHolderDropsTheLinkForTheQueued",
                                [](Log& l) { userOp(l, "A", starting({"B"}, 4)); },
                                {"A", "end", "popup Kommunikationsfehler bus=0"}},
                      QueueCase{
                          "FailureReportedBeforeTheRelease",
                          [](Log& l) { userOp(l, "A", starting({}, 3), Report::BeforeRelease); },
                          {"A", "end", "popup Kommunikationsfehler bus=1"}},
                      QueueCase{"QueuedOperationWhoseLinkDroppedSendsNothing",
                                [](Log& l) {
                                    userOp(l, "A", [](Log& log) {
                                        userOp(log, "B");
                                        // B was accepted while the link was up, and A itself
                                        // succeeds. The flag is looked at again when B's turn
                                        // comes, so B leaves neither its name nor a popup.
                                        DriverLinked = 0; // the user turned the connect switch off
                                        return 0;
                                    });
                                },
                                {"A"}},
                      QueueCase{"PollInsideAHolderIsDroppedNotQueued",
                                [](Log& l) {
                                    userOp(l, "A", [](Log& log) {
                                        // A holds the bus here, so the call returns at once with
                                        // ran false. Had the poll been queued instead, "poll"
                                        // would appear in the log after A.
                                        const OperationRun poll = RunIfBusFree(
                                            [&log] {
                                                log.push_back("poll");
                                                return 0;
                                            },
                                            Report::AfterRelease);
                                        log.push_back(poll.ran ? "poll ran" : "poll dropped");
                                        return 0;
                                    });
                                },
                                {"A", "poll dropped"}},
                      QueueCase{"NothingRunsWithoutALink",
                                [](Log& l) {
                                    // Overrides the link set up by the fixture; the empty expected
                                    // log also rules out a popup.
                                    DriverLinked = 0;
                                    userOp(l, "A");
                                },
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
