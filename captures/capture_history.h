// The captures of this session: the last 20 in memory, newest first, each with an id that
// stays its own while newer ones arrive. One is current (the one the graph shows); any other
// can be marked to overlay it.
#pragma once

#include "captures/capture.h"

#include <deque>
#include <set>

inline constexpr int kCaptureHistoryLimit = 20;

struct KeptCapture {
    int id = 0;
    Capture capture;
};

class CaptureHistory {
public:
    // Keeps the capture as the newest, and as the current one unless told otherwise (a capture
    // loaded from a file); drops the oldest past the limit. Returns its id.
    int add(Capture capture, bool current = true);
    const std::deque<KeptCapture>& entries() const { return m_entries; }
    const Capture* newest() const;
    // The capture the graph shows, or nullptr (none yet, or dropped past the limit).
    const Capture* current() const { return find(m_current); }
    int currentId() const { return m_current; }
    // The newest capture of that kind, or nullptr.
    const Capture* newestOf(CaptureKind kind) const;
    const Capture* find(int id) const;

    // Overlays: earlier captures drawn faded over the current (newest) one.
    void setOverlay(int id, bool shown);
    bool isOverlay(int id) const { return m_overlays.contains(id); }
    // The overlaid captures, newest first; never the current capture itself.
    std::vector<const KeptCapture*> overlays() const;
    void clearOverlays() { m_overlays.clear(); }
    void clear();

private:
    std::deque<KeptCapture> m_entries;
    std::set<int> m_overlays;
    int m_nextId = 1;
    int m_current = 0;
};

// The program's one history.
CaptureHistory& Captures();
