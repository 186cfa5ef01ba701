// The drive as the command-line tool reaches it: the Modbus master straight on a numbered port,
// taken only while a command works, no window and no popups.
#pragma once

#include "params/parameter_file_format.h"

#include <QString>

#include <functional>
#include <vector>

// How a drive operation of the command-line tool ended.
struct LinkResult {
    int exitCode = 0; // an ExitCode
    QString message;  // what went wrong, empty when it went well
};

// What the drive said about itself.
struct DriveIdentity {
    int deviceCode = 0;
    int versionRaw = 0; // version x10
    bool known = false; // one of the device codes the tool serves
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
    // write the drive refuses. progress(done, total) after each write.
    LinkResult writeRegisters(const FileRegisters& set, const std::vector<int>& regs,
                              const std::function<void(int, int)>& progress);
    // The device path of the open port.
    QString devicePath() const { return m_device; }

private:
    int m_port = 0;
    bool m_open = false;
    QString m_device;
};

// The registers a whole download writes: 0..89 without the command registers.
std::vector<int> DownloadRegisters();
