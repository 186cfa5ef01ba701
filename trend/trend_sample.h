// One sample of the live trend: the five live values as the live band shows them (scaled,
// signed) and register 3 with the six status bits, at the local time the block arrived.
// Channels 0..4 are the values, 5..10 the status bits in the live band's order.
#pragma once

#include <QtGlobal>

#include <array>

inline constexpr int kTrendValueCount = 5;
inline constexpr int kTrendChannelCount = 11;
// Bits of register 3 shown as digital lanes, in the order of channels 5..10.
inline constexpr std::array<int, 6> kTrendStatusBits{1, 3, 5, 8, 9, 10};

enum TrendChannel : int {
    TREND_SUPPLY = 0,
    TREND_SPEED = 1,
    TREND_POSITION = 2,
    TREND_FOLLOWING_ERROR = 3,
    TREND_CURRENT = 4,
    TREND_FIRST_BIT = 5,
};

struct TrendSample {
    qint64 timeMs = 0; // milliseconds since 1970-01-01 UTC
    std::array<double, kTrendValueCount> values{};
    quint16 status = 0; // register 3

    // The value of a channel; a status bit as 0 or 1. Out of range: 0.
    double channel(int c) const;
};

inline bool IsBitChannel(int c) {
    return c >= TREND_FIRST_BIT && c < kTrendChannelCount;
}

// What placed a marker.
enum class MarkerCause : quint16 { Above = 0, Below = 1, BitRose = 2, BitFell = 3 };

struct TrendMarker {
    qint64 timeMs = 0;
    int channel = 0;
    MarkerCause cause = MarkerCause::Above;
    double value = 0.0; // the value that crossed the limit, or the bit's new state
};
