// A long line drawn with few points and no lost peak: the samples are cut into columns (one a
// pixel column, or a few), and each column keeps its lowest and its highest sample in the order
// they come. Free of widgets.
#pragma once

#include <span>
#include <vector>

struct EnvelopePoints {
    std::vector<double> x; // rising
    std::vector<double> y;
};

// y[i] at x = i * xScale, cut into `columns` equal runs of samples. A line of at most
// 2 * columns samples comes back whole. At most 2 * columns points otherwise.
EnvelopePoints MinMaxEnvelope(std::span<const double> y, double xScale, int columns);
