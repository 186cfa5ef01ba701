// Resource and control ids of the trend window and menu in Vortana_Morvex.uir.
#pragma once

inline constexpr int TREND = 40;

inline constexpr int TREND_RUN = 101;
inline constexpr int TREND_RATE = 102;
inline constexpr int TREND_RATE_GOT = 103;
inline constexpr int TREND_FIT = 104;
inline constexpr int TREND_FILE = 105;
inline constexpr int TREND_CHART = 106;
inline constexpr int TREND_READOUT = 107;
// The switches that show channels 0..10, in channel order.
inline constexpr int TREND_SHOW_FIRST = 110;
inline constexpr int TREND_LIMIT_CHANNEL = 130;
inline constexpr int TREND_LIMIT_KIND = 131;
inline constexpr int TREND_LIMIT_VALUE = 132;
inline constexpr int TREND_LIMIT_ACTION = 133;
inline constexpr int TREND_LIMIT_ADD = 134;
inline constexpr int TREND_LIMIT_PAGE3 = 135;
inline constexpr int TREND_LIMIT_CLEAR = 136;
inline constexpr int TREND_LIMITS = 137;
inline constexpr int TREND_TIMER = 138;

// Menu bar: the Trend menu.
inline constexpr int MENUBAR_TREND = 210;
inline constexpr int MENUBAR_TREND_OPEN = 211;
inline constexpr int MENUBAR_TREND_FROM_STARTUP = 212;
inline constexpr int MENUBAR_TREND_OPEN_FILE = 213;
