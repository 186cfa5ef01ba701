/*
 * Writes and reads the little-endian trend format. The encoders only build byte arrays, a header
 * or one sealed record, which the caller puts in the file. On the way back TrendFileReader checks
 * the header once, then takes records in chunks, verifies each sum and hands the decoded record to
 * the matching callback. ReadTrendFile runs that reader to its end, while ReadTrendSamples uses
 * the fixed record size to jump straight to a range.
 */
#include "trend/trend_file.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'M', 'V', 'X', 'T', 'R', 'E', 'N', 'D'};
constexpr quint8 kSampleKind = 1;
constexpr quint8 kMarkerKind = 2;
// One read takes at most 4096 * 56 = 229376 bytes.
constexpr qint64 kChunkRecords = 4096;

// The type of value decides how many bytes are written, so it must match the field's width
// exactly. That is why the int constants of the header are cast to quint16: as ints they would
// spill over the next field.
template <typename T> void put(QByteArray* out, int at, T value) {
    qToLittleEndian(value, out->data() + at);
}

template <typename T> T get(const char* data, int at) {
    return qFromLittleEndian<T>(data + at);
}

// Stores the bit pattern of the double, so every value, NaN included, comes back unchanged.
void putDouble(QByteArray* out, int at, double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put(out, at, bits);
}

double getDouble(const char* data, int at) {
    const auto bits = get<quint64>(data, at);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// CRC-16 over the record but its own two bytes (6..7).
quint16 recordSum(const char* record) {
    // Joins the 6 bytes before the sum and the 48 after it, since qChecksum needs one contiguous
    // run.
    QByteArray body(record, 6);
    body.append(record + 8, kTrendRecordSize - 8);
    return qChecksum(body);
}

// Must be the last step of building a record: a field put in afterwards would no longer fit the
// sum.
QByteArray sealRecord(QByteArray record) {
    put(&record, 6, recordSum(record.constData()));
    return record;
}

// Lays out the fields both kinds share and leaves the sum open. Bytes not filled later stay zero,
// such as those of a marker after its one value at 16..23.
QByteArray record(quint8 kind, quint8 channel, quint16 status, quint16 cause, qint64 timeMs) {
    QByteArray out(kTrendRecordSize, '\0');
    put(&out, 0, kind);
    put(&out, 1, channel);
    put(&out, 2, status);
    put(&out, 4, cause);
    put(&out, 8, timeMs);
    return out;
}

TrendFileProblem readHeader(const QByteArray& bytes, TrendFileHeader* header) {
    if (bytes.size() < static_cast<int>(sizeof kMagic) ||
        std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return TrendFileProblem::NotATrendFile;
    if (bytes.size() < kTrendHeaderSize) return TrendFileProblem::BadHeader;
    const char* d = bytes.constData();
    // The version is judged before sizes and sum, because a newer format may have changed those;
    // such a file is then reported as newer, not as damaged.
    header->version = get<quint16>(d, 8);
    if (header->version > kTrendFileVersion) return TrendFileProblem::NewerVersion;
    if (header->version == 0 || get<quint16>(d, 10) != kTrendHeaderSize ||
        get<quint16>(d, 12) != kTrendRecordSize || get<quint16>(d, 14) != kTrendValueCount ||
        get<quint16>(d, 30) != qChecksum(QByteArrayView(d, 30)))
        return TrendFileProblem::BadHeader;
    // Reached only by a header that passed every check; otherwise these fields keep their
    // defaults.
    header->startMs = get<qint64>(d, 16);
    header->utcOffsetSec = get<qint32>(d, 24);
    header->intervalMs = get<quint16>(d, 28);
    return TrendFileProblem::None;
}

bool recordIntact(const char* r) {
    const quint8 kind = get<quint8>(r, 0);
    // A zeroed stretch of the file fails here already, as 0 is no kind.
    if (kind != kSampleKind && kind != kMarkerKind) return false;
    return get<quint16>(r, 6) == recordSum(r);
}

TrendSample decodeSample(const char* r) {
    TrendSample s;
    s.status = get<quint16>(r, 2);
    s.timeMs = get<qint64>(r, 8);
    for (int i = 0; i < kTrendValueCount; ++i)
        s.values[static_cast<size_t>(i)] = getDouble(r, 16 + 8 * i);
    return s;
}

TrendMarker decodeMarker(const char* r) {
    TrendMarker m;
    m.channel = get<quint8>(r, 1);
    // Only the low two bits count, which keeps the cause within 0..3.
    m.cause = static_cast<MarkerCause>(get<quint16>(r, 4) & 3u);
    m.timeMs = get<qint64>(r, 8);
    m.value = getDouble(r, 16);
    return m;
}

} // namespace

QByteArray EncodeTrendHeader(const TrendFileHeader& header) {
    QByteArray out(kTrendHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    put(&out, 8, header.version);
    put(&out, 10, static_cast<quint16>(kTrendHeaderSize));
    put(&out, 12, static_cast<quint16>(kTrendRecordSize));
    put(&out, 14, static_cast<quint16>(kTrendValueCount));
    put(&out, 16, header.startMs);
    put(&out, 24, header.utcOffsetSec);
    put(&out, 28, header.intervalMs);
    // Comes last, as it covers the 30 bytes before it.
    put(&out, 30, qChecksum(QByteArrayView(out.constData(), 30)));
    return out;
}

QByteArray EncodeTrendSample(const TrendSample& sample) {
    QByteArray out = record(kSampleKind, 0, sample.status, 0, sample.timeMs);
    for (int i = 0; i < kTrendValueCount; ++i)
        putDouble(&out, 16 + 8 * i, sample.values[static_cast<size_t>(i)]);
    return sealRecord(out);
}

QByteArray EncodeTrendMarker(const TrendMarker& marker) {
    QByteArray out = record(kMarkerKind, static_cast<quint8>(marker.channel), 0,
                            static_cast<quint16>(marker.cause), marker.timeMs);
    putDouble(&out, 16, marker.value);
    return sealRecord(out);
}

struct TrendFileReader::File {
    QFile file;
};

TrendFileReader::TrendFileReader(const QString& path) : m_file(std::make_unique<File>()) {
    m_file->file.setFileName(path);
    if (!m_file->file.open(QIODevice::ReadOnly)) {
        m_report.problem = TrendFileProblem::Open;
        m_report.detail = m_file->file.errorString();
        m_done = true;
        return;
    }
    m_report.problem = readHeader(m_file->file.read(kTrendHeaderSize), &m_report.header);
    // The read position is now at the first record, where readSome goes on. After a header problem
    // m_done makes readSome return false at once.
    m_done = !m_report.ok();
}

// Defined here because unique_ptr can delete File only where the type is complete.
TrendFileReader::~TrendFileReader() = default;

bool TrendFileReader::readSome(qint64 maxRecords,
                               const std::function<void(const TrendSample&)>& onSample,
                               const std::function<void(const TrendMarker&)>& onMarker) {
    for (qint64 left = maxRecords; !m_done && left > 0;) {
        const qint64 wanted = std::min(left, kChunkRecords);
        const QByteArray chunk = m_file->file.read(wanted * kTrendRecordSize);
        const qint64 whole = chunk.size() / kTrendRecordSize;
        for (qint64 i = 0; i < whole; ++i, ++m_index) {
            const char* r = chunk.constData() + i * kTrendRecordSize;
            // Records before this one have already been handed on and counted, so the caller keeps
            // them. m_index runs across chunks and calls, so badRecord counts from the start of
            // the file.
            if (!recordIntact(r)) {
                m_report.problem = TrendFileProblem::BadRecord;
                m_report.badRecord = m_index;
                m_done = true;
                return false;
            }
            if (get<quint8>(r, 0) == kSampleKind) {
                ++m_report.samples;
                // An empty callback is allowed; the record is counted all the same.
                if (onSample) onSample(decodeSample(r));
            } else {
                ++m_report.markers;
                if (onMarker) onMarker(decodeMarker(r));
            }
        }
        left -= whole;
        // A short read means the end of the file. If the file ends just where a chunk does, the
        // next read comes back empty and ends it here. A last read of 100 bytes holds one whole
        // record and 44 bytes of an unfinished one, so truncatedTail is set.
        if (chunk.size() < wanted * kTrendRecordSize) {
            m_report.truncatedTail = chunk.size() % kTrendRecordSize != 0;
            m_done = true;
        }
    }
    // True means only that the end has not been met yet, so the next call may bring no records.
    return !m_done;
}

TrendFileReport ReadTrendFile(const QString& path,
                              const std::function<void(const TrendSample&)>& onSample,
                              const std::function<void(const TrendMarker&)>& onMarker) {
    TrendFileReader reader(path);
    while (reader.readSome(kChunkRecords, onSample, onMarker)) {
    }
    return reader.report();
}

std::vector<TrendSample> ReadTrendSamples(const QString& path, qint64 firstRecord, qint64 count) {
    std::vector<TrendSample> out;
    QFile file(path);
    if (firstRecord < 0 || count <= 0 || !file.open(QIODevice::ReadOnly)) return out;
    // Record 10 starts at 32 + 10 * 56 = 592. The index counts markers too, as they take up
    // records of the same size.
    if (!file.seek(kTrendHeaderSize + firstRecord * kTrendRecordSize)) return out;
    const QByteArray bytes = file.read(count * kTrendRecordSize);
    out.reserve(static_cast<size_t>(bytes.size() / kTrendRecordSize));
    // The division leaves out an unfinished last record.
    for (qint64 i = 0; i < bytes.size() / kTrendRecordSize; ++i) {
        const char* r = bytes.constData() + i * kTrendRecordSize;
        if (!recordIntact(r)) break;
        if (get<quint8>(r, 0) == kSampleKind) out.push_back(decodeSample(r));
    }
    return out;
}
