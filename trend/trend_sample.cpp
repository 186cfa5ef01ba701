/*
 * Maps a channel number to a live value or a status bit, as a double.
 */
#include "trend/trend_sample.h"

double TrendSample::channel(int c) const {
    if (c >= 0 && c < kTrendValueCount) return values[static_cast<size_t>(c)];
    if (!IsBitChannel(c)) return 0.0;
    // Channel 7 is entry 2 of the table, so it reads bit 5.
    const int bit = kTrendStatusBits[static_cast<size_t>(c - TREND_FIRST_BIT)];
    return (status >> bit) & 1u ? 1.0 : 0.0;
}
