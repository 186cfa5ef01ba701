// The two-channel data acquisition view and the graph's cursor readout.
#pragma once

// Run switch of the acquisition: acts on commit. Returns 0, or -1 after a reported failure.
int DataAcq_CB(int panel, int control, int event, void* callbackData, int eventData1,
               int eventData2);
// Graph callback: cursor moved (commit) and right click (range reset). Returns 0.
int updatemaker(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
