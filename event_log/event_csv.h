// An event list as CSV for the user: a header row, then time of day, kind and text, each field
// written by the one CSV field writer.
#pragma once

#include "event_log/event_log.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// headers: the three column titles; kindName: the kind as the user reads it.
std::string EventCsv(const std::vector<EventEntry>& entries,
                     const std::array<std::string, 3>& headers,
                     const std::function<std::string(EventKind)>& kindName);
