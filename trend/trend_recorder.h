// A trend recording: samples and markers go into the store and, as file records, to the trend
// file, appended at least once a second on the wait clock, so a killed tool loses at most the
// last second. The file is made through the user-file writer's stream.
#pragma once

#include "platform/files/user_file_writer.h"
#include "trend/trend_file.h"
#include "trend/trend_store.h"

#include <QByteArray>

#include <memory>

class TrendRecorder {
public:
    static constexpr qint64 kFlushMs = 1000;

    TrendRecorder();
    ~TrendRecorder();

    // Starts a new recording into path (empty: kept in memory only). The old one is closed.
    FileWriteResult start(const QString& path, const TrendFileHeader& header);
    void add(const TrendSample& sample);
    void mark(const TrendMarker& marker);
    // Appends what waits.
    void flush();
    // Appends what waits when the last append is a second old (the window's timer calls it
    // when no samples come).
    void flushIfDue();
    // Flushes and closes the file; the samples stay for viewing.
    void stop();

    bool recording() const { return m_running; }
    QString path() const { return m_path; }
    const TrendStore& store() const { return *m_store; }
    const TrendFileHeader& header() const { return m_header; }
    // The first failure of the file (then the recording goes on in memory only).
    const FileWriteResult& fileProblem() const { return m_problem; }

private:
    std::unique_ptr<TrendStore> m_store;
    UserFileStream m_stream;
    TrendFileHeader m_header;
    QString m_path;
    QByteArray m_pending;
    qint64 m_lastFlush = 0;
    bool m_running = false;
    FileWriteResult m_problem;
};
