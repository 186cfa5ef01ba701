/*
 * Answers the graph's tool row and context menu as well as the captures menu, working on the
 * shared capture history. InstallCaptureTools hands the graph three functions: textFor words the
 * buttons, menuEntries builds the menu from the present state, and act carries out the chosen
 * action with its argument. Exports and files ask for a path first and end quietly when the dialog
 * is cancelled; failed writes are reported in a message. After a change to the history,
 * drawOverlays and showFigures bring the graph into line, measuring overlays against the current
 * capture, so that one has to be set before they run.
 */
#include "commissioning/capture_tools.h"

#include "captures/capture_csv.h"
#include "captures/capture_file.h"
#include "captures/capture_history.h"
#include "commissioning/capture_figures.h"
#include "commissioning/capture_keeper.h"
#include "commissioning/capture_problem_text.h"
#include "commissioning/commissioning_report.h"
#include "commissioning/report_details.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "platform/files/user_file_writer.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>

namespace {

using namespace capture_texts;

// Numbered from GRAPH_FIRST_OWN so that they share the switch in act with the graph's own codes
// without clashing. The argument that travels with a code is a channel choice for
// kActChooseFigures and a capture id for kActToggleOverlay and kActSaveCapture; the others ignore
// it.
enum OwnAction : int {
    kActChooseFigures = GRAPH_FIRST_OWN,
    kActToggleOverlay,
    kActClearOverlays,
    kActSaveCapture,
    kActLoadCapture,
    kActCreateReport,
    kActFiguresInImages,
};

const char* const kFiguresInImagesKey = "graph/figuresInImages";

// Whether image exports carry the figures line under the graph (on unless the user said no).
bool figuresInImages() {
    // A stored value other than "0" counts as on, and so does a setting that was never written.
    return GetUserSetting(kFiguresInImagesKey, "1") != "0";
}

// Indexed by channel: first red, second yellow. drawOverlays stops after two channels so as not to
// read past the end.
constexpr int kChannelColours[] = {VAL_RED, VAL_YELLOW};
// 64 MiB, 67108864 bytes. loadCapture compares the size before it reads the whole file into
// memory; a file of exactly this size is still accepted.
constexpr qint64 kMaxCaptureFileBytes = 64 * 1024 * 1024;

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

void message(const QString& text) {
    MessagePopup(Tr(kCapturesTitle), text.toUtf8().constData());
}

// The path the user chose, with the extension added when it was left out; nothing when the
// dialog was cancelled. A proposed name is offered in the dialog's name field.
std::optional<QString> choosePath(const char* extension, const MessageText& title, int mode,
                                  const QString& proposed = QString()) {
    // "csv" gives "*.csv", which is both the filter and, without a proposed name, the text offered
    // in the name field.
    const std::string spec = std::string("*.") + extension;
    const std::string offered = proposed.isEmpty() ? spec : proposed.toStdString();
    std::array<char, 4096> path{};
    const int chosen =
        FileSelectPopup(QDir::homePath().toUtf8().constData(), offered.c_str(), spec.c_str(),
                        Tr(title), mode, 0, 0, 1, 1, path.data(), static_cast<int>(path.size()));
    if (chosen <= 0 || path[0] == '\0') return std::nullopt;
    QString chosenPath = QString::fromUtf8(path.data());
    const QString suffix = QLatin1Char('.') + QLatin1String(extension);
    // When saving, "run" becomes "run.csv" while "RUN.CSV" stays as typed. When loading, the path
    // is left alone, since it has to name a file that exists.
    if (mode == VAL_SAVE_BUTTON && !chosenPath.endsWith(suffix, Qt::CaseInsensitive))
        chosenPath += suffix;
    return chosenPath;
}

// Through the user-file writer: the old file stays unless the new one is whole on the disk.
bool writeFile(const QString& path, const QByteArray& bytes) {
    const FileWriteResult written = WriteUserFile(path, bytes);
    if (written.ok()) return true;
    message(tr(kWriteFailed).arg(QString::fromStdString(FileWriteProblem(written))));
    return false;
}

QString captureName(const Capture& capture) {
    return capture.time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
           tr(capture.kind == CaptureKind::StepTest ? kStepTest : kRecording);
}

// Tells the user when there is no current capture and still returns null, so callers just stop
// without a second message.
const Capture* currentOrSay() {
    const Capture* current = Captures().current();
    if (!current) message(tr(kNothingCaptured));
    return current;
}

void exportCsv() {
    const Capture* current = currentOrSay();
    if (!current) return;
    const std::optional<QString> path = choosePath("csv", kExportTitle, VAL_SAVE_BUTTON);
    if (!path) return;
    // The language is applied to a copy: column names and figures lines come out in one language,
    // and the capture in the history keeps its own wording.
    const Capture named = InLanguageInForce(*current);
    writeFile(*path, CaptureToCsv(named, tr(kTime), FigureLines(named, FigureUse::File)).toUtf8());
}

void exportImage(const char* extension) {
    const std::optional<QString> path = choosePath(extension, kExportTitle, VAL_SAVE_BUTTON);
    if (!path) return;
    // Filled in beforehand as a failed write to this path, so the message below has a step and a
    // file to name even if SaveGraphImage reports failure without details.
    FileWriteResult written{FileWriteStep::Write, QDir::toNativeSeparators(*path), {}};
    const Capture* current = Captures().current();
    // An image can be exported with no current capture; the caption is then empty, as it is when
    // the user switched the figures line off.
    const QString caption = current && figuresInImages()
                                ? FigureLines(*current).join(QStringLiteral("    "))
                                : QString();
    if (SaveGraphImage(PanelHandle, PANEL_GRAPH, path->toUtf8().constData(), &written,
                       caption.toUtf8().constData()) != 0)
        message(tr(kWriteFailed).arg(QString::fromStdString(FileWriteProblem(written))));
}

// Null ends it silently: SaveCapture_CB has already told the user through currentOrSay, and a menu
// entry may carry an id the history no longer finds.
void saveCapture(const Capture* capture) {
    if (!capture) return;
    const std::optional<QString> path = choosePath("mcap", kSaveCapture, VAL_SAVE_BUTTON);
    if (path) writeFile(*path, CaptureToFileText(*capture));
}

void loadCapture() {
    const std::optional<QString> path = choosePath("mcap", kLoadCapture, VAL_LOAD_BUTTON);
    if (!path) return;
    QFile file(*path);
    const QString shownPath = QDir::toNativeSeparators(*path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCaptureFileBytes) {
        message(tr(kReadFailed).arg(shownPath));
        return;
    }
    Capture capture;
    QString error;
    // The reader's English reason goes through CaptureProblemText before it is shown. The history
    // is touched after this check, so a damaged file leaves it as it was.
    if (!CaptureFromFileText(file.readAll(), &capture, &error)) {
        message(tr(kDamagedCapture).arg(CaptureProblemText(error), shownPath));
        return;
    }
    // A loaded capture is an earlier one: it is drawn over what the graph shows.
    const int id = Captures().add(std::move(capture), false);
    // The id returned by add is the handle from here on, because the local capture has been moved
    // from.
    Captures().setOverlay(id, true);
    ShowCaptureExtras();
}

void drawOverlays() {
    // The loop below adds the complete set again, so the old curves must go first or repeated
    // calls would pile up duplicates.
    ClearGraphOverlays(PanelHandle, PANEL_GRAPH);
    const Capture* current = Captures().current();
    for (const KeptCapture* kept : Captures().overlays()) {
        const Capture& c = kept->capture;
        // A capture of the other kind spans another time altogether (5 ms against 400 ms): on
        // the graph's time axis it would shrink to its edge, so it gets a time axis of its own.
        const bool ownAxis = current && current->kind != c.kind;
        // On a shared axis the scale turns the overlay's samples into the current capture's
        // samples: 0.1 ms over a current 0.05 ms gives 2.0, so sample 10 lands at position 20,
        // both 1 ms. On its own axis the scale is plain milliseconds per sample. With no current
        // capture there is nothing to compare with, and samples are drawn one to one.
        const double xScale = ownAxis   ? c.msPerSample
                              : current ? c.msPerSample / current->msPerSample
                                        : 1.0;
        const QByteArray axis =
            tr(kOverlayTimeAxis)
                .arg(tr(c.kind == CaptureKind::StepTest ? kStepTest : kRecording))
                .toUtf8();
        for (size_t k = 0; k < c.channels.size() && k < 2; ++k) {
            const QString name = c.time.toString(QStringLiteral("HH:mm:ss")) +
                                 QStringLiteral(" – ") + c.channels[k].name;
            // The first channel goes to the left y axis and the second to the right. The axis
            // title is passed just for an overlay with its own time axis; null means it shares the
            // graph's.
            AddGraphOverlay(PanelHandle, PANEL_GRAPH, c.channels[k].samples, kChannelColours[k],
                            k == 0 ? VAL_LEFT_YAXIS : VAL_RIGHT_YAXIS, name.toUtf8().constData(),
                            xScale, ownAxis ? axis.constData() : nullptr);
        }
    }
}

// With no current capture the joined text is empty, which wipes figures left from an earlier one.
void showFigures() {
    const Capture* current = Captures().current();
    const QStringList lines = current ? FigureLines(*current) : QStringList();
    SetGraphInfoText(PanelHandle, PANEL_GRAPH,
                     lines.join(QStringLiteral("    ")).toUtf8().constData());
}

void createReport() {
    static bool making = false; // the window turns while a report is made: one at a time
    if (making) return;
    ReportDetails details = RememberedReportDetails();
    // The dialog works on a local copy that starts from the remembered details; refusing it ends
    // the report before a path is asked for.
    if (!AskReportDetails(&details)) return;
    const std::optional<QString> path =
        choosePath("pdf", kReportTitle, VAL_SAVE_BUTTON, ProposedReportName());
    if (!path) return;
    making = true;
    const ReportFiles files = WriteCommissioningReport(*path, details);
    making = false;
    if (!files.error.isEmpty()) {
        message(tr(kWriteFailed).arg(files.error));
        return;
    }
    message(tr(kReportWritten)
                .arg(QDir::toNativeSeparators(files.pdf), QDir::toNativeSeparators(files.html)));
}

// Codes without a text here yield an empty string.
std::string textFor(int action) {
    switch (action) {
    case GRAPH_FIT:
        return Tr(kFit);
    case GRAPH_EXPORT_CSV:
        return Tr(kExportCsv);
    case GRAPH_EXPORT_PNG:
        return Tr(kExportPng);
    case GRAPH_EXPORT_SVG:
        return Tr(kExportSvg);
    case GRAPH_EXPORT_PDF:
        return Tr(kExportPdf);
    case GRAPH_MENU:
        return Tr(kMore);
    default:
        return {};
    }
}

// Ticks and captures are read from the state at the time of the call. The fourth value of an entry
// is 1 or 0 for a choice that is on or off and -1 where there is nothing to tick; the last one is
// the caption that entries of a group have in common.
std::vector<GraphMenuEntry> menuEntries() {
    std::vector<GraphMenuEntry> entries;
    const std::string figures = Tr(kFiguresFor);
    const MessageText* choices[] = {&kNoChannel, &kChannelA, &kChannelB};
    // The loop index is also the action's argument: 0 for no channel, 1 for A, 2 for B, the same
    // numbers RecordingFiguresChannel holds.
    for (int channel = 0; channel < 3; ++channel) {
        entries.push_back({Tr(*choices[channel]), kActChooseFigures, channel,
                           RecordingFiguresChannel == channel ? 1 : 0, figures});
    }
    entries.push_back(
        {Tr(kFiguresInImages), kActFiguresInImages, 0, figuresInImages() ? 1 : 0, {}});
    entries.push_back({});
    const std::string overlay = Tr(kOverlay);
    const std::string save = Tr(kSaveCapture);
    bool anyEarlier = false;
    for (const KeptCapture& kept : Captures().entries()) {
        const std::string name = captureName(kept.capture).toStdString();
        // Saving is offered for the current capture too, but overlaying is not, since the graph
        // already shows it; hence the continue between the two entries.
        entries.push_back({name, kActSaveCapture, kept.id, -1, save});
        if (kept.id == Captures().currentId()) continue;
        anyEarlier = true;
        entries.push_back(
            {name, kActToggleOverlay, kept.id, Captures().isOverlay(kept.id), overlay});
    }
    // Keeps the overlay group from being empty when the history holds nothing besides the current
    // capture.
    if (!anyEarlier) entries.push_back({Tr(kNoEarlierCapture), 0, 0, -1, overlay});
    entries.push_back({Tr(kClearOverlays), kActClearOverlays, 0, -1, {}});
    entries.push_back({Tr(kLoadCapture), kActLoadCapture, 0, -1, {}});
    entries.push_back({});
    entries.push_back({Tr(kCreateReport), kActCreateReport, 0, -1, {}});
    return entries;
}

void act(int action, int argument) {
    switch (action) {
    case GRAPH_EXPORT_CSV:
        exportCsv();
        break;
    case GRAPH_EXPORT_PNG:
        exportImage("png");
        break;
    case GRAPH_EXPORT_SVG:
        exportImage("svg");
        break;
    case GRAPH_EXPORT_PDF:
        exportImage("pdf");
        break;
    case kActChooseFigures:
        // The choice changes the figures line alone, so the curves are not drawn again.
        RecordingFiguresChannel = argument;
        showFigures();
        break;
    case kActFiguresInImages:
        // Writes the opposite of the present state. exportImage reads the setting when it runs, so
        // the next export follows it and nothing needs redrawing now.
        SetUserSetting(kFiguresInImagesKey, figuresInImages() ? "0" : "1");
        break;
    case kActToggleOverlay:
        Captures().setOverlay(argument, !Captures().isOverlay(argument));
        drawOverlays();
        break;
    case kActClearOverlays:
        Captures().clearOverlays();
        drawOverlays();
        break;
    case kActSaveCapture:
        saveCapture(Captures().find(argument));
        break;
    case kActLoadCapture:
        loadCapture();
        break;
    case kActCreateReport:
        createReport();
        break;
    default:
        break;
    }
}

} // namespace

// Needs PanelHandle to be valid already. The decimal comma is a function rather than a value, so
// it follows LangEnglish whenever it is called.
void InstallCaptureTools() {
    const auto decimalComma = [] { return LangEnglish == 0; };
    SetGraphTools(PanelHandle, PANEL_GRAPH, {textFor, menuEntries, act, decimalComma});
    // The tool row and the figures line take the new language once LangEnglish is set.
    AddLanguageFollower([] {
        SetGraphTools(PanelHandle, PANEL_GRAPH,
                      {textFor, menuEntries, act, [] { return LangEnglish == 0; }});
        // The figures line is finished text on the graph and has to be composed anew to change
        // language.
        showFigures();
    });
}

void ShowCaptureExtras() {
    drawOverlays();
    showFigures();
}

void SaveCapture_CB(int, int, void*, int) {
    saveCapture(currentOrSay());
}

void LoadCapture_CB(int, int, void*, int) {
    loadCapture();
}

void ClearOverlays_CB(int, int, void*, int) {
    // Takes the same path as the context menu entry, so both clear the history's marks and redraw.
    act(kActClearOverlays, 0);
}

void CreateReport_CB(int, int, void*, int) {
    createReport();
}

// The user setting for figures in images is not part of this and keeps its stored value.
void ResetCaptureTools() {
    Captures().clear();
    RecordingFiguresChannel = 0;
}
