// A trend recording for the tests to reopen: samples 100 ms apart from a fixed start, written by
// the tool's own recorder.
#pragma once

#include "trend/trend_recorder.h"

#include <QString>

#include <functional>

// Writes `count` samples to path; fill, when given, sets sample i's values and status bits.
// Returns whether the recorder could start the file.
inline bool WriteTrendRecording(const QString& path, int count,
                                const std::function<void(int i, TrendSample& s)>& fill = {}) {
    TrendRecorder recorder;
    if (!recorder.start(path, {}).ok()) return false;
    for (int i = 0; i < count; ++i) {
        TrendSample s;
        s.timeMs = 1'700'000'000'000 + 100 * i;
        if (fill) fill(i, s);
        recorder.add(s);
    }
    return true;
}
