// Every kind of file the tool writes for the user, made through the real window paths on a full
// disk and into a read-only folder: the old file stays byte for byte, nothing half-written is
// left beside it, and a message names the file and the reason.
//
// Run as root, the folder is a small tmpfs mounted by the test (filled up, or remounted
// read-only). Otherwise the disk fills through the writer's fault seam and the folder is made
// read-only with chmod.
#include "captures/capture_history.h"
#include "commissioning/capture_keeper.h"
#include "commissioning/capture_tools.h"
#include "commissioning/status_poll.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/parameter_files.h"
#include "platform/events/event_wait.h"
#include "platform/files/user_file_writer.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "safety/backup_guard.h"
#include "safety/backup_store.h"
#include "safety/parameter_set_file.h"
#include "safety/safety_menu.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/file_faults.h"
#include "support/main_window_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <map>
#include <optional>

namespace {

enum class Trouble { FullDisk, ReadOnlyFolder };

// The folder the files go to: a 64 KiB tmpfs of the test's own when it may mount one.
class TestVolume {
public:
    TestVolume() {
        m_path = m_base.filePath(QStringLiteral("volume"));
        QDir().mkpath(m_path);
        // MORVEX_TEST_NO_MOUNT=1 tries the other way as root too.
        m_mounted = geteuid() == 0 && qEnvironmentVariableIntValue("MORVEX_TEST_NO_MOUNT") == 0 &&
                    mount("tmpfs", m_path.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TestVolume() {
        SetUserFileFault(FileWriteStep::Done);
        m_asAUser.reset();
        if (m_mounted) {
            remount(0);
            umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
        } else {
            setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    TestVolume(const TestVolume&) = delete;
    TestVolume& operator=(const TestVolume&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    bool mounted() const { return m_mounted; }

    void bringAbout(Trouble trouble) {
        if (trouble == Trouble::FullDisk) {
            fill();
        } else if (m_mounted) {
            ASSERT_TRUE(remount(MS_RDONLY));
        } else {
            if (geteuid() == 0) m_asAUser.emplace(); // root obeys the folder's permissions too
            setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
    }

private:
    // The volume's folder and every folder in it.
    void setPermissions(QFile::Permissions permissions) {
        for (QDirIterator it(m_path, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            QFile::setPermissions(it.next(), permissions);
        QFile::setPermissions(m_path, permissions);
    }
    bool remount(unsigned long flag) {
        return mount("tmpfs", m_path.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | flag,
                     "size=64k") == 0;
    }
    // Fills the tmpfs to the last byte; without one, the writer's seam plays the full disk.
    void fill() {
        if (!m_mounted) {
            SetUserFileFault(FileWriteStep::Write, QStringLiteral("No space left on device"));
            return;
        }
        QFile filler(filePath(QStringLiteral(".filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        for (const QByteArray one(1, 'f'); filler.write(one) == 1;) {
        }
    }

    QTemporaryDir m_base;
    QString m_path;
    bool m_mounted = false;
    std::optional<ObeyFilePermissions> m_asAUser;
};

class UserFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", volume.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        MainWindowTest::SetUp();
        for (int i = 0; i < 90; ++i)
            MB_Data[i] = 2049 + i;
        LinkedDeviceCode = 2049; // backups are filed under the code the drive linked with
        LinkedVersion = MB_Data[1];
        Captures().add(recording(), true);
    }
    void TearDown() override {
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    static Capture recording() {
        Capture c;
        c.kind = CaptureKind::Recording;
        c.time = QDateTime::currentDateTime();
        c.msPerSample = 0.05;
        c.sampleTime = 1;
        c.selections = {1, 2};
        std::vector<double> a, b;
        for (int i = 0; i < 400; ++i) {
            a.push_back(i % 50);
            b.push_back(400 - i);
        }
        c.channels = {{QStringLiteral("Strom"), QStringLiteral("mA"), a},
                      {QStringLiteral("Drehzahl"), QStringLiteral("rpm"), b}};
        c.parameters.assign(MB_Data.begin(), MB_Data.end());
        c.parameterSource = QStringLiteral("image");
        return c;
    }

public:
    // The path the next file dialog answers with.
    void choose(const QString& path) { fileAnswers.push_back(path.toStdString()); }
    void clickGraphTool(const char* name) {
        QWidget* cell = GetCtrlWidget(PanelHandle, PANEL_GRAPH)->parentWidget();
        auto* button = cell->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Every file under the volume with its bytes (the filler left out).
    std::map<QString, QByteArray> files() const {
        std::map<QString, QByteArray> all;
        for (QDirIterator it(volume.path(), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("/.filler"))) continue;
            QFile file(path);
            all[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
        }
        return all;
    }
    void writeOld(const QString& name) {
        QFile file(volume.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("the old ") + name.toUtf8() + QByteArray(1500, '*'));
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> shown;
        for (const RecordedPopup& p : popups)
            if (p.kind == PopupKind::Message) shown.push_back(p.title + "\n" + p.text);
        return shown;
    }

    TestVolume volume;
    std::vector<std::string> returned; // what a path without a window of its own gave back

protected:
    QTemporaryDir m_config;
    QByteArray m_oldData, m_oldConfig;
};

struct Output {
    const char* what;
    const char* file;     // the target in the volume; an old one is there before
    const char* alsoKept; // a second old file the same action writes over, or nullptr
    const char* named;    // what the message names: the file, or the part that failed
    void (*produce)(UserFilesTest& t, const QString& path);
};

const Output kOutputs[] = {
    {"parameter file", "set.qxcfg", nullptr, "set.qxcfg",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         SaveToDisk_CB(PanelHandle, 0, EVENT_COMMIT, nullptr, 0, 0);
     }},
    {"parameter CSV", "parameters.csv", nullptr, "parameters.csv",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         ExportParametersCsv(MenuBarHandle, 0, nullptr, PanelHandle);
     }},
    {"parameter set file", "side.qxcfg", nullptr, "side.qxcfg",
     [](UserFilesTest& t, const QString& path) {
         FileRegisters set{};
         std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
         t.returned.push_back(
             WriteParameterSetFile(path, set).toStdString()); // what the compare window shows
     }},
    {"backup and its sidecar", "data/vortana-morvex/backups/2049/old.qxcfg",
     "data/vortana-morvex/backups/2049/old.json", "data/vortana-morvex/backups/2049/",
     [](UserFilesTest&, const QString&) {
         BackUpBeforeChange({ChangeKind::Download, -1, "new.qxcfg", {}});
     }},
    {"capture file", "capture.mcap", nullptr, "capture.mcap",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         SaveCapture_CB(MenuBarHandle, 0, nullptr, PanelHandle);
     }},
    {"graph CSV", "graph.csv", nullptr, "graph.csv",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         t.clickGraphTool("graphCsv");
     }},
    {"graph PNG", "graph.png", nullptr, "graph.png",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         t.clickGraphTool("graphPng");
     }},
    {"graph SVG", "graph.svg", nullptr, "graph.svg",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         t.clickGraphTool("graphSvg");
     }},
    {"graph PDF", "graph.pdf", nullptr, "graph.pdf",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         t.clickGraphTool("graphPdf");
     }},
    {"report PDF and HTML", "report.pdf", "report.html", "report_files",
     [](UserFilesTest& t, const QString& path) {
         t.choose(path);
         CreateReport_CB(MenuBarHandle, 0, nullptr, PanelHandle);
     }},
    {"traffic monitor CSV", "traffic.csv", nullptr, "traffic.csv",
     [](UserFilesTest& t, const QString& path) {
         ASSERT_EQ(StartLinkDiagnostics(""), 0);
         OpenTrafficMonitor(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, nullptr, PanelHandle);
         t.choose(path);
         MonitorControlCB(TrafficMonitorPanel(), DIAG_EXPORT, EVENT_COMMIT, nullptr, 0, 0);
     }},
    {"trace file", "trace.csv", nullptr, "trace.csv",
     [](UserFilesTest&, const QString& path) { StartTrace(path.toStdString()); }},
};

struct Case {
    const Output* output;
    Trouble trouble;
    std::string what;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Output& o : kOutputs) {
        cases.push_back({&o, Trouble::FullDisk, std::string(o.what) + ", disk full"});
        cases.push_back({&o, Trouble::ReadOnlyFolder, std::string(o.what) + ", read-only folder"});
    }
    return cases;
}

class EveryUserFile : public UserFilesTest, public testing::WithParamInterface<Case> {};

TEST_P(EveryUserFile, KeepsTheOldFileAndSaysWhichFileAndWhy) {
    const Output& o = *GetParam().output;
    const QString target = volume.filePath(QLatin1String(o.file));
    QDir().mkpath(QFileInfo(target).absolutePath());
    writeOld(QLatin1String(o.file));
    if (o.alsoKept) writeOld(QLatin1String(o.alsoKept));
    const std::map<QString, QByteArray> before = files();
    LangEnglish = 1;

    volume.bringAbout(GetParam().trouble);
    o.produce(*this, target);
    DelayWithEventProcessing(0.01);

    EXPECT_EQ(files(), before) << "the old files are byte for byte as they were, no new file";
    std::vector<std::string> said = messages();
    said.insert(said.end(), returned.begin(), returned.end());
    ASSERT_EQ(said.size(), 1u) << "one message";
    const std::string named = volume.filePath(QLatin1String(o.named)).toStdString();
    EXPECT_NE(said[0].find(named), std::string::npos) << "names the file: " << said[0];
    const bool reasonGiven = said[0].find(GetParam().trouble == Trouble::FullDisk
                                              ? Tr(texts::kWriteStepWrite)
                                              : Tr(texts::kWriteStepOpen)) != std::string::npos;
    EXPECT_TRUE(reasonGiven) << "gives the reason: " << said[0];
}

INSTANTIATE_TEST_SUITE_P(Outputs, EveryUserFile, testing::ValuesIn(allCases()), NameFromWhat());

// A trace runs while the frames come; when the disk fills up under it, it says so once and
// keeps the lines it had.
TEST_F(UserFilesTest, ATraceThatFillsTheDiskSaysSoOnceAndKeepsItsLines) {
    const QString trace = volume.filePath(QStringLiteral("trace.csv"));
    ASSERT_EQ(StartLinkDiagnostics(trace.toStdString()), 0);
    linkDriveQuietly();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    EXPECT_GT(before.count('\n'), 1) << "the header and the link's frames";
    EXPECT_TRUE(messages().empty());

    volume.bringAbout(Trouble::FullDisk);
    // The trace's last page may still hold a few lines: polls go on until a write fails.
    for (int i = 0; i < 400 && messages().empty(); ++i) {
        TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0);
        DelayWithEventProcessing(0.001);
    }
    for (int i = 0; i < 3; ++i)
        TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0);
    DelayWithEventProcessing(0.05);

    ASSERT_EQ(messages().size(), 1u) << "said once, not per frame";
    EXPECT_NE(messages()[0].find("trace.csv"), std::string::npos) << messages()[0];
    EXPECT_TRUE(TheFrameLog().tracePath().empty()) << "the trace has stopped";
    file.seek(0);
    EXPECT_TRUE(file.readAll().startsWith(before)) << "the lines written before stay";
}

} // namespace
