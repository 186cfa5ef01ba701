// Resource, control and menu ids of the parameter-safety windows in Vortana_Morvex.uir.
#pragma once

// Resources.
inline constexpr int BACKUPS = 30; // the backups window
inline constexpr int COMPARE = 31; // the compare window

// Backups window.
inline constexpr int BACKUPS_LIST = 150;
inline constexpr int BACKUPS_RESTORE = 151;
inline constexpr int BACKUPS_COMPARE = 152;
inline constexpr int BACKUPS_REFRESH = 153;
inline constexpr int BACKUPS_CLOSE = 154;
// The column and change ids continue the numbering of the window's controls, so a new control
// cannot simply take the number after BACKUPS_CLOSE.
inline constexpr int BACKUPS_COL_TIME = 155;
inline constexpr int BACKUPS_COL_DEVICE = 156;
inline constexpr int BACKUPS_COL_VERSION = 157;
inline constexpr int BACKUPS_COL_PORT = 158;
inline constexpr int BACKUPS_COL_CHANGE = 159;
inline constexpr int BACKUPS_CHANGE_EDIT = 160;
inline constexpr int BACKUPS_CHANGE_DOWNLOAD = 161;
inline constexpr int BACKUPS_CHANGE_RESTORE = 162;
inline constexpr int BACKUPS_CHANGE_RESET = 163;
inline constexpr int BACKUPS_CHANGE_MANUAL = 164;
// Last id of the backups window; 166 to 169 are free before the compare window starts at 170.
inline constexpr int BACKUPS_PICK = 165;

// Compare window.
inline constexpr int COMPARE_LEFT = 170;
inline constexpr int COMPARE_LEFT_NAME = 171;
inline constexpr int COMPARE_RIGHT = 172;
inline constexpr int COMPARE_RIGHT_NAME = 173;
inline constexpr int COMPARE_TABLE = 174;
inline constexpr int COMPARE_DIFF_ONLY = 175;
inline constexpr int COMPARE_DOWNLOAD = 176;
inline constexpr int COMPARE_SAVE_LEFT = 177;
inline constexpr int COMPARE_SAVE_RIGHT = 178;
inline constexpr int COMPARE_EXPORT_LEFT = 179;
inline constexpr int COMPARE_EXPORT_RIGHT = 180;
inline constexpr int COMPARE_CLOSE = 181;
inline constexpr int COMPARE_COL_REGISTER = 182;
inline constexpr int COMPARE_COL_LABEL = 183;
inline constexpr int COMPARE_COL_LEFT = 184;
inline constexpr int COMPARE_COL_RIGHT = 185;
inline constexpr int COMPARE_COL_VALUE = 186;
inline constexpr int COMPARE_COL_RAW = 187;
// Numbered after the columns, so the ids of the compare window's controls are not one unbroken
// run.
inline constexpr int COMPARE_DRIVE = 188;

// The sources a side of the compare window can show (ring values).
inline constexpr int kSourceDrive = 0;
inline constexpr int kSourceFile = 1;
inline constexpr int kSourceBackup = 2;

// Menu bar.
inline constexpr int MENU_PARAMETERS = 190;
inline constexpr int MENU_PARAMETERS_BACKUPS = 191;
inline constexpr int MENU_PARAMETERS_COMPARE = 192;
inline constexpr int MENU_PARAMETERS_EXPORT_CSV = 193;
inline constexpr int MENU_PARAMETERS_AUTO_BACKUP = 194;
