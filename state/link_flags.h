// The program-wide link flags and values shared by every drive operation.
#pragma once

extern int BusBusy;      // 1 while an operation owns the serial bus
extern int DriverLinked; // 1 while a recognised drive is linked
extern int ComOpen;      // 1 while the serial port is open
extern int ComPort;      // port number of the link
extern int BaudRate;     // line speed in bit/s
extern int LangEnglish;  // 1: English message texts, 0: German
extern int LastResult;   // result of the latest tested transaction
// The device code and version register the linked drive identified itself with (0 before the
// first link): a parameter file loaded into the image since does not change them.
extern int LinkedDeviceCode;
extern int LinkedVersion;

// Back to the start-up values.
void ResetLinkFlags();
