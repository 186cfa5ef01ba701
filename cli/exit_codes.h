// The exit codes of morvex, as its --help and manual page list them.
#pragma once

enum ExitCode : int {
    kExitOk = 0,            // done; compare: the sets are equal
    kExitDiffer = 1,        // compare: the sets differ
    kExitUsage = 2,         // bad command line
    kExitNoDrive = 3,       // the port cannot be opened, or no or a bad answer from the drive
    kExitUnknownDevice = 4, // the drive answered with a device code the tool does not know
    kExitWriteRefused = 5,  // a write was refused: by the drive, or a file for another device
    kExitFileError = 6,     // a file cannot be read or written, or is not a parameter file
    kExitBackupFailed = 7,  // the backup before a write could not be taken; nothing was written
};
