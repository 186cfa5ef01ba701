// The graph state shared by the current step test and the data acquisition view: the sample
// arrays, which of our plots the graph shows, the axis ranges of the last drawing and the x
// label scale.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kAcqSampleCount = 400;  // per channel of the acquisition
inline constexpr int kStepSampleCount = 100; // the step test's samples, in SamplesA[0..99]

// What the graph shows of ours (GraphPlotState).
inline constexpr int kGraphShowsNothing = 0;
inline constexpr int kGraphShowsStepPlot = 1;
inline constexpr int kGraphShowsAcqPlots = 2;

struct AxisRange {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

extern std::array<int32_t, kAcqSampleCount> SamplesA; // channel A; [0..99] also the step test
extern std::array<int32_t, kAcqSampleCount> SamplesB; // channel B
extern int GraphPlotState;
extern int StepPlotHandle;       // valid while GraphPlotState is 1
extern int PlotHandleA;          // valid while GraphPlotState is 2
extern int PlotHandleB;          // valid while GraphPlotState is 2
extern AxisRange SavedAxisRange; // ranges right after the last drawing; restored by right click
extern float GraphXGain;         // x label scale; the cursor readout multiplies by it
extern int StepTestRunning;      // re-entry guard of the step test

// Fills samples[0..count-1] with registers firstRegister.. of MB_Data read as signed 16-bit.
void LoadSamples(int32_t* samples, int count, int firstRegister);
// Deletes the plot(s) of ours that the graph shows now and sets GraphPlotState to 0.
void RemoveOurPlots();
// Stores the graph's x range and the selected y axis's range in SavedAxisRange.
void SaveAxisRange();
// Back to the start-up state (tests); the graph itself is not touched.
void ResetGraphState();
