// Saving and loading parameter files through the real dialogs' handler, and the download of a
// loaded file to the simulated drive. The waits run in simulated time: the cases look at the
// frames, the values and the progress window, not at how long the 85 writes take.
#include "app/vortana_morvex.h"
#include "bus/bus_rule.h"
#include "localization/language_selection.h"
#include "modbus/rtu_frame.h"
#include "params/parameter_download.h"
#include "params/parameter_file_format.h"
#include "params/parameter_files.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/file_faults.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/simulated_time.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace {

// A download skips these five registers, so the 90 entries of a file give 85 write requests. The
// expected requests, the progress steps and the request numbers of the injected faults below all
// depend on this list; a change here shifts them.
constexpr std::array kCommandRegisters{23, 50, 76, 79, 83};

bool isCommandRegister(int reg) {
    for (int c : kCommandRegisters)
        if (c == reg) return true;
    return false;
}

// Watches windows with a progress bar being shown, and every value the bar takes.
class ProgressWatch : public QObject {
public:
    // The handler creates the progress window while it runs, so a case has no widget to watch
    // beforehand. A filter on the application object sees the Show event of whichever window
    // appears; create the watch before calling load().
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    std::vector<double> values;
    std::string label; // the progress bar's label when the window was shown

protected:
    // Returns false on every path, so watching never swallows an event. Show events of child
    // widgets and of windows without a progress bar are passed over, which keeps message boxes and
    // file dialogs out of the count.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow()) return false;
        QProgressBar* bar = widget->findChild<QProgressBar*>();
        if (!bar) return false;
        ++shown;
        // Read at the moment of showing, because the popup is gone again when load() returns. This
        // relies on ProgressPopup already holding the window's handle when the Show event arrives.
        GetCtrlAttribute(ProgressPopup, PROGRESS_BAR, ATTR_LABEL_TEXT, &label);
        // The signal carries an integer, so the slot asks the control for its value as a double
        // instead; otherwise a step such as 100 * 1 / 90 = 1.11 would be recorded as a whole
        // number. The signal comes on a change of value, so setting the same value again adds no
        // entry.
        connect(bar, &QProgressBar::valueChanged, this, [this] {
            double value = 0.0;
            GetCtrlVal(ProgressPopup, PROGRESS_BAR, &value);
            values.push_back(value);
        });
        return false;
    }
};

// Base of all cases here: each gets a temporary folder of its own and simulated time, and drives
// the Save and Load callbacks just as a click on the buttons would. The file dialog is answered
// from fileAnswers, and the cases then check the popups, the register image MB_Data and the
// requests the drive received.
class ParameterFileTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    void link() { linkDriveQuietly(); }

    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // A failed ASSERT leaves just this helper, not the calling test, so the case goes on after it
    // and may fail again later for lack of the file.
    void writeFile(const char* name, const std::vector<uint8_t>& bytes) {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // A file that cannot be opened gives an empty vector, the same as an empty file, so compare
    // the result with expected bytes rather than test it for emptiness.
    std::vector<uint8_t> readFile(const char* name) {
        QFile file(QString::fromStdString(path(name)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return {data.begin(), data.end()};
    }

    // The answer has to be queued before the callback runs, because the dialog opens and takes it
    // inside the call. Without a queued answer the dialog counts as cancelled, which
    // CancelledDialogsDoNothing uses.
    void save(const std::string& file) {
        fileAnswers.push_back(file);
        EXPECT_EQ(SaveToDisk_CB(PanelHandle, PANEL_SAVE_FILE, EVENT_COMMIT, nullptr, 0, 0), 0);
    }

    void load(const std::string& file) {
        fileAnswers.push_back(file);
        EXPECT_EQ(LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0), 0);
    }

    // The popups after the file dialog.
    std::vector<RecordedPopup> messages() const {
        // Filters by kind and keeps the order of appearance, so messages()[0] is the first message
        // even though popups[0] is the file dialog.
        std::vector<RecordedPopup> result;
        for (const RecordedPopup& p : popups)
            if (p.kind != PopupKind::FileSelect) result.push_back(p);
        return result;
    }

    // Starts from -1 so that an attribute that was never filled in matches neither 0 (usable) nor
    // 1 (dimmed).
    int tabPageDimmed(int index) {
        int dimmed = -1;
        GetTabPageAttribute(PanelHandle, PANEL_TAB, index, ATTR_DIMMED, &dimmed);
        return dimmed;
    }

    QString dirPath() const { return m_dir.path(); }

private:
    SimulatedTime m_simulatedTime;
    QTemporaryDir m_dir;
};

// Entries as a file holds them: value i at offset 4 i, least significant byte first.
std::vector<uint8_t> fileBytes(const std::vector<int32_t>& entries) {
    // The cast to uint32_t makes the shift well defined for negative entries as well: -2 becomes
    // FE FF FF FF, and 70000 (0x00011170) becomes 70 11 01 00.
    std::vector<uint8_t> bytes;
    for (int32_t v : entries)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    return bytes;
}

std::vector<int32_t> imageEntries() {
    return {MB_Data.begin(), MB_Data.begin() + 90};
}

// What a download of these 90 entries sends, in order.
std::vector<Request> downloadOf(const std::vector<int32_t>& entries) {
    // A file entry has 32 bits but a register takes 16, so the expected request carries the low
    // half: 70000 is sent as 4464 and -2 as 65534. The skipped registers leave no gap in the list;
    // Write(24, ...) directly follows Write(22, ...).
    std::vector<Request> writes;
    for (int i = 0; i < 90; ++i)
        if (!isCommandRegister(i)) writes.push_back(Write(i, entries[i] & 0xFFFF));
    return writes;
}

// ---- saving and loading without a drive -----------------------------------------------------

TEST_F(ParameterFileTest, SavingNeedsNoDriveAndLoadingBringsTheImageBack) {
    save(path("zero.qxcfg"));
    EXPECT_EQ(readFile("zero.qxcfg"), std::vector<uint8_t>(360, 0)) << "nothing read yet";

    // Every third entry is negative and the size grows with the index: entry 1 is 1008, entry 3 is
    // -3010 and entry 89 is 89096. From entry 66 on the values no longer fit into 16 bits, so a
    // file that kept just the register's width would fail the comparison.
    std::vector<int32_t> entries(90);
    for (int i = 0; i < 90; ++i)
        entries[i] = (i % 3 == 0 ? -1 : 1) * (i * 1001 + 7);
    // Fixed values for the entries whose effect on the window is checked after loading: 36 decides
    // which tab pages are dimmed, and the low bits of 9 fill a control of their own.
    entries[36] = 2;
    entries[9] = 0x00A5;
    entries[11] = 70000;
    std::copy(entries.begin(), entries.end(), MB_Data.begin());
    // A marker just past the saved range. The file must not contain it, and loading must leave it
    // standing.
    MB_Data[90] = 1;
    save(path("set.qxcfg"));
    const std::vector<uint8_t> saved = readFile("set.qxcfg");
    EXPECT_EQ(saved, fileBytes(entries));
    // Checks the place of one entry without the help of fileBytes: entry 36 starts at byte 36 * 4
    // = 144, lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 144, saved.begin() + 148),
              (std::vector<uint8_t>{2, 0, 0, 0}));

    // Clears the image between saving and loading, so that what is found afterwards can come from
    // nowhere but the file.
    MB_Data.fill(0);
    MB_Data[90] = 1;
    load(path("set.qxcfg"));
    EXPECT_EQ(imageEntries(), entries);
    EXPECT_EQ(MB_Data[90], 1) << "registers above 89 are never in a file";
    EXPECT_EQ(Reg9Cache, 0x00A5);
    // 0xA5 is 1010 0101 in binary, and its lowest three bits, 101, are 5.
    EXPECT_EQ(field(1, TAB1_R9_BITS0_2), 5);
    EXPECT_EQ(field(3, TAB3_R37), entries[37]);
    EXPECT_EQ(tabPageDimmed(3), 1);
    EXPECT_EQ(tabPageDimmed(4), 0);

    // Two saves and one load, each with exactly one dialog. Nothing else may appear, since no
    // drive is linked and so no download follows.
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_TRUE(messages().empty());
    const std::string home = QDir::toNativeSeparators(QDir::homePath()).toStdString();
    struct {
        const char* title;
        int button;
    } const dialogs[] = {{"Save parameters to", VAL_SAVE_BUTTON},
                         {"Save parameters to", VAL_SAVE_BUTTON},
                         {"Load parameters from", VAL_LOAD_BUTTON}};
    for (size_t i = 0; i < popups.size(); ++i) {
        const RecordedPopup& r = popups[i];
        EXPECT_EQ(r.kind, PopupKind::FileSelect);
        EXPECT_EQ(r.title, dialogs[i].title);
        EXPECT_EQ(r.buttonMode, dialogs[i].button);
        EXPECT_EQ(r.filePattern, "*.qxcfg");
        EXPECT_EQ(r.directory, home) << "no C:\\ on this machine";
    }
}

struct FileLength {
    size_t size;
    // The size divided by 4 and rounded down, but at most 90: 102 bytes cover 25 entries and leave
    // 2 bytes over, while 400 bytes still cover 90.
    int covered; // entries set from the file
};

// GoogleTest finds this by argument-dependent lookup and shows the text for a failed case; without
// it the parameter would be printed as raw bytes. It must stay in the namespace of its type.
void PrintTo(const FileLength& c, std::ostream* os) {
    *os << c.size << " bytes";
}

class FileOfLength : public ParameterFileTest, public testing::WithParamInterface<FileLength> {};

TEST_P(FileOfLength, SetsOnlyWholeValues) {
    const FileLength& c = GetParam();
    std::vector<int32_t> fileEntries(100);
    for (int i = 0; i < 100; ++i)
        fileEntries[i] = 50000 + i;
    const std::vector<uint8_t> full = fileBytes(fileEntries); // 400 bytes
    writeFile("part.qxcfg", {full.begin(), full.begin() + c.size});
    // Negative values that differ from entry to entry cannot be mistaken for the file's 50000 and
    // up, so each entry shows whether it was set from the file, left alone or moved. The loop goes
    // on to 99 to catch writes past entry 89.
    for (int i = 0; i < 100; ++i)
        MB_Data[i] = -7 - i;

    load(path("part.qxcfg"));

    std::vector<int32_t> expected(100);
    for (int i = 0; i < 100; ++i)
        expected[i] = i < c.covered ? 50000 + i : -7 - i;
    EXPECT_EQ(std::vector<int32_t>(MB_Data.begin(), MB_Data.begin() + 100), expected);
    EXPECT_EQ(field(2, TAB2_R11), MB_Data[11]) << "the pages show the image";
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FileOfLength,
                         testing::Values(FileLength{0, 0}, FileLength{3, 0}, FileLength{4, 1},
                                         FileLength{100, 25}, FileLength{102, 25},
                                         FileLength{359, 89}, FileLength{360, 90},
                                         FileLength{400, 90}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, so two cases of the same size would
                             // clash.
                             return std::to_string(info.param.size) + "Bytes";
                         });

// No answer is queued, so both commits end in a cancelled dialog. The two mouse events stand for
// the other events a control reports to its callback; they must not open a dialog at all, hence
// two popups for four calls. The drive is linked so that a wrongly started download would show up
// as requests.
TEST_F(ParameterFileTest, CancelledDialogsDoNothing) {
    link();
    MB_Data[11] = 4321;
    const auto image = MB_Data;
    EXPECT_EQ(SaveToDisk_CB(PanelHandle, PANEL_SAVE_FILE, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_EQ(LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_EQ(SaveToDisk_CB(PanelHandle, PANEL_SAVE_FILE, EVENT_LEFT_CLICK, nullptr, 0, 0), 0);
    EXPECT_EQ(LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_RIGHT_CLICK, nullptr, 0, 0), 0);
    EXPECT_EQ(popups.size(), 2u) << "one dialog per commit";
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(MB_Data, image);
    EXPECT_TRUE(QDir(dirPath()).isEmpty());
    EXPECT_TRUE(Requests(drive()).empty());
}

TEST_F(ParameterFileTest, ReadOnlyFileLoads) {
    std::vector<int32_t> entries(90, 321);
    writeFile("ro.qxcfg", fileBytes(entries));
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path("ro.qxcfg")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Permission bits do not hold back a process that runs as root, so the case depends on this
    // guard being in force while the file is loaded.
    ObeyFilePermissions asAUser;
    ASSERT_TRUE(asAUser.ok());
    load(path("ro.qxcfg"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(imageEntries(), entries);
}

struct UnreadableFile {
    const char* what;
    const char* file;
    int english;
    const char* title;
    const char* text;
};

void PrintTo(const UnreadableFile& c, std::ostream* os) {
    *os << c.what;
}

class FileThatCannotBeOpened : public ParameterFileTest,
                               public testing::WithParamInterface<UnreadableFile> {};

TEST_P(FileThatCannotBeOpened, IsReportedAndChangesNothing) {
    const UnreadableFile& c = GetParam();
    link();
    // Every case prepares both the locked file and the folder, though it loads just one path. The
    // 0x11 bytes would visibly change the image if the locked file were read after all.
    writeFile("locked.qxcfg", std::vector<uint8_t>(360, 0x11));
    ASSERT_TRUE(
        QFile::setPermissions(QString::fromStdString(path("locked.qxcfg")), QFile::Permissions()));
    ASSERT_TRUE(QDir(dirPath()).mkdir("folder.qxcfg"));
    ObeyFilePermissions asAUser;
    ASSERT_TRUE(asAUser.ok());
    // A copy taken after linking, so it includes whatever the link itself has put into the image;
    // the comparison below then sees nothing but the effect of the failed load.
    const auto image = MB_Data;
    LangEnglish = c.english;

    load(path(c.file));

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, c.title);
    EXPECT_EQ(messages()[0].text, std::string(c.text) + "\n" + path(c.file));
    EXPECT_EQ(MB_Data, image);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_EQ(BusBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileThatCannotBeOpened,
    testing::Values(UnreadableFile{"missing, English", "missing.qxcfg", 1, "Error",
                                   "The parameter file cannot be opened:"},
                    UnreadableFile{"missing, German", "missing.qxcfg", 0, "Fehler",
                                   "Die Parameterdatei kann nicht geöffnet werden:"},
                    UnreadableFile{"no read permission", "locked.qxcfg", 1, "Error",
                                   "The parameter file cannot be opened:"},
                    UnreadableFile{"a folder", "folder.qxcfg", 0, "Fehler",
                                   "Die Parameterdatei kann nicht geöffnet werden:"}),
    NameFromWhat());

struct FailedSave {
    const char* what;
    int english;
    bool readOnlyFolder; // else the disk fills up while the new file is written
    const char* title;
    const char* text;
};

void PrintTo(const FailedSave& c, std::ostream* os) {
    *os << c.what;
}

class SaveThatFails : public ParameterFileTest, public testing::WithParamInterface<FailedSave> {};

// Makes the save fail in one of two ways and expects the old bytes to survive. The inner block
// matters: its end lifts the file size limit and the permission guard before the folder is
// examined.
TEST_P(SaveThatFails, LeavesTheOldFileIntact) {
    const FailedSave& c = GetParam();
    const std::vector<uint8_t> old(360, 0x5A);
    for (int i = 0; i < 90; ++i)
        MB_Data[i] = i;
    const QString folder = dirPath();
    writeFile("kept.qxcfg", old);
    LangEnglish = c.english;
    {
        ObeyFilePermissions asAUser;
        ASSERT_TRUE(asAUser.ok());
        // The new file needs 360 bytes, so a limit of 100 breaks the writing off part way. In the
        // other case the limit is infinite and the folder's permissions cause the failure.
        FileSizeLimit limit(c.readOnlyFolder ? RLIM_INFINITY : 100);
        ASSERT_TRUE(limit.ok());
        // Without write permission on the folder no new file can be created in it, although
        // kept.qxcfg itself stays writable. The permission is given back right after the save,
        // since the temporary folder could not be emptied otherwise.
        if (c.readOnlyFolder) QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        save(path("kept.qxcfg"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, c.title);
    const std::string named = std::string(c.text) + "\n" + path("kept.qxcfg") + "\n";
    // Only the beginning is compared exactly, because the reason after the path comes from the
    // system and may differ between machines.
    EXPECT_TRUE(messages()[0].text.starts_with(named)) << messages()[0].text;
    EXPECT_GT(messages()[0].text.size(), named.size()) << "the reason follows the file";
    EXPECT_EQ(readFile("kept.qxcfg"), old);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // also noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.qxcfg"})
        << "no temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveThatFails,
    testing::Values(
        FailedSave{"folder not writable", 1, true, "Error",
                   "The parameter file cannot be written. An existing file was left as it was:"},
        FailedSave{"disk full", 0, false, "Fehler",
                   "Die Parameterdatei kann nicht geschrieben werden. Eine vorhandene Datei "
                   "bleibt unverändert:"}),
    NameFromWhat());

// ---- the download -------------------------------------------------------------------------

TEST_F(ParameterFileTest, LoadedFileIsDownloadedInOrderWithoutTheCommandRegisters) {
    // Linking comes first because entry 0 is taken from the image below, and the image holds the
    // drive's device code only once the drive is linked.
    link();
    std::vector<int32_t> entries(90);
    for (int i = 0; i < 90; ++i)
        entries[i] = 1000 + i;
    entries[0] = MB_Data[0]; // the drive's own device code: no question before the download
    // These two entries do not fit a 16-bit register: -2 goes out as 0xFFFE and 0x12345 as 0x2345,
    // while the image must keep the full values of the file.
    entries[5] = -2;
    entries[40] = 0x12345;
    for (int c : kCommandRegisters)
        entries[c] = 1; // would start the motor, a test or a recording
    writeFile("set.qxcfg", fileBytes(entries));
    ProgressWatch progress;

    load(path("set.qxcfg"));

    // The frames are compared byte for byte as well as decoded, so a stray read or a repeated
    // request between the writes would fail the case.
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 90; ++i) {
        if (isCommandRegister(i)) continue;
        std::array<uint8_t, kRequestLength> frame{};
        BuildWriteRequest(frame, 1, i, entries[i] & 0xFFFF);
        expected.emplace_back(frame.begin(), frame.end());
    }
    EXPECT_EQ(frames(), expected) << "85 write requests, nothing else in between";
    EXPECT_EQ(Requests(drive()), downloadOf(entries));
    for (int c : kCommandRegisters)
        EXPECT_EQ(MB_Data[c], 1) << "the image keeps the file's value";
    EXPECT_EQ(drive().registerValue(76), 0) << "no motion command reached the drive";
    EXPECT_EQ(drive().registerValue(40), 0x2345);
    EXPECT_EQ(MB_Data[40], 0x12345);

    EXPECT_EQ(progress.shown, 1);
    // The bar advances by register number, not by the count of writes: from 22 it jumps to 24,
    // that is from 24.4 to 26.7. Register 0 is left out because its value, 0, is no change, and
    // the last step is 100 * 89 / 90 = 98.9, not 100.
    std::vector<double> steps;
    for (int i = 1; i < 90; ++i)
        if (!isCommandRegister(i)) steps.push_back(100.0 * i / 90.0);
    ASSERT_EQ(progress.values.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_NEAR(progress.values[k], steps[k], 1e-9) << "step " << k;
    EXPECT_EQ(ProgressPopup, 0) << "the progress window is gone";
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, 1);
}

using LanguageChoice = void (*)(int, int, void*, int);

struct ProgressLanguage {
    const char* what;
    std::vector<LanguageChoice> chosen; // menu items chosen in turn
    const char* label;
};

void PrintTo(const ProgressLanguage& c, std::ostream* os) {
    *os << c.what;
}

class ProgressWindow : public ParameterFileTest,
                       public testing::WithParamInterface<ProgressLanguage> {};

// The set is saved from the linked drive and loaded back unchanged, so a download runs whose
// values do not matter. The language is chosen between the two, which shows that the label is
// picked when the window opens; the second case guards against English sticking after a return to
// German.
TEST_P(ProgressWindow, SpeaksTheLanguageInForce) {
    link();
    save(path("same.qxcfg"));
    for (LanguageChoice choose : GetParam().chosen)
        choose(MenuBarHandle, 0, nullptr, PanelHandle);
    ProgressWatch progress;
    load(path("same.qxcfg"));
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(progress.label, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressWindow,
                         testing::Values(ProgressLanguage{"English",
                                                          {SetLanguageEN},
                                                          "Transferring parameters to the drive…"},
                                         ProgressLanguage{
                                             "German again after English",
                                             {SetLanguageEN, SetLanguageDE},
                                             "Parameter werden zum Antrieb übertragen…"}),
                         NameFromWhat());

// The file sets entries 0 to 24, yet the download still covers the full range: registers from 25
// on are sent with what the image held before. The expected list is therefore the old image with
// the file's values laid over its start.
TEST_F(ParameterFileTest, ShortFileDownloadsTheRestFromTheImage) {
    link();
    const std::vector<int32_t> before = imageEntries();
    std::vector<int32_t> fileEntries(25);
    for (int i = 0; i < 25; ++i)
        fileEntries[i] = 7000 + i;
    writeFile("short.qxcfg", fileBytes(fileEntries));

    load(path("short.qxcfg"));

    std::vector<int32_t> sent = before;
    std::copy(fileEntries.begin(), fileEntries.end(), sent.begin());
    EXPECT_EQ(imageEntries(), sent);
    EXPECT_EQ(Requests(drive()), downloadOf(sent));
}

// 70000 - 65536 = 4464 is what fits into the register. The pages follow the image and not the sent
// value; with 70000 both pages are dimmed, whereas mode 2 leaves page 4 usable.
TEST_F(ParameterFileTest, ModeSelect70000IsKeptInTheImageAndSentAs4464) {
    link();
    std::vector<int32_t> entries = imageEntries();
    entries[36] = 70000;
    writeFile("mode.qxcfg", fileBytes(entries));

    load(path("mode.qxcfg"));

    EXPECT_EQ(MB_Data[36], 70000);
    EXPECT_EQ(tabPageDimmed(3), 1);
    EXPECT_EQ(tabPageDimmed(4), 1);
    const std::vector<Request> sent = Requests(drive());
    EXPECT_NE(std::find(sent.begin(), sent.end(), Write(36, 4464)), sent.end());
    EXPECT_EQ(drive().registerValue(36), 4464);
}

struct FailedWrite {
    const char* what;
    // Counted from 1 over the requests sent. Registers 0 to 25 are 26 registers, less the skipped
    // 23, so register 25 is the 25th request.
    int failingRequest;
    int lastRegister;     // the one that failed
    // The bar still shows the last register that succeeded: a failure at 25 leaves it at 100 * 24
    // / 90, and a failure at register 0 leaves it at 0.
    double progressShown; // when the message comes
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
    *os << c.what;
}

class DownloadWriteFails : public ParameterFileTest,
                           public testing::WithParamInterface<FailedWrite> {};

TEST_P(DownloadWriteFails, StopsTheDownloadButKeepsTheLink) {
    const FailedWrite& c = GetParam();
    link();
    std::vector<int32_t> entries(90, 3);
    entries[0] = MB_Data[0]; // the drive's own device code: no question before the download
    writeFile("set.qxcfg", fileBytes(entries));
    drive().setFaultPlan({sim::Fault::DifferingEcho, c.failingRequest});
    confirmAnswer = 0; // neither go on nor restore

    load(path("set.qxcfg"));

    const std::vector<Request> sent = Requests(drive());
    // The failed write must be the last request: it is neither repeated nor followed by the next
    // register.
    ASSERT_EQ(sent.size(), size_t(c.failingRequest));
    EXPECT_EQ(sent.back(), Write(c.lastRegister, entries[c.lastRegister]));
    // After the error comes the offer to go on and, once that is declined, the offer to restore.
    // If register 0 fails, nothing has been written yet, so the second offer is left out and two
    // messages remain.
    ASSERT_EQ(messages().size(), c.lastRegister == 0 ? 2u : 3u) << "then the choice";
    EXPECT_EQ(messages()[1].kind, PopupKind::Confirm);
    EXPECT_EQ(messages()[0].title, "Error");
    EXPECT_EQ(messages()[0].text, "Please try again!");
    // Recorded while the message was open: the bus is still held then and is released by the time
    // load() returns.
    EXPECT_EQ(messages()[0].busBusy, 1);
    EXPECT_NEAR(messages()[0].progress, c.progressShown, 1e-9);
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_EQ(ComOpen, 1);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(ProgressPopup, 0);
    EXPECT_EQ(imageEntries(), entries) << "the file's values stay in the image";
}

INSTANTIATE_TEST_SUITE_P(Download, DownloadWriteFails,
                         testing::Values(FailedWrite{"register 0", 1, 0, 0.0},
                                         FailedWrite{"register 25, after the skipped 23", 25, 25,
                                                     100.0 * 24 / 90}),
                         NameFromWhat());

TEST_F(ParameterFileTest, WithoutADriveNothingIsSentAndNoProgressWindowAppears) {
    drivePort(); // a drive on the line, but not connected
    writeFile("set.qxcfg", fileBytes(std::vector<int32_t>(90, 9)));
    ProgressWatch progress;
    load(path("set.qxcfg"));
    EXPECT_EQ(imageEntries(), std::vector<int32_t>(90, 9));
    EXPECT_EQ(progress.shown, 0);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(BusBusy, 0);
}

// Loaded while another operation holds the bus: the pages show the file at once, the download
// waits in the queue and sends the file's values even if a poll refreshed the image meanwhile.
TEST_F(ParameterFileTest, DownloadQueuedBehindAnotherOperationSendsTheFilesValues) {
    link();
    std::vector<int32_t> entries(90, 5);
    entries[9] = 0x0042;
    writeFile("set.qxcfg", fileBytes(entries));
    // Holds the bus on behalf of the test, so the download started by load() has to queue until
    // ReleaseBus().
    ASSERT_TRUE(TakeBus([] {}));

    load(path("set.qxcfg"));
    EXPECT_EQ(imageEntries(), entries);
    EXPECT_EQ(QueuedBusOperations(), 1);
    EXPECT_TRUE(Requests(drive()).empty());

    // Changed after the load but before the first write. The download must send 0x0042 from its
    // own copy of the values; reading the image while sending would send 0x7777.
    MB_Data[9] = 0x7777; // as a status poll would refresh it
    ReleaseBus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Requests(drive()).size() == 85; }));
    EXPECT_EQ(Requests(drive()), downloadOf(entries));
    EXPECT_EQ(BusBusy, 0);
}

// A download that stopped names the register and lets the user go on from there, or go back to
// what the drive held before; declined both, the status line says the drive holds a mix.
struct InterruptedCase {
    const char* what;
    // Replies to the confirm popups in order: the first is for going on, the second for restoring.
    // Accepting the first means the second is never asked, so {1} has one reply and {0, 1} has
    // two.
    std::vector<int> answers;
    bool wentOn;
    bool restored;
};

void PrintTo(const InterruptedCase& c, std::ostream* os) {
    *os << c.what;
}

class InterruptedDownload : public ParameterFileTest,
                            public testing::WithParamInterface<InterruptedCase> {};

TEST_P(InterruptedDownload, NamesTheRegisterAndOffersToGoOnOrRestore) {
    const InterruptedCase& c = GetParam();
    link();
    const std::vector<int32_t> before = imageEntries();
    std::vector<int32_t> entries = before;
    // Each changed entry differs from the drive's old value by one, so every register shows which
    // of the two it holds. Entries 0 to 9 stay as they were, which also keeps the device code
    // equal to the drive's.
    for (int i = 10; i < 90; ++i)
        if (!isCommandRegister(i)) entries[i] = before[i] + 1;
    writeFile("set.qxcfg", fileBytes(entries));
    // Registers 0..85 take 81 writes: the 82nd, register 86, is refused.
    drive().setFaultPlan({sim::Fault::Exception, 82});
    std::deque<int> answers(c.answers.begin(), c.answers.end());
    // Runs for each popup as it appears and sets the reply that this popup then gets. Once the
    // list is used up the reply is 0, so an unexpected extra question is declined and then caught
    // by the count of messages.
    onPopup = [&](const RecordedPopup& p) {
        if (p.kind != PopupKind::Confirm) return;
        confirmAnswer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
    };

    load(path("set.qxcfg"));

    const std::vector<RecordedPopup> shown = messages();
    ASSERT_EQ(shown.size(), 1 + c.answers.size());
    EXPECT_EQ(shown[0].text, "Please try again!");
    EXPECT_EQ(shown[1].title, "Download unterbrochen");
    EXPECT_NE(shown[1].text.find("bei Register 86 unterbrochen"), std::string::npos)
        << shown[1].text;
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(ProgressPopup, 0);
    std::string note;
    GetPanelStatusText(PanelHandle, &note);
    // Going on leaves the file's values everywhere, and restoring brings back the old ones in both
    // drive and image. With neither, the two differ: registers 10 to 85 hold the file's values and
    // those from 86 on the old ones, while the image shows the file throughout.
    for (int i = 10; i < 90; ++i) {
        if (isCommandRegister(i)) continue;
        // The refused register 86 holds what it held, as every one after it unless the user
        // went on from there.
        const int32_t expected = c.restored || (!c.wentOn && i >= 86) ? before[i] : entries[i];
        EXPECT_EQ(drive().registerValue(i), expected & 0xFFFF) << "register " << i;
        EXPECT_EQ(MB_Data[i], c.restored ? before[i] : entries[i]) << "register " << i;
    }
    if (c.restored) {
        EXPECT_EQ(field(3, TAB3_R37), before[37]) << "the pages show it";
    }
    // The note must remain just where drive and pages disagree; in the other two outcomes they
    // match again and the status line may not mention an interruption.
    if (!c.wentOn && !c.restored) {
        EXPECT_EQ(note, "Download bei Register 86 unterbrochen: ab Register 86 zeigen die Seiten "
                        "Werte der Datei, die der Antrieb nicht hält.");
    } else {
        EXPECT_EQ(note.find("unterbrochen"), std::string::npos) << note;
    }
}

INSTANTIATE_TEST_SUITE_P(Download, InterruptedDownload,
                         testing::Values(InterruptedCase{"go_on_from_there", {1}, true, false},
                                         InterruptedCase{"restore_the_backup", {0, 1}, false, true},
                                         InterruptedCase{"neither", {0, 0}, false, false}),
                         [](const testing::TestParamInfo<InterruptedCase>& info) {
                             // The names of these cases already consist of letters and
                             // underscores, so they serve as test names unchanged.
                             return std::string(info.param.what);
                         });

} // namespace
