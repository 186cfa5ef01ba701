/*
 * Opens a master and slave descriptor pair and puts the slave into raw mode. Both public open
 * calls first close any earlier pair and then run openPair. A failing step there goes through
 * fail, which records the system's error text and closes whatever was already opened.
 */
#include "sim/pseudo_terminal.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

bool makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    // With VMIN 1 and VTIME 0 a blocking read waits without a time limit until at least one byte
    // has arrived.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

PseudoTerminal::~PseudoTerminal() {
    close();
}

bool PseudoTerminal::open() {
    close();
    return openPair();
}

bool PseudoTerminal::openAvoiding(const std::string& avoid) {
    close();
    if (!openPair()) return false;
    if (m_slavePath != avoid) return true;
    // The freed number came back: take the next one while this pair still holds it.
    const int heldMaster = m_master;
    const int heldSlave = m_slave;
    // From here only the two locals own the old pair. If openPair fails, its close() must not
    // close these descriptors, as they are closed below.
    m_master = m_slave = -1;
    const bool opened = openPair();
    ::close(heldSlave);
    ::close(heldMaster);
    return opened;
}

bool PseudoTerminal::openPair() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) return fail("posix_openpt");
    if (grantpt(m_master) != 0) return fail("grantpt");
    if (unlockpt(m_master) != 0) return fail("unlockpt");
    std::array<char, 128> name{};
    if (ptsname_r(m_master, name.data(), name.size()) != 0) return fail("ptsname_r");
    m_slavePath = name.data();
    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) return fail("open slave");
    // Raw before anyone writes: an echoing line would hand the master its own bytes back.
    if (!makeRaw(m_slave)) return fail("tcsetattr");
    return true;
}

void PseudoTerminal::close() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
    m_slave = m_master = -1;
    m_slavePath.clear();
}

bool PseudoTerminal::fail(const char* what) {
    // The text is built before close(), because closing can overwrite errno.
    m_error = std::string(what) + ": " + std::strerror(errno);
    close();
    return false;
}

} // namespace sim
