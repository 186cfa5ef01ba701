/*
 * Plays the far end of a serial line from a pseudo-terminal's master side, sending raw bytes and
 * collecting an expected number within a time limit.
 */
#include "support/pty_pair.h"

#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair() {
    m_pty.open();
}

bool PtyPair::send(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.masterFd(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::vector<uint8_t> PtyPair::receive(size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::vector<uint8_t> bytes(count);
    size_t stored = 0;
    while (stored < count) {
        // Each poll gets only what is left of the one deadline. Rounding up turns 0.4 ms into 1
        // ms, where cutting off would give 0 and end the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{m_pty.masterFd(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(m_pty.masterFd(), bytes.data() + stored, count - stored);
        if (n <= 0) break;
        stored += static_cast<size_t>(n);
    }
    // With 8 bytes wanted and 5 received in time, the caller gets a vector of 5.
    bytes.resize(stored);
    return bytes;
}
