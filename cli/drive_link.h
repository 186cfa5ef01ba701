// The drive as the command-line tool reaches it: a drive channel of its own on a numbered port
// or a device path, taken only while a command works, no window and no popups.
#pragma once

#include "channel/drive_access.h"

#include <QString>

#include <functional>
#include <vector>

// How a drive operation of the command-line tool ended.
struct LinkResult {
    int exitCode = 0; // an ExitCode
    QString message;  // what went wrong, empty when it went well
};

// The serial port of the drive, open while the object lives.
class DriveLink {
public:
    DriveLink() = default;
    ~DriveLink();
    DriveLink(const DriveLink&) = delete;
    DriveLink& operator=(const DriveLink&) = delete;

    // Opens the port: a number as the tool counts them, or a device path. 8N1, 1.0 s time-out.
    LinkResult open(const QString& port, int baudRate);
    // Reads registers 0..1; exitCode kExitUnknownDevice when the code is not served.
    LinkResult identify(DriveIdentity& identity);
    // Reads registers 0..89 of an identified drive into set.
    LinkResult readParameters(FileRegisters& set);
    // Writes registers regs[k] := set[regs[k]] (low 16 bits) in order; stops at the first
    // write that fails. progress(done, total) after each write.
    LinkResult writeRegisters(const FileRegisters& set, const std::vector<int>& regs,
                              const std::function<void(int, int)>& progress);
    // The channel of the open port, for the sequences that run on it (the step test, the
    // link test's reads).
    DriveChannel& channel() { return m_channel; }
    // The device path of the open port.
    QString devicePath() const { return m_device; }

private:
    OwnImageChannel m_channel;
    bool m_open = false;
    QString m_device;
};
