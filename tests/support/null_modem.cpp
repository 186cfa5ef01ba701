/*
 * A relay thread copies bytes between the master sides of two pseudo-terminals. It starts only if
 * the event descriptor and both terminals opened, which is why isOpen() can ask whether the thread
 * exists. The destructor wakes it through that descriptor and joins it before closing it.
 */
#include "support/null_modem.h"

#include <array>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Moves what is waiting on `from` to `to`.
void forward(int from, int to) {
    std::array<uint8_t, 512> buffer{};
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    // One write may take fewer bytes than offered, so the rest is offered again. If the read gave
    // 0 or -1, the loop does not run.
    for (ssize_t done = 0; done < n;) {
        const ssize_t written = ::write(to, buffer.data() + done, static_cast<size_t>(n - done));
        if (written <= 0) return;
        done += written;
    }
}

} // namespace

NullModem::NullModem() {
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd >= 0 && m_a.open() && m_b.open()) m_relay = std::thread(&NullModem::relay, this);
}

NullModem::~NullModem() {
    if (m_relay.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
        m_relay.join();
    }
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void NullModem::relay() {
    for (;;) {
        std::array<pollfd, 3> fds{
            {{m_a.masterFd(), POLLIN, 0}, {m_b.masterFd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
        // Without a time-out, an idle relay sleeps here until the wake descriptor ends it.
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[2].revents) return;
        if (fds[0].revents & POLLIN) forward(m_a.masterFd(), m_b.masterFd());
        if (fds[1].revents & POLLIN) forward(m_b.masterFd(), m_a.masterFd());
    }
}
