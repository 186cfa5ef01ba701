// Every text the program shows that does not come from a language file, with its German and
// English form side by side. A text that is the same in both languages is written twice, so a
// reader sees at once that it is not translated.
#pragma once

struct MessageText {
    const char* german;
    const char* english;
};

// The form of the language in force (LangEnglish), chosen at the moment it is shown.
const char* Tr(const MessageText& text);

// A title or message of a popup, in both languages.
struct MessagePair {
    MessageText title;
    MessageText text;
};

namespace texts {

// The main window's title after start-up and after a communication failure.
inline constexpr MessageText kErrorTitle{"Fehler", "Fehler"};

// Communication failures.
inline constexpr MessageText kCommErrorTitle{"Kommunikationsfehler", "Communication error"};
inline constexpr MessageText kCommWrongSlave{"invail device.", "invail device."};
inline constexpr MessageText kCommCrc{"CRC error", "CRC error"};
inline constexpr MessageText kCommNoAnswer{"Verbindung konnte nicht hergestellt werden!",
                                           "Connection could not be established,ERROR_MISSDATA"};
inline constexpr MessageText kCommOther{"Unknow devices", "Unknow devices"};
// A refused request: %1 the exception code, %2 its meaning.
inline constexpr MessageText kCommRefused{"Der Antrieb hat die Anfrage abgelehnt (Ausnahme %1: %2)",
                                          "The drive refused the request (exception %1: %2)"};
inline constexpr MessageText kExceptionMeanings[] = {
    {"unbekannte Ausnahme", "unknown exception"},
    {"ungültige Funktion", "illegal function"},
    {"ungültige Datenadresse", "illegal data address"},
    {"ungültiger Datenwert", "illegal data value"},
    {"Fehler im Antrieb", "drive failure"},
};
// A transaction's result in words, as the command-line tool prints it: no answer, a refusal
// (%1 the exception code, %2 its meaning), another result (%1 its code).
inline constexpr MessageText kResultNoAnswer{"keine Antwort (Zeitüberschreitung)",
                                             "no answer (time-out)"};
inline constexpr MessageText kResultRefused{"abgelehnt: Ausnahme %1, %2",
                                            "refused: exception %1, %2"};
inline constexpr MessageText kResultOther{"Modbus-Ergebnis %1", "Modbus result %1"};

// Connecting.
inline constexpr MessageText kCheckPortSetup{"Bitte ueberpruefen Sie Ihre Porteinstellungen!",
                                             "Please check port setup!"};
inline constexpr MessagePair kUnknownDevice{{"Fehler", "Fehler"},
                                            {"Unknow Devices", "Unknow Devices"}};

// Save to drive (the English success text ends in the full-width exclamation mark U+FF01).
inline constexpr MessagePair kSaveConfirm{
    {"Hochladen", "Save to Driver"},
    {"Beim Hochladen muss der Motor stillstehen!",
     "When saving parameters, please keep the motor stationary."}};
inline constexpr MessagePair kSaveNoDrive{{"Fehler", "Error"},
                                          {"Treiber nicht verbunden!", "Driver unconnect!"}};
inline constexpr MessagePair kSaveDone{{"Fehler", "Fehler"}, {"Erfolg!", "Success\xEF\xBC\x81"}};

// Factory reset.
inline constexpr MessagePair kResetConfirm{
    {"Reset", "Reset"},
    {"Wollen Sie die Einstellungen zuruecksetzen?", "Do you want to reset the settings?"}};
inline constexpr MessagePair kResetNoDrive{{"Fehler", "Fehler"},
                                           {"Treiber nicht verbunden!", "Driver unconnect!"}};
inline constexpr MessagePair kResetDone{{"Fehler", "Fehler"}, {"Reset success.", "Reset success."}};

// Parameter files.
inline constexpr MessageText kSaveFileDialog{"Save parameters to", "Save parameters to"};
inline constexpr MessageText kLoadFileDialog{"Load parameters from", "Load parameters from"};
inline constexpr MessageText kFileProblemTitle{"Fehler", "Error"};
inline constexpr MessageText kFileCannotOpen{"Die Parameterdatei kann nicht geöffnet werden:",
                                             "The parameter file cannot be opened:"};
inline constexpr MessageText kFileCannotRead{"Die Parameterdatei kann nicht gelesen werden:",
                                             "The parameter file cannot be read:"};
inline constexpr MessageText kFileCannotWrite{
    "Die Parameterdatei kann nicht geschrieben werden. Eine vorhandene Datei bleibt "
    "unverändert:",
    "The parameter file cannot be written. An existing file was left as it was:"};
// Why a user's file could not be written (followed by the system's words); the old file stays.
inline constexpr MessageText kWriteStepOpen{
    "Im Ordner kann keine Datei angelegt werden (schreibgeschützt oder keine Berechtigung)",
    "No file can be made in the folder (read-only or no permission)"};
inline constexpr MessageText kWriteStepWrite{"Schreiben fehlgeschlagen (Datenträger voll?)",
                                             "Writing failed (disk full?)"};
inline constexpr MessageText kWriteStepSync{
    "Die Daten konnten nicht auf den Datenträger gebracht werden",
    "The data could not be brought to the disk"};
inline constexpr MessageText kWriteStepRename{"Die alte Datei konnte nicht ersetzt werden",
                                              "The old file could not be replaced"};
inline constexpr MessagePair kDownloadFailed{{"Error", "Error"},
                                             {"Please try again!", "Please try again!"}};

// Motion: a start that waited too long behind another operation is not sent (status line).
inline constexpr MessageText kStartDropped{
    "Startbefehl verworfen: die Verbindung war länger als 0,5 s belegt. Bitte erneut starten.",
    "Start command dropped: the link was busy for more than 0.5 s. Please start again."};

// A port the user may not open (status line): %1 the device, %2 the group that owns it.
inline constexpr MessageText kPortNoPermission{
    "Keine Berechtigung für %1: Das Gerät gehört der Gruppe „%2“. Abhilfe: im Terminal "
    "„sudo usermod -aG %2 $USER“ eingeben, dann ab- und wieder anmelden.",
    "No permission to open %1: the device belongs to the group \"%2\". To join it, enter "
    "\"sudo usermod -aG %2 $USER\" in a terminal, then log out and back in."};

// A port that another program holds (status line; the usual cause on Windows): %1 the port.
inline constexpr MessageText kPortHeld{
    "%1 ist von einem anderen Programm belegt. Abhilfe: das andere Programm (ein Terminal, ein "
    "zweites Servicewerkzeug) schließen oder dort den Port freigeben, dann erneut verbinden.",
    "%1 is held by another program. Close that program (a terminal, a second service tool) or "
    "make it release the port, then connect again."};

// The step test's plot.
inline constexpr MessageText kStepPlotName{"Current Step Test", "Current Step Test"};
inline constexpr MessageText kStepAxisName{"Current(mA)", "Current(mA)"};

// Parameter safety: backups before changes, restore, compare, export.
// A register that no field shows, named by its role in the drive's register map: %1 its number
// ("Register 13", a pair "Register 66/67").
inline constexpr MessageText kRegisterNumbered{"Register %1", "Register %1"};
struct RegisterRole {
    int reg;
    MessageText name;
};
inline constexpr RegisterRole kRegisterRoles[] = {
    {23, {"Impulszähler löschen (Befehl)", "Clear the pulse counter (command)"}},
    {50, {"Stromsprungtest starten (Befehl)", "Start the step test (command)"}},
    {76, {"Bewegungsbefehl", "Motion command"}},
    {79, {"Bewegungsschalter", "Motion switch"}},
    {80, {"Aufzeichnung: Kanal A", "Recording: channel A"}},
    {81, {"Aufzeichnung: Kanal B", "Recording: channel B"}},
    {82, {"Aufzeichnung: Abtastzeit", "Recording: sample time"}},
    {83, {"Aufzeichnung starten (Befehl)", "Start a recording (command)"}},
};
// The compare window: the file dialog of a side, and a side that holds a backup (%1 its time).
inline constexpr MessageText kCompareLoadDialog{"Parametersatz laden", "Load a parameter set"};
inline constexpr MessageText kCompareBackupName{"Sicherung vom %1", "Backup of %1"};
// The backups window chosen for a side of the comparison.
inline constexpr MessageText kChooseBackupForCompare{
    "Sicherung wählen und „Für den Vergleich übernehmen“ drücken.",
    "Choose a backup and press “Use for the comparison”."};
// A backup's folder that cannot be made: %1 the folder.
inline constexpr MessageText kBackupFolderCannotBeMade{"%1: Der Ordner kann nicht angelegt werden.",
                                                       "%1: the folder cannot be made"};
// A parameter file that cannot be read: %1 the file, %2 the system's reason (English only).
inline constexpr MessageText kParameterFileCannotOpen{"%1: Die Datei lässt sich nicht öffnen.",
                                                      "%1: %2"};
// %1 the file, %2 its size, %3 the size of a parameter file.
inline constexpr MessageText kParameterFileWrongSize{"%1: %2 Bytes, eine Parameterdatei hat %3",
                                                     "%1: %2 bytes, a parameter file has %3"};
inline constexpr MessageText kBackupTitle{"Sicherung", "Backup"};
inline constexpr MessageText kBackupFailed{
    "Die Sicherung der Parameter konnte nicht angelegt werden. Die Änderung wird nicht "
    "ausgeführt:",
    "The backup of the parameters could not be written. The change is not made:"};
inline constexpr MessagePair kBackupsOffWarning{
    {"Automatische Sicherungen", "Automatic backups"},
    {"Ohne automatische Sicherungen gibt es nach einer Änderung, einem Download oder einem "
     "Werksreset keinen Weg zurück zu den vorherigen Parametern. Sicherungen wirklich "
     "ausschalten?",
     "Without automatic backups there is no way back to the previous parameters after an "
     "edit, a download or a factory reset. Really switch backups off?"}};
inline constexpr MessageText kNoDriveLinked{"Kein Antrieb verbunden.", "No drive linked."};
inline constexpr MessageText kNothingChosen{"Bitte zuerst eine Zeile auswählen.",
                                            "Please choose a row first."};
inline constexpr MessagePair kRestoreConfirm{
    {"Sicherung zurückspielen", "Restore backup"},
    {"Die Parameter dieser Sicherung in den Antrieb übertragen?",
     "Download the parameters of this backup to the drive?"}};
inline constexpr MessageText kWrongDevice{
    "Die Sicherung gehört zu einem anderen Gerätecode als der verbundene Antrieb.",
    "The backup belongs to another device code than the linked drive."};
inline constexpr MessageText kNoDifferences{"Keine Unterschiede zu übertragen.",
                                            "No differences to download."};
inline constexpr MessageText kExportSaveDialog{"Parameter als CSV exportieren",
                                               "Export parameters as CSV"};

// The pages show what the drive holds, or say that they do not (status line and questions).
inline constexpr MessageText kChangeNotLinked{
    "Änderung nicht übertragen: kein Antrieb verbunden. Das Feld zeigt wieder den Wert des "
    "Antriebs.",
    "Change not sent: no drive linked. The field shows the drive's value again."};
inline constexpr MessageText kChangeNoBackup{
    "Änderung nicht übertragen: die Sicherung konnte nicht angelegt werden. Das Feld zeigt "
    "wieder den Wert des Antriebs.",
    "Change not sent: the backup could not be written. The field shows the drive's value "
    "again."};
// A file for another device code: %1 the file's register 0, %2 the linked drive's device code.
inline constexpr MessagePair kFileOtherDevice{
    {"Anderer Gerätecode", "Other device code"},
    {"Die Parameterdatei ist für Gerätecode %1, der verbundene Antrieb hat Gerätecode %2. "
     "Die Datei trotzdem laden und in den Antrieb übertragen?",
     "The parameter file is for device code %1, the linked drive has device code %2. Load the "
     "file and download it to the drive all the same?"}};
// A download that stopped: %1 the register it stopped at.
inline constexpr MessagePair kDownloadInterrupted{
    {"Download unterbrochen", "Download interrupted"},
    {"Der Download wurde bei Register %1 unterbrochen: die Register davor halten die Werte der "
     "Datei, ab Register %1 hält der Antrieb seine bisherigen Werte, die Seiten zeigen die der "
     "Datei. Den Download ab Register %1 fortsetzen?",
     "The download stopped at register %1: the registers before it hold the file's values, from "
     "register %1 on the drive keeps its earlier values while the pages show the file's. Go on "
     "with the download from register %1?"}};
inline constexpr MessagePair kDownloadRestoreBefore{
    {"Download unterbrochen", "Download interrupted"},
    {"Stattdessen die Sicherung von vor dem Download zurückspielen (die Register bis %1 erhalten "
     "ihre vorherigen Werte)?",
     "Restore the backup taken before the download instead (registers up to %1 get their "
     "earlier values back)?"}};
inline constexpr MessageText kDownloadMixed{
    "Download bei Register %1 unterbrochen: ab Register %1 zeigen die Seiten Werte der Datei, "
    "die der Antrieb nicht hält.",
    "Download stopped at register %1: from register %1 on the pages show the file's values, "
    "which the drive does not hold."};
// After a relink: %1 one line per register "R12: 55 / 10 / 10".
inline constexpr MessagePair kRelinkChoice{
    {"Seiten und Antrieb weichen ab", "Pages and drive differ"},
    {"Nach dem Wiederverbinden zeigen die Seiten andere Werte, als der Antrieb hält (Register: "
     "Seite / Antrieb / letzte Sicherung):\n%1\nDie Werte des Antriebs auf die Seiten "
     "übernehmen?",
     "After the relink the pages show other values than the drive holds (register: page / "
     "drive / last backup):\n%1\nTake the drive's values onto the pages?"}};
inline constexpr MessagePair kRelinkWritePages{
    {"Seiten und Antrieb weichen ab", "Pages and drive differ"},
    {"Stattdessen die Werte der Seiten in den Antrieb schreiben (vorher wird eine Sicherung "
     "angelegt)?",
     "Write the pages' values to the drive instead (a backup is taken first)?"}};
// %1 the registers.
inline constexpr MessageText kRelinkTookDrive{
    "Die Seiten zeigen jetzt die abweichenden Werte des Antriebs: %1",
    "The pages now show the drive's differing values: %1"};
inline constexpr MessageText kRelinkWrotePages{
    "Die Werte der Seiten wurden in den Antrieb geschrieben: %1",
    "The pages' values were written to the drive: %1"};
inline constexpr MessageText kNoBackupValue{"–", "–"};
// The compare window's download: %1 the number of registers.
inline constexpr MessagePair kCompareDownloadConfirm{
    {"Unterschiede übertragen", "Download differences"},
    {"%1 Register mit abweichenden Werten in den Antrieb übertragen?",
     "Download %1 registers with differing values to the drive?"}};
// %1 the registers whose value read back differs from the one written.
inline constexpr MessageText kReadBackDiffers{
    "Beim Zurücklesen halten diese Register andere Werte als übertragen: %1",
    "Read back, these registers hold other values than were downloaded: %1"};
inline constexpr MessageText kReadBackSame{
    "Zurückgelesen: der Antrieb hält die übertragenen Werte.",
    "Read back: the drive holds the values downloaded."};
// Automatic backups switched off (a marker at the foot of the main window).
inline constexpr MessageText kBackupsOffMarker{"Automatische Sicherungen AUS",
                                               "Automatic backups OFF"};
// A backup whose sidecar is missing or broken.
inline constexpr MessageText kBackupIncomplete{
    "unvollständig (Begleitdatei fehlt oder ist beschädigt)",
    "incomplete (sidecar missing or broken)"};

// Link diagnostics: the traffic monitor, the link statistics, finding the drive, the link that
// heals itself after a replug, the trace file.
namespace diag {
inline constexpr MessageText kColumnClock{"Uhrzeit", "Time of day"};
inline constexpr MessageText kColumnTime{"Seit Verbindung (ms)", "Since link (ms)"};
inline constexpr MessageText kColumnRoundTrip{"Antwortzeit (ms)", "Round trip (ms)"};
inline constexpr MessageText kColumnPort{"Schnittstelle", "Port"};
inline constexpr MessageText kColumnBaud{"Bit/s", "Bit/s"};
inline constexpr MessageText kColumnDirection{"Richtung", "Direction"};
inline constexpr MessageText kColumnBytes{"Bytes", "Bytes"};
inline constexpr MessageText kColumnMeaning{"Bedeutung", "Meaning"};
inline constexpr MessageText kColumnOperation{"Vorgang", "Operation"};
inline constexpr MessageText kSent{"gesendet", "sent"};
inline constexpr MessageText kReceived{"empfangen", "received"};
// %1 first register, %2 last register, %3 count.
inline constexpr MessageText kReadRequest{"Lesen R%1..R%2 (%3 Register)",
                                          "read R%1..R%2 (%3 registers)"};
// %1 register, %2 value.
inline constexpr MessageText kWriteRequest{"Schreiben R%1 = %2", "write R%1 = %2"};
inline constexpr MessageText kReadAnswer{"Werte R%1..: %2", "values R%1..: %2"};
inline constexpr MessageText kWriteEcho{"Echo R%1 = %2", "echo R%1 = %2"};
// %1 exception code, %2 its meaning.
inline constexpr MessageText kException{"Ausnahme %1: %2", "exception %1: %2"};
inline constexpr MessageText kTimeout{"Zeitüberschreitung: keine Antwort", "time-out: no answer"};
// %1 bytes received, %2 bytes expected.
inline constexpr MessageText kShortAnswer{"Antwort zu kurz: %1 von %2 Bytes",
                                          "short answer: %1 of %2 bytes"};
inline constexpr MessageText kWrongSlave{"Antwort von falschem Teilnehmer %1",
                                         "answer from wrong slave %1"};
inline constexpr MessageText kCrcError{"CRC-Fehler", "CRC error"};
inline constexpr MessageText kEchoDiffers{"Echo weicht ab: R%1 = %2", "echo differs: R%1 = %2"};
inline constexpr MessageText kPortError{"Schnittstellenfehler beim Lesen",
                                        "port error while reading"};
inline constexpr MessageText kUnknownFrame{"unbekannter Frame", "unknown frame"};
inline constexpr MessageText kOperationNames[] = {
    {"", ""},
    {"Verbinden", "connect"},
    {"Statusabfrage", "status poll"},
    {"Bearbeiten R%1", "edit of R%1"},
    {"Parameter lesen", "parameter read-back"},
    {"Download", "download"},
    {"Antriebsbefehl", "drive command"},
    {"Aufzeichnung", "recording"},
    {"Bewegung", "motion"},
    {"Stromsprungtest", "step test"},
    {"Antrieb suchen", "finding the drive"},
    {"Wiederverbinden, Versuch %1", "reconnect, try %1"},
    {"Abgleich übertragen", "compare download"},
};
// The status bar: %1 state, %2 port, %3 baud rate, %4 requests, %5 time-outs, %6 CRC errors,
// %7 exceptions, %8 round trips.
inline constexpr MessageText kStatusFields{
    "%1 | %2, %3 Bit/s | Anfragen %4 | Zeitüberschreitungen %5 | CRC-Fehler %6 | Ausnahmen %7 | "
    "Antwortzeit %8",
    "%1 | %2, %3 bit/s | requests %4 | time-outs %5 | CRC errors %6 | exceptions %7 | "
    "round trip %8"};
// %1 last, %2 median, %3 99th percentile.
inline constexpr MessageText kRoundTrips{"%1 ms (Median %2, 99 %: %3)",
                                         "%1 ms (median %2, 99 %: %3)"};
inline constexpr MessageText kStateLinked{"Verbunden", "Linked"};
inline constexpr MessageText kStateUnlinked{"Getrennt", "Not linked"};
inline constexpr MessageText kStateSearching{"Antrieb wird gesucht", "Looking for the drive"};
inline constexpr MessageText kNoPort{"kein Port", "no port"};
// %1 suggested time-out, %2 99.9th percentile, %3 answers.
inline constexpr MessageText kSuggestedTimeout{
    "Vorgeschlagene Zeitüberschreitung: %1 ms (99,9 % von %3 Antworten: %2 ms)",
    "Suggested time-out: %1 ms (99.9 % of %3 answers: %2 ms)"};
inline constexpr MessageText kNoSuggestion{"Vorgeschlagene Zeitüberschreitung: –",
                                           "Suggested time-out: –"};
inline constexpr MessageText kExportTitle{"Datenverkehr exportieren", "Export traffic"};
inline constexpr MessageText kTraceTitle{"Mitschnitt schreiben nach", "Write trace to"};
inline constexpr MessageText kFileErrorTitle{"Fehler", "Error"};
inline constexpr MessageText kCannotWrite{"Die Datei kann nicht geschrieben werden:",
                                          "The file cannot be written:"};
inline constexpr MessageText kTraceStarted{"Mitschnitt läuft: %1", "Trace running: %1"};
// The status bar while a trace runs: %1 the file's name.
inline constexpr MessageText kTraceField{"Mitschnitt: %1", "Trace: %1"};
// %1 the file the trace was written to.
inline constexpr MessageText kTraceStopped{"Mitschnitt beendet: %1", "Trace stopped: %1"};
inline constexpr MessageText kNoTrace{"Es läuft kein Mitschnitt.", "No trace is running."};
inline constexpr MessageText kNoticeTitle{"Verbindung", "Connection"};
inline constexpr MessageText kConnectionLost{"Verbindung unterbrochen – Antrieb wird gesucht",
                                             "Connection lost – looking for the drive"};
inline constexpr MessageText kRelinked{"Antrieb wieder verbunden (%1).",
                                       "Drive linked again (%1)."};
inline constexpr MessageText kRelinkedSame{
    "Die Parameter im Antrieb stimmen mit der Anzeige überein.",
    "The drive's parameters match the pages."};
// %1 list of registers "R12: 100 → 120".
inline constexpr MessageText kRelinkedDiffers{
    "Die Parameter im Antrieb weichen von der Anzeige ab (nicht übernommen): %1",
    "The drive's parameters differ from the pages (not taken over): %1"};
// The last try of the link that heals itself: %1 its number, %2 the time, %3 the port, %4 what
// became of it.
inline constexpr MessageText kLastTry{"Versuch %1 um %2 an %3: %4", "Try %1 at %2 on %3: %4"};
inline constexpr MessageText kTryCannotOpen{"Port lässt sich nicht öffnen",
                                            "the port cannot be opened"};
inline constexpr MessageText kTryNoAnswer{"keine gültige Antwort, neuer Versuch folgt",
                                          "no valid answer, trying again"};
// %1 the device code that answered.
inline constexpr MessageText kTryOtherDrive{"anderer Antrieb (Gerätecode %1)",
                                            "another drive (device code %1)"};
inline constexpr MessageText kRecordingStopped{
    "Die Aufzeichnung wurde beendet: die Verbindung war unterbrochen.",
    "The recording was stopped: the connection was lost."};
inline constexpr MessageText kFinderDisconnectFirst{"Bitte zuerst die Verbindung trennen.",
                                                    "Please switch the connection off first."};
// %1 port, %2 baud rate.
inline constexpr MessageText kFinderTrying{"%1 mit %2 Bit/s", "%1 at %2 bit/s"};
// %1 port, %2 baud rate, %3 device code, %4 version.
inline constexpr MessageText kFinderAnswered{"%1, %2 Bit/s: Gerätecode %3, Version %4",
                                             "%1, %2 bit/s: device code %3, version %4"};
inline constexpr MessageText kFinderUnknownCode{" (unbekannter Gerätecode)",
                                                " (unknown device code)"};
inline constexpr MessageText kFinderNothing{"Kein Antrieb hat geantwortet.", "No drive answered."};
inline constexpr MessageText kFinderCancelled{"Suche abgebrochen.", "Search cancelled."};
inline constexpr MessageText kFinderSelected{"Ausgewählt: %1", "Selected: %1"};
} // namespace diag

// The live trend window.
namespace trend {
// Markers: %1 the channel, %2 the value.
inline constexpr MessageText kMarkerAbove{"%1 über der Grenze: %2", "%1 above the limit: %2"};
inline constexpr MessageText kMarkerBelow{"%1 unter der Grenze: %2", "%1 below the limit: %2"};
inline constexpr MessageText kMarkerRose{"%1: an", "%1: on"};
inline constexpr MessageText kMarkerFell{"%1: aus", "%1: off"};
inline constexpr MessageText kChannel{"Kanal %1", "Channel %1"};
// %1 blocks per second, %2 the interval they make in ms, %3 the interval asked for.
inline constexpr MessageText kRateGot{"Erreicht: %1 Hz (%2 ms, verlangt %3 ms)",
                                      "Obtained: %1 Hz (%2 ms, asked %3 ms)"};
inline constexpr MessageText kRateNone{"Erreicht: – (keine Statusabfrage)",
                                       "Obtained: – (no status poll)"};
inline constexpr MessageText kRateOpened{"Geöffnete Aufzeichnung", "Opened recording"};
inline constexpr MessageText kFile{"Datei: %1", "File: %1"};
inline constexpr MessageText kMemoryOnly{"Nur im Speicher (keine Datei)",
                                         "In memory only (no file)"};
inline constexpr MessageText kTitle{"Trend", "Trend"};
inline constexpr MessageText kCannotWrite{"Die Trend-Datei kann nicht geschrieben werden; der "
                                          "Trend läuft nur im Speicher weiter.",
                                          "The trend file cannot be written; the trend goes on "
                                          "in memory only."};
inline constexpr MessageText kOpenTitle{"Trend-Aufzeichnung öffnen", "Open a trend recording"};
// %1 the file.
inline constexpr MessageText kNotATrendFile{"%1 ist keine Trend-Aufzeichnung.",
                                            "%1 is not a trend recording."};
inline constexpr MessageText kNewerVersion{
    "%1 wurde von einer neueren Version des Programms geschrieben.",
    "%1 was written by a newer version of the tool."};
inline constexpr MessageText kBadHeader{"Der Dateikopf von %1 ist beschädigt.",
                                        "The header of %1 is damaged."};
// %1 the file, %2 the record's number (from 1).
inline constexpr MessageText kBadRecord{
    "%1 ist ab Datensatz %2 beschädigt; gezeigt wird, was davor steht.",
    "%1 is damaged from record %2 on; what comes before it is shown."};
// %1 the file, %2 the system's reason.
inline constexpr MessageText kCannotOpen{"%1 kann nicht geöffnet werden: %2",
                                         "%1 cannot be opened: %2"};
inline constexpr MessageText kLimitAbove{"%1 > %2", "%1 > %2"};
inline constexpr MessageText kLimitBelow{"%1 < %2", "%1 < %2"};
inline constexpr MessageText kLimitChanges{"%1 ändert sich", "%1 changes"};
inline constexpr MessageText kLimits{"Grenzen: %1", "Limits: %1"};
inline constexpr MessageText kNoLimits{"Keine Grenzen.", "No limits."};
inline constexpr MessageText kStopped{"Trend angehalten: %1", "Trend stopped: %1"};
inline constexpr MessageText kCursorHelp{
    "Cursor 1: Linksklick, Cursor 2: Umschalt + Linksklick; Mausrad: Zoom, Achse ziehen: "
    "verschieben",
    "Cursor 1: left click, cursor 2: Shift + left click; wheel: zoom, drag an axis: pan"};
inline constexpr MessageText kNoPage3Limit{
    "Seite 3 zeigt noch keine Schleppfehlergrenze (erst mit einem verbundenen Antrieb).",
    "Page 3 shows no following error limit yet (only with a linked drive)."};
} // namespace trend
// The event log: the kinds as the window and its CSV name them, and the entries' texts.
namespace events {
inline constexpr MessageText kKindNames[] = {
    {"Status", "Status"},
    {"Verbindung", "Link"},
    {"Fehler", "Failure"},
    {"Ablehnung", "Exception reply"},
    {"Wiederverbindung", "Relink"},
    {"Parameter", "Parameter"},
    {"Download", "Download"},
    {"Werkseinstellung", "Factory reset"},
    {"Sprungtest", "Step test"},
    {"Aufzeichnung", "Recording"},
    {"Marke", "Marker"},
};
inline constexpr MessageText kAllKinds{"Alle Ereignisse", "All events"};
// The CSV export's column headers.
inline constexpr MessageText kColumnTime{"Uhrzeit", "Time"};
inline constexpr MessageText kColumnKind{"Art", "Kind"};
inline constexpr MessageText kColumnText{"Ereignis", "Event"};
// %1 the status indicator's label.
inline constexpr MessageText kBitOn{"%1: ein", "%1: on"};
inline constexpr MessageText kBitOff{"%1: aus", "%1: off"};
inline constexpr MessageText kHeartbeatStopped{"%1: angehalten", "%1: stopped"};
inline constexpr MessageText kHeartbeatRunning{"%1: läuft wieder", "%1: running again"};
// %1 port, %2 baud rate, %3 device code, %4 version.
inline constexpr MessageText kLinked{"Verbunden: %1, %2 Bit/s, Gerätecode %3, Version %4",
                                     "Linked: %1, %2 bit/s, device code %3, version %4"};
inline constexpr MessageText kUnlinked{"Verbindung getrennt", "Unlinked"};
// %1 the port.
inline constexpr MessageText kLinkLost{"Verbindung verloren: das Gerät von %1 ist weg",
                                       "Link lost: the device of %1 went away"};
// %1 register, %2 old value, %3 new value.
inline constexpr MessageText kParameterChanged{"R%1: %2 → %3", "R%1: %2 → %3"};
// %1 the backup file.
inline constexpr MessageText kWithBackup{" (Sicherung: %1)", " (backup: %1)"};
inline constexpr MessageText kNoBackup{" (keine Sicherung)", " (no backup)"};
// %1 the registers written, %2 where the values came from.
inline constexpr MessageText kDownloaded{"%1 Register zum Antrieb übertragen%2",
                                         "%1 registers written to the drive%2"};
// %1 the register the download stopped at.
inline constexpr MessageText kDownloadStopped{"Download bei R%1 unterbrochen",
                                              "Download interrupted at R%1"};
inline constexpr MessageText kFactoryReset{"Werkseinstellungen geladen",
                                           "Factory settings restored"};
inline constexpr MessageText kSavedToDrive{"Parameter im Antrieb gespeichert",
                                           "Parameters stored in the drive"};
inline constexpr MessageText kCommandUnfinished{" (nicht bestätigt)", " (not confirmed)"};
inline constexpr MessageText kStepTestTaken{"Sprungtest aufgenommen", "Step test taken"};
// %1 the sample time T.
inline constexpr MessageText kRecordingTaken{"Aufzeichnung aufgenommen (T = %1)",
                                             "Recording taken (T = %1)"};
// Export and the service bundle.
inline constexpr MessageText kExportTitle{"Ereignisliste als CSV speichern",
                                          "Save the event list as CSV"};
inline constexpr MessageText kCannotWrite{"Die Datei konnte nicht geschrieben werden.",
                                          "The file could not be written."};
inline constexpr MessageText kFileErrorTitle{"Dateifehler", "File error"};
inline constexpr MessageText kBundleTitle{"Servicepaket", "Service bundle"};
inline constexpr MessageText kBundleSaveTitle{"Servicepaket speichern", "Save the service bundle"};
// %1 the list of what goes in, one line each.
inline constexpr MessageText kBundleConfirm{"Das Servicepaket enthält:\n%1\nJetzt schreiben?",
                                            "The service bundle holds:\n%1\nWrite it now?"};
// %1 the zip file.
inline constexpr MessageText kBundleWritten{"Servicepaket geschrieben: %1",
                                            "Service bundle written: %1"};
inline constexpr MessageText kBundleFailed{"Das Servicepaket konnte nicht geschrieben werden.",
                                           "The service bundle could not be written."};
inline constexpr MessageText kReportEvents{"Ereignisse dieser Sitzung", "Events of this session"};
inline constexpr MessageText kReportNoEvents{"Keine Ereignisse.", "No events."};
inline constexpr MessageText kNoReport{"noch kein Bericht in dieser Sitzung",
                                       "no report in this session yet"};
} // namespace events
// The user manual (status line) when none of the folders it is looked for in holds it.
inline constexpr MessageText kManualMissing{
    "Das Handbuch wurde nicht gefunden. Es gehört neben das Programm (Ordner „manual“) oder "
    "nach /usr/share/doc/vortana-morvex/manual.",
    "The manual was not found. It belongs beside the program (folder \"manual\") or in "
    "/usr/share/doc/vortana-morvex/manual."};

} // namespace texts

// The meaning of a Modbus exception code from kExceptionMeanings; "unknown exception" for a code
// the table does not hold.
const MessageText& ExceptionMeaning(int exceptionCode);
