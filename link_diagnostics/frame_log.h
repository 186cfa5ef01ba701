// The traffic log: the one observer of the frame tap. Keeps the last frames in the ring, counts
// the link statistics and, when asked, writes every frame to a trace file as it goes.
#pragma once

#include "platform/files/user_file_writer.h"
#include "traffic/frame_ring.h"
#include "traffic/link_statistics.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class FrameLog {
public:
    explicit FrameLog(size_t capacity = kMonitorFrameCapacity);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Becomes the frame tap's observer / stops being it.
    void install();
    void uninstall();
    // A new link: statistics start again and times count from now. The frames stay. The first
    // frame of every connect does this by itself.
    void startLink();

    const FrameRing& ring() const { return m_ring; }
    void clearFrames() { m_ring.clear(); }
    const LinkStatistics& statistics() const { return m_statistics; }

    // Writes every frame from now on to path (CSV, written through per frame, every write
    // checked), after a header line. The file is made with its header by the user-file writer:
    // when that fails, an old file stays whole and the trace before, if any, goes on.
    FileWriteResult startTrace(const std::string& path);
    void stopTrace();
    const std::string& tracePath() const { return m_tracePath; }
    // Called once when a write to the running trace fails; the trace then stops and the file
    // keeps the lines written before.
    void onTraceFailure(std::function<void(const FileWriteResult&)> handler) {
        m_traceFailed = std::move(handler);
    }

    // Takes a tapped frame (the observer's work; public for the tap's callback).
    void take(const struct TappedFrame& frame);

private:
    FrameRing m_ring;
    LinkStatistics m_statistics;
    std::chrono::steady_clock::time_point m_linkStart;
    std::chrono::steady_clock::time_point m_lastSent;
    unsigned m_connectRun = 0; // the connect whose frames came last
    UserFileStream m_trace;
    std::string m_tracePath;
    std::function<void(const FileWriteResult&)> m_traceFailed;
};

// The program's traffic log (made on first use).
FrameLog& TheFrameLog();
