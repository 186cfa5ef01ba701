// The traffic log: the one observer of the frame tap. Keeps the last frames in the ring, counts
// the link statistics and, when asked, writes every frame to a trace file as it goes.
#pragma once

#include "diagnostics/frame_ring.h"
#include "diagnostics/link_statistics.h"

#include <chrono>
#include <cstdio>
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

    // Writes every frame from now on to path (CSV, flushed per frame), after a header line.
    // Returns false when the file cannot be opened (the trace before, if any, goes on).
    bool startTrace(const std::string& path);
    void stopTrace();
    const std::string& tracePath() const { return m_tracePath; }

    // Takes a tapped frame (the observer's work; public for the tap's callback).
    void take(const struct TappedFrame& frame);

private:
    FrameRing m_ring;
    LinkStatistics m_statistics;
    std::chrono::steady_clock::time_point m_linkStart;
    std::chrono::steady_clock::time_point m_lastSent;
    unsigned m_connectRun = 0; // the connect whose frames came last
    std::FILE* m_trace = nullptr;
    std::string m_tracePath;
};

// The program's traffic log (made on first use).
FrameLog& TheFrameLog();
