// The capture file (.mcap): line 1 is a JSON object (the header), every further line one
// sample: the channels' values separated by single spaces. docs/capture-file.md describes it.
#pragma once

#include "captures/capture.h"

#include <QByteArray>
#include <QString>

inline constexpr int kCaptureFileVersion = 1;
inline constexpr int kMaxCaptureSamples = 100000; // a longer file is refused, not read
inline constexpr int kMaxCaptureChannels = 2;

QByteArray CaptureToFileText(const Capture& capture);
// false with a message for a file that is not a capture of ours or is damaged.
bool CaptureFromFileText(const QByteArray& text, Capture* capture, QString* error);
