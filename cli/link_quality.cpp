/*
 * Sorts the outcome of each read into one of five ends, keeps the ends per baud rate and condenses
 * them into counts, quantiles, JSON and a verdict line. A caller passes what ReadEndOf returns to
 * LinkTally::add and asks for the figures afterwards. They are computed from the stored ends at
 * each call, and LinkVerdict splits several tallies by reliable().
 */
#include "cli/link_quality.h"

#include "modbus/rtu_frame.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

ReadEnd ReadEndOf(int result, int answerLength) {
    if (result == kMbOk) return ReadEnd::Answer;
    if (IsExceptionResult(result)) return ReadEnd::Exception;
    if (result == kMbCrcMismatch) return ReadEnd::CrcError;
    // A wrong length is a time-out only when no byte came; an answer cut off after 3 bytes ends as
    // Other.
    if (result == kMbWrongLength && answerLength == 0) return ReadEnd::TimeOut;
    return ReadEnd::Other; // cut short, another slave, a port error
}

void LinkTally::add(ReadEnd end, double roundTripMs) {
    m_ends.push_back(end);
    // Failed reads leave no time here, so a long wait for nothing does not stretch the quantiles.
    if (end == ReadEnd::Answer) m_answeredMs.push_back(roundTripMs);
}

int LinkTally::count(ReadEnd end) const {
    return static_cast<int>(std::count(m_ends.begin(), m_ends.end(), end));
}

double LinkTally::roundTripQuantile(double q) const {
    if (m_answeredMs.empty()) return 0.0;
    std::vector<double> sorted = m_answeredMs;
    std::sort(sorted.begin(), sorted.end());
    // With 5 times and q 0.5 the rank is ceil(2.5) = 3, index 2, the middle one. The clamp keeps q
    // 0 at the first entry instead of index -1.
    const double rank = std::ceil(q * static_cast<double>(sorted.size()));
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, double(sorted.size()))) - 1;
    return sorted[index];
}

QJsonObject LinkTally::json() const {
    return {{"baud", m_baud},
            {"reads", reads()},
            {"answers", count(ReadEnd::Answer)},
            {"timeouts", count(ReadEnd::TimeOut)},
            {"crcErrors", count(ReadEnd::CrcError)},
            {"exceptions", count(ReadEnd::Exception)},
            {"otherErrors", count(ReadEnd::Other)},
            {"medianMs", roundTripQuantile(0.5)},
            {"p99Ms", roundTripQuantile(0.99)},
            {"reliable", reliable()}};
}

QString LinkVerdict(const std::vector<LinkTally>& tallies) {
    QStringList good;
    QStringList bad;
    for (const LinkTally& t : tallies)
        (t.reliable() ? good : bad).append(QString::number(t.baudRate()));
    QStringList parts;
    if (!good.isEmpty()) parts << QStringLiteral("reliable at ") + good.join(QStringLiteral(", "));
    if (!bad.isEmpty()) parts << QStringLiteral("errors at ") + bad.join(QStringLiteral(", "));
    return parts.isEmpty() ? QStringLiteral("no baud rate tested")
                           : parts.join(QStringLiteral(", "));
}
