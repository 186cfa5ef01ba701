/*
 * Keeps the listeners in the order they were added and calls them one after another inside
 * PublishLiveBlock. Ids start at 1, so a caller can use 0 for "not listening", as the trend
 * recording does.
 */
#include "commissioning/live_feed.h"

#include <utility>
#include <vector>

namespace {

struct Entry {
    int id;
    LiveBlockListener listener;
};

std::vector<Entry> listeners;
int nextId = 1;

} // namespace

int AddLiveBlockListener(LiveBlockListener listener) {
    listeners.push_back({nextId, std::move(listener)});
    return nextId++;
}

void RemoveLiveBlockListener(int id) {
    std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
}

void PublishLiveBlock(const LiveBlock& block) {
    const std::vector<Entry> now = listeners; // a listener may add or remove listeners
    for (const Entry& e : now)
        if (e.listener) e.listener(block);
}

void ResetLiveFeed() {
    listeners.clear();
    nextId = 1;
}
