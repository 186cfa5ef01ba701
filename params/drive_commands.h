// Commands on the drive's whole parameter set: store in the drive, and factory reset.
#pragma once

// Save-to-drive and factory-reset buttons; act on commit, return 0.
int SaveToDriver_CB(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
int RestparametersCB(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
