// A pseudo-terminal whose far end the test plays by hand: the code under test opens
// devicePath() as its serial port, the test writes and reads the other side.
#pragma once

#include "sim/pseudo_terminal.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PtyPair {
public:
    // Opens the pair; check isOpen().
    PtyPair();
    bool isOpen() const { return m_pty.isOpen(); }
    const std::string& devicePath() const { return m_pty.slavePath(); }

    // Sends bytes as the far end would. Returns false if the terminal refused them.
    bool send(std::span<const uint8_t> bytes);
    // What the port user sent: up to count bytes, waiting at most `timeout` for them.
    std::vector<uint8_t> receive(size_t count, std::chrono::milliseconds timeout);

private:
    sim::PseudoTerminal m_pty;
};
