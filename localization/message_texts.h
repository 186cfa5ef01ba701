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

// The step test's plot.
inline constexpr MessageText kStepPlotName{"Current Step Test", "Current Step Test"};
inline constexpr MessageText kStepAxisName{"Current(mA)", "Current(mA)"};

// Parameter safety: backups before changes, restore, compare, export.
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

} // namespace texts
