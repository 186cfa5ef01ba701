// How long the event loop goes without a turn: the benchmarks' one measure of a stalled window.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

// The largest gap between the ticks of a 10 ms timer while `work` runs, in ms.
inline double longestGapMs(const std::function<void()>& work) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start(10);
    clock.start();
    work();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

// Prints one figure: what was measured (padded to `width`), its longest gap, and "(over 50)"
// where it misses the goal of 50 ms.
inline void reportGap(int width, const char* what, double gapMs) {
    std::printf("%-*s longest gap %7.1f ms %s\n", width, what, gapMs,
                gapMs < 50.0 ? "" : "(over 50)");
}
