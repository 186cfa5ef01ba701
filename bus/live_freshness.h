// Whether the main window's live values and status LEDs show the drive as it is now. After a
// link failure or a disconnect they keep their last values (nothing clears them) but are shown
// greyed until the next successful status poll.
#pragma once

void MarkLiveValuesStale();
void MarkLiveValuesLive();
// Whether they are shown as old now.
bool LiveValuesStale();
