// Where the parameter safety meets the program's start-up and the connect switch.
#pragma once

// The connect switch's callback: connect_CB, then a drive that is now linked starts a new
// backup session (its first change takes a backup again).
int ConnectAndNoteLink(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
