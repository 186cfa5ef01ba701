/*
 * Keeps the latest captures, newest first, up to a fixed limit, and remembers which are marked as
 * overlays. Ids tie entries, overlay marks and the current capture together; they keep counting
 * up, even after clear(). The pointers handed out lead into the stored entries and end with them.
 */
#include "captures/capture_history.h"

int CaptureHistory::add(Capture capture, bool current) {
    const int id = m_nextId++;
    if (current) m_current = id;
    m_entries.push_front({id, std::move(capture)});
    while (m_entries.size() > static_cast<size_t>(kCaptureHistoryLimit)) {
        // The mark goes with its entry, so m_overlays holds no id of a dropped capture.
        m_overlays.erase(m_entries.back().id);
        m_entries.pop_back();
    }
    return id;
}

const Capture* CaptureHistory::newest() const {
    return m_entries.empty() ? nullptr : &m_entries.front().capture;
}

const Capture* CaptureHistory::newestOf(CaptureKind kind) const {
    for (const KeptCapture& kept : m_entries) {
        if (kept.capture.kind == kind) return &kept.capture;
    }
    return nullptr;
}

const Capture* CaptureHistory::find(int id) const {
    for (const KeptCapture& kept : m_entries) {
        if (kept.id == id) return &kept.capture;
    }
    return nullptr;
}

void CaptureHistory::setOverlay(int id, bool shown) {
    if (!shown) {
        m_overlays.erase(id);
    } else if (find(id)) {
        m_overlays.insert(id);
    }
}

std::vector<const KeptCapture*> CaptureHistory::overlays() const {
    std::vector<const KeptCapture*> shown;
    for (const KeptCapture& kept : m_entries) {
        // The current capture is left out even when marked; its mark stays for when another
        // becomes current.
        if (kept.id != m_current && m_overlays.contains(kept.id)) shown.push_back(&kept);
    }
    return shown;
}

void CaptureHistory::clear() {
    m_current = 0;
    m_entries.clear();
    m_overlays.clear();
}

CaptureHistory& Captures() {
    static CaptureHistory history;
    return history;
}
