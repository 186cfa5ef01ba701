// The two cursors' readout: which sample each cursor reads, its time and both channels'
// values there, and the differences cursor 2 - cursor 1. Free of widgets.
#pragma once

#include <QString>

#include <optional>
#include <vector>

// The nearest sample to x, held to 0..count-1; -1 when there are no samples.
int SnapToSample(double x, int count);
// The sample cursor 1 reads at x: x truncated, held to 0..count-1; -1 when there are none.
int TruncatedSample(double x, int count);

struct CursorReading {
    int index = -1; // -1: the cursor reads nothing (not placed, no samples)
    double time = 0.0;
    std::optional<double> a;
    std::optional<double> b;
};

struct CursorReadout {
    CursorReading c1;
    CursorReading c2;
    std::optional<double> dt, dA, dB; // cursor 2 - cursor 1, where both read a value
};

// Reads channel a and b (either may be empty) at sample indices i1 and i2 (-1: not placed);
// times are index * msPerSample.
CursorReadout ReadCursors(const std::vector<double>& a, const std::vector<double>& b, int i1,
                          int i2, double msPerSample);
// One line: "C1 t=… A=… B=…   C2 …   Δt=… ΔA=… ΔB=…" ("–" for what is not there), the
// numbers with a decimal comma when decimalComma is set.
QString FormatReadout(const CursorReadout& readout, bool decimalComma = false);
