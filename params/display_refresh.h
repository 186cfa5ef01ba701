// Copies the register image into the window: live values, mode selector with the page rule,
// the bit fields through their caches and every page field.
#pragma once

// Fills every page and the live values from MB_Data; sets Reg9Cache and Reg10Cache.
void UpdateParameterDisplay();
// The five live values of the main window from MB_Data (registers 2, 4, 5/6, 7, 8).
void ShowLiveValues();
// Register 36 = 1 enables page 4 and dims page 5; 2 the reverse; any other value dims both.
void ApplyModePageRule(int modeSelect);
