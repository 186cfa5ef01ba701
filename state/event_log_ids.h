// Resource and control ids of the event log window and its menu items in Vortana_Morvex.uir.
#pragma once

inline constexpr int EVENTS = 41; // the event log window

inline constexpr int EVENTS_FILTER = 101;
inline constexpr int EVENTS_EXPORT = 102;
inline constexpr int EVENTS_LIST = 103;

// In the Diagnose menu.
inline constexpr int MENUBAR_DIAGNOSE_EVENT_LOG = 105;
inline constexpr int MENUBAR_DIAGNOSE_SERVICE_BUNDLE = 106;
