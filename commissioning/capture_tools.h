// The capture tools on the graph and in the captures menu: export as CSV and image, capture
// history with overlays, capture files, the figures beside the graph, the report.
#pragma once

// Hands the graph its tool row texts, context menu entries and action handler.
void InstallCaptureTools();
// After a new capture is current: the overlays are drawn again over it, the figures shown.
void ShowCaptureExtras();

// Menu callbacks of the captures menu.
void SaveCapture_CB(int menuBar, int menuItem, void* callbackData, int panel);
void LoadCapture_CB(int menuBar, int menuItem, void* callbackData, int panel);
void ClearOverlays_CB(int menuBar, int menuItem, void* callbackData, int panel);
void CreateReport_CB(int menuBar, int menuItem, void* callbackData, int panel);

// Back to the start-up state (tests): no captures, no overlays, no figures channel.
void ResetCaptureTools();
