// The trend's cursor readout: the time and the shown channels' values at each cursor, and the
// differences cursor 2 - cursor 1, with the numbers in the language's form.
#pragma once

#include "trend/trend_sample.h"

#include <QString>

#include <optional>
#include <vector>

struct TrendReadoutChannel {
    int channel;
    QString name;
};

// "C1 12:00:01.200 name=value …   C2 …   Δt=… s Δname=…"; an empty cursor is left out.
QString TrendReadoutText(const std::optional<TrendSample>& c1, const std::optional<TrendSample>& c2,
                         const std::vector<TrendReadoutChannel>& channels);
