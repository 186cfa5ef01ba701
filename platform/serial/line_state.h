// Whether the device under an open port has gone, as when a USB adapter is pulled.
#pragma once

// True when port `port` is held open by the program but its device went away: the layer closed
// it after a hang-up or an I/O error, or its device path no longer exists. False for a port
// that is not open, and for one whose device is there (a silent or garbled line).
bool ComDeviceGone(int port);
