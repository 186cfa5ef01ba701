// morvex, the built program, against a simulated drive on a pseudo-terminal: each command's
// output and exit code, its JSON read back, and what reached the drive.
#include "captures/capture_file.h"
#include "captures/step_figures.h"
#include "cli_run.h"
#include "params/parameter_file_format.h"
#include "sim/drive_sim.h"
#include "support/case_names.h"
#include "support/drive_options.h"
#include "support/pty_pair.h"
#include "support/qt_app.h"
#include "support/request_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// MORVEX_BINARY_DIR has to expand to a string literal, because it is joined with "/morvex" at
// compile time. The path is therefore fixed by the build, and the runs never search PATH for the
// program.
const QString kMorvex = QStringLiteral(MORVEX_BINARY_DIR "/morvex");

// Decodes a parameter file back into registers. It uses EXPECT rather than ASSERT because a
// function that returns a value cannot hold a fatal assertion, so after a failure the caller goes
// on with the zeros of the fresh set or with what was decoded.
FileRegisters readSet(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    FileRegisters set{};
    // The decoder's return value has to equal the full register count, so a file of which just a
    // part was decoded fails here and not in a later comparison.
    EXPECT_EQ(DecodeParameterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            static_cast<size_t>(bytes.size())),
                                  set),
              kFileRegisterCount);
    return set;
}

// Replaces the content of a file that already exists. The file is closed when the function
// returns, so a run started afterwards finds the whole content. A failed ASSERT leaves just this
// function, and the calling test goes on with its next line.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes a set in the program's own file format, which has one fixed size. A test that needs a
// file of a wrong length has to go through writeBytes instead.
void writeSet(const QString& path, const FileRegisters& set) {
    const ParameterFileBytes bytes = EncodeParameterFile(set);
    writeBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize));
}

// Gives each test a new simulated drive and a new temporary home, then runs the program as a child
// process against them. Runs within one test share that home, the drive's registers and its
// request log, so a test clears the log when just the later requests count. run() blocks until the
// child has ended, so the log and the files can be looked at as soon as it returns.
class CliTest : public testing::Test {
protected:
    // The options of the drive that SetUp starts. A derived fixture overrides this to change the
    // drive's code, faults or line. The tests on this fixture count on the default drive reporting
    // device code 2049 and version 10.0.
    virtual sim::DriveSimOptions driveOptions() const { return {}; }

    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(m_home.isValid());
        // The drive is made here and not in a constructor: a virtual call from the base class
        // constructor would not reach the driveOptions() of a derived fixture.
        m_drive = std::make_unique<sim::DriveSim>(driveOptions());
        // start() gives the path of the drive's device, which the runs get as --port. An empty
        // path means that the drive did not start, and its error text then says why.
        m_device = QString::fromStdString(m_drive->start());
        ASSERT_FALSE(m_device.isEmpty()) << m_drive->errorText();
    }
    void TearDown() override { m_drive->stop(); }

    // environment: variables set for this run; the language variables are then only these.
    CliRun run(const QStringList& args, const QString& ports = {},
               const std::map<QString, QString>& environment = {}) const {
        // Runs the program once and waits for its end. The result holds the exit code, standard
        // output and standard error; a child that crashed or had to be killed gives the exit code
        // -1.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variables are removed before the test's own go in, because LC_ALL and LC_MESSAGES
        // outrank LANG: a machine with LC_ALL set would otherwise hide the LANG that a test
        // passes. Without variables from the test, the machine's language stays in force, so a
        // test that looks at translated text has to pass --lang or LANG.
        if (!environment.empty())
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
                env.remove(name);
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        // These are set after the test's variables, so they win over them. They keep backups and
        // settings inside the temporary home instead of the user's own folders, and backupFolder()
        // relies on this data path.
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        // Set even when ports is empty, so that a value from the environment of the test run
        // cannot add a port to the list and shift the port numbers.
        env.insert("VORTANA_MORVEX_PORTS", ports);
        process.setProcessEnvironment(env);
        // With standard error sent to a file or device, QProcess has nothing to collect from it,
        // so err of the result stays empty for such a run.
        if (!m_errorTo.isEmpty()) process.setStandardErrorFile(m_errorTo);
        process.start(kMorvex, args);
        EXPECT_TRUE(process.waitForStarted(-1)) << kMorvex.toStdString();
        // A run that blocks (on a FIFO, say) is ended, and fails the test, rather than hang it.
        constexpr int kHungMs = 60000;
        if (!process.waitForFinished(kHungMs)) {
            ADD_FAILURE() << "morvex did not end: " << args.join(' ').toStdString();
            process.kill();
            // After the kill the process is waited for without a limit, so that its exit status is
            // settled before it is read below. It then counts as a crash and gives -1.
            process.waitForFinished(-1);
        }
        CliRun result;
        // QProcess gives a meaningful exit code only after a normal exit. A crash is turned into
        // -1, a value that none of the tests expects, so it cannot pass for a real exit code.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // Only builds the name and creates nothing. Tests use this for files that must not exist, such
    // as "no-such-tty".
    QString path(const QString& name) const { return m_home.filePath(name); }
    // args with {dev} replaced by the drive's device and {x} by path("x").
    QStringList expand(const QStringList& args) const {
        // Fills in the placeholders of the case tables, which are built before a drive or a
        // temporary folder exists. Arguments without braces pass through unchanged.
        QStringList expanded;
        for (QString arg : args) {
            // "{dev}" has to be tested first, since it also matches the general form below and
            // would become a file named "dev" in the home. In that form, "{a.qxcfg}" loses its
            // first character by mid(1) and its last by chopped(1), which leaves "a.qxcfg" for
            // path().
            if (arg == "{dev}")
                arg = device();
            else if (arg.startsWith('{') && arg.endsWith('}'))
                arg = path(arg.mid(1).chopped(1));
            expanded << arg;
        }
        return expanded;
    }
    // The last folder is the device code, so this path fits a drive that reports 2049. It lies
    // below the XDG_DATA_HOME that run() sets.
    QString backupFolder() const { return m_home.filePath("data/vortana-morvex/backups/2049"); }
    sim::DriveSim& drive() { return *m_drive; }
    const QString& device() const { return m_device; }
    // Standard error of the runs goes to this file or device, empty: to the run's result.
    QString m_errorTo;

private:
    // Declared before the drive, so it is destroyed after it: the folder and what the runs left in
    // it are removed once the drive is gone.
    QTemporaryDir m_home;
    std::unique_ptr<sim::DriveSim> m_drive;
    QString m_device;
};

// Help is asked for, so it goes to standard output and ends with 0, unlike the usage errors, which
// go to standard error and end with 2. The texts with two spaces after the number also pin the
// layout of the exit code table.
TEST_F(CliTest, HelpListsTheCommandsAndExitCodes) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* text :
         {"ports", "identify", "read", "write", "compare", "backup", "Exit codes", "3  no drive",
          "4  unknown device", "5  write refused", "6  file error"})
        EXPECT_TRUE(r.out.contains(text)) << text;
}

TEST_F(CliTest, BadCommandLinesEndWithTheUsageCode) {
    // The first case is a run without arguments. In the case with "fast" a port is given as well,
    // so that the baud rate is the one thing wrong with it.
    const QStringList cases[] = {{},
                                 {"frobnicate"},
                                 {"identify"},
                                 {"read", "--port"},
                                 {"identify", "--baud", "fast", "--port", "1"},
                                 {"read", "--bogus"}};
    for (const QStringList& args : cases) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("morvex: ")) << r.err.toStdString();
    }
}

// The machine may have serial ports of its own, so the test looks at the last entry, where the
// device from the ports variable is put. Numbers start at 1: with two ports of the machine before
// it, the device is entry 3 of 3 and its number equals the length of the list.
TEST_F(CliTest, PortsListsTheListedDeviceWithItsNumber) {
    const CliRun r = run({"ports", "--json"}, device());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray ports = r.json()["ports"].toArray();
    ASSERT_FALSE(ports.isEmpty());
    const QJsonObject last = ports.last().toObject();
    EXPECT_EQ(last["device"].toString(), device());
    EXPECT_EQ(last["port"].toInt(), ports.size());
    EXPECT_TRUE(run({"ports"}, device()).out.contains(device()));
}

// The drive can be named by its device path or by its number in the list of ports. Both ways have
// to lead to the same drive and send the same single request.
TEST_F(CliTest, IdentifyByPathAndByNumber) {
    const CliRun human = run({"identify", "--port", device()});
    EXPECT_EQ(human.exitCode, 0) << human.err.toStdString();
    EXPECT_TRUE(human.out.contains("device code: 2049"));
    EXPECT_TRUE(human.out.contains("version: 10.0"));

    // The number is the length of the list, as the device comes last. The identify run below gets
    // the same ports variable; without it the list would be shorter and the number would name no
    // port.
    const int number = run({"ports", "--json"}, device()).json()["ports"].toArray().size();
    const CliRun json = run({"identify", "--json", "--port", QString::number(number)}, device());
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(json.json()["deviceCode"].toInt(), 2049);
    EXPECT_DOUBLE_EQ(json.json()["version"].toDouble(), 10.0);
    EXPECT_TRUE(json.json()["known"].toBool());
    EXPECT_EQ(json.json()["port"].toString(), device());
    // One read of registers 0 and 1 for each identify, and nothing from the ports run in between:
    // listing the ports does not talk to the drive. Register 1 holds ten times the version, so 100
    // is shown as 10.0.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Read(0, 2), Read(0, 2)}));
}

// A path that does not exist and a number beyond the list both end with 3, the code for no drive,
// and not with the usage code 2: the command line itself is well formed.
TEST_F(CliTest, AMissingPortIsNoDrive) {
    const CliRun r = run({"identify", "--json", "--port", path("no-such-tty")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.json()["exitCode"].toInt(), 3);
    EXPECT_FALSE(r.json()["error"].toString().isEmpty());
    EXPECT_EQ(run({"identify", "--port", "99"}).exitCode, 3);
}

TEST_F(CliTest, ReadSavesTheDrivesParameters) {
    // Changed before the run, so that the comparison below meets at least one value that differs
    // from the drive's starting values.
    drive().setRegister(21, 777);
    const CliRun r = run({"read", "--port", device(), path("drive.qxcfg")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const FileRegisters set = readSet(path("drive.qxcfg"));
    EXPECT_EQ(set[0], 2049);
    EXPECT_EQ(set[1], 100);
    for (int reg = 9; reg < kFileRegisterCount; ++reg)
        EXPECT_EQ(set[reg], drive().registerValue(reg)) << reg;
    // The first read identifies the drive and fetches registers 0 and 1. The second goes on at
    // register 2 for 88 registers, up to 89, so both together give the 90 registers of the file
    // without reading one twice.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Read(0, 2), Read(2, 88)}));
}

TEST_F(CliTest, WriteBacksUpThenDownloadsWithoutTheCommandRegisters) {
    // Starting from a set read from this drive gives the file the right device code. A set made
    // from zeros would be refused as one for another device.
    ASSERT_EQ(run({"read", "--port", device(), path("set.qxcfg")}).exitCode, 0);
    FileRegisters set = readSet(path("set.qxcfg"));
    const int before = drive().registerValue(21);
    set[21] = before + 5;
    set[23] = 1; // the clear-counter command: never sent
    set[76] = 3; // a motion command: never sent
    writeSet(path("changed.qxcfg"), set);
    // Drops the two reads of the first run, so that the positions checked below count from the
    // write command's own first request.
    drive().clearRequestLog();

    const CliRun r = run({"write", "--json", "--port", device(), path("changed.qxcfg")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(drive().registerValue(21), before + 5);
    // The order is the point: identify, read the whole set for the backup, then write. Reading
    // after the first write would put changed values into the backup.
    const std::vector<Request> requests = Requests(drive());
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], Read(0, 2));
    EXPECT_EQ(requests[1], Read(2, 88));
    std::vector<Request> writes(requests.begin() + 2, requests.end());
    // The file's 90 registers less the five command registers 23, 50, 76, 79 and 83 make 85
    // writes. The count covers registers that did not change as well: a download sends the whole
    // set, not the differences.
    ASSERT_EQ(writes.size(), 85u);
    for (const Request& w : writes)
        EXPECT_TRUE(w.reg != 23 && w.reg != 50 && w.reg != 76 && w.reg != 79 && w.reg != 83)
            << w.reg;
    EXPECT_EQ(r.json()["registersWritten"].toInt(), 85);
    EXPECT_FALSE(r.err.contains("writing")) << "no progress line into a pipe";

    // The backup holds the drive as it was, its sidecar the download that followed.
    const QString backup = r.json()["backup"].toString();
    ASSERT_TRUE(backup.startsWith(backupFolder())) << backup.toStdString();
    // The old value of register 21 shows that the backup was taken before the download, since by
    // now the drive holds the value raised by 5.
    EXPECT_EQ(readSet(backup)[21], before);
    // chopped(6) removes ".qxcfg", which is six characters, so the sidecar has the same base name
    // as the backup with ".json" in its place.
    QFile sidecar(backup.chopped(6) + ".json");
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(sidecar.readAll()).object();
    EXPECT_EQ(info["deviceCode"].toInt(), 2049);
    EXPECT_EQ(info["port"].toString(), device());
    EXPECT_EQ(info["change"].toObject()["kind"].toString(), "download");
    EXPECT_EQ(info["change"].toObject()["file"].toString(), path("changed.qxcfg"));
    EXPECT_EQ(info["tool"].toString(), "morvex");
}

// The file is checked before the port is used, so the drive sees no request and no backup folder
// appears. Comparing a bad file with itself has to give 6 as well: a plain comparison of bytes
// would call the two equal and give 0.
TEST_F(CliTest, AShortOrLongFileIsAFileErrorAndNothingIsSent) {
    writeBytes(path("short.qxcfg"), QByteArray(100, '\0'));
    writeBytes(path("long.qxcfg"), QByteArray(361, '\0'));
    for (const char* name : {"short.qxcfg", "long.qxcfg", "missing.qxcfg"}) {
        const CliRun w = run({"write", "--json", "--port", device(), path(name)});
        EXPECT_EQ(w.exitCode, 6) << name;
        EXPECT_EQ(w.json()["exitCode"].toInt(), 6) << name;
        EXPECT_EQ(run({"compare", path(name), path(name)}).exitCode, 6) << name;
    }
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_FALSE(QDir(backupFolder()).exists());
}

TEST_F(CliTest, AFileForAnotherDeviceIsRefusedUnlessForced) {
    ASSERT_EQ(run({"read", "--port", device(), path("set.qxcfg")}).exitCode, 0);
    FileRegisters set = readSet(path("set.qxcfg"));
    // Register 0 holds the device code. Changing it makes the file one for a 2050 while the drive
    // still reports 2049, and this mismatch is what ends the run with 5.
    set[0] = 2050;
    writeSet(path("other.qxcfg"), set);
    drive().clearRequestLog();
    EXPECT_EQ(run({"write", "--port", device(), path("other.qxcfg")}).exitCode, 5);
    // The tool has to ask the drive for its code before it can refuse, so reads are allowed here,
    // but a single write would fail the test.
    for (const Request& r : Requests(drive()))
        EXPECT_EQ(r.function, kFunctionReadHolding);
    EXPECT_EQ(run({"write", "--force", "--port", device(), path("other.qxcfg")}).exitCode, 0);
}

// A plain file at the place of the data folder makes it impossible to create the backup folders
// below it. The exit code is then 7 and not the 6 of a bad file argument, and the download is
// given up before its first write.
TEST_F(CliTest, WriteIsNotMadeWhenTheBackupCannotBeWritten) {
    ASSERT_EQ(run({"read", "--port", device(), path("set.qxcfg")}).exitCode, 0);
    writeBytes(path("data"), "a file where the data folder should be");
    drive().clearRequestLog();
    const CliRun r = run({"write", "--port", device(), path("set.qxcfg")});
    EXPECT_EQ(r.exitCode, 7) << r.err.toStdString();
    for (const Request& request : Requests(drive()))
        EXPECT_EQ(request.function, kFunctionReadHolding);
}

TEST_F(CliTest, CompareTwoFiles) {
    ASSERT_EQ(run({"read", "--port", device(), path("a.qxcfg")}).exitCode, 0);
    FileRegisters set = readSet(path("a.qxcfg"));
    // Exclusive or flips bit 3 whatever the drive's value was, so register 9 is sure to differ.
    set[9] ^= 0x08;
    set[67] += 1;
    writeSet(path("b.qxcfg"), set);

    EXPECT_EQ(run({"compare", path("a.qxcfg"), path("a.qxcfg")}).exitCode, 0);
    const CliRun r = run({"compare", "--json", path("a.qxcfg"), path("b.qxcfg")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.json()["equal"].toBool());
    // The registers are listed one by one, while the rows follow the window: register 67 alone is
    // listed here, but its row carries the name of the pair, R66/67.
    QJsonArray expected{9, 67};
    EXPECT_EQ(r.json()["differingRegisters"].toArray(), expected);
    const QJsonArray rows = r.json()["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject()["name"].toString(), "R66/67");
    const CliRun human = run({"compare", path("a.qxcfg"), path("b.qxcfg")});
    EXPECT_TRUE(human.out.contains("* R9")) << human.out.toStdString();
    EXPECT_TRUE(human.out.contains("2 row(s) differ"));
}

// compare names the registers as the window does, in the language asked for or else the
// environment's, and a bit field by its name and value.
TEST_F(CliTest, CompareNamesRegistersAndBitFieldsAsTheWindowDoes) {
    ASSERT_EQ(run({"read", "--port", device(), path("a.qxcfg")}).exitCode, 0);
    FileRegisters set = readSet(path("a.qxcfg"));
    // Taken before the flip below, because it describes a.qxcfg, the left side. The drive may
    // start with the bit set or clear, and the expected texts follow from this value.
    const bool reversed = (set[9] & 0x08) != 0;
    set[9] ^= 0x08;
    set[11] += 1;
    writeSet(path("b.qxcfg"), set);
    // A way of choosing the language and the texts it has to give. The first two cases set --lang
    // against a LANG of the other language, so they show that the option wins. The last two leave
    // the choice to LANG, where the C locale gives English.
    struct Case {
        QStringList options;
        const char* lang; // LANG of the environment
        const char* pulses;
        const char* direction;
        const char* normal;
        const char* reversed;
    };
    const Case cases[] = {
        {{"--lang", "en"},
         "de_DE.UTF-8",
         "Pulses per revolution",
         "Encoder count direction",
         "Normal (0)",
         "Reversed (1)"},
        {{"--lang", "de"},
         "en_GB.UTF-8",
         "Impulse pro Umdrehung",
         "Encoder-Zählrichtung",
         "Normal (0)",
         "Umgekehrt (1)"},
        {{},
         "de_AT.UTF-8",
         "Impulse pro Umdrehung",
         "Encoder-Zählrichtung",
         "Normal (0)",
         "Umgekehrt (1)"},
        {{},
         "C.UTF-8",
         "Pulses per revolution",
         "Encoder count direction",
         "Normal (0)",
         "Reversed (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const QStringList args =
            QStringList{"compare"} + c.options + QStringList{path("a.qxcfg"), path("b.qxcfg")};
        const CliRun human = run(args, {}, {{"LANG", c.lang}});
        EXPECT_EQ(human.exitCode, 1) << human.err.toStdString();
        // If the bit was clear, the left side reads "Normal (0)" and the right side "Reversed
        // (1)"; if it was set, the two change places. The texts go through fromUtf8 because the
        // German ones hold letters outside ASCII.
        const QString before = QString::fromUtf8(reversed ? c.reversed : c.normal);
        const QString after = QString::fromUtf8(reversed ? c.normal : c.reversed);
        const QStringList lines = human.out.split('\n');
        // Compares whole lines, split by tabs, so an extra column or other spacing fails as well.
        // Bit 3 of register 9 is written as R9[3].
        EXPECT_TRUE(lines.contains(QStringLiteral("* R9[3]\t%1\t%2\t%3")
                                       .arg(QString::fromUtf8(c.direction), before, after)))
            << human.out.toStdString();
        // Register 11 was raised by 1 in the set after it had been read, so set[11] - 1 is the
        // value on the left side and set[11] the one on the right.
        EXPECT_TRUE(lines.contains(QStringLiteral("* R11\t%1\t%2\t%3")
                                       .arg(QString::fromUtf8(c.pulses))
                                       .arg(set[11] - 1)
                                       .arg(set[11])))
            << human.out.toStdString();
        // A register of bit fields must not appear as one line of fields joined by bars. Each
        // differing field has its own line, and the JSON below is held to the same rule.
        EXPECT_FALSE(human.out.contains(" | ")) << human.out.toStdString();

        const CliRun json = run(args + QStringList{"--json"}, {}, {{"LANG", c.lang}});
        const QJsonArray rows = json.json()["rows"].toArray();
        ASSERT_EQ(rows.size(), 2) << json.out.toStdString();
        const QJsonObject r9 = rows[0].toObject();
        EXPECT_FALSE(r9["left"].toString().contains('|')) << json.out.toStdString();
        // Stays empty when no field is called R9[3], and the check of the label below then fails,
        // so a missing field cannot go unnoticed.
        QJsonObject field;
        for (const QJsonValue& f : r9["fields"].toArray())
            if (f.toObject()["name"].toString() == "R9[3]") field = f.toObject();
        EXPECT_EQ(field["label"].toString(), QString::fromUtf8(c.direction));
        EXPECT_EQ(field["leftValue"].toInt(), reversed ? 1 : 0);
        EXPECT_EQ(field["right"].toString(), after);
        EXPECT_TRUE(field["differs"].toBool());
        EXPECT_EQ(rows[1].toObject()["label"].toString(), QString::fromUtf8(c.pulses));
    }
}

// With --port the drive takes the left side and the file the right. The first comparison has to
// find them equal, which shows that the later difference comes from register 40 alone.
TEST_F(CliTest, CompareTheDriveWithAFile) {
    ASSERT_EQ(run({"read", "--port", device(), path("a.qxcfg")}).exitCode, 0);
    EXPECT_EQ(run({"compare", "--port", device(), path("a.qxcfg")}).exitCode, 0);
    drive().setRegister(40, drive().registerValue(40) + 1);
    const CliRun r = run({"compare", "--json", "--port", device(), path("a.qxcfg")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.json()["left"].toString(), "drive");
    EXPECT_EQ(r.json()["differingRegisters"].toArray(), QJsonArray{40});
}

// The folder named on the command line does not exist beforehand, so the command has to create it.
// The sidecar says "manual" here, where the backup made by a write says "download".
TEST_F(CliTest, BackupWritesAPairIntoTheFolder) {
    const CliRun r = run({"backup", "--json", "--port", device(), path("saved")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString file = r.json()["file"].toString();
    EXPECT_TRUE(file.startsWith(path("saved") + "/"));
    EXPECT_EQ(readSet(file)[0], 2049);
    QFile sidecar(r.json()["sidecar"].toString());
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(sidecar.readAll()).object();
    EXPECT_EQ(info["change"].toObject()["kind"].toString(), "manual");
    EXPECT_DOUBLE_EQ(info["version"].toDouble(), 10.0);
    EXPECT_FALSE(info["time"].toString().isEmpty());
}

// A drive that answers properly but with the code 2054, which the program does not count among
// those it knows.
class UnknownDeviceCliTest : public CliTest {
protected:
    sim::DriveSimOptions driveOptions() const override { return DriveWithCode(2054); }
};

// identify still reports the code it read, with known set to false, although it ends with 4. read
// stops before it creates its file, so nothing is left that could be taken for a saved set.
TEST_F(UnknownDeviceCliTest, EveryDriveCommandEndsWithTheUnknownDeviceCode) {
    const CliRun identify = run({"identify", "--json", "--port", device()});
    EXPECT_EQ(identify.exitCode, 4);
    EXPECT_EQ(identify.json()["deviceCode"].toInt(), 2054);
    EXPECT_FALSE(identify.json()["known"].toBool());
    EXPECT_EQ(run({"read", "--port", device(), path("x.qxcfg")}).exitCode, 4);
    EXPECT_FALSE(QFile::exists(path("x.qxcfg")));
    EXPECT_EQ(run({"backup", "--port", device(), path("saved")}).exitCode, 4);
}

class SilentDriveCliTest : public CliTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.faults.fault = sim::Fault::Silence;
        return options;
    }
};

// The port opens here but nothing answers on it. That ends with the same code as a port that does
// not exist.
TEST_F(SilentDriveCliTest, NoAnswerIsNoDrive) {
    EXPECT_EQ(run({"identify", "--port", device()}).exitCode, 3);
}

// Every outcome, with --json, is exactly one JSON object whose exitCode is the exit status; the
// same command lines without --json end with the same status. Bad command lines never reach the
// drive.
struct OutcomeCase {
    // Becomes the name of the test through NameFromWhat, so it has to differ from the other cases:
    // GoogleTest refuses two tests of one name in a suite.
    const char* what;
    QStringList args; // {dev}: the drive's device; {name}: a file in the test's folder
    int exitCode;
};

// The second run adds --json at the end. For "option without its value" this gives `identify
// --port --json`, which still has to end with 2 and print JSON, so --json must not be swallowed as
// the name of the port. The files a.qxcfg and b.qxcfg are made by the test; missing.qxcfg and
// no-such-tty are left out on purpose.
const OutcomeCase kOutcomes[] = {
    {"no command", {}, 2},
    {"unknown command", {"frobnicate"}, 2},
    {"unknown option", {"read", "--bogus", "{a.qxcfg}"}, 2},
    {"unknown short option", {"identify", "-x", "--port", "{dev}"}, 2},
    {"option without its value", {"identify", "--port"}, 2},
    {"empty port", {"identify", "--port", ""}, 2},
    {"bad baud rate", {"identify", "--baud", "fast", "--port", "{dev}"}, 2},
    {"stray argument to identify", {"identify", "--port", "{dev}", "extra"}, 2},
    {"stray argument to ports", {"ports", "extra"}, 2},
    {"third file to compare", {"compare", "{a.qxcfg}", "{a.qxcfg}", "{a.qxcfg}"}, 2},
    {"second file to read", {"read", "--port", "{dev}", "{x.qxcfg}", "{y.qxcfg}"}, 2},
    {"port given twice", {"identify", "--port", "{dev}", "--port", "{dev}"}, 2},
    {"switch given twice", {"compare", "--all", "--all", "{a.qxcfg}", "{a.qxcfg}"}, 2},
    {"json given twice", {"ports", "--json", "--json"}, 2},
    {"help given twice", {"--help", "-h"}, 2},
    {"option the command does not take", {"read", "--force", "--port", "{dev}", "{x.qxcfg}"}, 2},
    {"port to ports", {"ports", "--port", "{dev}"}, 2},
    {"baud without port", {"compare", "--baud", "9600", "{a.qxcfg}", "{a.qxcfg}"}, 2},
    {"identify without port", {"identify"}, 2},
    {"help", {"--help"}, 0},
    {"ports", {"ports"}, 0},
    {"identify", {"identify", "--port", "{dev}"}, 0},
    {"no such port", {"identify", "--port", "{no-such-tty}"}, 3},
    {"compare equal files", {"compare", "{a.qxcfg}", "{a.qxcfg}"}, 0},
    {"compare differing files", {"compare", "{a.qxcfg}", "{b.qxcfg}"}, 1},
    {"compare a missing file", {"compare", "{a.qxcfg}", "{missing.qxcfg}"}, 6},
    {"compare in a language", {"compare", "--lang", "de", "{a.qxcfg}", "{b.qxcfg}"}, 1},
    {"compare in an unknown language", {"compare", "--lang", "fr", "{a.qxcfg}", "{a.qxcfg}"}, 2},
    {"compare the drive with a file", {"compare", "--port", "{dev}", "{b.qxcfg}"}, 1},
    {"read", {"read", "--port", "{dev}", "{r.qxcfg}"}, 0},
    {"backup", {"backup", "--port", "{dev}", "{saved}"}, 0},
    {"identify at a bad baud rate", {"identify", "--baud", "0", "--port", "{dev}"}, 2},
};

// Joins the drive and the home of CliTest with a table entry. Each entry is a test of its own with
// a new drive, so an empty request log at the end speaks for that entry alone.
class CliOutcome : public CliTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(CliOutcome, IsOneJsonObjectWithItsExitCode) {
    const OutcomeCase& c = GetParam();
    // The two files are built by hand and not read from the drive, because the usage cases check
    // that the drive got no request at all. They differ in register 40 only, so comparing them
    // gives 1, and comparing one with itself gives 0.
    FileRegisters set{};
    set[0] = 2049;
    writeSet(path("a.qxcfg"), set);
    set[40] = 7;
    writeSet(path("b.qxcfg"), set);
    const QStringList args = expand(c.args);
    const CliRun human = run(args);
    EXPECT_EQ(human.exitCode, c.exitCode) << human.err.toStdString();
    // The same command runs a second time in the same home. read therefore also has to replace the
    // file it wrote before, and backup has to manage a second pair in the same folder.
    const CliRun json = run(args + QStringList{"--json"});
    EXPECT_EQ(json.exitCode, c.exitCode) << json.err.toStdString();
    EXPECT_TRUE(json.oneJsonObject()) << json.out.toStdString();
    // The default of -1 matters: without it a missing exitCode would read as 0 and the cases that
    // expect 0 would pass.
    EXPECT_EQ(json.json()["exitCode"].toInt(-1), c.exitCode) << json.out.toStdString();
    if (c.exitCode == 2) {
        EXPECT_TRUE(human.err.startsWith("morvex: ")) << human.err.toStdString();
        EXPECT_FALSE(json.json()["error"].toString().isEmpty());
        EXPECT_TRUE(Requests(drive()).empty()) << "a bad command line reached the drive";
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, CliOutcome, testing::ValuesIn(kOutcomes), NameFromWhat{});

// A file argument that is not a regular file is refused at once, before the drive is asked,
// and nothing blocks on it.
struct NotAFileCase {
    const char* what;
    QStringList args; // {odd}: the odd file
};

// Each place where a command takes a parameter file is tried once with the odd file. The other
// file, a.qxcfg, is a valid one, so a refusal can concern the odd file alone.
const NotAFileCase kNotAFile[] = {
    {"write from it", {"write", "--port", "{dev}", "{odd}"}},
    {"read into it", {"read", "--port", "{dev}", "{odd}"}},
    {"compare the drive with it", {"compare", "--port", "{dev}", "{odd}"}},
    {"compare it with a file", {"compare", "{odd}", "{a.qxcfg}"}},
    {"compare a file with it", {"compare", "{a.qxcfg}", "{odd}"}},
};

struct OddFile {
    const char* what;
    int kind; // 0 FIFO, 1 folder, 2 device
};

// Five uses of a file argument, each with three kinds of odd file, give fifteen tests.
class CliNotAFile : public CliTest,
                    public testing::WithParamInterface<std::tuple<NotAFileCase, OddFile>> {};

TEST_P(CliNotAFile, IsAFileErrorAndNothingBlocks) {
    const auto& [c, odd] = GetParam();
    FileRegisters set{};
    set[0] = 2049;
    writeSet(path("a.qxcfg"), set);
    QString oddPath = path("odd");
    if (odd.kind == 0) {
        // Opening a FIFO for reading normally waits until some process opens it for writing. None
        // does here, so a program that opened it that way would hang and be ended by the limit in
        // run().
        ASSERT_EQ(::mkfifo(oddPath.toLocal8Bit().constData(), 0600), 0);
    }
    if (odd.kind == 1) {
        ASSERT_TRUE(QDir().mkpath(oddPath));
    }
    // A terminal of its own, never a system device: a tool that wrongly replaced its file
    // argument must not take /dev/null with it.
    PtyPair terminal;
    ASSERT_TRUE(terminal.isOpen());
    // The terminal is opened for each kind but named just for this one. It lives until the end of
    // the test, so its device path stays valid during the run.
    if (odd.kind == 2) oddPath = QString::fromStdString(terminal.devicePath());
    QStringList args;
    // "{odd}" is replaced before expand() sees the list. expand() would turn it into the file
    // "odd" in the home, which is right for the FIFO and the folder but not for the terminal.
    for (const QString& arg : c.args)
        args << (arg == "{odd}" ? oddPath : arg);
    const CliRun r = run(expand(args) + QStringList{"--json"});
    EXPECT_EQ(r.exitCode, 6) << r.err.toStdString();
    EXPECT_EQ(r.json()["exitCode"].toInt(), 6);
    EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.toStdString();
    EXPECT_TRUE(Requests(drive()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cli, CliNotAFile,
                         testing::Combine(testing::ValuesIn(kNotAFile),
                                          testing::Values(OddFile{"FIFO", 0}, OddFile{"folder", 1},
                                                          OddFile{"device", 2})),
                         [](const auto& info) {
                             // The name joins both parts, the use of the file and then its kind,
                             // for example "_FIFO" at the end. Neither part alone would be unique
                             // among the combinations.
                             return CaseName(std::get<0>(info.param).what) + "_" +
                                    std::get<1>(info.param).what;
                         });

// The progress line is for people: drawn on a terminal's standard error (never into a pipe, as
// the runs above show).
TEST_F(CliTest, WriteShowsItsProgressOnATerminal) {
    ASSERT_EQ(run({"read", "--port", device(), path("set.qxcfg")}).exitCode, 0);
    PtyPair terminal;
    ASSERT_TRUE(terminal.isOpen());
    // Set after the read run, so that run still reports its errors in its result. From here on err
    // of a run is empty, and the text has to be taken from the terminal.
    m_errorTo = QString::fromStdString(terminal.devicePath());
    const CliRun shown = run({"write", "--port", device(), path("set.qxcfg")});
    ASSERT_EQ(shown.exitCode, 0);
    // Byte by byte, until the last line has come or the terminal stayed quiet for 1 s: a larger
    // receive would wait out its time-out for bytes that never come.
    std::string seen;
    // The text is searched before the next receive, so once the last line has come the loop ends
    // without another wait. The carriage return before each count lets the next one overwrite it
    // on the same line, and the line feed after 85/85 marks the end.
    for (std::vector<uint8_t> part; seen.find("\rwriting 85/85\n") == std::string::npos &&
                                    !(part = terminal.receive(1, std::chrono::seconds(1))).empty();)
        seen.append(part.begin(), part.end());
    EXPECT_NE(seen.find("\rwriting 1/85"), std::string::npos) << seen;
    // The line feed has to follow the count directly. A terminal that turned it into a carriage
    // return and a line feed would fail this check.
    EXPECT_NE(seen.find("\rwriting 85/85\n"), std::string::npos) << seen;
}

// The folder argument is checked before the drive is asked, as the empty log shows. A folder that
// was named wrongly ends with 6, while a default backup folder that cannot be made during a write
// ends with 7.
TEST_F(CliTest, ABackupFolderThatIsNotAFolderIsAFileError) {
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    writeBytes(path("plain"), "a file");
    PtyPair terminal;
    ASSERT_TRUE(terminal.isOpen());
    const QString terminalPath = QString::fromStdString(terminal.devicePath());
    for (const QString& dir : {fifo, path("plain"), terminalPath}) {
        const CliRun r = run({"backup", "--json", "--port", device(), dir});
        EXPECT_EQ(r.exitCode, 6) << dir.toStdString();
        EXPECT_EQ(r.json()["exitCode"].toInt(), 6);
    }
    EXPECT_TRUE(Requests(drive()).empty());
}

// What the drive answers decides the exit status, and the message says it in words.
struct DriveAnswerCase {
    const char* what;
    // What the simulated drive does wrong at the request numbered onlyRequest. A write sends two
    // reads first, so request 5 is its third register write and the fault falls in the middle of a
    // download.
    sim::Fault fault;
    int onlyRequest; // counted from the command's first request: 1, 2 the reads of write
    bool write;      // write a file, else identify
    int exitCode;
    const char* words;
};

// The same exception gives two exit codes: 5 when it refuses a write, 3 when it answers identify,
// since then no usable drive was found. Faults of the line, such as silence or a differing echo,
// give 3 even in the middle of a write.
const DriveAnswerCase kDriveAnswers[] = {
    {"drive lost during write", sim::Fault::Silence, 5, true, 3, "no answer (time-out)"},
    {"write refused by the drive", sim::Fault::Exception, 5, true, 5,
     "refused: exception 2, illegal data address"},
    {"echo differs during write", sim::Fault::DifferingEcho, 5, true, 3, "echo differs"},
    {"silent drive on identify", sim::Fault::Silence, 1, false, 3, "no answer (time-out)"},
    {"identify refused", sim::Fault::Exception, 1, false, 3,
     "refused: exception 2, illegal data address"},
    {"bad CRC on identify", sim::Fault::BadCrc, 1, false, 3, "CRC error"},
    {"another slave answers identify", sim::Fault::WrongSlave, 1, false, 3,
     "answer from wrong slave 2"},
};

class CliDriveAnswer : public CliTest, public testing::WithParamInterface<DriveAnswerCase> {};

TEST_P(CliDriveAnswer, GivesItsExitCodeAndWords) {
    const DriveAnswerCase& c = GetParam();
    ASSERT_EQ(run({"read", "--port", device(), path("set.qxcfg")}).exitCode, 0);
    // Set after the read that made the file, so that the fault cannot spoil that run and the
    // request number counts from the command under test.
    drive().setFaultPlan({c.fault, c.onlyRequest});
    const QStringList args = c.write ? QStringList{"write",  "--json", "--no-backup",
                                                   "--port", device(), path("set.qxcfg")}
                                     : QStringList{"identify", "--json", "--port", device()};
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_EQ(r.json()["exitCode"].toInt(), c.exitCode);
    // The words have to be in both places, on standard error for people and in the JSON error for
    // scripts. The last check rules out a message that falls back to a bare result number.
    EXPECT_TRUE(r.err.contains(c.words)) << r.err.toStdString();
    EXPECT_TRUE(r.json()["error"].toString().contains(c.words)) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains("result")) << "a result code instead of words";
}

INSTANTIATE_TEST_SUITE_P(Cli, CliDriveAnswer, testing::ValuesIn(kDriveAnswers), NameFromWhat{});

} // namespace

// ---- the station's commands: verify, steptest, linktest, report ---------------------------

namespace {

// A drive that finishes its step test at the tool's first poll and hears only 9600 Bd.
class StationCliTest : public CliTest {
protected:
    // The line speed is fixed so that requests at another rate are not understood, which the link
    // test needs. The other station tests run at 9600 Bd and are not affected by it.
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options = QuickStepTestDrive();
        options.lineBaud = 9600;
        return options;
    }
    // The drive's parameters saved as name, with changes (register, value) made to the file.
    QString golden(const QString& name, const std::map<int, int>& changes = {}) {
        // The file starts as the drive's own set, so it differs from the drive just in the
        // registers named in changes. The drive itself is not changed, and the log is cleared so
        // that a test sees its own requests alone.
        const CliRun r = run({"read", "--port", device(), path(name)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        FileRegisters set = readSet(path(name));
        for (const auto& [reg, value] : changes)
            set[static_cast<size_t>(reg)] = value;
        writeSet(path(name), set);
        drive().clearRequestLog();
        return path(name);
    }
    QString textFile(const QString& name, const QByteArray& text) {
        writeBytes(path(name), text);
        return path(name);
    }
    // The drive's step samples as signed values.
    std::vector<double> driveSamples() {
        std::vector<double> out;
        // The 100 samples lie in registers 100 to 199. A register holds 16 bits without a sign, so
        // the cast brings negative samples back: 65535 becomes -1.
        for (int k = 0; k < 100; ++k)
            out.push_back(static_cast<int16_t>(drive().registerValue(100 + k)));
        return out;
    }
};

TEST_F(StationCliTest, VerifyNamesTheDifferencesAndFixWritesThemAfterABackup) {
    const int address = drive().registerValue(21);
    // Register 50 (the step test's start) differs too: a command register, never a difference.
    const QString file = golden("golden.qxcfg", {{21, address + 5}, {50, 1}});

    // The language is fixed because the text is compared and would otherwise follow the machine's
    // locale. One differing row is expected although the file differs in registers 21 and 50.
    const CliRun text = run({"verify", "--port", device(), "--lang", "en", file});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(text.out.contains("R21\t")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("1 row(s) differ")) << text.out.toStdString();
    const CliRun differs = run({"verify", "--json", "--port", device(), "--lang", "en", file});
    ASSERT_TRUE(differs.oneJsonObject()) << differs.out.toStdString();
    EXPECT_EQ(differs.json()["exitCode"].toInt(), 1);
    EXPECT_FALSE(differs.json()["equal"].toBool());
    const QJsonArray rows = differs.json()["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["name"].toString(), "R21");
    // "Register 21" is the plain form without a name from the window. Finding it here would mean
    // that the register's label had not been looked up.
    EXPECT_NE(rows[0].toObject()["label"].toString(), "Register 21") << "the window's label";
    EXPECT_EQ(differs.json()["differingRegisters"].toArray(), QJsonArray{21});
    EXPECT_EQ(CountOf(Requests(drive()), Write(21, address + 5)), 0) << "verify alone writes";

    drive().clearRequestLog();
    const CliRun fixed = run({"verify", "--json", "--fix", "--port", device(), file});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.json()["equal"].toBool());
    // The count is that of the first comparison, while equal describes the state after the writes.
    // Both are needed to tell a drive that was corrected from one that was right to begin with.
    EXPECT_EQ(fixed.json()["differencesFound"].toInt(), 1);
    EXPECT_EQ(fixed.json()["written"].toArray(), QJsonArray{21});
    EXPECT_TRUE(QFile::exists(fixed.json()["backup"].toString()));
    EXPECT_TRUE(fixed.json()["backup"].toString().startsWith(backupFolder()));
    EXPECT_EQ(readSet(fixed.json()["backup"].toString())[21], address) << "taken before";
    // Identify, read the set, write the one differing register, then read the set again. The last
    // read makes equal a statement about the drive and not about what was sent. Register 50 is not
    // written although it differs in the file.
    EXPECT_EQ(Requests(drive()),
              (std::vector<Request>{Read(0, 2), Read(2, 88), Write(21, address + 5), Read(2, 88)}));
    EXPECT_EQ(drive().registerValue(21), address + 5);
    EXPECT_EQ(run({"verify", "--port", device(), file}).exitCode, 0);
}

// Register 0 of the file names a 2050, so the run ends with 5 although --fix was given.
// Identifying and reading take place, but no write follows.
TEST_F(StationCliTest, VerifyRefusesAGoldenSetOfAnotherDeviceAndWritesNothing) {
    const QString file = golden("other.qxcfg", {{0, 2050}, {21, 9}});
    const CliRun r = run({"verify", "--json", "--fix", "--port", device(), file});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(r.oneJsonObject());
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Read(0, 2), Read(2, 88)}));
}

TEST_F(StationCliTest, SteptestJudgesTheWindowsFiguresByLimits) {
    struct Case {
        const char* what;
        QByteArray limits; // empty: no --limits
        int exitCode;
        const char* verdict;
        const char* riseTime; // the rise time's verdict
        const char* overshoot;
    };
    // Without limits, or for a figure that has none, the verdict is "not judged", and that does
    // not spoil the overall pass. In the last case the entry for 2050 does not fit the drive, so
    // "default" applies: a rise time above 0.01 fails and the exit code is 8, while the overshoot
    // stays unjudged.
    const Case cases[] = {
        {"no limits", {}, 0, "pass", "not judged", "not judged"},
        {"within",
         R"({"2049": {"riseTime": {"min": 0, "max": 10}, "overshoot": {"max": 100},
             "settlingTime": {"max": 5}, "steadyStateError": {"min": -50, "max": 50}}})",
         0, "pass", "pass", "pass"},
        {"rise too slow for the default", R"({"2050": {}, "default": {"riseTime": {"max": 0.01}}})",
         8, "fail", "fail", "not judged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture goes to the same path in each case, so the command also has to replace the
        // capture of the case before.
        QStringList args{"steptest", "--json", "--port", device(), "--out", path("step.mcap")};
        if (!c.limits.isEmpty()) args << "--limits" << textFile("limits.json", c.limits);
        const CliRun r = run(args);
        // A failed verdict is still a complete result: the exit code is 8, but the JSON carries
        // the figures just as after a pass.
        ASSERT_TRUE(r.oneJsonObject()) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.json()["exitCode"].toInt(), c.exitCode);
        EXPECT_EQ(r.json()["verdict"].toString(), c.verdict);
        const QJsonObject figures = r.json()["figures"].toObject();
        EXPECT_EQ(figures["riseTime"].toObject()["verdict"].toString(), c.riseTime);
        EXPECT_EQ(figures["overshoot"].toObject()["verdict"].toString(), c.overshoot);

        // The window's figures of the samples the drive gave, the capture as the window keeps it.
        QFile file(path("step.mcap"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Capture capture;
        QString why;
        ASSERT_TRUE(CaptureFromFileText(file.readAll(), &capture, &why)) << why.toStdString();
        EXPECT_EQ(capture.kind, CaptureKind::StepTest);
        ASSERT_EQ(capture.channels.size(), 1u);
        EXPECT_EQ(capture.channels[0].samples, driveSamples());
        // At 0.05 ms a sample, the 100 samples cover 5 ms.
        EXPECT_DOUBLE_EQ(capture.msPerSample, 0.05);
        const int target = drive().registerValue(46);
        EXPECT_EQ(capture.selections.front(), target);
        // The figures are worked out again here from the drive's registers and compared with those
        // the child process printed. EXPECT_DOUBLE_EQ allows a few units in the last place, so the
        // JSON has to carry the numbers at full precision.
        const StepFigures expected = ComputeStepFigures(driveSamples(), 0.05, target);
        ASSERT_TRUE(expected.valid);
        EXPECT_DOUBLE_EQ(figures["riseTime"].toObject()["value"].toDouble(), expected.riseTime);
        EXPECT_DOUBLE_EQ(figures["overshoot"].toObject()["value"].toDouble(), expected.overshoot);
        EXPECT_DOUBLE_EQ(figures["steadyStateError"].toObject()["value"].toDouble(),
                         *expected.steadyStateError);
    }
}

TEST_F(StationCliTest, ABadLimitsFileIsAFileError) {
    struct Case {
        const char* what;
        QByteArray text;
        bool driveAsked; // only a file without limits for the drive needs its device code
    };
    // The first four files are wrong by their content alone and are refused without a request. The
    // last one is well formed but has neither an entry for 2049 nor a default, which shows only
    // once the drive has given its code. The misspelt "riseTme" is meant: an unknown figure must
    // be an error and not a limit that is quietly dropped.
    const Case cases[] = {
        {"not JSON", "riseTime < 1", false},
        {"unknown figure", R"({"2049": {"riseTme": {"max": 1}}})", false},
        {"min above max", R"({"2049": {"overshoot": {"min": 5, "max": 1}}})", false},
        {"a bound that is no number", R"({"2049": {"overshoot": {"max": "10"}}})", false},
        {"no entry for the drive", R"({"2050": {"overshoot": {"max": 1}}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive().clearRequestLog();
        const CliRun r = run({"steptest", "--json", "--port", device(), "--limits",
                              textFile("limits.json", c.text), "--out", path("x.mcap")});
        EXPECT_EQ(r.exitCode, 6);
        EXPECT_TRUE(r.oneJsonObject());
        EXPECT_FALSE(QFile::exists(path("x.mcap")));
        const std::vector<Request> sent = Requests(drive());
        // Writing 1 to register 50 starts the step test, so its absence shows that the motor was
        // left alone. No capture file may appear either.
        EXPECT_EQ(CountOf(sent, Write(50, 1)), 0) << "no test started";
        if (!c.driveAsked) {
            EXPECT_TRUE(sent.empty());
        }
    }
}

// One read of each block per rate: each read at 19200 Bd waits out its 1 s time-out in the
// executable. The counts at --count 3 are checked in the test process, in simulated time
// (commands_in_process_test.cpp).
TEST_F(StationCliTest, LinktestCountsPerRateAndNeverWrites) {
    const CliRun r =
        run({"linktest", "--json", "--port", device(), "--baud", "9600,19200", "--count", "1"});
    // A count of 1 reads each of the two blocks once, which makes two reads per rate.
    ExpectReliableAt9600ErrorsAt19200(r, 2);
    for (const Request& request : Requests(drive()))
        EXPECT_TRUE(request == Read(0, 2) || request == Read(2, 8)) << "only reads";
    // Four requests were sent, two at each rate. The drive logs just what it understands at its
    // own 9600 Bd, so two remain.
    EXPECT_EQ(Requests(drive()).size(), 2u) << "the requests at 19200 Bd were not understood";

    // Without --baud the test runs at 9600 Bd. A count of 2 over two blocks gives the four reads
    // in the text.
    const CliRun human = run({"linktest", "--port", device(), "--count", "2"});
    EXPECT_EQ(human.exitCode, 0) << human.err.toStdString();
    EXPECT_TRUE(human.out.contains("9600 Bd: 4 reads, 4 answers, 0 time-outs, 0 CRC errors"));
    EXPECT_TRUE(human.out.contains("reliable at 9600"));
}

TEST_F(StationCliTest, LinktestNamesWhatWentWrong) {
    struct Case {
        sim::Fault fault;
        const char* field;
    };
    // With a count of 2 there are four reads and the fault hits the second one, so one error of
    // its kind and three answers are expected. A single failed read is enough for exit code 9.
    // Setting the plan again lets the request number start anew for each case.
    for (const Case& c :
         {Case{sim::Fault::BadCrc, "crcErrors"}, Case{sim::Fault::Exception, "exceptions"},
          Case{sim::Fault::ShortAnswer, "otherErrors"}}) {
        SCOPED_TRACE(c.field);
        sim::FaultPlan plan;
        plan.fault = c.fault;
        plan.onlyRequest = 2;
        drive().setFaultPlan(plan);
        const CliRun r = run({"linktest", "--json", "--port", device(), "--count", "2"});
        EXPECT_EQ(r.exitCode, 9);
        const QJsonObject rate = r.json()["rates"].toArray()[0].toObject();
        EXPECT_EQ(rate[c.field].toInt(), 1);
        EXPECT_EQ(rate["answers"].toInt(), 3);
    }
    drive().setFaultPlan({});
}

TEST_F(StationCliTest, ReportIsTheWindowsReportWithTheResults) {
    // The file differs from the drive by 1 in register 21, so the --fix run writes one register
    // and then finds no differences. The report has to show both facts.
    const QString file = golden("golden.qxcfg", {{21, drive().registerValue(21) + 1}});
    const CliRun verify = run({"verify", "--json", "--fix", "--port", device(), file});
    ASSERT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    // The JSON that verify printed is saved unchanged and handed to report as its input, as is the
    // step test's below. The test therefore also checks that report accepts what the other two
    // commands print.
    const QString verifyResult = textFile("verify.json", verify.out.toUtf8());
    const CliRun step = run({"steptest", "--json", "--port", device(), "--out", path("step.mcap")});
    ASSERT_EQ(step.exitCode, 0) << step.err.toStdString();
    const QString stepResult = textFile("steptest.json", step.out.toUtf8());
    struct Case {
        const char* language;
        std::vector<const char*> expected;
    };
    // The German case checks the number format too: the version 10.0 appears as 10,0.
    const Case cases[] = {
        {"en",
         {"Commissioning report", "Device code 2049", "Firmware version 10.0", "Port",
          "Customer Muster GmbH", "Machine Presse 7", "Parameters", "Last step test",
          "Current (mA)", "Rise time (10–90 %)", "Passed: every figure within its limits.",
          "Last recording", "Verification against the golden set", "golden.qxcfg: no differences.",
          "1 registers written", "Place, date", "Signature (A. Techniker)"}},
        {"de",
         {"Inbetriebnahmebericht", "Gerätecode 2049", "Firmware-Version 10,0", "Kunde Muster GmbH",
          "Letzte Sprungantwort", "Strom (mA)", "Anstiegszeit (10–90 %)",
          "Prüfung gegen den Referenzsatz", "Ort, Datum", "Unterschrift (A. Techniker)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const QString pdf = path(QStringLiteral("report-%1.pdf").arg(c.language));
        const CliRun r =
            run({"report", "--json", "--port", device(), "--out", pdf, "--lang", c.language,
                 "--customer", "Muster GmbH", "--machine", "Presse 7", "--technician",
                 "A. Techniker", "--steptest", stepResult, "--verify", verifyResult});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_TRUE(r.oneJsonObject()) << r.out.toStdString();
        EXPECT_EQ(r.json()["pdf"].toString(), pdf);
        // pdftotext has to be installed and on PATH; if it cannot be started, the assertion below
        // fails. The option -layout keeps a label and its value on one line, and "-" sends the
        // text to standard output.
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(-1));
        // Ligatures ("ﬁ") read as their letters.
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC)
                                 .simplified();
        // The text was reduced to single spaces above, so a label and its value match as "Machine
        // Presse 7" however far apart the page sets them.
        for (const char* expected : c.expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        QFile html(r.json()["html"].toString());
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        // The pictures lie in a folder named after the report, and the HTML names it without a
        // leading path. The folder and the HTML file have to stay together when they are moved.
        EXPECT_TRUE(html.readAll().contains(
            QStringLiteral("report-%1_files/step-test.png").arg(c.language).toUtf8()));
    }
    // A result of another drive is refused, and no report is written.
    QJsonObject other = QJsonDocument::fromJson(step.out.toUtf8()).object();
    // Just the device code is changed in a result that was accepted above, so the code alone can
    // be the cause of the refusal.
    other["deviceCode"] = 2050;
    const QString otherResult = textFile("other.json", QJsonDocument(other).toJson());
    const CliRun refused = run(
        {"report", "--port", device(), "--out", path("refused.pdf"), "--steptest", otherResult});
    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_FALSE(QFile::exists(path("refused.pdf")));
}

TEST_F(StationCliTest, TheStationScriptLogsOneLinePerDrive) {
    // Register 21 is off by 2, so the script has something to correct and its log line has to say
    // "fixed" for the verify step.
    const QString file = golden("golden.qxcfg", {{21, drive().registerValue(21) + 2}});
    const QString limits = QStringLiteral(MORVEX_SOURCE_DIR "/docs/steptest-limits.json");
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script takes the program from this variable, so it runs the one that was built. It is
    // started without run(), so the data folder has to be redirected here as well to keep its
    // backups in the temporary home.
    env.insert("MORVEX", kMorvex);
    env.insert("COUNT", "5");
    env.insert("TECHNICIAN", "A. Techniker");
    env.insert("XDG_DATA_HOME", path("data"));
    script.setProcessEnvironment(env);
    script.start("sh", {QStringLiteral(MORVEX_SOURCE_DIR "/docs/station.sh"), file, limits,
                        path("station"), device()});
    ASSERT_TRUE(script.waitForFinished(120000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    QFile log(path("station/station-log.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // The heading and one line for the one device that was passed.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "time,port,device_code,verify,steptest,linktest,report,result");
    std::printf("station log line: %s\n", qPrintable(lines[1]));
    // The pattern covers the whole line from ^ to $, so an extra or missing column fails. The
    // device path is escaped because it may hold characters with a meaning in a pattern. The
    // bracketed part catches the path of the report, whose folder is the device code and the time.
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ,\"%1\",2049,fixed,pass,"
                       "\"reliable at 9600\",\"(.*/2049_\\d{8}T\\d{6}Z/report\\.pdf)\",PASS$")
            .arg(QRegularExpression::escape(device())));
    const QRegularExpressionMatch match = line.match(lines[1]);
    ASSERT_TRUE(match.hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(QFile::exists(match.captured(1)));
    EXPECT_EQ(drive().registerValue(21), readSet(file)[21]) << "the golden set was written";
}

// A drive whose step test never finishes, and the tool giving up after its 30 polls (6 s of the
// tool's own waits): in the test process, in simulated time (commands_in_process_test.cpp). A
// failed step test's exit status and its one JSON object through the executable:
// SteptestJudgesTheWindowsFiguresByLimits.

TEST_F(CliTest, TheStationCommandsRefuseBadCommandLines) {
    // Port 1 and the files named here need not exist: the command line is judged first, so the
    // code is 2 and not 3 or 6. --count does not belong to steptest, and a list of rates is for
    // linktest alone. With --json added, the case ending in --customer also shows that --json is
    // not taken for the customer's name.
    const QStringList cases[] = {{"verify", "--port", "1"},
                                 {"verify", "--fix", "golden.qxcfg"},
                                 {"steptest", "--port", "1", "--count", "3"},
                                 {"identify", "--port", "1", "--baud", "9600,19200"},
                                 {"linktest", "--port", "1", "--count", "0"},
                                 {"linktest", "--port", "1", "--baud", "9600,fast"},
                                 {"report", "--port", "1"},
                                 {"report", "--port", "1", "--out", "r.pdf", "--customer"},
                                 {"steptest", "--limits", "x.json"}};
    for (const QStringList& args : cases) {
        const CliRun r = run(QStringList(args) << "--json");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.oneJsonObject()) << args.join(' ').toStdString();
    }
    const CliRun help = run({"--help"});
    for (const char* text :
         {"verify", "steptest", "linktest", "report", "8  steptest", "9  linktest"})
        EXPECT_TRUE(help.out.contains(text)) << text;
}

} // namespace
