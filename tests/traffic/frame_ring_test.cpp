// The ring keeps the last frames within a fixed bound, and the monitor's view follows it.
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/monitor_view.h"
#include "modbus/frame_tap.h"
#include "state/operation_tag.h"
#include "traffic/frame_ring.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// push() hands back the new record to be filled in place; the cast wraps the fill byte after 255.
void pushFrames(FrameRing& ring, int count) {
    for (int i = 0; i < count; ++i)
        ring.push().bytes.assign(3, static_cast<uint8_t>(i));
}

TEST(FrameRing, KeepsTheNewestWithinItsCapacity) {
    FrameRing ring(5);
    pushFrames(ring, 3);
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring.at(0).sequence, 0u);
    pushFrames(ring, 9);
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.capacity(), 5u);
    // pushed() also counts the frames that have dropped out: 3 + 9 = 12. With 5 kept, the oldest,
    // at index 0, has sequence 12 - 5 = 7 and the newest 11.
    EXPECT_EQ(ring.pushed(), 12u);
    for (size_t i = 0; i < ring.size(); ++i)
        EXPECT_EQ(ring.at(i).sequence, 7u + i);
    // Clearing drops the frames but not the numbering, so the next frame is 12 and not 0.
    ring.clear();
    EXPECT_EQ(ring.size(), 0u);
    pushFrames(ring, 1);
    EXPECT_EQ(ring.at(0).sequence, 12u) << "a sequence never names two frames";
}

TEST(FrameRing, TheMonitorsRingHoldsTheLastHundredThousandFramesOfBoundedSize) {
    FrameLog log;
    log.install();
    const std::array<uint8_t, kRequestLength> request{1, 3, 0, 0, 0, 2, 0xC4, 0x0B};
    const std::vector<uint8_t> oversized(1000, 0x55); // more than any answer can be
    // More than the ring holds, so the oldest frames must give way. Even turns are requests, which
    // makes 125000 in the counter at the end.
    const int frames = 250000;
    for (int i = 0; i < frames; ++i) {
        if (i % 2 == 0)
            TapFrame(FrameDirection::Sent, request);
        else
            TapFrame(FrameDirection::Received, oversized, request, 4);
    }
    log.uninstall();
    const FrameRing& ring = log.ring();
    ASSERT_EQ(ring.size(), kMonitorFrameCapacity);
    EXPECT_EQ(ring.capacity(), kMonitorFrameCapacity);
    EXPECT_EQ(ring.at(0).sequence, static_cast<uint64_t>(frames) - kMonitorFrameCapacity);
    // Measures capacity() and not size(), since the bound is on memory: a record cut short after
    // taking all 1000 bytes would have a small size and still hold the space.
    size_t largest = 0;
    for (size_t i = 0; i < ring.size(); ++i)
        largest = std::max(largest, ring.at(i).bytes.capacity());
    EXPECT_LE(largest, static_cast<size_t>(kRxBufferSize));
    EXPECT_EQ(log.statistics().counters().requests, frames / 2);
}

TEST(FrameLog, WithoutObserverTheTapCallsNothing) {
    FrameLog log;
    log.install();
    log.uninstall();
    const std::array<uint8_t, kRequestLength> request{};
    TapFrame(FrameDirection::Sent, request);
    EXPECT_EQ(log.ring().size(), 0u);
    // Were the observer left set, a later test's frames would go to a log that no longer exists.
    EXPECT_EQ(frame_tap::observer, nullptr);
}

TEST(FrameLog, TagsFramesWithTheOperationAndStartsALinkOnConnect) {
    FrameLog log;
    log.install();
    const std::array<uint8_t, kRequestLength> request{1, 3, 0, 0, 0, 2, 0xC4, 0x0B};
    {
        const OperationScope poll(OperationKind::StatusPoll);
        TapFrame(FrameDirection::Sent, request);
        {
            // The inner scope hides the poll only while it lives. Its end must bring back
            // StatusPoll, not None, which the third frame shows.
            const OperationScope edit(OperationKind::EditRegister, 12);
            TapFrame(FrameDirection::Sent, request);
        }
        TapFrame(FrameDirection::Sent, request);
    }
    EXPECT_EQ(log.statistics().counters().requests, 3);
    {
        const OperationScope connect(OperationKind::Connect);
        // The connect's request resets the counters and is then counted itself, so 3 becomes 1.
        // The ring is not cleared and keeps all four frames.
        TapFrame(FrameDirection::Sent, request);
    }
    log.uninstall();
    const FrameRing& ring = log.ring();
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring.at(0).operation.kind, OperationKind::StatusPoll);
    EXPECT_EQ(ring.at(1).operation.kind, OperationKind::EditRegister);
    EXPECT_EQ(ring.at(1).operation.reg, 12);
    EXPECT_EQ(ring.at(2).operation.kind, OperationKind::StatusPoll);
    EXPECT_EQ(CurrentOperation.kind, OperationKind::None);
    EXPECT_EQ(log.statistics().counters().requests, 1) << "a connect starts the counters anew";
}

TEST(MonitorView, FiltersFollowTheRingAsItTurns) {
    // Six places are fewer than the nine frames pushed in all, so the last five push out the first
    // three.
    FrameRing ring(6);
    auto push = [&](FrameDirection direction, OperationKind kind, std::vector<uint8_t> bytes) {
        FrameRecord& r = ring.push();
        r.direction = direction;
        r.operation = {kind, -1};
        r.bytes = std::move(bytes);
        // Every record carries the same request, because an answer can only be judged against what
        // was asked.
        r.request = {1, 3, 0, 0, 0, 2, 0xC4, 0x0B};
    };
    push(FrameDirection::Sent, OperationKind::StatusPoll, {});
    push(FrameDirection::Received, OperationKind::StatusPoll, {}); // time-out
    push(FrameDirection::Sent, OperationKind::EditRegister, {});
    push(FrameDirection::Received, OperationKind::EditRegister, {1, 3, 4, 8, 1, 0, 100, 0, 0});
    MonitorView view;
    view.setFilter(ring, FrameFilter::All);
    EXPECT_EQ(view.size(), 4u);
    // A sent record without bytes is no error; a received one without bytes is a time-out.
    view.setFilter(ring, FrameFilter::ErrorsOnly);
    ASSERT_EQ(view.size(), 2u) << "the time-out and the answer with a bad CRC";
    view.setFilter(ring, FrameFilter::NoStatusPolls);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.at(ring, 0)->operation.kind, OperationKind::EditRegister);
    // 4 + 5 = 9 frames in 6 places: sequences 0 to 2 go, among them the edit's request. Of the
    // rest only the edit's answer is not a status poll.
    for (int i = 0; i < 5; ++i)
        push(FrameDirection::Sent, OperationKind::StatusPoll, {});
    view.update(ring);
    EXPECT_EQ(view.size(), 1u) << "the edit's request left the ring";
    ring.clear();
    // clear() pushes nothing, so the view has to notice the loss of frames as well as new ones.
    view.update(ring);
    EXPECT_EQ(view.size(), 0u);
}

} // namespace
