// The simulated drive: a Modbus RTU slave 1 on a pseudo-terminal, served by its own thread.
// Tests start it inside their process; the drive-sim program wraps it for the command line.
// Every public function is thread-safe.
#pragma once

#include "sim/drive_model.h"
#include "sim/fault_plan.h"
#include "sim/frame_assembler.h"
#include "sim/pseudo_terminal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct DriveSimOptions {
    DriveModelSettings model;
    long baudRate = 0;    // answers paced at 10 bits per byte at this rate; 0: no pacing
    std::string linkPath; // if set, a symlink to the device is made here while the drive runs
    // If set, the drive understands only requests sent at this line speed (the port's setting
    // on the pseudo-terminal); others are noise to it, as on a real line, and get no answer.
    long lineBaud = 0;
    FaultPlan faults;
    std::string requestLogPath;  // drive-sim: written at the end, one request a line in hex
    bool liveValuesHeld = false; // live values (registers 2..8) stay at their start values
};

// A request frame as the drive cut it from the line, and when its last byte arrived.
struct ReceivedFrame {
    std::vector<uint8_t> bytes;
    SimClock::time_point arrival;
};

// Bit/s of a termios speed constant (B9600, ...); 0 for one it does not know.
long BaudOfSpeed(unsigned speed);

class DriveSim {
public:
    explicit DriveSim(DriveSimOptions options = {});
    ~DriveSim();
    DriveSim(const DriveSim&) = delete;
    DriveSim& operator=(const DriveSim&) = delete;

    // Opens the pseudo-terminal, makes the symlink and starts serving. Returns the device path
    // a master opens (the slave side), or an empty string with errorText() set.
    std::string start();
    // Stops serving, joins the thread, removes the symlink and closes the terminal.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // A pulled USB adapter: the symlink goes first, then the terminal closes, so the port's
    // user sees a hang-up and the device is gone. The drive keeps its registers.
    void unplug();
    // Plugged back: a new terminal on another device path (the symlink, if any, moves to it),
    // served again. Returns the new path, or an empty string with errorText() set.
    std::string replug();

    std::string devicePath() const;
    std::string errorText() const;

    // A register (0..899) as the next read would see it, and direct setting (see
    // DriveModel::set). Numbers outside the map read 0 and set nothing.
    uint16_t registerValue(int reg);
    void setRegister(int reg, uint16_t value);

    void setFaultPlan(const FaultPlan& plan);
    void setBaudRate(long baud);

    // Every frame received since the last clear, in arrival order.
    std::vector<ReceivedFrame> requestLog() const;
    void clearRequestLog();

private:
    void serve();
    bool waitForInput(SimClock::time_point now);
    void readInput();
    void handle(const std::vector<uint8_t>& frame, SimClock::time_point arrival);
    void transmit(const OutgoingAnswer& answer);
    bool sleepUntil(SimClock::time_point deadline);
    bool makeLink();
    bool lineSpeedFits();
    std::string startOn(const std::string& avoid);

    mutable std::mutex m_mutex; // guards the model, the faults, the log and the baud rate
    DriveSimOptions m_options;
    DriveModel m_model;
    FaultInjector m_faults;
    std::vector<ReceivedFrame> m_log;
    FrameAssembler m_assembler;
    PseudoTerminal m_pty;
    std::string m_error;
    int m_wakeFd = -1;
    std::string m_unpluggedPath; // the device path before the last unplug
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace sim
