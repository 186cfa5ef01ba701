// User-interface runtime layer: windows ("panels"), controls, menu bars, popups, the graph, the
// timer and the event loop, on Qt Widgets and QCustomPlot. Everything is known by integer
// handles and control ids; the layout comes from the window definition file (JSON).
//
// Rules the callers rely on:
// - Handles are > 0; a negative result is an error (UiError).
// - Setting a value or attribute from code runs no callback.
// - Events reach callbacks one at a time on the one thread; they can also be delivered inside
//   DelayWithEventProcessing.
// - While a message, confirmation or file-selection popup is open, timer ticks are held back
//   (dropped; the timer's next interval brings the next tick once it is closed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// ---- events and callbacks ---------------------------------------------------------------

enum UiEvent : int {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,      // value changed by the user; button released over itself
    EVENT_LEFT_CLICK = 3,  // left mouse button pressed on the control
    EVENT_RIGHT_CLICK = 5, // right mouse button pressed on the control
    EVENT_GOT_FOCUS = 6,
    EVENT_LOST_FOCUS = 7,
    EVENT_CLOSE = 11, // the window's close box
    EVENT_TIMER_TICK = 20,
    // A command button's left press ended without a commit: released outside the button, or
    // lost to a focus change or a hidden window while held down.
    EVENT_PRESS_LOST = 21,
    // A ring's list of choices is about to open (the callback may refill it first).
    EVENT_DROP_DOWN = 22,
};

using CtrlCallbackPtr = int (*)(int panel, int control, int event, void* callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void* callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// Finds the functions named as callbacks in the window definition file. Must be set before
// LoadPanel/LoadMenuBar; a name it does not know makes the load fail.
struct CallbackLookup {
    std::function<CtrlCallbackPtr(const std::string&)> control;
    std::function<PanelCallbackPtr(const std::string&)> panel;
    std::function<MenuCallbackPtr(const std::string&)> menu;
};
void SetCallbackLookup(const CallbackLookup& lookup);

// ---- errors, attributes and values -------------------------------------------------------

enum UiError : int {
    UIE_NO_ERROR = 0,
    UIE_NOT_INITIALIZED = -1,
    UIE_FILE_NOT_FOUND = -2,
    UIE_BAD_FILE = -3,    // unreadable or malformed window definition file
    UIE_NO_RESOURCE = -4, // no panel / menu bar with that resource id in the file
    UIE_BAD_HANDLE = -5,
    UIE_BAD_CONTROL = -6,
    UIE_BAD_ATTRIBUTE = -7, // attribute or value type not valid for this control
    UIE_BAD_INDEX = -8,
    UIE_UNKNOWN_CALLBACK = -9,
};

enum UiAttribute : int {
    ATTR_DIMMED = 1,     // int 0/1: control, tab page
    ATTR_VISIBLE,        // int 0/1
    ATTR_ENABLED,        // int 0/1: the timer control
    ATTR_INTERVAL,       // double seconds: the timer control
    ATTR_TITLE,          // text: panel title
    ATTR_LABEL_TEXT,     // text: control label
    ATTR_CONSTANT_NAME,  // text (read only): panel, control, menu bar, menu, item
    ATTR_CHARSET,        // int: panel, menu bar (kept, passed on unchanged)
    ATTR_CHECKED,        // int 0/1: menu item check mark
    ATTR_BOLD,           // int 0/1: menu item bold face
    ATTR_ITEM_NAME,      // text: menu or menu item name
    ATTR_ON_TEXT,        // text: switch
    ATTR_OFF_TEXT,       // text: switch
    ATTR_ACTIVE_YAXIS,   // int VAL_LEFT_YAXIS / VAL_RIGHT_YAXIS: graph
    ATTR_XNAME,          // text: graph bottom x axis name
    ATTR_YNAME,          // text: graph active y axis name
    ATTR_YLABEL_VISIBLE, // int 0/1: graph active y axis scale labels
    ATTR_XAXIS_GAIN,     // double: graph x axis label scale factor (label = x * gain)
    ATTR_PLOT_LG_TEXT,   // text: plot legend name (SetPlotAttribute)
    ATTR_NUM_ITEMS,      // int (read only): ring items / tab pages
    ATTR_TOOLTIP_TEXT,   // text: control tooltip (empty: none)
    ATTR_STALE,          // int 0/1: a display or LED shows an old value (greyed, not dimmed)
};

enum UiValue : int {
    VAL_XAXIS = 0,
    VAL_LEFT_YAXIS = 1,
    VAL_RIGHT_YAXIS = 2,
    VAL_MANUAL = 0,
    VAL_AUTOSCALE = 1,
};

enum UiColor : int {
    VAL_RED = 0xFF0000,
    VAL_YELLOW = 0xFFFF00,
    VAL_GREEN = 0x00FF00,
    VAL_BLUE = 0x0000FF,
    VAL_BLACK = 0x000000,
    VAL_WHITE = 0xFFFFFF,
};

// ---- start and event loop ------------------------------------------------------------------

// Creates the application object from the command-line arguments (kept alive by the layer).
// Returns 0, or a negative error.
int InitUserInterface(int argc, char** argv);
// Runs the event loop until QuitUserInterface; returns the code given to it.
int RunUserInterface();
void QuitUserInterface(int code);

// ---- windows ----------------------------------------------------------------------------

// Loads panel resourceId from the window definition file; a bare file name is looked up in
// the executable's folder. parentPanel 0 makes a top-level window. Returns a handle or < 0.
int LoadPanel(int parentPanel, const char* fileName, int resourceId);
// Loads menu bar resourceId and attaches it to panel. Returns a handle or < 0.
int LoadMenuBar(int panel, const char* fileName, int resourceId);
// Why the last LoadPanel/LoadMenuBar failed (file, place and problem); empty after a success.
std::string GetLastLoadError();
int DisplayPanel(int panel);
int HidePanel(int panel);
// Destroys the panel with its tab pages and menu bar.
int DiscardPanel(int panel);
// Shows panel as a modal popup over the main window until RemovePopup. Timer ticks go on.
int InstallPopup(int panel);
// Takes the popup down again (the panel stays loaded); panel 0: the one installed last.
int RemovePopup(int panel);
// The panel handle of page `index` (0-based) of tab control ctrl.
int GetPanelHandleFromTabPage(int panel, int ctrl, int index, int* pageHandle);
int SetActiveTabPage(int panel, int ctrl, int index);
int SetTabPageAttribute(int panel, int ctrl, int index, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char* value);
// A line of text at the foot of a window that tells the user something without a popup; it
// clears itself after timeoutMs (0: it stays until replaced). Empty text clears it.
int SetPanelStatusText(int panel, const char* text, int timeoutMs);
int GetPanelStatusText(int panel, std::string* text);
int GetPanelAttribute(int panel, int attribute, int* value);
int GetPanelAttribute(int panel, int attribute, std::string* value);
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char* value);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int* value);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, std::string* value);

// ---- controls ---------------------------------------------------------------------------

// Values: integer controls (numerics, rings by item value, switches, LEDs) and real numerics.
// An int can be given to a real control and a real to an integer one (rounded).
int SetCtrlVal(int panel, int ctrl, int value);
int SetCtrlVal(int panel, int ctrl, double value);
int SetCtrlVal(int panel, int ctrl, const char* value); // text messages and text fields
int GetCtrlVal(int panel, int ctrl, int* value);
int GetCtrlVal(int panel, int ctrl, double* value);
int GetCtrlVal(int panel, int ctrl, std::string* value); // text messages and text fields
int SetCtrlAttribute(int panel, int ctrl, int attribute, int value);
int SetCtrlAttribute(int panel, int ctrl, int attribute, double value);
int SetCtrlAttribute(int panel, int ctrl, int attribute, const char* value);
int GetCtrlAttribute(int panel, int ctrl, int attribute, int* value);
int GetCtrlAttribute(int panel, int ctrl, int attribute, double* value);
int GetCtrlAttribute(int panel, int ctrl, int attribute, std::string* value);
// Ring items: the selected index; an item's label (at most bufferSize-1 bytes, always ended).
int GetCtrlIndex(int panel, int ctrl, int* index);
int GetLabelFromIndex(int panel, int ctrl, int index, char* label, int bufferSize);
int ClearListCtrl(int panel, int ctrl);
// Inserts an item at index (-1: at the end).
int InsertListItem(int panel, int ctrl, int index, const char* label, int value);

// ---- popups -----------------------------------------------------------------------------

int MessagePopup(const char* title, const char* message);
// 1 = yes, 0 = no.
int ConfirmPopup(const char* title, const char* message);
enum FileSelectMode : int { VAL_LOAD_BUTTON = 0, VAL_SAVE_BUTTON = 1 };
// Returns 0 when nothing was chosen, 1 for an existing file, 2 for a new file; the path goes to
// pathOut (at most pathSize-1 bytes, always ended).
int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonMode,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char* pathOut, int pathSize);

// Tests answer popups through a handler instead of real dialogs.
enum class PopupKind { Message, Confirm, FileSelect };
struct PopupRequest {
    PopupKind kind = PopupKind::Message;
    std::string title;
    std::string text;      // message or question
    std::string directory; // file selection: default folder
    std::string fileSpec;  // file selection: pattern
    int buttonMode = VAL_LOAD_BUTTON;
};
struct PopupAnswer {
    int confirm = 1;  // Confirm: 1 yes, 0 no
    std::string path; // FileSelect: empty = cancelled
};
using PopupHandler = std::function<PopupAnswer(const PopupRequest&)>;
// An empty handler restores the real dialogs.
void SetPopupHandler(PopupHandler handler);

// ---- graph ------------------------------------------------------------------------------

// Plots y[0..numPoints-1] against x = 0..numPoints-1 as a line of color (0xRRGGBB) on the
// active y axis. Returns the plot handle (> 0) or < 0.
int PlotY(int panel, int ctrl, const int32_t* y, int numPoints, int color);
// Deletes one plot at once; plotHandle -1 deletes all plots.
int DeleteGraphPlot(int panel, int ctrl, int plotHandle, int refresh);
// axis: VAL_XAXIS, VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS; mode VAL_AUTOSCALE or VAL_MANUAL.
int SetAxisScalingMode(int panel, int ctrl, int axis, int mode, double min, double max);
// The x axis and the active y axis: modes and current ranges.
int GetAxisRange(int panel, int ctrl, int* xMode, double* xMin, double* xMax, int* yMode,
                 double* yMin, double* yMax);
int SetAxisRange(int panel, int ctrl, int xMode, double xMin, double xMax, int yMode, double yMin,
                 double yMax);
// Cursor 1 position in data coordinates (x = sample index).
int GetGraphCursor(int panel, int ctrl, int cursor, double* x, double* y);
int SetPlotAttribute(int panel, int ctrl, int plotHandle, int attribute, const char* value);

// ---- toolbox ----------------------------------------------------------------------------

// Hands a document or web address to the desktop's default handler; the result is ignored.
int OpenDocumentInDefaultViewer(const char* address, int displayMode);
