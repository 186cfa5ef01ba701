// One capture: a recording or a step test as it was drawn, with the settings it ran with and
// the drive's parameter block at that moment.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

enum class CaptureKind { Recording, StepTest };

struct CaptureChannel {
    QString name; // the signal, in the language in force when it was taken
    QString unit; // may be empty
    std::vector<double> samples;
};

struct Capture {
    CaptureKind kind = CaptureKind::Recording;
    QDateTime time;                // when it was drawn (local time)
    double msPerSample = 1.0;      // x spacing of the samples in ms
    int sampleTime = 0;            // the recording's T (0 for a step test)
    std::vector<int> selections;   // the channel list choices (recording) or the test settings
    std::vector<int> channelItems; // the chosen list items, to name the channels again in
                                   // another language (kept in memory only)
    std::vector<CaptureChannel> channels; // A (and B for a recording)
    std::vector<int32_t> parameters;      // the register image before the capture
    QString parameterSource;              // where the parameters came from ("image")
};

// Splits "Speed setpoint (rpm)" into "Speed setpoint" and "rpm"; no unit when there are no
// trailing brackets.
void SplitNameAndUnit(const QString& label, QString* name, QString* unit);
// "Name (unit)", or the name alone.
QString NameWithUnit(const CaptureChannel& channel);

// The sample spacing the graph's float gain stands for, as the decimal it was made from
// (0.05f gives 0.05, not 0.05000000074505806).
double DecimalSpacing(double gain);
// The time of sample index as text, an exact multiple of the spacing (0.15, not
// 0.15000000000000002), with a decimal point.
QString SampleTimeText(size_t index, double msPerSample);
