// The trend file (docs/trend-file.md): a 32-byte header, then fixed 56-byte records, samples
// and markers in the order they happened, each with its own check sum, so a file cut short by
// a killed tool loses only its unfinished last record and a damaged one is found.
#pragma once

#include "trend/trend_sample.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

inline constexpr quint16 kTrendFileVersion = 1;
inline constexpr int kTrendHeaderSize = 32;
inline constexpr int kTrendRecordSize = 56;

struct TrendFileHeader {
    quint16 version = kTrendFileVersion;
    qint64 startMs = 0;       // when the recording began, UTC
    qint32 utcOffsetSec = 0;  // the local time's offset then
    quint16 intervalMs = 250; // the rate asked for
};

QByteArray EncodeTrendHeader(const TrendFileHeader& header);
QByteArray EncodeTrendSample(const TrendSample& sample);
QByteArray EncodeTrendMarker(const TrendMarker& marker);

enum class TrendFileProblem {
    None,
    Open,          // the file cannot be opened
    NotATrendFile, // no trend header
    NewerVersion,  // written by a newer tool
    BadHeader,     // the header's sizes or check sum are wrong
    BadRecord,     // a record in the middle is damaged: what came before it is kept
};

struct TrendFileReport {
    TrendFileHeader header;
    TrendFileProblem problem = TrendFileProblem::None;
    qint64 samples = 0;
    qint64 markers = 0;
    qint64 badRecord = -1;      // the index of the damaged record (BadRecord)
    bool truncatedTail = false; // the last record was cut short (a killed tool): dropped
    QString detail;             // the system's words when it could not be opened
    bool ok() const { return problem == TrendFileProblem::None; }
};

// Reads a trend file a piece at a time (the window stays responsive while a day loads).
class TrendFileReader {
public:
    // Opens the file and checks its header; report() says what was found.
    explicit TrendFileReader(const QString& path);
    ~TrendFileReader();
    // Reads up to maxRecords records, handing them on in file order; false once the end, a
    // damaged record or a problem is reached.
    bool readSome(qint64 maxRecords, const std::function<void(const TrendSample&)>& onSample,
                  const std::function<void(const TrendMarker&)>& onMarker);
    const TrendFileReport& report() const { return m_report; }

private:
    struct File;
    std::unique_ptr<File> m_file;
    TrendFileReport m_report;
    qint64 m_index = 0;
    bool m_done = false;
};

// Reads a trend file record by record (in chunks; never the whole file at once), handing every
// sample and marker to the callbacks in file order. Stops at the first damaged record.
TrendFileReport ReadTrendFile(const QString& path,
                              const std::function<void(const TrendSample&)>& onSample,
                              const std::function<void(const TrendMarker&)>& onMarker);

// The samples among `count` records from record index `firstRecord` (markers skipped); fewer
// when the file ends or a record is damaged.
std::vector<TrendSample> ReadTrendSamples(const QString& path, qint64 firstRecord, qint64 count);
