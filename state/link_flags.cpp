/*
 * Defines the link globals; ResetLinkFlags repeats their starting values, so a changed default
 * must be edited in both places.
 */
#include "state/link_flags.h"

int BusBusy = 0;
int DriverLinked = 0;
int ComOpen = 0;
int ComPort = 1;
int BaudRate = 9600;
int LangEnglish = 0;
int LastResult = 0;
int LinkedDeviceCode = 0;
int LinkedVersion = 0;

void ResetLinkFlags() {
    BusBusy = 0;
    DriverLinked = 0;
    ComOpen = 0;
    ComPort = 1;
    BaudRate = 9600;
    LangEnglish = 0;
    LastResult = 0;
    LinkedDeviceCode = 0;
    LinkedVersion = 0;
}
