/*
 * Runs a simulated drive on a pseudo-terminal, so that a master can open its slave path like a
 * serial port. One thread, in serve, gathers bytes into frames, has the register model answer
 * them, applies the planned fault and writes the answer back, paced if a baud rate is set. Public
 * calls come from other threads, so m_mutex guards the model, fault plan, options and log; it is
 * released while an answer is sent. Framing and pacing run on the steady clock, whereas the
 * model's times come from DriveNow, which a test may move ahead.
 */
#include "sim/drive_sim.h"

#include "sim/drive_clock.h"
#include "sim/drive_registers.h"
#include "sim/rtu_slave.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// A pseudo-terminal has no line timing: one write of a master can arrive in pieces a few
// milliseconds apart, so the gap that ends a broken frame is generous.
constexpr std::chrono::milliseconds kFrameGap{20};
constexpr std::chrono::milliseconds kIdlePoll{200};

// Rounds up, because 0.4 ms cut down to 0 would make poll return at once, over and over, until the
// deadline passed. A wait of 20 ms stays 20; one of 500 ms is capped at 200.
int pollTimeout(SimClock::time_point now, SimClock::time_point deadline) {
    if (deadline <= now) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return static_cast<int>(std::min<long long>(ms, kIdlePoll.count()));
}

// A write may take only part of the bytes, so the loop goes on from where it stopped and counts
// each piece as sent. A signal is retried; any other failure returns false.
bool writeAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        NoteBytesSentOut(static_cast<uint64_t>(n));
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// The termios speeds are codes, not rates, hence the table. A speed not listed gives 0, which
// matches no wanted rate in lineSpeedFits.
long BaudOfSpeed(unsigned speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

DriveSim::DriveSim(DriveSimOptions options)
    : m_options(std::move(options)), m_model(m_options.model, DriveNow()), m_assembler(kFrameGap) {
    m_faults.setPlan(m_options.faults);
    if (m_options.liveValuesHeld) {
        // Each live value stays as it is at the start, so that two runs of the same commands
        // see the same answers.
        for (int reg = kSupplyRegister; reg <= kLastLiveRegister; ++reg)
            m_model.set(reg, m_model.value(reg));
    }
}

// The thread uses this object's members and must be joined before they go.
DriveSim::~DriveSim() {
    stop();
}

std::string DriveSim::start() {
    return startOn({});
}

// Returns the slave path, or an empty string with the reason in m_error. The running check comes
// before the lock because devicePath takes the same mutex. The model is not rebuilt here, so
// register values last through a stop and a new start.
std::string DriveSim::startOn(const std::string& avoid) {
    if (running()) return devicePath();
    std::lock_guard lock(m_mutex);
    if (!m_pty.openAvoiding(avoid)) {
        m_error = m_pty.errorText();
        return {};
    }
    // Made anew for each run: the signal that stop writes is never read back, so an old descriptor
    // would end every wait at once.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0 || !makeLink()) {
        if (m_error.empty()) m_error = std::string("eventfd: ") + std::strerror(errno);
        if (m_wakeFd >= 0) ::close(m_wakeFd);
        m_wakeFd = -1;
        m_pty.close();
        return {};
    }
    m_stopping = false;
    m_thread = std::thread(&DriveSim::serve, this);
    return m_pty.slavePath();
}

// The thread is joined before the mutex is taken, since handle and transmit lock it too and a join
// under the lock could wait forever. The descriptors are closed only after the join, when the
// thread no longer polls them.
void DriveSim::stop() {
    if (!running()) return;
    m_stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    std::lock_guard lock(m_mutex);
    if (!m_options.linkPath.empty()) ::unlink(m_options.linkPath.c_str());
    ::close(m_wakeFd);
    m_wakeFd = -1;
    m_pty.close();
}

// Keeps the path for replug before stop closes the terminal. The inner block releases the mutex,
// which stop locks again.
void DriveSim::unplug() {
    if (!running()) return;
    {
        std::lock_guard lock(m_mutex);
        m_unpluggedPath = m_pty.slavePath();
        if (!m_options.linkPath.empty()) ::unlink(m_options.linkPath.c_str());
    }
    stop();
}

std::string DriveSim::replug() {
    std::string avoid;
    {
        std::lock_guard lock(m_mutex);
        avoid = m_unpluggedPath;
    }
    return startOn(avoid);
}

std::string DriveSim::devicePath() const {
    std::lock_guard lock(m_mutex);
    return m_pty.slavePath();
}

std::string DriveSim::errorText() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

// Advances the model first, so a command that has come due and the live values show even when no
// request arrived. A register outside the map reads 0.
uint16_t DriveSim::registerValue(int reg) {
    if (reg < 0 || reg >= kDriveRegisterCount) return 0;
    std::lock_guard lock(m_mutex);
    m_model.advance(DriveNow());
    return m_model.value(reg);
}

void DriveSim::setRegister(int reg, uint16_t value) {
    if (reg < 0 || reg >= kDriveRegisterCount) return;
    std::lock_guard lock(m_mutex);
    m_model.set(reg, value);
}

void DriveSim::setFaultPlan(const FaultPlan& plan) {
    std::lock_guard lock(m_mutex);
    m_faults.setPlan(plan);
}

void DriveSim::setBaudRate(long baud) {
    std::lock_guard lock(m_mutex);
    m_options.baudRate = baud;
}

std::vector<ReceivedFrame> DriveSim::requestLog() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

void DriveSim::clearRequestLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

// Runs with m_mutex held by startOn. Having no link path counts as success.
bool DriveSim::makeLink() {
    const std::string& link = m_options.linkPath;
    if (link.empty()) return true;
    ::unlink(link.c_str()); // a link left by an earlier run
    if (::symlink(m_pty.slavePath().c_str(), link.c_str()) == 0) return true;
    m_error = "symlink " + link + ": " + std::strerror(errno);
    return false;
}

void DriveSim::serve() {
    while (!m_stopping) {
        // Busy while a request is half-received; the last answer, if any, is on the line.
        NoteDriveBusy(m_assembler.silenceDeadline().has_value());
        const auto now = SimClock::now();
        if (waitForInput(now)) readInput();
        // One read can complete several frames, so all that are ready are handled before the next
        // wait.
        while (auto frame = m_assembler.take(SimClock::now()))
            handle(*frame, m_assembler.lastArrival());
    }
    NoteDriveBusy(false);
}

// A lineBaud of 0 or less accepts any speed. This is separate from baudRate, which only paces the
// answers.
bool DriveSim::lineSpeedFits() {
    long wanted = 0;
    {
        std::lock_guard lock(m_mutex);
        wanted = m_options.lineBaud;
    }
    if (wanted <= 0) return true;
    // The master side reports the line settings its user gave the slave side.
    termios tio{};
    if (tcgetattr(m_pty.masterFd(), &tio) != 0) return false;
    return BaudOfSpeed(cfgetospeed(&tio)) == wanted;
}

bool DriveSim::waitForInput(SimClock::time_point now) {
    // With a frame half-received the wait ends when its silence does, so that serve can take it
    // even if no further byte comes.
    const auto deadline = m_assembler.silenceDeadline().value_or(now + kIdlePoll);
    std::array<pollfd, 2> fds{{{m_pty.masterFd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), pollTimeout(now, deadline));
    if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
        sleepUntil(now + kFrameGap); // a broken terminal must not turn this loop into a spin
    return ready > 0 && (fds[0].revents & POLLIN);
}

void DriveSim::readInput() {
    std::array<uint8_t, 512> buffer{};
    NoteDriveBusy(true); // before the bytes count as taken in
    const ssize_t n = ::read(m_pty.masterFd(), buffer.data(), buffer.size());
    if (n > 0) NoteBytesTakenIn(static_cast<uint64_t>(n));
    if (n > 0 && !lineSpeedFits()) return; // at the wrong speed the bytes are noise
    if (n > 0) m_assembler.feed({buffer.data(), static_cast<size_t>(n)}, SimClock::now());
}

void DriveSim::handle(const std::vector<uint8_t>& frame, SimClock::time_point arrival) {
    OutgoingAnswer answer;
    {
        std::lock_guard lock(m_mutex);
        // The arrival as the drives' clock tells it, like the model's times.
        m_log.push_back({frame, arrival + DriveClockAhead()});
        // A drive that refuses a request with an exception carries none of it out.
        std::optional<DriveModel> beforeRefusal;
        // The model is copied before the request is carried out and put back if the fault is an
        // exception. The lock held throughout keeps setFaultPlan from changing the plan between
        // peek and next.
        if (m_faults.peek() == Fault::Exception) beforeRefusal = m_model;
        std::vector<uint8_t> bytes = AnswerRequest(frame, m_model, DriveNow());
        // A frame that gets no answer returns before next is called, so it uses up no planned
        // fault.
        if (bytes.empty()) return;
        const Fault fault = m_faults.next();
        if (fault == Fault::Exception) m_model = *beforeRefusal;
        answer = ApplyFault(std::move(bytes), fault, m_faults.plan().lateBy,
                            m_faults.plan().exceptionCode);
    }
    transmit(answer);
}

void DriveSim::transmit(const OutgoingAnswer& answer) {
    const auto begin = SimClock::now() + answer.delay;
    if (!sleepUntil(begin)) return;
    long baud = 0;
    {
        std::lock_guard lock(m_mutex);
        baud = m_options.baudRate;
    }
    if (baud <= 0) {
        writeAll(m_pty.masterFd(), answer.bytes.data(), answer.bytes.size());
        return;
    }
    // Each byte leaves when the line would have finished the one before: 10 bits per byte.
    const std::chrono::duration<double> byteTime(10.0 / static_cast<double>(baud));
    for (size_t i = 0; i < answer.bytes.size(); ++i) {
        // Due times count from begin, not from the previous byte, so late wake-ups do not add up.
        // At 9600 baud a byte takes about 1.04 ms, and the eighth is due about 8.33 ms after
        // begin.
        const auto due =
            begin + std::chrono::duration_cast<SimClock::duration>(byteTime * (i + 1.0));
        if (!sleepUntil(due)) return;
        writeAll(m_pty.masterFd(), &answer.bytes[i], 1);
    }
}

// Returns false when stop cut the sleep short, and the caller then drops the rest of the answer.
// The time left is worked out again on each pass, so a signal that interrupts ppoll does not
// shorten the sleep.
bool DriveSim::sleepUntil(SimClock::time_point deadline) {
    for (auto now = SimClock::now(); now < deadline; now = SimClock::now()) {
        pollfd wake{m_wakeFd, POLLIN, 0};
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        const timespec timeout{static_cast<time_t>(ns.count() / 1'000'000'000),
                               static_cast<long>(ns.count() % 1'000'000'000)};
        if (::ppoll(&wake, 1, &timeout, nullptr) > 0) return false;
    }
    return !m_stopping;
}

} // namespace sim
