// The program's spine: start-up, the main window, shutdown and the web-page commands.
#pragma once

// Start-up, event loop and end. Returns the exit code: 0, or -1 when start-up fails.
int RunVortanaMorvex(int argc, char** argv);
// Loads the main window with its pages and menu bar, titles it "Fehler" and applies the
// start-up language; does not show it. Returns 0, or -1 when the layout cannot be loaded.
int LoadMainWindow(const char* layoutFile);
// Reads the ports afresh and fills the port selector with them (app/port_selector.h), the
// preferred port chosen.
void FillPortSelector();

// Close box of the main window and the quit command: close the link, end the event loop.
int panelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
int quitCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Help button and web-page menu item: open the vendor's web page.
int HelpCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void Openwebsite(int menuBar, int menuItem, void* callbackData, int panel);

// The vendor web page: the setting VORTANA_MORVEX_WEBSITE, or the built-in default.
const char* WebPageAddress();
