/*
 * Fills a record in place in the ring for a tapped frame, then counts it and, while a trace is
 * open, writes it there before the tap gets control back. The tap calls a plain function, which
 * reaches the log through the context pointer. A sent frame leaves its time behind and the next
 * answer is measured against it, so frames have to be taken in the order they crossed the line.
 */
#include "link_diagnostics/frame_log.h"

#include "link_diagnostics/frame_text.h"
#include "modbus/frame_tap.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"

#include <algorithm>

namespace {

void observe(const TappedFrame& frame, void* context) {
    static_cast<FrameLog*>(context)->take(frame);
}

int64_t microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

} // namespace

FrameLog::FrameLog(size_t capacity)
    : m_ring(capacity), m_linkStart(std::chrono::steady_clock::now()), m_lastSent(m_linkStart) {}

FrameLog::~FrameLog() {
    uninstall();
    stopTrace();
}

void FrameLog::install() {
    SetFrameObserver(observe, this);
}

void FrameLog::uninstall() {
    // Another log may have taken the tap since; its observer then stays in place.
    if (frame_tap::context == this) SetFrameObserver(nullptr, nullptr);
}

void FrameLog::startLink() {
    m_statistics.reset();
    m_linkStart = std::chrono::steady_clock::now();
}

void FrameLog::take(const TappedFrame& frame) {
    // A connect starts a new link: its first frame starts the statistics and the clock anew.
    if (CurrentOperation.kind == OperationKind::Connect && CurrentOperation.run != m_connectRun) {
        // Frames that carry the run number kept here leave the counters and the clock alone.
        m_connectRun = CurrentOperation.run;
        startLink();
    }
    FrameRecord& record = m_ring.push();
    record.timeUs = microseconds(frame.time - m_linkStart);
    // The wall clock of the moment the frame was tapped: one timeline across links.
    record.clockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         (std::chrono::system_clock::now() -
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::steady_clock::now() - frame.time))
                             .time_since_epoch())
                         .count();
    // The port and rate in use (the finder and the healer set them for each try).
    record.port = ComPort;
    record.baud = BaudRate;
    record.direction = frame.direction;
    record.operation = CurrentOperation;
    record.portError = frame.portError;
    const size_t stored = std::min<size_t>(frame.bytes.size(), kRxBufferSize);
    record.bytes.assign(frame.bytes.begin(), frame.bytes.begin() + static_cast<long>(stored));
    if (frame.direction == FrameDirection::Sent) {
        record.roundTripUs = -1;
        m_lastSent = frame.time;
        m_statistics.addRequest();
    } else {
        record.request.fill(0);
        std::copy_n(frame.request.begin(), std::min<size_t>(frame.request.size(), kRequestLength),
                    record.request.begin());
        // An answer with no request before it counts from the log's construction. The clamp keeps
        // the value within an int: INT32_MAX microseconds are about 35.8 minutes.
        record.roundTripUs = static_cast<int>(
            std::clamp<int64_t>(microseconds(frame.time - m_lastSent), 0, INT32_MAX));
        m_statistics.addAnswer(ClassifyAnswer(record.request, record.bytes, record.portError),
                               record.roundTripUs);
    }
    if (m_trace.isOpen()) {
        const std::string line = FrameCsvLine(record);
        const FileWriteResult written = m_trace.append(QByteArray::fromStdString(line));
        if (!written.ok()) {
            // Emptied before the handler runs, so tracePath() already reports no trace by then.
            m_tracePath.clear();
            if (m_traceFailed) m_traceFailed(written);
        }
    }
}

FileWriteResult FrameLog::startTrace(const std::string& path) {
    UserFileStream trace;
    // The new file is started in a local stream, so a failure returns before the running trace is
    // touched. stopTrace clears the path, which is why the new one is stored after it.
    const FileWriteResult started =
        trace.start(QString::fromStdString(path), QByteArray::fromStdString(FrameCsvHeader()));
    if (!started.ok()) return started;
    stopTrace();
    m_trace = std::move(trace);
    m_tracePath = path;
    return {};
}

void FrameLog::stopTrace() {
    m_trace.close();
    m_tracePath.clear();
}

FrameLog& TheFrameLog() {
    static FrameLog log;
    return log;
}
