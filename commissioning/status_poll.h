// Live status polling: each tick of PANEL_TIMER reads registers 2..9 and shows them.
#pragma once

// Timer callback of PANEL_TIMER; acts on EVENT_TIMER_TICK only. Returns 0.
int TIMERCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
