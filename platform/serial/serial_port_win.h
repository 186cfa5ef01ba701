// The Windows side of the serial layer: synchronous reads and writes on the native handle of a
// port that QSerialPort opened, and the Windows names of the ports.
//
// QSerialPort's Windows backend reads through an I/O completion port that only the event loop
// serves, and starts that reader itself when the port opens; ComRd instead reads straight from
// the handle with COMMTIMEOUTS, as the Unix side reads straight from the descriptor. The reader
// of QSerialPort is stopped first, so that nothing competes for the bytes.
#pragma once

#include <string>

// A Windows port name ("COM1".."COM256") and its number, or 0 for any other name.
int WindowsComNumber(const std::string& name);
// Whether port name a comes before b: COM names by their number (COM2 before COM10), then any
// other name in text order.
bool WindowsPortNameBefore(const std::string& a, const std::string& b);

#ifdef _WIN32
// Ends QSerialPort's own reader on the port's handle and prepares the handle for the reads
// below. Returns false when Windows refuses.
bool WinTakeOverReads(void* handle);
// Waits up to waitMs for bytes and stores up to max of them at out. Returns the number stored
// (0 when none came in time), or -1 when the port reports an error (the device went away).
int WinReadArrived(void* handle, char* out, int max, int waitMs);
// Sends count bytes and waits until the driver has taken them. Returns the number sent, or -1.
int WinWrite(void* handle, const char* bytes, int count);
// Discards bytes received and not yet read (input), or not yet sent (output).
bool WinPurge(void* handle, bool input, bool output);
#endif
