// The event log window (menu "Diagnose"): the session's events with their time of day, a
// filter by kind, and CSV export of what the filter shows.
#pragma once

#include "event_log/event_log.h"
#include "platform/files/user_file_writer.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The kind as the user reads it, in the language in force.
QString EventKindName(EventKind kind);
// The session's events for the commissioning report: "HH:mm:ss  kind  text", oldest first.
std::vector<std::string> EventLogReportLines();

// Menu callback: opens the window (or brings it forward).
void OpenEventLog(int menuBar, int menuItem, void* callbackData, int panel);
// The window's panel, 0 when it was never opened (tests).
int EventLogPanel();
// Writes what the window shows (the filter's kind, or all) as CSV to path.
FileWriteResult ExportEventLogCsv(const QString& path);
// The window's filter: nullopt for all kinds.
std::optional<EventKind> EventLogFilter();
// The window follows a change of language: texts, headers and the kinds' names.
void FollowLanguageInEventLog();
// Discards the window (program-state reset).
void CloseEventLog();

int EventLogPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
int EventLogControlCB(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2);
