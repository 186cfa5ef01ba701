// Resource and control ids of the diagnostics windows and menu in Vortana_Morvex.uir.
#pragma once

// Resources.
inline constexpr int DIAG = 20;   // traffic monitor
inline constexpr int FINDER = 21; // find the drive

// Traffic monitor.
inline constexpr int DIAG_PAUSE = 101;
inline constexpr int DIAG_CLEAR = 102;
inline constexpr int DIAG_EXPORT = 103;
inline constexpr int DIAG_FILTER = 104;
inline constexpr int DIAG_FRAMES = 105;
inline constexpr int DIAG_HISTOGRAM = 106;
inline constexpr int DIAG_TIMEOUT = 107;
inline constexpr int DIAG_TIMER = 108;

// Find the drive.
inline constexpr int FINDER_ALL_BAUDS = 101;
inline constexpr int FINDER_START = 102;
inline constexpr int FINDER_CANCEL = 103;
inline constexpr int FINDER_PROGRESS = 104;
inline constexpr int FINDER_TRYING = 105;
inline constexpr int FINDER_RESULT = 106;
inline constexpr int FINDER_CLOSE = 107;

// Menu bar: the Diagnose menu.
inline constexpr int MENUBAR_DIAGNOSE = 100;
inline constexpr int MENUBAR_DIAGNOSE_MONITOR = 101;
inline constexpr int MENUBAR_DIAGNOSE_FIND_DRIVE = 102;
inline constexpr int MENUBAR_DIAGNOSE_TRACE = 103;
inline constexpr int MENUBAR_DIAGNOSE_STOP_TRACE = 104;
