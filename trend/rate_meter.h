// The rate a trend actually gets: from the arrival times of the last blocks.
#pragma once

#include <QtGlobal>

#include <deque>

class RateMeter {
public:
    static constexpr size_t kKept = 21; // 20 intervals

    void arrived(qint64 ms);
    void restart() { m_times.clear(); }
    // Blocks per second over the blocks kept; 0 before two have come.
    double hz() const;

private:
    std::deque<qint64> m_times;
};
