// Resource and control ids of the window definition file Vortana_Morvex.uir. The file gives
// every window, control and menu item its id and constant name; these are the ids the code
// addresses them by.
#pragma once

// Lists the numbers by which the code addresses windows, controls and menu items of the layout
// file. Control numbers start again in each window and on each page: 2 is the port control of the
// main window, the first control of every page and the bar of the progress window. An id therefore
// means something only together with the window or page it belongs to. The numbers have to agree
// with the layout file, so a change on one side needs the same change on the other.
inline constexpr const char* kLayoutFile = "Vortana_Morvex.uir";

// Resources.
inline constexpr int PANEL = 1;    // main window
inline constexpr int PROGRESS = 2; // download progress window
// Has the same value as PANEL, so the number alone does not tell the menu bar from the main
// window.
inline constexpr int MENUBAR = 1;  // menu bar

// Main window.
inline constexpr int PANEL_COMPORT = 2;
inline constexpr int PANEL_BAUDRATE = 3;
inline constexpr int PANEL_CONNECT = 4;
// The controls on the pages have their own ids, the TAB1_ to TAB6_ groups below.
inline constexpr int PANEL_TAB = 5;
// The live ids do not follow the register numbers: 10 is named for register 7 and 14 for register
// 2. Neither can be computed from the other.
inline constexpr int PANEL_LIVE_R7 = 10;
inline constexpr int PANEL_LIVE_R5_R6 = 11;
inline constexpr int PANEL_LIVE_R8 = 12;
inline constexpr int PANEL_LIVE_R4 = 13;
inline constexpr int PANEL_LIVE_R2 = 14;
inline constexpr int PANEL_GRAPH = 20;
inline constexpr int PANEL_CHANNEL_A = 21;
inline constexpr int PANEL_ACQ_PAUSE = 22;
// The pause control at 22 lies between the two channels, so adding 1 to the id of channel A does
// not reach channel B.
inline constexpr int PANEL_CHANNEL_B = 23;
inline constexpr int PANEL_SAMPLE_TIME = 24;
inline constexpr int PANEL_ACQ_RUN = 25;
// Cursor B comes before cursor A here, the reverse of the channels.
inline constexpr int PANEL_CURSOR_B = 26;
inline constexpr int PANEL_CURSOR_A = 27;
inline constexpr int PANEL_ACQ_CONTINUOUS = 28;
inline constexpr int PANEL_CURSOR_X = 29;
// Bit numbers cannot be derived from the ids: 30 is bit 10, 31 is bit 8 and 34 is bit 1, with 32
// and 33 not named here.
inline constexpr int PANEL_STATUS_BIT10 = 30;
inline constexpr int PANEL_STATUS_BIT8 = 31;
inline constexpr int PANEL_STATUS_BIT1 = 34;
inline constexpr int PANEL_STATUS_BIT3 = 35;
inline constexpr int PANEL_STATUS_BIT5 = 36;
inline constexpr int PANEL_STATUS_BIT9 = 37;
inline constexpr int PANEL_VERSION = 39;
inline constexpr int PANEL_LINKED = 40;
inline constexpr int PANEL_TIMER = 43;
inline constexpr int PANEL_DEVICE = 46;
inline constexpr int PANEL_HELP = 50;
inline constexpr int PANEL_QUIT = 51;
inline constexpr int PANEL_RESET_PARAMS = 52;  // RestparametersCB
inline constexpr int PANEL_SAVE_TO_DRIVE = 53; // SaveToDriver_CB
inline constexpr int PANEL_LOAD_FILE = 54;     // LoadFromDisk_CB
inline constexpr int PANEL_SAVE_FILE = 55;     // SaveToDisk_CB

// Page 1.
inline constexpr int TAB1_MODE_SELECT = 2;
// The name gives the register and the bits. Bits 8 and 9 are position 8 and width 2 for
// BitFieldView, so a register value of 0x0300 yields 3.
inline constexpr int TAB1_R10_BITS8_9 = 3;
inline constexpr int TAB1_R10_BIT1 = 4;
inline constexpr int TAB1_R9_BIT7 = 5;
inline constexpr int TAB1_R84 = 6;
inline constexpr int TAB1_R9_BIT3 = 7;
inline constexpr int TAB1_R10_BIT3 = 8;
inline constexpr int TAB1_R10_BITS4_5 = 9;
inline constexpr int TAB1_R10_BIT11 = 10;
inline constexpr int TAB1_R9_BITS4_6 = 11;
inline constexpr int TAB1_R9_BITS0_2 = 12;
inline constexpr int TAB1_R22 = 13;
inline constexpr int TAB1_R21 = 14;

// Page 2.
inline constexpr int TAB2_R11 = 2;
inline constexpr int TAB2_R12 = 3;
inline constexpr int TAB2_R20 = 4;
// Page 2 names no id 5, so a loop from its first to its last id would meet a number without a
// constant.
inline constexpr int TAB2_R15 = 6;
inline constexpr int TAB2_R26 = 7;
inline constexpr int TAB2_R27 = 8;
inline constexpr int TAB2_R16 = 9;
inline constexpr int TAB2_R19 = 10;
inline constexpr int TAB2_R28 = 11;
inline constexpr int TAB2_R29 = 12;
inline constexpr int TAB2_R31 = 13;
inline constexpr int TAB2_R30 = 14;

// Page 3.
inline constexpr int TAB3_R37 = 2;
// The four step parameters are numbered by place, not by register, unlike the R names around them.
inline constexpr int TAB3_STEP_PARAM_1 = 3;
inline constexpr int TAB3_STEP_PARAM_2 = 4;
inline constexpr int TAB3_STEP_PARAM_3 = 5;
inline constexpr int TAB3_STEP_PARAM_4 = 6;
inline constexpr int TAB3_R41 = 8;
inline constexpr int TAB3_R40 = 9;
inline constexpr int TAB3_R42 = 10;
inline constexpr int TAB3_R39 = 11;
inline constexpr int TAB3_R38 = 12;
inline constexpr int TAB3_STEP_TEST_START = 13;

// Page 4.
inline constexpr int TAB4_R51 = 2;
// Ids and registers run in different orders here: 3 is register 54, while 4 and 5 are registers 52
// and 53.
inline constexpr int TAB4_R54 = 3;
inline constexpr int TAB4_R52 = 4;
inline constexpr int TAB4_R53 = 5;
inline constexpr int TAB4_R55 = 6;

// Page 5.
inline constexpr int TAB5_R56 = 2;
inline constexpr int TAB5_R57 = 3;
// Register 62 comes before 59, 60 and 61, so this page cannot be walked by adding to a register
// number either.
inline constexpr int TAB5_R62 = 4;
inline constexpr int TAB5_R59 = 5;
inline constexpr int TAB5_R60 = 6;
inline constexpr int TAB5_R61 = 7;
inline constexpr int TAB5_R63 = 8;

// Page 6.
inline constexpr int TAB6_R66_R67 = 2;
// One control stands for two neighbouring registers, as in the next two lines.
inline constexpr int TAB6_R68_R69 = 3;
inline constexpr int TAB6_R70_R71 = 4;
// Command numbers fall as the ids rise, from command 4 at 5 to command 1 at 9, and register 86
// sits between them at 6.
inline constexpr int TAB6_HOLD_CMD4 = 5;
inline constexpr int TAB6_R86 = 6;
inline constexpr int TAB6_HOLD_CMD3 = 7;
inline constexpr int TAB6_START_CMD2 = 8;
inline constexpr int TAB6_START_CMD1 = 9;
inline constexpr int TAB6_R85 = 10;
inline constexpr int TAB6_R78 = 11;
inline constexpr int TAB6_MOTION_SWITCH = 12;
inline constexpr int TAB6_R87 = 13;
inline constexpr int TAB6_CLEAR_COUNTER = 14; // ClearPulCntCB

// Download progress window.
inline constexpr int PROGRESS_BAR = 2;

// Menu bar: menus and items share one id space.
inline constexpr int MENU_LANGUAGE = 2;
inline constexpr int MENU_ENGLISH = 3;
inline constexpr int MENU_GERMAN = 4;
inline constexpr int MENU_HELP = 5;
// The next number, 7, is taken by MENU_MANUAL in state/manual_ids.h, so a new menu id must not use
// it.
inline constexpr int MENU_WEBSITE = 6;
// The captures menu.
inline constexpr int MENU_CAPTURES = 200;
inline constexpr int MENU_CAPTURES_SAVE = 201;
inline constexpr int MENU_CAPTURES_LOAD = 202;
inline constexpr int MENU_CAPTURES_CLEAR_OVERLAYS = 203;
inline constexpr int MENU_CAPTURES_REPORT = 204;
