// Backups before changes, the backups and compare windows and the CSV export, on the real main
// window against a simulated drive on a pseudo-terminal. The waits run in simulated time: the
// cases look at backups, frames and values, not at how long a download or a reset takes.
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "modbus/frame_tap.h"
#include "params/change_guard.h"
#include "params/drive_commands.h"
#include "params/parameter_editing.h"
#include "params/parameter_files.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/panel_marker.h"
#include "platform/ui/table_control.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "safety/backup_guard.h"
#include "safety/backup_store.h"
#include "safety/backups_window.h"
#include "safety/compare_window.h"
#include "safety/parameter_compare.h"
#include "safety/parameter_set_file.h"
#include "safety/safety_menu.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/safety_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/simulated_time.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The registers a restore leaves out. The restore test builds its list of expected writes from
// this, so a register added here must also be one the program skips.
bool isCommandRegister(int reg) {
    return reg == 23 || reg == 50 || reg == 76 || reg == 79 || reg == 83;
}

// Runs the main window with data and settings folders inside a temporary directory. Each test so
// begins without stored backups or settings, and nothing is written to the folders of the user who
// runs the tests.
class SafetyTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Both variables must be set before the base SetUp, because starting the program already
        // creates folders under the data path, such as the event log's session folder.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        MainWindowTest::SetUp();
        StartParameterSafety();
    }
    void TearDown() override {
        // The guard is emptied while the window still exists, before the base class takes the
        // window down.
        SetChangeGuard({});
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QString path(const char* name) const { return m_dir.filePath(name); }

    // Commits value in a page-1 field, as the user does.
    void edit(int ctrl, int value) {
        // The commit callback gets no value among its arguments, so the field has to hold the new
        // value before the callback runs.
        SetCtrlVal(page(1), ctrl, value);
        ParaSet_CB1(page(1), ctrl, EVENT_COMMIT, nullptr, 0, 0);
    }
    // Returns a copy of the first kFileRegisterCount registers, so a snapshot taken before an edit
    // keeps the old values while MB_Data moves on.
    FileRegisters image() const {
        FileRegisters set{};
        std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
        return set;
    }
    // Reads the parameter file of a backup, not its sidecar. A read error is recorded as a
    // failure, but the test continues with whatever the set holds, zeros to begin with.
    static FileRegisters backupSet(const BackupEntry& entry) {
        FileRegisters set{};
        EXPECT_EQ(ReadParameterSetFile(entry.parameterFile, set), "");
        return set;
    }
    static void click(int panel, int ctrl) {
        auto* button = qobject_cast<QAbstractButton*>(GetCtrlWidget(panel, ctrl));
        // ASSERT leaves only this helper, not the calling test. The test is marked as failed and
        // goes on with its next line.
        ASSERT_NE(button, nullptr) << ctrl;
        button->click();
    }
    std::string statusLine() const {
        std::string line;
        GetPanelStatusText(PanelHandle, &line);
        return line;
    }
    // Confirmations and other popup kinds are left out, so a test can count messages even when the
    // same steps also asked questions.
    std::vector<std::string> messageTitles() const {
        std::vector<std::string> titles;
        for (const RecordedPopup& p : popups)
            if (p.kind == PopupKind::Message) titles.push_back(p.title);
        return titles;
    }
    // Puts a plain file where the data folder was. No folder can be created beneath a file, so
    // storing a backup fails, and unlike removed permissions this also works for a privileged
    // user. Files placed directly under path() are not affected.
    void blockDataFolder() {
        QDir(path("data")).removeRecursively(); // the session folder the event log made
        QFile blocker(path("data"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

private:
    SimulatedTime m_simulatedTime;
    // Deleted with its contents when the fixture is destroyed, which is after TearDown has closed
    // the window and restored the environment.
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig;
};

// ---- backups before changes -----------------------------------------------------------------

TEST_F(SafetyTest, TheFirstEditOfALinkTakesABackupAndAddsNoFrame) {
    linkDriveQuietly();
    const FileRegisters before = image();
    edit(TAB1_R21, before[21] + 3);
    // The exact list shows that the backup came from the register image: if it had read the drive,
    // further reads would stand before the write.
    EXPECT_EQ(requests(), (std::vector<Request>{Write(21, before[21] + 3), Read(21, 1)}));

    std::vector<BackupEntry> backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backupSet(backups[0]), before);
    EXPECT_EQ(backups[0].info.reason, BackupReason::Edit);
    EXPECT_EQ(backups[0].info.reg, 21);
    EXPECT_EQ(backups[0].info.deviceCode, 2049);
    EXPECT_DOUBLE_EQ(backups[0].info.version, 10.0);
    // ComPort counts from 1 while the device list counts from 0, so port 1 is element 0.
    EXPECT_EQ(backups[0].info.port.toStdString(), ComPortDevices()[ComPort - 1]);
    EXPECT_TRUE(backups[0].parameterFile.contains("/vortana-morvex/backups/2049/"));

    // Traces the guard's memory: the edit of R21 made backup 1, this edit adds none, and after
    // NoteNewLink the next edit makes backup 2. The guard goes by the link, not by the register,
    // since R22 had no backup of its own when it was first changed.
    edit(TAB1_R22, 7);
    EXPECT_EQ(ListAllBackups().size(), 1u) << "only the first change of a link";
    NoteNewLink();
    edit(TAB1_R22, 8);
    EXPECT_EQ(ListAllBackups().size(), 2u) << "a new link backs up again";
}

TEST_F(SafetyTest, EveryDownloadTakesABackupBeforeTheFileReachesTheImage) {
    linkDriveQuietly();
    const FileRegisters before = image();
    FileRegisters file = before;
    file[40] = 4321;
    ASSERT_EQ(WriteParameterSetFile(path("set.qxcfg"), file), "");
    // The same file goes down twice. The second download changes nothing on the drive, yet it must
    // take a backup too, unlike a second edit within one link.
    for (int k = 0; k < 2; ++k) {
        fileAnswers.push_back(path("set.qxcfg").toStdString());
        LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
    }
    const std::vector<BackupEntry> backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 2u);
    for (const BackupEntry& b : backups) {
        EXPECT_EQ(b.info.reason, BackupReason::Download);
        EXPECT_EQ(b.info.file, path("set.qxcfg"));
    }
    // The list is newest first, so index 1 is the backup of the first download and index 0 that of
    // the second.
    EXPECT_EQ(backupSet(backups[1])[40], before[40]) << "the first holds the drive as it was";
    EXPECT_EQ(backupSet(backups[0])[40], 4321) << "the second the file downloaded since";
    EXPECT_EQ(drive().registerValue(40), 4321);
    // Holds for the download as well: in this case it consists of single writes with no read-back,
    // so a read in the list would have to come from new behaviour.
    for (const Request& r : requests())
        EXPECT_EQ(r.function, kFunctionWriteSingle) << "the backup reads nothing";
}

TEST_F(SafetyTest, AFactoryResetTakesABackup) {
    linkDriveQuietly();
    const FileRegisters before = image();
    // 1 answers the confirmation with yes, 0 with no.
    confirmAnswer = 1;
    RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);
    const std::vector<BackupEntry> backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].info.reason, BackupReason::FactoryReset);
    // Equal to the snapshot, so the backup was made before the reset could change the image.
    EXPECT_EQ(backupSet(backups[0]), before);
    // This list covers the running session and is kept apart from the backups found on disk; each
    // line has to name both the reason and the parameter file.
    const std::vector<std::string> lines = BackupsTakenThisSession();
    ASSERT_EQ(lines.size(), 1u) << "the report lists the session's backups";
    EXPECT_NE(lines[0].find("factory-reset"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(backups[0].parameterFile.toStdString()), std::string::npos) << lines[0];
    ASSERT_FALSE(requests().empty());
    // Only the first request is pinned down; what follows it is left open.
    EXPECT_EQ(requests().front(), Write(91, 1));
}

TEST_F(SafetyTest, NoChangeWhenTheBackupCannotBeWritten) {
    linkDriveQuietly();
    // Blocked after linking, so the link itself comes up normally and only the storing of backups
    // fails.
    blockDataFolder();
    const FileRegisters before = image();
    edit(TAB1_R21, before[21] + 3);
    // This file lies beside the blocked data folder, not in it, so writing it still works and the
    // download gets as far as its backup.
    ASSERT_EQ(WriteParameterSetFile(path("set.qxcfg"), before), "");
    fileAnswers.push_back(path("set.qxcfg").toStdString());
    LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
    confirmAnswer = 1;
    RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);

    EXPECT_TRUE(requests().empty()) << "nothing reached the drive";
    // One message for each of the three attempts: the edit, the download and the reset. A refusal
    // that stayed silent or spoke twice would change the count.
    EXPECT_EQ(messageTitles(), std::vector<std::string>(3, Tr(texts::kBackupTitle)));
    for (const RecordedPopup& p : popups) {
        // The steps also open popups that are not messages; those don't carry the failure text.
        if (p.kind != PopupKind::Message) continue;
        EXPECT_NE(p.text.find(Tr(texts::kBackupFailed)), std::string::npos) << p.text;
    }
    EXPECT_EQ(drive().registerValue(21), before[21]);
}

TEST_F(SafetyTest, BackupsSwitchedOffAfterAWarningLetChangesGoWithoutOne) {
    // Starts at a value that is neither on nor off, so a query that fails to fill it can't pass
    // for either state.
    int checked = -1;
    GetMenuBarAttribute(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    confirmAnswer = 0;
    ToggleAutomaticBackups(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, nullptr, PanelHandle);
    EXPECT_TRUE(AutomaticBackupsOn()) << "answered no to the warning";
    confirmAnswer = 1;
    ToggleAutomaticBackups(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, nullptr, PanelHandle);
    EXPECT_FALSE(AutomaticBackupsOn());
    GetMenuBarAttribute(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 0);
    // One question for each attempt to switch off, the refused one included.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[0].text, Tr(texts::kBackupsOffWarning.text));

    linkDriveQuietly();
    // With backups on, an edit over a blocked folder is refused. The value 99 arriving on the
    // drive therefore shows that no backup was even demanded.
    blockDataFolder();
    edit(TAB1_R21, 99);
    EXPECT_EQ(drive().registerValue(21), 99);

    ToggleAutomaticBackups(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, nullptr, PanelHandle);
    EXPECT_TRUE(AutomaticBackupsOn()) << "switched on again without a question";
    EXPECT_EQ(popups.size(), 2u);
}

// ---- the backups window ----------------------------------------------------------------------

TEST_F(SafetyTest, ABackupIsRestoredFromTheBackupsWindow) {
    linkDriveQuietly();
    const FileRegisters before = image();
    // Takes the backup that is restored below; it holds R21 as it was before this change.
    edit(TAB1_R21, before[21] + 3);
    ASSERT_EQ(drive().registerValue(21), before[21] + 3);

    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    const int window = BackupsWindowPanel();
    ASSERT_GT(window, 0);
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marks;
    ASSERT_EQ(GetTableRows(window, BACKUPS_LIST, &rows, &marks), 0);
    ASSERT_EQ(rows.size(), 1u);
    // Column 1 is the device code and column 4 the reason. The texts are German because no test
    // step has changed the language.
    EXPECT_EQ(rows[0][1], "2049");
    EXPECT_EQ(rows[0][4], "Änderung von Register 21");

    // Drops the frames of the edit, so the list checked below holds only what the restore sent.
    clearFrames();
    confirmAnswer = 1;
    ASSERT_EQ(SelectTableRow(window, BACKUPS_LIST, 0), 0);
    click(window, BACKUPS_RESTORE);

    EXPECT_EQ(drive().registerValue(21), before[21]);
    std::vector<int> written;
    for (const Request& r : requests()) {
        EXPECT_EQ(r.function, kFunctionWriteSingle);
        written.push_back(r.reg);
    }
    // A restore writes the whole set in ascending order, each register once, and not just R21,
    // which is the only one that differs. Only the registers named by isCommandRegister are
    // missing.
    std::vector<int> expected;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        if (!isCommandRegister(reg)) expected.push_back(reg);
    EXPECT_EQ(written, expected);
    // The window stays open and must refresh its own list. The backup taken by the restore is the
    // newest and so becomes row 0, pushing the one for the edit to row 1.
    ASSERT_EQ(GetTableRows(window, BACKUPS_LIST, &rows, &marks), 0);
    ASSERT_EQ(rows.size(), 2u) << "the restore was backed up too";
    EXPECT_EQ(rows[0][4], "Download (Zurückspielen oder Abgleich)");
}

TEST_F(SafetyTest, RestoreWithoutAChoiceOrForAnotherDeviceSendsNothing) {
    linkDriveQuietly();
    edit(TAB1_R21, 5);
    FileRegisters other = image();
    // Register 0 holds the device code, so the set and its description agree on 2052 while the
    // linked drive is 2049.
    other[0] = 2052;
    BackupInfo info;
    // A time far ahead puts this backup at the top of the newest-first list, so row 0 below is the
    // one for the other device.
    info.time = "2099-01-01T00:00:00.000Z";
    info.deviceCode = 2052;
    ASSERT_EQ(StoreBackup(other, info), "");
    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    const int window = BackupsWindowPanel();
    clearFrames();
    // Clicked with no row selected; the second click follows with a row chosen and the
    // confirmation set to yes, so only the device check is left to stop it.
    click(window, BACKUPS_RESTORE);
    ASSERT_EQ(SelectTableRow(window, BACKUPS_LIST, 0), 0);
    confirmAnswer = 1;
    click(window, BACKUPS_RESTORE);
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(popups.size(), 3u);
    // The first popup belongs to the click without a selection and the last to the device check;
    // the one between them is not examined.
    EXPECT_EQ(popups[0].text, Tr(texts::kNothingChosen));
    EXPECT_EQ(popups[2].text, Tr(texts::kWrongDevice));
}

// ---- the compare window ----------------------------------------------------------------------

TEST_F(SafetyTest, CompareMarksTheDifferencesAndDownloadsOnlyThem) {
    linkDriveQuietly();
    const FileRegisters left = image();
    FileRegisters right = left;
    // Flips a single bit, so R9 differs whatever value the drive started with.
    right[9] ^= 0x08;
    right[21] += 11;
    // R66 and R67 share one row. Changing only the second of them must mark the row "R66/67", yet
    // only R67 may be written later.
    right[67] += 1;
    right[76] = 2; // a motion command: shown, never sent
    OpenCompareWindow(left, {}, right, "file.qxcfg");
    const int window = CompareWindowPanel();
    ASSERT_GT(window, 0);

    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marks;
    ASSERT_EQ(GetTableRows(window, COMPARE_TABLE, &rows, &marks), 0);
    ASSERT_EQ(rows.size(), ParameterRows().size());
    std::vector<std::string> marked;
    for (size_t i = 0; i < rows.size(); ++i)
        if (marks[i]) marked.push_back(rows[i][0]);
    EXPECT_EQ(marked, (std::vector<std::string>{"R9", "R21", "R66/67", "R76"}));
    // The expected label is read from the page's field instead of being spelled out, so the two
    // windows have to agree even if the wording changes.
    std::string label;
    GetCtrlAttribute(page(1), TAB1_R21, ATTR_LABEL_TEXT, &label);
    const auto r21 =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "R21"; });
    ASSERT_NE(r21, rows.end());
    EXPECT_EQ((*r21)[1], label);
    EXPECT_EQ((*r21)[3], std::to_string(right[21]));
    const auto r13 =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "R13"; });
    ASSERT_NE(r13, rows.end());
    EXPECT_EQ((*r13)[1], "Register 13") << "a register no field shows is named in words";
    const auto r76 =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "R76"; });
    ASSERT_NE(r76, rows.end());
    EXPECT_EQ((*r76)[1], "Bewegungsbefehl") << "named by what the register map says of it";

    // Setting the box is followed by its commit callback, which is what rebuilds the table. Of all
    // rows, the 4 marked ones remain.
    SetCtrlVal(window, COMPARE_DIFF_ONLY, 1);
    CompareWindowCB(window, COMPARE_DIFF_ONLY, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(GetTableRows(window, COMPARE_TABLE, &rows, &marks), 0);
    EXPECT_EQ(rows.size(), 4u);

    click(window, COMPARE_DOWNLOAD);
    // In ascending order and limited to differing registers: R67 goes without R66, and R76 is held
    // back although it differs.
    EXPECT_EQ(writes(),
              (std::vector<WrittenRegister>{{9, right[9]}, {21, right[21]}, {67, right[67]}}));
    EXPECT_EQ(requests().size(), 4u) << "the writes and one read-back";
    EXPECT_EQ(drive().registerValue(21), right[21]);
    EXPECT_EQ(drive().registerValue(76), 0);
    EXPECT_EQ(ListAllBackups().size(), 1u) << "the download was backed up";
    ASSERT_EQ(GetTableRows(window, COMPARE_TABLE, &rows, &marks), 0);
    // Of the 4 differing rows, R9, R21 and R66/67 now agree. R76 still has 2 on the right and 0 on
    // the drive.
    EXPECT_EQ(rows.size(), 1u) << "the drive side now holds what was written; R76 stays";
}

TEST_F(SafetyTest, ABackupForTheCompareWindowIsPickedFromTheBackupsList) {
    linkDriveQuietly();
    const FileRegisters before = image();
    edit(TAB1_R21, before[21] + 4); // takes the backup
    ASSERT_EQ(ListAllBackups().size(), 1u);
    ShowCompareWindow(MenuBarHandle, MENU_PARAMETERS_COMPARE, nullptr, PanelHandle);
    const int compare = CompareWindowPanel();
    ASSERT_GT(compare, 0);
    // Makes the check for an empty list below speak only about choosing the source.
    popups.clear();
    SetCtrlVal(compare, COMPARE_RIGHT, kSourceBackup);
    CompareWindowCB(compare, COMPARE_RIGHT, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(popups.empty()) << "no file dialog: " << (popups.empty() ? "" : popups[0].title);
    const int backups = BackupsWindowPanel();
    ASSERT_GT(backups, 0);
    // Both start at the opposite of what is expected, so a query that leaves them untouched fails
    // the test.
    int visible = 0, dimmed = 1;
    GetPanelAttribute(backups, ATTR_VISIBLE, &visible);
    GetCtrlAttribute(backups, BACKUPS_PICK, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(dimmed, 0);
    ASSERT_EQ(SelectTableRow(backups, BACKUPS_LIST, 0), 0);
    click(backups, BACKUPS_PICK);
    // false selects the right side, true the left.
    ASSERT_TRUE(CompareSideLoaded(false));
    // The backup was taken before the edit, so it holds the old R21 and not the old value plus 4.
    EXPECT_EQ(CompareSide(false)[21], before[21]);
    std::string name;
    GetCtrlVal(compare, COMPARE_RIGHT_NAME, &name);
    // rfind with position 0 matches only at the start, which makes this a test for a prefix; the
    // rest of the name varies with the time of the backup.
    EXPECT_EQ(name.rfind("Sicherung vom ", 0), 0u) << name;
    GetCtrlAttribute(backups, BACKUPS_PICK, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1) << "only while a side waits for a backup";
}

TEST_F(SafetyTest, TheBackupsWindowShowsLocalTimeAndSaysWhatEachBackupCameBefore) {
    // No drive is linked here: the backup is stored directly, so its time, version and reason are
    // fixed values the columns can be compared with.
    FileRegisters set{};
    set[0] = 2049;
    set[1] = 105;
    BackupInfo info;
    info.time = QStringLiteral("2026-07-01T10:20:30.000Z");
    info.deviceCode = 2049;
    info.version = 10.5;
    info.reason = BackupReason::FactoryReset;
    ASSERT_EQ(StoreBackup(set, info, nullptr), QString());
    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    const int window = BackupsWindowPanel();
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marks;
    ASSERT_EQ(GetTableRows(window, BACKUPS_LIST, &rows, &marks), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The expected text takes the same conversion to local time, so the case holds in whatever
    // time zone the tests run.
    const QDateTime local = QDateTime::fromString(info.time, Qt::ISODateWithMs).toLocalTime();
    EXPECT_EQ(rows[0][0], local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString());
    EXPECT_EQ(rows[0][2], "10,5");
    // The control's widget is a container; the table itself is a child of it.
    auto* table = GetCtrlWidget(window, BACKUPS_LIST)->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Zeitpunkt (Ortszeit)"));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Gesichert vor"));
    // The window stays open across the switch. Date order, decimal mark and column headings all
    // have to follow without opening it again.
    SetLanguageEN(MenuBarHandle, 0, nullptr, PanelHandle);
    ASSERT_EQ(GetTableRows(window, BACKUPS_LIST, &rows, &marks), 0);
    EXPECT_EQ(rows[0][0], local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
    EXPECT_EQ(rows[0][2], "10.5");
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Taken before"));
    SetLanguageDE(MenuBarHandle, 0, nullptr, PanelHandle);
}

TEST_F(SafetyTest, TheCompareWindowFitsA1280x800ScreenWithBothSidesInSight) {
    linkDriveQuietly();
    const FileRegisters left = image();
    FileRegisters right = left;
    right[21] += 1;
    // The long path checks that the name of a side can't force the window wider than the screen.
    OpenCompareWindow(left, {}, right,
                      "/home/technician/a/rather/long/folder/name/for/parameter/sets/"
                      "machine-17-after-commissioning.qxcfg");
    QWidget* window = GetPanelWidget(CompareWindowPanel());
    ASSERT_NE(window, nullptr);
    // Leaves 1260 by 730 pixels for the window.
    const QSize room(1280 - 20, 800 - 70); // a title bar and a desktop panel
    // Checked before resizing, because a layout won't shrink below its minimum and the resize
    // would then miss its target.
    EXPECT_LE(window->minimumSizeHint().width(), room.width());
    EXPECT_LE(window->minimumSizeHint().height(), room.height());
    // boundedTo only reduces: a window that is already smaller than the room keeps its size.
    window->resize(window->size().boundedTo(room));
    window->show();
    // Showing and resizing can post further layout events, so several rounds run before the
    // geometry is measured.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height());
    auto* table = GetCtrlWidget(CompareWindowPanel(), COMPARE_TABLE)->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    for (int column : {2, 3}) {
        // The right edge in viewport coordinates is the column's start plus its width. Together
        // with the check for a start of at least 0, this places the whole column in view without
        // scrolling.
        const int right = table->columnViewportPosition(column) + table->columnWidth(column);
        EXPECT_LE(right, table->viewport()->width()) << "column " << column << " is cut off";
        EXPECT_GE(table->columnViewportPosition(column), 0);
    }
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    // A picture for whoever reviews the layout (build/screenshots).
    QDir().mkpath(QStringLiteral(MORVEX_BINARY_DIR "/screenshots"));
    window->grab().save(QStringLiteral(MORVEX_BINARY_DIR "/screenshots/compare-window-de.png"));
    window->hide();
}

TEST_F(SafetyTest, TheDriveSideIsReadNow) {
    linkDriveQuietly();
    // Changed on the drive after linking, so the image still has the old value. Only a fresh read
    // can bring 1717 into the window.
    drive().setRegister(40, 1717);
    ShowCompareWindow(MenuBarHandle, MENU_PARAMETERS_COMPARE, nullptr, PanelHandle);
    // Two blocks: 2 registers from 0, then 88 from 2, which ends at register 89.
    EXPECT_EQ(requests(), (std::vector<Request>{Read(0, 2), Read(2, 88)}));
    ASSERT_TRUE(CompareSideLoaded(true));
    EXPECT_EQ(CompareSide(true)[40], 1717);
    EXPECT_FALSE(CompareSideLoaded(false));

    fileAnswers.push_back(path("missing.qxcfg").toStdString());
    SetCtrlVal(CompareWindowPanel(), COMPARE_RIGHT, kSourceFile);
    CompareWindowCB(CompareWindowPanel(), COMPARE_RIGHT, EVENT_COMMIT, nullptr, 0, 0);
    // The right side was empty before and must stay so; a failed read may not leave a half-filled
    // or zeroed set behind as loaded.
    EXPECT_FALSE(CompareSideLoaded(false)) << "a file that cannot be read is not taken";

    // The answer is queued before the click because the click opens the dialog that takes it.
    fileAnswers.push_back(path("left.qxcfg").toStdString());
    click(CompareWindowPanel(), COMPARE_SAVE_LEFT);
    FileRegisters saved{};
    ASSERT_EQ(ReadParameterSetFile(path("left.qxcfg"), saved), "");
    // A full round trip: the file read back equals the side that was saved, register by register.
    EXPECT_EQ(saved, CompareSide(true));
}

// ---- CSV export ------------------------------------------------------------------------------

TEST_F(SafetyTest, TheExportIsInTheLanguageInForce) {
    linkDriveQuietly();
    // apply has the signature of a menu callback, so the language functions can be called just as
    // the menu would call them.
    struct Language {
        void (*apply)(int, int, void*, int);
        const char* header;
    };
    const Language languages[] = {{SetLanguageEN, "Register,Label,Value,Raw value"},
                                  {SetLanguageDE, "Register,Bezeichnung,Wert,Rohwert"}};
    std::vector<std::string> labels;
    for (const Language& language : languages) {
        language.apply(MenuBarHandle, 0, nullptr, PanelHandle);
        std::string label;
        GetCtrlAttribute(page(1), TAB1_R21, ATTR_LABEL_TEXT, &label);
        labels.push_back(label);
        // Both rounds use the same name, so the second export must replace the first; text left
        // over from it would fail the header check.
        fileAnswers.push_back(path("export.csv").toStdString());
        ExportParametersCsv(MenuBarHandle, MENU_PARAMETERS_EXPORT_CSV, nullptr, PanelHandle);
        QFile file(path("export.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The header has to be the very first text of the file, and its line ends with CR LF.
        EXPECT_TRUE(text.startsWith(QString(language.header) + "\r\n"))
            << text.left(80).toStdString();
        // %2 stands twice because the value and raw value of R21 are the same number. For a label
        // X and a register value of 50 the line is R21,X,50,50.
        const QString line =
            QStringLiteral("R21,%1,%2,%2\r\n").arg(QString::fromStdString(label)).arg(MB_Data[21]);
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    // Guards the loop itself: if switching the language had no effect on labels, both rounds would
    // have compared against the same text.
    EXPECT_NE(labels[0], labels[1]);
}

// ---- the pages never show what the drive does not hold without saying so ---------------------

enum class Refusal { BackupCannotBeWritten, LinkLost };

// One way for an edit to be refused. what becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct RefusedEdit {
    const char* what;
    Refusal refusal;
    const MessageText* reason; // the status line's text
};

// googletest finds this by argument type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const RefusedEdit& c, std::ostream* os) {
    *os << c.what;
}

class ARefusedEdit : public SafetyTest, public testing::WithParamInterface<RefusedEdit> {};

TEST_P(ARefusedEdit, PutsTheFieldBackToTheDrivesValueAndSaysWhy) {
    const RefusedEdit& c = GetParam();
    linkDriveQuietly();
    // Copied before the edit, since the image is what a wrongly accepted edit would alter.
    const int held = MB_Data[21];
    if (c.refusal == Refusal::BackupCannotBeWritten)
        blockDataFolder();
    else
        disconnectDrive();
    // Comes after the link is cut or the folder blocked, so writes() reports on the edit alone.
    clearFrames();

    edit(TAB1_R21, held + 3);

    // Field, drive and write list are checked separately: a field put back after a write had gone
    // out would pass the first check but not the others.
    EXPECT_EQ(field(1, TAB1_R21), held) << "the field shows what the drive holds";
    EXPECT_EQ(drive().registerValue(21), held);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(statusLine(), Tr(*c.reason));
    SetLanguageEN(MenuBarHandle, 0, nullptr, PanelHandle);
    // The status text is made at the time of refusal, so a second refused edit is needed to see it
    // in English. Another value, held + 4, keeps it distinct from the first attempt.
    edit(TAB1_R21, held + 4);
    EXPECT_EQ(field(1, TAB1_R21), held);
    EXPECT_EQ(statusLine(), c.reason->english);
}

INSTANTIATE_TEST_SUITE_P(
    Safety, ARefusedEdit,
    testing::Values(RefusedEdit{"backup_cannot_be_written", Refusal::BackupCannotBeWritten,
                                &texts::kChangeNoBackup},
                    RefusedEdit{"link_lost", Refusal::LinkLost, &texts::kChangeNotLinked}),
    [](const testing::TestParamInfo<RefusedEdit>& info) { return std::string(info.param.what); });

// A file for another device code asks first; backups stay filed under the drive's own code.
struct OtherDeviceCase {
    // what names the test, answer is the reply to the question, and downloaded tells whether the
    // file may reach the drive after that reply.
    const char* what;
    int answer;
    bool downloaded;
};

void PrintTo(const OtherDeviceCase& c, std::ostream* os) {
    *os << c.what;
}

class AFileForAnotherDevice : public SafetyTest,
                              public testing::WithParamInterface<OtherDeviceCase> {};

TEST_P(AFileForAnotherDevice, AsksBeforeItGoesToTheDrive) {
    const OtherDeviceCase& c = GetParam();
    linkDriveQuietly();
    const FileRegisters before = image();
    FileRegisters file = before;
    // 2050 against the drive's 2049 raises the question, and register 40 later shows whether the
    // file got through.
    file[0] = 2050;
    file[40] = 4321;
    ASSERT_EQ(WriteParameterSetFile(path("other.qxcfg"), file), "");
    fileAnswers.push_back(path("other.qxcfg").toStdString());
    confirmAnswer = c.answer;

    LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);

    // The question is the second popup, so there must be at least two before index 1 is read.
    ASSERT_GE(popups.size(), 2u);
    EXPECT_EQ(popups[1].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[1].title, "Anderer Gerätecode");
    // The text has to name both codes, the file's and the drive's, so the user can see what
    // doesn't match.
    EXPECT_NE(popups[1].text.find("2050"), std::string::npos) << popups[1].text;
    EXPECT_NE(popups[1].text.find("2049"), std::string::npos) << popups[1].text;
    EXPECT_EQ(popups[1].driverLinked, 1);
    EXPECT_EQ(drive().registerValue(40), c.downloaded ? 4321 : before[40]);
    if (!c.downloaded) {
        EXPECT_TRUE(requests().empty());
        // A refused file must leave no trace in the image either, or later edits and backups would
        // start from values the drive never had.
        EXPECT_EQ(image(), before) << "the image and the pages keep the drive's values";
        EXPECT_TRUE(ListAllBackups().empty());
        return;
    }
    ASSERT_EQ(ListAllBackups().size(), 1u);
    // Filed under the code of the drive, although the file just downloaded claims 2050.
    EXPECT_EQ(ListAllBackups()[0].info.deviceCode, 2049);

    edit(TAB1_R21, before[21] + 1); // the next backups, of a new link, still go to 2049
    NoteNewLink();
    edit(TAB1_R21, before[21] + 2);
    for (const BackupEntry& b : ListAllBackups()) {
        EXPECT_TRUE(b.parameterFile.contains("/backups/2049/")) << b.parameterFile.toStdString();
        // Register 0 of the downloaded file must not stay in the image; otherwise backups made
        // after the download would carry 2050 and be turned away as belonging to another device.
        EXPECT_EQ(backupSet(b)[0], 2049) << "a backup holds the drive's own device code";
    }

    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    const int window = BackupsWindowPanel();
    // Newest first, so the last row is the backup taken before the download, the one that still
    // holds the old register 40.
    const int oldest = static_cast<int>(ListAllBackups().size()) - 1;
    ASSERT_EQ(SelectTableRow(window, BACKUPS_LIST, oldest), 0);
    popups.clear();
    // confirmAnswer is still 1 here, because only the case answered with yes gets this far.
    click(window, BACKUPS_RESTORE);
    for (const RecordedPopup& p : popups)
        EXPECT_NE(p.text, Tr(texts::kWrongDevice)) << "the drive's own backup is restored";
    EXPECT_EQ(drive().registerValue(40), before[40]);
}

INSTANTIATE_TEST_SUITE_P(Safety, AFileForAnotherDevice,
                         testing::Values(OtherDeviceCase{"answered_no", 0, false},
                                         OtherDeviceCase{"answered_yes", 1, true}),
                         [](const testing::TestParamInfo<OtherDeviceCase>& info) {
                             return std::string(info.param.what);
                         });

// ---- automatic backups off: for this run only, and in view --------------------------------------

TEST_F(SafetyTest, BackupsSwitchedOffStayOffUntilTheToolQuitsWithAMarker) {
    EXPECT_EQ(GetPanelMarker(PanelHandle), "");
    confirmAnswer = 1;
    ToggleAutomaticBackups(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, nullptr, PanelHandle);
    ASSERT_FALSE(AutomaticBackupsOn());
    EXPECT_EQ(GetPanelMarker(PanelHandle), "Automatische Sicherungen AUS");
    SetLanguageEN(MenuBarHandle, 0, nullptr, PanelHandle);
    // Renews the marker so that its text is taken in the language now in force.
    RefreshPanelMarker(PanelHandle);
    EXPECT_EQ(GetPanelMarker(PanelHandle), "Automatic backups OFF");

    // The next start of the tool: a fresh program state and window.
    MainWindowTest::TearDown();
    // Calls the base class's version, not this fixture's, so the temporary folders and the
    // environment stay in place. A stored "off" would then be found by the new start, which is
    // what this case rules out.
    MainWindowTest::SetUp();
    StartParameterSafety();
    EXPECT_TRUE(AutomaticBackupsOn()) << "not stored for later sessions";
    EXPECT_EQ(GetPanelMarker(PanelHandle), "");
}

TEST_F(SafetyTest, AnOldStoredOffIsReadAsOn) {
    {
        // The inner block matters: QSettings writes its changes at the latest when it is
        // destroyed, so the file is on disk before the program starts again.
        QSettings old(path("config") + "/vortana-morvex/parameter-safety.ini",
                      QSettings::IniFormat);
        old.setValue("backups/automatic", false);
    }
    MainWindowTest::TearDown();
    MainWindowTest::SetUp();
    StartParameterSafety();
    // The stored false is ignored, and the menu's check mark and the missing marker have to agree
    // with that.
    EXPECT_TRUE(AutomaticBackupsOn());
    EXPECT_EQ(GetPanelMarker(PanelHandle), "");
    int checked = -1;
    GetMenuBarAttribute(MenuBarHandle, MENU_PARAMETERS_AUTO_BACKUP, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
}

// ---- the compare window's download --------------------------------------------------------------

std::vector<OperationKind> sentBy;

// The observer is a plain function, so it collects into a variable of the namespace. It notes the
// operation in force at the moment a frame is sent; received frames are skipped.
void recordOperation(const TappedFrame& frame, void*) {
    if (frame.direction == FrameDirection::Sent) sentBy.push_back(CurrentOperation.kind);
}

TEST_F(SafetyTest, TheCompareDownloadAsksReadsBackAndNamesItselfAndBothSides) {
    linkDriveQuietly();
    ShowCompareWindow(MenuBarHandle, MENU_PARAMETERS_COMPARE, nullptr, PanelHandle);
    const int window = CompareWindowPanel();
    // Starts as a copy of what was just read from the drive, so only the registers changed below
    // differ.
    FileRegisters right = CompareSide(true);
    right[21] += 11;
    right[40] += 1;
    right[76] = 2; // differs, never sent: not counted
    ASSERT_EQ(WriteParameterSetFile(path("right.qxcfg"), right), "");
    fileAnswers.push_back(path("right.qxcfg").toStdString());
    SetCtrlVal(window, COMPARE_RIGHT, kSourceFile);
    CompareWindowCB(window, COMPARE_RIGHT, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(CompareSideLoaded(false));

    // Opening the window has read the drive, and loading the file may have added popups; both
    // lists start afresh for the download.
    clearFrames();
    popups.clear();
    confirmAnswer = 0;
    click(window, COMPARE_DOWNLOAD);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[0].title, "Unterschiede übertragen");
    // Three registers differ, but R76 is never sent, so the question speaks of 2.
    EXPECT_EQ(popups[0].text, "2 Register mit abweichenden Werten in den Antrieb übertragen?");
    EXPECT_TRUE(requests().empty()) << "answered no: nothing sent";
    EXPECT_TRUE(ListAllBackups().empty());

    confirmAnswer = 1;
    // The list outlives a single test, so it is emptied before the observer starts to fill it.
    sentBy.clear();
    SetFrameObserver(recordOperation, nullptr);
    click(window, COMPARE_DOWNLOAD);
    // Removed before the checks, so that an assertion ending the test early can't leave the
    // observer installed.
    SetFrameObserver(nullptr, nullptr);
    // The read-back is one block from the lowest to the highest register written: 21 to 40 is 40 -
    // 21 + 1 = 20 registers, including those between that were not written.
    EXPECT_EQ(requests(),
              (std::vector<Request>{Write(21, right[21]), Write(40, right[40]), Read(21, 20)}))
        << "the writes, then what they wrote read back";
    // Three sent frames, two writes and one read, and each carries the tag of the compare
    // download, so the read-back counts as part of it.
    EXPECT_EQ(sentBy, std::vector<OperationKind>(3, OperationKind::CompareDownload));
    std::string note;
    GetPanelStatusText(window, &note);
    EXPECT_EQ(note, Tr(texts::kReadBackSame));

    const std::vector<BackupEntry> backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 1u);
    // The backup names both sides: file is the source of the values sent, and comparedWith is the
    // side they were compared with, here the drive.
    EXPECT_EQ(backups[0].info.file, path("right.qxcfg"));
    EXPECT_EQ(backups[0].info.comparedWith.toStdString(), "Antrieb");
    QFile sidecar(backups[0].sidecarFile);
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    // Checked as raw text, so the way the file is spaced matters to these two expectations as
    // well.
    const QByteArray json = sidecar.readAll();
    EXPECT_FALSE(json.contains("\"file\": \"\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"comparedWith\": \"Antrieb\"")) << json.toStdString();
}

TEST_F(SafetyTest, AReadBackThatDiffersIsReported) {
    linkDriveQuietly();
    const FileRegisters left = image();
    FileRegisters right = left;
    right[1] = left[1] + 1; // the version: read-only, the drive keeps its own value
    right[21] += 2;
    OpenCompareWindow(left, {}, right, "file.qxcfg");
    // Both registers differ from the left side. R21 takes its new value and reads back equal,
    // while R1 keeps its old one, so only R1 may appear in the message.
    click(CompareWindowPanel(), COMPARE_DOWNLOAD);
    ASSERT_FALSE(popups.empty());
    const RecordedPopup& last = popups.back();
    EXPECT_EQ(last.kind, PopupKind::Message);
    EXPECT_NE(last.text.find("R1"), std::string::npos) << last.text;
    EXPECT_EQ(last.text.find("R21"), std::string::npos) << last.text;
}

// ---- backups without their sidecar ------------------------------------------------------------

struct SidecarDamage {
    // what names the test; damage gets the path of the sidecar and must leave the parameter file
    // alone, since the code and version are still expected from the backup.
    const char* what;
    void (*damage)(const QString& sidecar);
};

void PrintTo(const SidecarDamage& c, std::ostream* os) {
    *os << c.what;
}

class ABackupWithoutItsSidecar : public SafetyTest,
                                 public testing::WithParamInterface<SidecarDamage> {};

TEST_P(ABackupWithoutItsSidecar, IsListedAsIncompleteWithWhatIsKnown) {
    linkDriveQuietly();
    edit(TAB1_R21, MB_Data[21] + 1);
    std::vector<BackupEntry> backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 1u);
    // Noted while the sidecar is intact; afterwards the list has to arrive at the same time
    // without it.
    const QString time = backups[0].info.time;
    GetParam().damage(backups[0].sidecarFile);

    backups = ListAllBackups();
    ASSERT_EQ(backups.size(), 1u);
    // The backup stays in the list, since its parameters are still there; only its description is
    // marked as incomplete.
    EXPECT_FALSE(backups[0].complete);
    EXPECT_EQ(backups[0].info.time, time) << "the time its name tells";
    EXPECT_EQ(backups[0].info.deviceCode, 2049);
    EXPECT_DOUBLE_EQ(backups[0].info.version, 10.0) << "from its parameter file";

    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marks;
    ASSERT_EQ(GetTableRows(BackupsWindowPanel(), BACKUPS_LIST, &rows, &marks), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The cells that depend on the sidecar change: column 3 is blank, and the reason gives way to
    // the note that the backup is incomplete.
    EXPECT_EQ(rows[0], (std::vector<std::string>{BackupLocalTime(time), "2049", "10,0", "",
                                                 Tr(texts::kBackupIncomplete)}));
}

INSTANTIATE_TEST_SUITE_P(
    Safety, ABackupWithoutItsSidecar,
    testing::Values(SidecarDamage{"missing", [](const QString& f) { QFile::remove(f); }},
                    SidecarDamage{"broken",
                                  [](const QString& f) {
                                      QFile file(f);
                                      // Opening with WriteOnly empties the file first. What is
                                      // written next stops in the middle of a key, so the sidecar
                                      // exists but can't be parsed as JSON.
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      file.write("{\"format\": 1, \"ti");
                                  }}),
    [](const testing::TestParamInfo<SidecarDamage>& info) { return std::string(info.param.what); });

} // namespace
