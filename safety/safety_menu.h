// The parameter-safety menu: automatic backups on and off, CSV export of the parameters shown.
#pragma once

// Menu callback: switches automatic backups; switching them off asks first, with a warning, and
// lasts until the tool quits; a marker at the foot of the main window shows it meanwhile.
void ToggleAutomaticBackups(int menuBar, int menuItem, void* callbackData, int panel);
// Menu callback: exports the parameters the pages show (registers 0..89 of the image) as CSV.
void ExportParametersCsv(int menuBar, int menuItem, void* callbackData, int panel);
// Sets up the safety at start-up: the backup guard, the menu's check mark and the marker.
void StartParameterSafety();
// Back to the start: no safety window, no backup taken for a link (the windows themselves are
// discarded with every panel).
void ResetParameterSafety();
