// Hooks for tests that operate the real widgets: find a control's widget and inspect what
// the graph draws.
#pragma once

#include "platform/ui/ui_desktop.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

// The widget of a control (nullptr for a bad handle or id).
QWidget* GetCtrlWidget(int panel, int ctrl);
// The top-level widget of a panel.
QWidget* GetPanelWidget(int panel);
// Handles of the plots a graph shows now, in drawing order.
std::vector<int> GetGraphPlots(int panel, int ctrl);
// A plot's data, color (0xRRGGBB) and y axis (VAL_LEFT_YAXIS / VAL_RIGHT_YAXIS).
bool GetPlotInfo(int panel, int ctrl, int plotHandle, std::vector<double>* y, int* color,
                 int* yAxis);
// Names and label visibility of the graph's axes; the x label gain.
struct GraphAxesInfo {
    std::string xName, leftYName, rightYName;
    bool leftLabelsVisible = true, rightLabelsVisible = true;
    double xGain = 1.0;
    int plotAreaColor = 0; // 0xRRGGBB behind the plots
};
GraphAxesInfo GetGraphAxesInfo(int panel, int ctrl);
// Reading back and operating what the program only sets or only reads.
int GetTabPageAttribute(int panel, int ctrl, int index, int attribute, int* value);
int SetGraphCursor(int panel, int ctrl, int cursor, double x, double y);
int GetPlotAttribute(int panel, int ctrl, int plotHandle, int attribute, std::string* value);
// Whether a modal message/confirm/file popup is open (timer ticks are held back meanwhile).
bool PopupIsOpen();
// Discards every panel and menu bar (tests start from nothing).
void DiscardAllPanels();
// Replaces the desktop's default viewer: the viewer gets each address a document command opens
// (web page or file URL) and answers whether it opened; an empty one restores the desktop's.
void SetDocumentViewer(std::function<bool(const std::string& url)> viewer);
