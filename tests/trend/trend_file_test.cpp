// The trend file: what is written reads back the same; a file cut short keeps every whole
// record; a damaged or foreign file is refused with its reason and never read past its end.
#include "trend/trend_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Derives a whole sample from its index alone, so a test can rebuild what it expects instead of
// keeping what it wrote. Times are 100 ms apart: sample 3 lies 300 ms after sample 0.
TrendSample sampleAt(int i) {
    TrendSample s;
    s.timeMs = 1'700'000'000'000 + 100LL * i;
    s.values = {24.0 + i * 0.01, double(i % 3000), -2147483648.0 + i, double(-i), 1500.5};
    // The cast keeps the low 16 bits: 1771 * 37 = 65527 still fits, 1772 * 37 = 65564 wraps to 28.
    s.status = static_cast<quint16>(i * 37);
    return s;
}

// Builds a file in memory: the header, then one record per sample, with a marker right after each
// sample whose index leaves 3 when divided by 7. A caller that passes a list gets the markers in
// file order; 50 samples give 7 markers and so 57 records.
QByteArray recording(int samples, std::vector<TrendMarker>* markers = nullptr) {
    TrendFileHeader header;
    header.startMs = sampleAt(0).timeMs;
    header.utcOffsetSec = 3600;
    header.intervalMs = 100;
    QByteArray bytes = EncodeTrendHeader(header);
    for (int i = 0; i < samples; ++i) {
        bytes += EncodeTrendSample(sampleAt(i));
        if (i % 7 == 3) {
            const TrendMarker m{sampleAt(i).timeMs, i % kTrendChannelCount,
                                static_cast<MarkerCause>(i % 4), i * 1.5};
            if (markers) markers->push_back(m);
            bytes += EncodeTrendMarker(m);
        }
    }
    return bytes;
}

// Holds what one reading delivered. Samples and markers arrive through separate callbacks and go
// into separate lists, so each list keeps its own order but not how the two were interleaved.
struct Read {
    TrendFileReport report;
    std::vector<TrendSample> samples;
    std::vector<TrendMarker> markers;
};

Read readBytes(const QByteArray& bytes) {
    // The folder is deleted when this function returns, so what a test wants to look at must be in
    // the result before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mvxtrend"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes QFile's buffer; without it the reader could see a shorter file.
    file.close();
    Read r;
    r.report = ReadTrendFile(
        path, [&](const TrendSample& s) { r.samples.push_back(s); },
        [&](const TrendMarker& m) { r.markers.push_back(m); });
    return r;
}

} // namespace

TEST(TrendFile, RoundTripKeepsEverySampleAndMarker) {
    std::vector<TrendMarker> markers;
    const Read r = readBytes(recording(10000, &markers)); // more than one read chunk
    ASSERT_TRUE(r.report.ok());
    EXPECT_FALSE(r.report.truncatedTail);
    EXPECT_EQ(r.report.header.version, kTrendFileVersion);
    EXPECT_EQ(r.report.header.startMs, sampleAt(0).timeMs);
    EXPECT_EQ(r.report.header.utcOffsetSec, 3600);
    EXPECT_EQ(r.report.header.intervalMs, 100);
    ASSERT_EQ(r.samples.size(), 10000u);
    for (int i = 0; i < 10000; ++i) {
        const TrendSample want = sampleAt(i);
        ASSERT_EQ(r.samples[size_t(i)].timeMs, want.timeMs) << i;
        ASSERT_EQ(r.samples[size_t(i)].values, want.values) << i;
        ASSERT_EQ(r.samples[size_t(i)].status, want.status) << i;
    }
    ASSERT_EQ(r.markers.size(), markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(r.markers[i].timeMs, markers[i].timeMs);
        EXPECT_EQ(r.markers[i].channel, markers[i].channel);
        EXPECT_EQ(r.markers[i].cause, markers[i].cause);
        EXPECT_EQ(r.markers[i].value, markers[i].value);
    }
}

TEST(TrendFile, ExtremeValuesSurvive) {
    TrendSample s;
    s.timeMs = -1;
    s.values = {std::numeric_limits<double>::max(), -0.0, std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::denorm_min(), std::nan("")};
    s.status = 0xFFFF;
    const Read r = readBytes(EncodeTrendHeader({}) + EncodeTrendSample(s));
    ASSERT_TRUE(r.report.ok());
    ASSERT_EQ(r.samples.size(), 1u);
    EXPECT_EQ(r.samples[0].timeMs, -1);
    EXPECT_EQ(r.samples[0].values[0], s.values[0]);
    // -0.0 equals 0.0, so a comparison would miss a lost sign.
    EXPECT_TRUE(std::signbit(r.samples[0].values[1]));
    EXPECT_TRUE(std::isinf(r.samples[0].values[2]));
    EXPECT_EQ(r.samples[0].values[3], s.values[3]);
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct value.
    EXPECT_TRUE(std::isnan(r.samples[0].values[4]));
    EXPECT_EQ(r.samples[0].status, 0xFFFF);
}

// A killed tool: the file ends anywhere inside its last record.
TEST(TrendFile, ACutLastRecordIsDroppedAndTheRestKept) {
    const QByteArray whole = recording(50);
    // The cuts run from one missing byte to one remaining byte of the last record.
    for (int cut : {1, 8, 30, kTrendRecordSize - 1}) {
        const Read r = readBytes(whole.left(whole.size() - cut));
        EXPECT_TRUE(r.report.ok()) << cut;
        EXPECT_TRUE(r.report.truncatedTail) << cut;
        // 56 here: 50 samples and 7 markers make 57 records, and the cut one, sample 49, is not
        // counted.
        EXPECT_EQ(r.report.samples + r.report.markers,
                  (whole.size() - kTrendHeaderSize) / kTrendRecordSize - 1)
            << cut;
    }
}

TEST(TrendFile, MalformedFilesAreRefusedWithTheirReason) {
    const QByteArray good = recording(20);
    QByteArray newer = good;
    // The check sum is left as it was, and still the answer must be NewerVersion, not BadHeader.
    newer[8] = 2;
    QByteArray badSize = good;
    badSize[12] = 40;
    QByteArray headerSum = good;
    headerSum[20] = char(headerSum[20] ^ 0x01);
    QByteArray flipped = good;
    // Record 5 is sample 4, because the marker after sample 3 takes a record of its own.
    flipped[kTrendHeaderSize + 5 * kTrendRecordSize + 20] ^= 0x40;
    QByteArray badKind = good;
    badKind[kTrendHeaderSize + 2 * kTrendRecordSize] = 9;
    struct Case {
        const char* name;
        QByteArray bytes;
        TrendFileProblem problem;
        // Counts records of both kinds that must be delivered before the fault: for record 5 these
        // are samples 0 to 3 and one marker.
        qint64 samplesBefore;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, TrendFileProblem::NotATrendFile, 0},
        {"text file", "Zeit;Wert\n1;2\n", TrendFileProblem::NotATrendFile, 0},
        {"magic only", good.left(8), TrendFileProblem::BadHeader, 0},
        {"half a header", good.left(20), TrendFileProblem::BadHeader, 0},
        {"newer version", newer, TrendFileProblem::NewerVersion, 0},
        {"other record size", badSize, TrendFileProblem::BadHeader, 0},
        {"header check sum", headerSum, TrendFileProblem::BadHeader, 0},
        {"flipped bit in record 5", flipped, TrendFileProblem::BadRecord, 5},
        {"unknown record kind", badKind, TrendFileProblem::BadRecord, 2},
    };
    for (const Case& c : cases) {
        const Read r = readBytes(c.bytes);
        EXPECT_EQ(r.report.problem, c.problem) << c.name;
        EXPECT_EQ(qint64(r.samples.size() + r.markers.size()), c.samplesBefore) << c.name;
        if (c.problem == TrendFileProblem::BadRecord) {
            // Record numbers start at 0, so the number of the bad record equals the count of good
            // ones before it.
            EXPECT_EQ(r.report.badRecord, c.samplesBefore) << c.name;
        }
    }
}

TEST(TrendFile, AMissingFileSaysWhy) {
    const TrendFileReport r =
        ReadTrendFile(QStringLiteral("/nonexistent/folder/x.mvxtrend"), nullptr, nullptr);
    EXPECT_EQ(r.problem, TrendFileProblem::Open);
    EXPECT_FALSE(r.detail.isEmpty());
}

TEST(TrendFile, SamplesAreReadByRecordIndexSkippingMarkers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mvxtrend"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(recording(30)); // markers after samples 3, 10, 17, 24
    file.close();
    // Records 3..6: sample 3, the marker, samples 4 and 5.
    const std::vector<TrendSample> got = ReadTrendSamples(path, 3, 4);
    // The count of 4 is in records and the marker uses up one, so three samples come back.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].timeMs, sampleAt(3).timeMs);
    EXPECT_EQ(got[2].timeMs, sampleAt(5).timeMs);
    EXPECT_TRUE(ReadTrendSamples(path, 1000, 5).empty()) << "past the end";
    EXPECT_TRUE(ReadTrendSamples(path, -1, 5).empty());
}
