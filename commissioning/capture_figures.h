// The step-response figures of a capture as the window and the documents show them.
#pragma once

#include "captures/capture.h"
#include "captures/step_figures.h"

#include <QStringList>

#include <optional>

// Which channel of a recording the figures are computed for: 0 none, 1 A, 2 B. A step test
// always has them, with its step height as the target.
extern int RecordingFiguresChannel;

// The figures of the capture, or nothing (a recording with no channel chosen).
std::optional<StepFigures> FiguresOf(const Capture& capture);
// Where the figures go: shown to the user (numbers in the language's form, "0,123" in German)
// or into a file for machines (the CSV export: always a decimal point).
enum class FigureUse { Shown, File };
// One line per figure ("Anstiegszeit (10–90 %): 0,123 ms"), in the language in force; empty
// when the capture has no figures.
QStringList FigureLines(const Capture& capture, FigureUse use = FigureUse::Shown);
