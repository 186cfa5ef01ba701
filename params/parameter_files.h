// Parameter files: registers 0..89 as 360 bytes, and their download to the drive.
#pragma once

// Save-file and load-file buttons; act on commit, return 0.
int SaveToDisk_CB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2);
int LoadFromDisk_CB(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
