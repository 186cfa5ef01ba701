// The link that heals itself: when the port's device goes away under a linked drive (a pulled
// USB adapter), one non-modal notice replaces the failure message; the port is closed, the
// register image and the pages stay as they are, and the serial devices are watched (the port
// watch's lookout, platform/serial/port_watch.h). A device that appears and whose drive answers
// registers 0..1 with the same device code is opened, its parameter block read and compared
// with what the pages show; where they differ the user chooses (the drive's values onto the
// pages, the pages' values to the drive, or neither, which is reported), and status polling
// resumes. A device that does not give the drive back is tried again every 2 s while it is
// there; the notice shows the last try, the traffic monitor tags each try with its number.
// Turning the connect switch off ends the search.
// A failure while the device is still there takes the ordinary path (one message, link down).
#pragma once

#include <vector>

// Turns the healing on or off (the program turns it on at start-up).
void EnableLinkHealing(bool on);
// True while the drive is being looked for.
bool LinkHealing();
// Ends the search (also when the connect switch is found off).
void CancelLinkHealing();
// Healing off (no port-loss handler), no search, nothing relinked yet (program-state reset).
void ResetLinkHealer();
// One look at the serial devices now; the lookout does this every half second while searching,
// and at once when the device folders change.
void ScanForLostDrive();

// What the last relink found.
struct RelinkReport {
    int relinks = 0;               // drives linked again since start
    int port = 0;                  // the port of the last one
    std::vector<int> differing;    // parameter registers whose drive value differs from the pages
    bool recordingStopped = false; // a recording ran when the link was lost
};
const RelinkReport& LastRelink();
