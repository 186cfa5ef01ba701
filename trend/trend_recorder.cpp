/*
 * Feeds each sample and marker to the in-memory store at once and to the file in batches. add()
 * and mark() encode records into a pending buffer, which flush() appends when flushIfDue() finds
 * the interval over. Both do nothing outside start() and stop().
 */
#include "trend/trend_recorder.h"

#include "platform/events/wait_clock.h"

TrendRecorder::TrendRecorder() : m_store(std::make_unique<TrendStore>()) {}

TrendRecorder::~TrendRecorder() {
    stop();
}

FileWriteResult TrendRecorder::start(const QString& path, const TrendFileHeader& header) {
    // Comes first so that the old recording's waiting records reach their own file before the
    // buffer and the store are replaced.
    stop();
    m_store = std::make_unique<TrendStore>();
    m_header = header;
    m_pending.clear();
    m_problem = {};
    m_path.clear();
    m_running = true;
    m_lastFlush = WaitClock::nowMs();
    if (path.isEmpty()) return {};
    m_problem = m_stream.start(path, EncodeTrendHeader(header));
    if (m_problem.ok()) {
        m_path = path;
        // Set only once the file has its header; until then the store has nothing to read old
        // samples back from.
        m_store->setBackingFile(path);
    }
    return m_problem;
}

void TrendRecorder::add(const TrendSample& sample) {
    if (!m_running) return;
    m_store->append(sample);
    if (m_stream.isOpen()) m_pending += EncodeTrendSample(sample);
    flushIfDue();
}

void TrendRecorder::mark(const TrendMarker& marker) {
    if (!m_running) return;
    m_store->addMarker(marker);
    if (m_stream.isOpen()) m_pending += EncodeTrendMarker(marker);
    flushIfDue();
}

void TrendRecorder::flushIfDue() {
    if (WaitClock::nowMs() - m_lastFlush >= kFlushMs) flush();
}

void TrendRecorder::flush() {
    m_lastFlush = WaitClock::nowMs();
    if (m_pending.isEmpty() || !m_stream.isOpen()) return;
    const FileWriteResult result = m_stream.append(m_pending);
    // Cleared even after a failed append, so the buffer cannot grow without bound while the file
    // rejects data.
    m_pending.clear();
    if (!result.ok() && m_problem.ok()) {
        m_problem = result;
        m_store->setBackingFile({}); // what the file lacks cannot be read back from it
    }
}

void TrendRecorder::stop() {
    if (!m_running) return;
    flush();
    m_stream.close();
    m_running = false;
}
