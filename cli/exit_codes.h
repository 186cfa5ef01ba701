// The exit codes of morvex, as its --help, its manual page and docs/station.md list them.
#pragma once

enum ExitCode : int {
    kExitOk = 0,            // done; compare, verify: equal; steptest, linktest: passed
    kExitDiffer = 1,        // compare, verify: the sets differ (verify --fix: still differ)
    kExitUsage = 2,         // bad command line
    kExitNoDrive = 3,       // the port cannot be opened, or no or a bad answer from the drive
    kExitUnknownDevice = 4, // the drive answered with a device code the tool does not know
    kExitWriteRefused = 5,  // a write was refused: by the drive, or a file for another device
    kExitFileError = 6,     // a file cannot be read or written, or is not a parameter file
    kExitBackupFailed = 7,  // the backup before a write could not be taken; nothing was written
    kExitTestFailed = 8,    // steptest: a figure outside its limits, or the test gave no step
    kExitLinkErrors = 9,    // linktest: errors (time-outs, CRC, exceptions) at a baud rate
};
