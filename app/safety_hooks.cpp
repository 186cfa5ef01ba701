/*
 * Wraps the connect callback; the link flag is read afterwards, so a link made during this very
 * call counts at once.
 */
#include "app/safety_hooks.h"

#include "link/connection.h"
#include "safety/backup_guard.h"
#include "state/link_flags.h"

int ConnectAndNoteLink(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    const int result = connect_CB(panel, control, event, callbackData, eventData1, eventData2);
    if (DriverLinked == 1) NoteNewLink();
    return result;
}
