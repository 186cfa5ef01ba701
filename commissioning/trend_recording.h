// The live trend's recording: every live block of the status poll becomes a trend sample (the
// live band's scaling), goes into the recorder and its file in the session folder, and is
// checked against the limits, which place markers, beep or stop the trend. While a trend records
// and asks for a faster rate, the status poll's timer runs at that rate; its ticks still skip
// whenever a drive operation holds the bus, so drive operations come first and the poll never
// queues. Without a trend asking for more the poll keeps its own interval.
#pragma once

#include "commissioning/live_feed.h"
#include "trend/rate_meter.h"
#include "trend/trend_limits.h"
#include "trend/trend_recorder.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The event log's hook: called for every marker with its local time and its text in the
// language in force.
extern std::function<void(const QDateTime&, const QString& text)> TrendMarkerPlaced;

inline constexpr int kStatusPollIntervalMs = 250;

// The status poll's interval: a trend's faster rate (50 or 100 ms) while it records; else 250.
int StatusPollIntervalMs(bool trendRecording, int trendAskMs);

// A live block as a trend sample: supply voltage / 100, speed, the position counter's register
// pair, following error and motor current as signed 16 bits, register 3.
TrendSample TrendSampleFromBlock(const LiveBlock& block);

// Starts a new recording into the session folder (trend_<time>.mvxtrend); what the writer did.
FileWriteResult StartTrend();
void StopTrend();
bool TrendRecording();
const TrendRecorder& TheTrendRecorder();
// Appends what waits to the file when it is due (the window's timer: at least once a second).
void FlushTrend();

// The rate the trend asks for, in ms (250: the poll's own).
void SetTrendRate(int ms);
int TrendRate();
// Blocks per second the trend got lately.
double ObtainedTrendRateHz();

void SetTrendLimits(std::vector<TrendLimit> limits);
const std::vector<TrendLimit>& TrendLimits();

// A marker's text: the channel's name, what happened, the value; in the language in force.
// channelName gives the name of channel c as the window shows it.
QString TrendMarkerText(const TrendMarker& marker, const std::function<QString(int)>& channelName);

// Runs after each sample the trend took (the window redraws), and when a limit stopped it.
extern std::function<void()> TrendChanged;
extern std::function<void(int channel)> TrendStoppedByLimit;
// Names of the channels for marker texts (the window's labels); unset: "channel n".
extern std::function<QString(int channel)> TrendChannelName;

// Whether the trend starts with the tool (kept in the settings), and starting it then.
bool TrendFromStartup();
void SetTrendFromStartup(bool on);
void StartTrendIfAskedAtStartup();

// Stops the recording, forgets limits and hooks, the poll back to its own interval.
void ResetTrend();
