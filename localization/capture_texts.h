// The texts of the capture tools, the figures and the commissioning report, German and English
// side by side (the language in force picks one through Tr).
#pragma once

#include "localization/message_texts.h"

namespace capture_texts {

// The graph's tool row and context menu.
inline constexpr MessageText kFit{"Einpassen", "Fit"};
// The format names are the same in both languages, but each still needs both entries, as Tr picks
// one of the pair.
inline constexpr MessageText kExportCsv{"CSV…", "CSV…"};
inline constexpr MessageText kExportPng{"PNG…", "PNG…"};
inline constexpr MessageText kExportSvg{"SVG…", "SVG…"};
inline constexpr MessageText kExportPdf{"PDF…", "PDF…"};
inline constexpr MessageText kMore{"Mehr…", "More…"};
// Ends open on purpose: kNoChannel, kChannelA or kChannelB completes the phrase.
inline constexpr MessageText kFiguresFor{"Sprungkennwerte für", "Step-response figures for"};
inline constexpr MessageText kFiguresInImages{"Sprungkennwerte in Bildexporten",
                                              "Step-response figures in image exports"};
// The German is in the accusative because it follows "für" in kFiguresFor: "Sprungkennwerte für
// keinen Kanal". On its own, as a heading for instance, it would be the wrong case.
inline constexpr MessageText kNoChannel{"keinen Kanal", "no channel"};
inline constexpr MessageText kChannelA{"Kanal A", "Channel A"};
inline constexpr MessageText kChannelB{"Kanal B", "Channel B"};
inline constexpr MessageText kOverlay{"Überlagern", "Overlay"};
// The parentheses set this apart from the name of a real capture.
inline constexpr MessageText kNoEarlierCapture{"(keine frühere Aufnahme)", "(no earlier capture)"};
inline constexpr MessageText kClearOverlays{"Überlagerungen entfernen", "Remove overlays"};
inline constexpr MessageText kSaveCapture{"Aufnahme speichern…", "Save capture…"};
inline constexpr MessageText kLoadCapture{"Aufnahme laden…", "Load capture…"};
inline constexpr MessageText kCreateReport{"Bericht erstellen…", "Create report…"};
// This and kStepTest name the two kinds that fill %1 in kOverlayTimeAxis. The colon there lets the
// noun stand uninflected: "Zeit der Überlagerung: Aufzeichnung (ms)".
inline constexpr MessageText kRecording{"Aufzeichnung", "Recording"};
inline constexpr MessageText kStepTest{"Sprungantwort", "Step test"};
// The time axis at the top for overlays of the other kind (a step test over a recording or the
// other way round), %1 the kind: "Zeit der Aufzeichnung (ms)".
inline constexpr MessageText kOverlayTimeAxis{"Zeit der Überlagerung: %1 (ms)",
                                              "Overlay time: %1 (ms)"};

// The CSV time column and the step test's channel.
inline constexpr MessageText kTime{"Zeit", "Time"};
inline constexpr MessageText kStepCurrent{"Strom", "Current"};

// The figures: %1 rise time, %2 overshoot, %3 settling time, %4 steady-state value, %5 error.
inline constexpr MessageText kRiseTime{"Anstiegszeit (10–90 %)", "Rise time (10–90 %)"};
// Like the other figure names here, this is a bare label without a placeholder; the value has to
// be added beside it.
inline constexpr MessageText kOvershoot{"Überschwingen", "Overshoot"};
// The band is written into the label, as are the 10 and 90 % of the rise time. If the calculation
// uses other limits, both languages must change with it. For a step from 0 to 50, 2 % is 1 to
// either side.
inline constexpr MessageText kSettlingTime{"Ausregelzeit (2 %)", "Settling time (2 %)"};
inline constexpr MessageText kSteadyState{"Endwert", "Steady-state value"};
inline constexpr MessageText kSteadyStateError{"Regelabweichung", "Steady-state error"};
// Lower case and without a full stop, so that it can stand where a number would; the same goes for
// kNotSettled. kNoStep is a whole sentence and stands alone.
inline constexpr MessageText kNotReached{"nicht erreicht", "not reached"};
inline constexpr MessageText kNotSettled{"nicht eingeschwungen", "not settled"};
inline constexpr MessageText kNoStep{"Kein Sprung erkennbar.", "No step to measure."};

// Dialogs and messages.
inline constexpr MessageText kExportTitle{"Graph exportieren", "Export graph"};
inline constexpr MessageText kCapturesTitle{"Aufnahmen", "Captures"};
inline constexpr MessageText kReportTitle{"Bericht erstellen", "Create report"};
inline constexpr MessageText kNothingCaptured{"Es gibt noch keine Aufnahme.",
                                              "There is no capture yet."};
// %1 comes after a line break, so a long text there leaves the sentence above it intact. Both
// languages need the same placeholders, since one argument list serves either.
inline constexpr MessageText kWriteFailed{"Die Datei konnte nicht geschrieben werden:\n%1",
                                          "The file could not be written:\n%1"};
inline constexpr MessageText kReadFailed{"Die Datei konnte nicht gelesen werden:\n%1",
                                         "The file could not be read:\n%1"};
// Why a capture file is refused (the reader's own words in English, %1 a line number).
struct CaptureProblemWords {
    // Acts as the key, so it must match the reader's wording to the letter; a message reworded
    // there no longer finds its translation here.
    const char* reader; // as the capture reader words it
    MessageText text;
};
inline constexpr CaptureProblemWords kCaptureProblems[] = {
    {"not a capture file", {"keine Aufnahmedatei", "not a capture file"}},
    {"unknown capture file version",
     {"unbekannte Version der Aufnahmedatei", "unknown capture file version"}},
    {"unknown capture kind", {"unbekannte Art der Aufnahme", "unknown capture kind"}},
    {"bad sample spacing", {"ungültiger Abstand der Abtastwerte", "bad sample spacing"}},
    {"bad channel list", {"ungültige Kanalliste", "bad channel list"}},
    {"bad sample count", {"ungültige Zahl der Abtastwerte", "bad sample count"}},
    {"too many parameters", {"zu viele Parameter", "too many parameters"}},
    {"line 1 is no JSON header", {"Zeile 1 ist kein JSON-Kopf", "line 1 is no JSON header"}},
    {"the file ends before its samples",
     {"die Datei endet vor ihren Abtastwerten", "the file ends before its samples"}},
    {"sample line %1 is damaged", {"Abtastzeile %1 ist beschädigt", "sample line %1 is damaged"}},
};
// Takes two arguments, the first inside the parentheses and the second on its own line; swapping
// them would still compile and only show in the message.
inline constexpr MessageText kDamagedCapture{"Die Aufnahmedatei ist unbrauchbar (%1):\n%2",
                                             "The capture file cannot be used (%1):\n%2"};
inline constexpr MessageText kReportWritten{"Bericht geschrieben:\n%1\n%2",
                                            "Report written:\n%1\n%2"};

// The commissioning report.
inline constexpr MessageText kReportHeading{"Inbetriebnahmebericht", "Commissioning report"};
inline constexpr MessageText kDrive{"Antrieb", "Drive"};
inline constexpr MessageText kDeviceCode{"Gerätecode", "Device code"};
inline constexpr MessageText kDate{"Datum", "Date"};
inline constexpr MessageText kPort{"Schnittstelle", "Port"};
// Lower case, to stand in the place of a port name and not as a sentence, unlike kNone below.
inline constexpr MessageText kNotConnected{"nicht verbunden", "not connected"};
inline constexpr MessageText kParameters{"Parameter", "Parameters"};
inline constexpr MessageText kLabel{"Bezeichnung", "Label"};
// The word is the same in German and English, so a report in either language shows no difference
// here.
inline constexpr MessageText kRegister{"Register", "Register"};
inline constexpr MessageText kValue{"Wert", "Value"};
inline constexpr MessageText kLastStepTest{"Letzte Sprungantwort", "Last step test"};
inline constexpr MessageText kLastRecording{"Letzte Aufzeichnung", "Last recording"};
inline constexpr MessageText kTakenAt{"Aufgenommen", "Taken"};
inline constexpr MessageText kSampleSpacing{"Abtastabstand", "Sample spacing"};
// Feminine in German, which suits "Sprungantwort" and "Aufzeichnung"; for a noun of another gender
// it would be wrong.
inline constexpr MessageText kNone{"Keine in dieser Sitzung.", "None in this session."};
// The technician's details and the signature line.
inline constexpr MessageText kReportDetailsNote{
    "Angaben für den Bericht (freiwillig; sie bleiben für den nächsten Bericht erhalten):",
    "Details for the report (optional; they are kept for the next report):"};
inline constexpr MessageText kCustomer{"Kunde", "Customer"};
inline constexpr MessageText kMachine{"Maschine", "Machine"};
inline constexpr MessageText kTechnician{"Techniker", "Technician"};
inline constexpr MessageText kRemarks{"Bemerkungen", "Remarks"};
// One label covers two entries, so the place and the date share a single line.
inline constexpr MessageText kPlaceDate{"Ort, Datum", "Place, date"};
inline constexpr MessageText kSignature{"Unterschrift", "Signature"};
// Kept apart from kReportHeading because the English form has a hyphen where the heading has a
// space, which keeps blanks out of the file name. The German is a single word in both.
inline constexpr MessageText kReportFileName{"Inbetriebnahmebericht", "Commissioning-report"};
inline constexpr MessageText kBackups{"Sicherungen dieser Sitzung",
                                      "Backups taken in this session"};
// Says outright that there are none, so an empty section can't be taken for an omission.
inline constexpr MessageText kNoBackups{"Keine Sicherungen in dieser Sitzung.",
                                        "No backups in this session."};
// The report of the command-line tool: the step test's limits and the verification against a
// golden parameter set (%1 the file, %2 a count).
inline constexpr MessageText kLimitsFile{"Grenzwerte: %1", "Limits: %1"};
// A third outcome beside kPass and kFail: a figure without a limit can be neither.
inline constexpr MessageText kNoLimit{"ohne Grenzwert", "no limit"};
// The whole sentence gives the overall verdict, while kPass and kFail are the short forms. It
// speaks of every figure, so a single one outside its limits calls for kOutsideLimits.
inline constexpr MessageText kWithinLimits{"Bestanden: alle Kennwerte in ihren Grenzen.",
                                           "Passed: every figure within its limits."};
inline constexpr MessageText kOutsideLimits{"Nicht bestanden: Kennwerte außerhalb ihrer Grenzen.",
                                            "Failed: figures outside their limits."};
inline constexpr MessageText kPass{"bestanden", "pass"};
inline constexpr MessageText kFail{"nicht bestanden", "fail"};
inline constexpr MessageText kVerification{"Prüfung gegen den Referenzsatz",
                                           "Verification against the golden set"};
inline constexpr MessageText kNoVerification{"Keine Prüfung angegeben.", "No verification given."};
inline constexpr MessageText kVerifyEqual{"%1: keine Abweichung.", "%1: no differences."};
// The bracketed endings serve one and many alike, as the count is known only at run time: 1 gives
// "1 difference(s)".
inline constexpr MessageText kVerifyDiffers{"%1: %2 Abweichung(en).", "%1: %2 difference(s)."};
// The arguments differ from the two texts above: %1 is the number of registers written and %2 the
// backup, with no place for the file that was compared.
inline constexpr MessageText kVerifyFixed{"%1 Register geschrieben, Sicherung davor: %2",
                                          "%1 registers written, backup before: %2"};
// Shorter than kBackups, which speaks of a session.
inline constexpr MessageText kBackupsOfTheRun{"Sicherungen", "Backups"};

} // namespace capture_texts
