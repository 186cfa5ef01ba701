// Listeners to the live block: every block the status poll reads (registers 2..9) reaches each
// listener after the window has shown it, in the order the listeners were added.
#pragma once

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>

struct LiveBlock {
    QDateTime readAt;                  // local time the answer arrived
    std::array<std::uint16_t, 8> regs; // registers 2..9 as read
    std::uint16_t reg(int address) const { return regs[static_cast<std::size_t>(address - 2)]; }
};

using LiveBlockListener = std::function<void(const LiveBlock&)>;

// Returns an id for RemoveLiveBlockListener.
int AddLiveBlockListener(LiveBlockListener listener);
void RemoveLiveBlockListener(int id);

// Hands a block to every listener; a listener added or removed meanwhile takes effect next time.
void PublishLiveBlock(const LiveBlock& block);

// Removes every listener (program-state reset).
void ResetLiveFeed();
