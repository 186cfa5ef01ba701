// The connect switch: opens the chosen port, identifies the drive, reads its parameter block
// and marks it linked; turning the switch off closes the port.
#pragma once

// Callback of PANEL_CONNECT. Acts on commit; returns -1 after a failed port open, else 0.
int connect_CB(int panel, int control, int event, void* callbackData, int eventData1,
               int eventData2);
