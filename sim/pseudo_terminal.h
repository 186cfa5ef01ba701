// A pseudo-terminal in raw mode: the far end of a serial line. Whoever opens slavePath() gets
// a serial port; the owner talks through masterFd(). The slave side is held open as well, so
// the master never sees a hang-up while a port user closes and reopens the device.
#pragma once

#include <string>

namespace sim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair (posix_openpt, grantpt, unlockpt) with both sides raw, no echo. Returns
    // false, with errorText() set, when the system refuses.
    bool open();
    // As open(), but never on the device path `avoid` (a replugged adapter gets a new name).
    bool openAvoiding(const std::string& avoid);
    void close();
    bool isOpen() const { return m_master >= 0; }

    int masterFd() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }
    const std::string& errorText() const { return m_error; }

private:
    bool openPair();
    bool fail(const char* what);

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::string m_error;
};

} // namespace sim
