// Finding the drive: every port (and, when asked, every baud rate from 9600 to 115200) is asked
// for registers 0..1 at slave 1. Nothing is ever written. The window keeps its turns during
// every wait and a cancel ends the search after the read in flight.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr int kFinderBaudRates[] = {9600, 19200, 38400, 57600, 115200};

struct FinderAnswer {
    int port = 0;
    std::string device;
    int baud = 0;
    int deviceCode = 0;
    int version = 0; // register 1: the version ×10
    bool known = false;
};

struct FinderProgress {
    int attempt = 0; // 1-based
    int attempts = 0;
    int port = 0;
    std::string device;
    int baud = 0;
};

struct FinderRun {
    std::vector<FinderAnswer> answers;
    int attempts = 0; // made
    bool cancelled = false;
    int chosen = -1; // the first answer with a known device code, else -1
};

// Searches the ports (numbers as ComPortDevices gives them); progress is called before each
// attempt. Refuses (nothing tried) while a port is open. The link's port, baud rate and
// register image are as before when it returns.
FinderRun FindDrive(const std::vector<int>& ports, bool allBaudRates, int onlyBaud,
                    const std::function<void(const FinderProgress&)>& progress = {});
// Every numbered port: 1 .. ComPortDevices().size().
std::vector<int> AllComPorts();
// Ends a search in progress after its current read.
void CancelDriveFinder();
bool DriveFinderRunning();
// Back to no search and no window (program-state reset; the window's owner discards it).
void ResetDriveFinder();

// The window: menu callback, its controls and close box.
void OpenDriveFinder(int menuBar, int menuItem, void* callbackData, int panel);
int DriveFinderPanel();
// Puts the window, if loaded, into the language in force (called after a language choice).
void FollowLanguageInDriveFinder();
void CloseDriveFinder();
int FinderPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
int FinderControlCB(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
