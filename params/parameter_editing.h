// Parameter editing: each committed page field writes its register (pages 1..5 read it back).
#pragma once

// Commit handlers of the fields of pages 1..6. Each returns 0.
int ParaSet_CB1(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int ParaSet_CB2(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int ParaSet_CB3(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int ParaSet_CB4(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int ParaSet_CB5(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int ParaSet_CB6(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
