// The tally of a link test at one baud rate: what each read came back with, its round trip,
// and the verdict. Pure code, fed by morvex linktest.
#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

// How one read ended.
enum class ReadEnd { Answer, TimeOut, CrcError, Exception, Other };

// The end of a read from its Modbus result and the bytes that arrived (answerLength).
ReadEnd ReadEndOf(int result, int answerLength);

class LinkTally {
public:
    explicit LinkTally(int baudRate) : m_baud(baudRate) {}
    void add(ReadEnd end, double roundTripMs);
    int baudRate() const { return m_baud; }
    int reads() const { return static_cast<int>(m_ends.size()); }
    int count(ReadEnd end) const;
    // Every read answered well.
    bool reliable() const { return reads() > 0 && count(ReadEnd::Answer) == reads(); }
    // The q-quantile (0..1) of the answered reads' round trips in ms (nearest rank); 0 with none.
    double roundTripQuantile(double q) const;
    QJsonObject json() const;

private:
    int m_baud;
    std::vector<ReadEnd> m_ends;
    std::vector<double> m_answeredMs;
};

// "reliable at 9600, 115200, errors at 230400"; "no baud rate tested" with none.
QString LinkVerdict(const std::vector<LinkTally>& tallies);
