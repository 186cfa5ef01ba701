/*
 * Thins a sampled line for drawing by keeping the lowest and highest sample of each run, in one
 * pass over the data.
 */
#include "platform/ui/envelope.h"

#include <algorithm>

namespace {

void take(EnvelopePoints* out, std::span<const double> y, size_t i, double xScale) {
    out->x.push_back(static_cast<double>(i) * xScale);
    out->y.push_back(y[i]);
}

} // namespace

EnvelopePoints MinMaxEnvelope(std::span<const double> y, double xScale, int columns) {
    EnvelopePoints out;
    const size_t count = y.size();
    const size_t runs = static_cast<size_t>(std::max(columns, 1));
    if (count <= 2 * runs) {
        for (size_t i = 0; i < count; ++i)
            take(&out, y, i, xScale);
        return out;
    }
    out.x.reserve(2 * runs);
    out.y.reserve(2 * runs);
    for (size_t run = 0; run < runs; ++run) {
        // Integer division spreads the remainder and leaves no gap or overlap: 10 samples in 3
        // runs split at 0, 3, 6 and 10.
        const size_t first = run * count / runs;
        const size_t end = (run + 1) * count / runs;
        size_t low = first;
        size_t high = first;
        for (size_t i = first + 1; i < end; ++i) {
            if (y[i] < y[low]) low = i;
            if (y[i] > y[high]) high = i;
        }
        take(&out, y, std::min(low, high), xScale);
        // A flat run adds one point, not two.
        if (low != high) take(&out, y, std::max(low, high), xScale);
    }
    return out;
}
