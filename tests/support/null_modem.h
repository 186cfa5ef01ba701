// Two pseudo-terminals joined like a null-modem cable: what one side's user writes, the
// other side's user reads. Lets two programs that each open a device path talk to each other.
#pragma once

#include "sim/pseudo_terminal.h"

#include <atomic>
#include <string>
#include <thread>

class NullModem {
public:
    // Opens both terminals and starts relaying; check isOpen().
    NullModem();
    ~NullModem();
    NullModem(const NullModem&) = delete;
    NullModem& operator=(const NullModem&) = delete;

    bool isOpen() const { return m_relay.joinable(); }
    const std::string& endA() const { return m_a.slavePath(); }
    const std::string& endB() const { return m_b.slavePath(); }

private:
    void relay();

    sim::PseudoTerminal m_a;
    sim::PseudoTerminal m_b;
    int m_wakeFd = -1;
    std::thread m_relay;
};
