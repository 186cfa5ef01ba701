/*
 * Measures the rate over a sliding window of arrival times: 21 blocks spanning 5000 ms are 20
 * intervals, so 4 Hz.
 */
#include "trend/rate_meter.h"

void RateMeter::arrived(qint64 ms) {
    m_times.push_back(ms);
    if (m_times.size() > kKept) m_times.pop_front();
}

double RateMeter::hz() const {
    if (m_times.size() < 2 || m_times.back() <= m_times.front()) return 0.0;
    return 1000.0 * double(m_times.size() - 1) / double(m_times.back() - m_times.front());
}
