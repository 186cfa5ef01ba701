// Parameter sets side by side, the backup store on disk and the CSV export: no window, no drive.
#include "safety/backup_store.h"
#include "safety/parameter_compare.h"
#include "safety/parameter_csv.h"
#include "safety/parameter_set_file.h"
#include "support/case_names.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Register i holds 100 + i unless set below, which is why the cases expect 121 for register 21 and
// 176 for register 76.
FileRegisters baseSet() {
    FileRegisters set{};
    for (int i = 0; i < kFileRegisterCount; ++i)
        set[i] = 100 + i;
    set[0] = 2049;
    set[1] = 100;
    set[9] = 0x00A5;
    // Registers 66 and 67 form one 32-bit value with the low word first, so 5 and 0 read as 5.
    set[66] = 5;
    set[67] = 0;
    return set;
}

// One change applied to a copy of the base set, with what the comparison must then report. The
// three string lists run in parallel, one entry per differing row.
struct CompareCase {
    const char* what;
    std::function<void(FileRegisters&)> change;
    std::vector<std::string> rows;  // names of the differing rows
    std::vector<std::string> left;  // their left values
    std::vector<std::string> right; // their right values
    // Single registers, not rows: when just the high word of pair 66/67 changes, the row is R66/67
    // but the download holds 67 alone.
    std::vector<int> download;      // the registers a download of the differences writes
};

// Worked values: flipping 0x08 turns register 9 from 0x00A5 into 0x00AD, and just its second field
// goes from 0 to 1. A high word of 1 over a low word of 5 gives 65536 + 5 = 65541, while 65535 in
// both words is -1 as a signed 32-bit number. Register 1 is shown in tenths, so 105 reads 10.5.
const CompareCase kCompareCases[] = {
    {"equal sets", [](FileRegisters&) {}, {}, {}, {}, {}},
    {"one bit of register 9",
     [](FileRegisters& s) { s[9] ^= 0x08; },
     {"R9"},
     {"5 | 0 | 2 | 1"},
     {"5 | 1 | 2 | 1"},
     {9}},
    {"a pair in its high word",
     [](FileRegisters& s) { s[67] = 1; },
     {"R66/67"},
     {"5"},
     {"65541"},
     {67}},
    {"a pair read as signed",
     [](FileRegisters& s) { s[66] = s[67] = 65535; },
     {"R66/67"},
     {"5"},
     {"-1"},
     {66, 67}},
    {"a scaled value", [](FileRegisters& s) { s[1] = 105; }, {"R1"}, {"10.0"}, {"10.5"}, {1}},
    {"a command register is shown but never downloaded",
     [](FileRegisters& s) { s[76] = 1; },
     {"R76"},
     {"176"},
     {"1"},
     {}},
    {"live values are no difference",
     [](FileRegisters& s) { s[2] += 7, s[7] = 65535; },
     {},
     {},
     {},
     {}},
    {"several rows in register order",
     [](FileRegisters& s) { s[84] = 1, s[10] = 0, s[21] = 9; },
     {"R10", "R21", "R84"},
     {"0 | 1 | 1 | 2 | 0", "121", "184"},
     {"0 | 0 | 0 | 0 | 0", "9", "1"},
     {10, 21, 84}},
};

class CompareSets : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareSets, DifferingRowsTheirViewsAndTheDownload) {
    const CompareCase& c = GetParam();
    const FileRegisters left = baseSet();
    FileRegisters right = left;
    c.change(right);
    std::vector<std::string> names, lefts, rights;
    // With true the result holds just the differing rows. The call with false below must return
    // every row, changed or not.
    for (const CompareRow& row : CompareParameterSets(left, right, true)) {
        EXPECT_TRUE(row.differs);
        names.push_back(RowRegisterName(*row.row));
        lefts.push_back(row.left);
        rights.push_back(row.right);
    }
    EXPECT_EQ(names, c.rows);
    EXPECT_EQ(lefts, c.left);
    EXPECT_EQ(rights, c.right);
    EXPECT_EQ(DifferingRegisters(left, right), c.download);
    // Follows the rows and not the download: a changed command register gives an empty download,
    // yet the sets still count as different.
    EXPECT_EQ(ParameterSetsDiffer(left, right), !c.rows.empty());
    EXPECT_EQ(CompareParameterSets(left, right, false).size(), ParameterRows().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareSets, testing::ValuesIn(kCompareCases), NameFromWhat());

TEST(ParameterRows, CoverRegisters0To89OnceEachWithPairsAsOneRow) {
    // Counts how often each register is covered. A gap in the rows leaves a 0 and an overlap gives
    // a 2, so both fail the comparison with all ones.
    std::vector<int> seen(kFileRegisterCount, 0);
    for (const RegisterRow& row : ParameterRows())
        for (int k = 0; k < row.count; ++k)
            ++seen[row.reg + k];
    EXPECT_EQ(seen, std::vector<int>(kFileRegisterCount, 1));
    for (int pair : {5, 66, 68, 70}) {
        const auto it = std::find_if(ParameterRows().begin(), ParameterRows().end(),
                                     [pair](const RegisterRow& r) { return r.reg == pair; });
        ASSERT_NE(it, ParameterRows().end());
        EXPECT_EQ(it->count, 2) << pair;
    }
}

// ---- files and the backup store -------------------------------------------------------------

class BackupStoreTest : public testing::Test {
protected:
    // Points the data folder into the temporary directory before a test stores anything, so the
    // backups land there. The variable belongs to the whole process, hence the saved value and the
    // TearDown.
    void SetUp() override {
        EnsureUserInterface(); // the program's other tests need the window system
        ASSERT_TRUE(m_dir.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldData); }
    QString path(const char* name) const { return m_dir.filePath(name); }

    static BackupInfo info(const QString& time) {
        BackupInfo i;
        i.time = time;
        i.deviceCode = 2051;
        i.version = 10.5;
        i.port = "/dev/pts/7";
        i.reason = BackupReason::Edit;
        i.reg = 21;
        i.tool = "Vortana_Morvex";
        return i;
    }

private:
    // Each test has its own fixture object and so its own empty directory, which Qt deletes with
    // the object.
    QTemporaryDir m_dir;
    QByteArray m_oldData;
};

TEST_F(BackupStoreTest, APairRoundTripsWithItsSidecar) {
    const FileRegisters set = baseSet();
    QString file;
    ASSERT_EQ(StoreBackup(set, info("2026-12-16T10:00:00.000Z"), &file), "");
    EXPECT_TRUE(file.startsWith(path("data/vortana-morvex/backups/2051/")));
    // The file name is the backup's time without dashes, colons and the dot.
    EXPECT_TRUE(file.endsWith("20261216T100000000Z.qxcfg")) << file.toStdString();
    FileRegisters back{};
    EXPECT_EQ(ReadParameterSetFile(file, back), "");
    EXPECT_EQ(back, set);
    // The entries are read back from the folder, so the checks below cover the sidecar as well as
    // the parameter file.
    const std::vector<BackupEntry> listed = ListBackups(BackupFolder(2051));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].info.reason, BackupReason::Edit);
    EXPECT_EQ(listed[0].info.reg, 21);
    EXPECT_EQ(listed[0].info.port, "/dev/pts/7");
    EXPECT_DOUBLE_EQ(listed[0].info.version, 10.5);
    EXPECT_EQ(listed[0].info.tool, "Vortana_Morvex");
}

TEST_F(BackupStoreTest, SidecarsOfEveryKindRoundTrip) {
    for (BackupReason reason : {BackupReason::Edit, BackupReason::Download,
                                BackupReason::FactoryReset, BackupReason::Manual}) {
        BackupInfo in = info("2026-01-01T00:00:00.000Z");
        in.reason = reason;
        in.file = reason == BackupReason::Download ? "/tmp/set.qxcfg" : "";
        BackupInfo out;
        ASSERT_TRUE(ParseSidecar(SidecarJson(in), out)) << SidecarJson(in).toStdString();
        EXPECT_EQ(out.reason, reason);
        EXPECT_EQ(out.file, in.file);
        // The input carries register 21 for every reason, but it survives just for an edit; the
        // others come back as -1.
        EXPECT_EQ(out.reg, reason == BackupReason::Edit ? 21 : -1);
    }
    BackupInfo ignored;
    // Text that is not JSON and a sidecar with format 2 are both refused.
    EXPECT_FALSE(ParseSidecar("not json", ignored));
    EXPECT_FALSE(ParseSidecar("{\"format\": 2, \"time\": \"x\"}", ignored));
}

TEST_F(BackupStoreTest, AtMost200PerDeviceCodeNewestFirst) {
    const FileRegisters set = baseSet();
    const QDateTime start(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);
    // Stores 205 backups one second apart. The last is 204 seconds after the start, at 10:03:24,
    // and dropping the five oldest leaves 10:00:05 as the earliest.
    for (int k = 0; k < kBackupsPerDevice + 5; ++k)
        ASSERT_EQ(StoreBackup(set, info(start.addSecs(k).toString(Qt::ISODateWithMs))), "");
    // Older than all the others, yet it must survive because the limit counts per device code.
    BackupInfo other = info("2026-12-16T09:00:00.000Z");
    other.deviceCode = 2049;
    ASSERT_EQ(StoreBackup(set, other), "");

    const std::vector<BackupEntry> kept = ListBackups(BackupFolder(2051));
    ASSERT_EQ(kept.size(), static_cast<size_t>(kBackupsPerDevice));
    EXPECT_EQ(kept.front().info.time, "2026-12-16T10:03:24.000Z") << "the newest first";
    EXPECT_EQ(kept.back().info.time, "2026-12-16T10:00:05.000Z") << "the five oldest removed";
    // Two files per backup: removing an old one must take its sidecar along.
    EXPECT_EQ(QDir(BackupFolder(2051)).entryList(QDir::Files).size(), 2 * kBackupsPerDevice);
    EXPECT_EQ(ListBackups(BackupFolder(2049)).size(), 1u) << "another device code keeps its own";
    EXPECT_EQ(ListAllBackups().size(), static_cast<size_t>(kBackupsPerDevice + 1));
}

TEST_F(BackupStoreTest, BackupsInTheSameMillisecondKeepTheirOrder) {
    const FileRegisters set = baseSet();
    // Equal times would give equal file names. The first backup keeps the plain name and the
    // twelfth ends in -011; twelve are enough to take the counter past one digit, where the order
    // must still hold.
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(StoreBackup(set, info("2026-12-16T10:00:00.000Z")), "");
    const std::vector<BackupEntry> kept = ListBackups(BackupFolder(2051));
    ASSERT_EQ(kept.size(), 12u);
    EXPECT_TRUE(kept.front().parameterFile.endsWith("Z-011.qxcfg"));
    EXPECT_TRUE(kept.back().parameterFile.endsWith("Z.qxcfg"));
}

TEST_F(BackupStoreTest, AFolderThatCannotBeMadeIsReportedAndLeavesNothing) {
    // A plain file takes the name of the data folder, so no folder can be created beneath it and
    // the store has to return an error text.
    QFile blocker(path("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(StoreBackup(baseSet(), info("2026-12-16T10:00:00.000Z")), "");
    EXPECT_TRUE(ListAllBackups().empty());
}

TEST_F(BackupStoreTest, OnlyWhole360ByteFilesAreParameterSets) {
    // Covers an empty file, a short one, and one byte too few and too many.
    for (int size : {0, 100, 359, 361}) {
        QFile file(path("f.qxcfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, '\x01'));
        file.close();
        // Filled beforehand, so that even a partly applied read would show as a change.
        FileRegisters set = baseSet();
        EXPECT_NE(ReadParameterSetFile(path("f.qxcfg"), set), "") << size;
        EXPECT_EQ(set, baseSet()) << "nothing taken from a file of " << size << " bytes";
    }
    FileRegisters set{};
    EXPECT_NE(ReadParameterSetFile(path("missing.qxcfg"), set), "");
    EXPECT_EQ(WriteParameterSetFile(path("ok.qxcfg"), baseSet()), "");
    EXPECT_EQ(ReadParameterSetFile(path("ok.qxcfg"), set), "");
    EXPECT_EQ(set, baseSet());
}

// ---- CSV ------------------------------------------------------------------------------------

TEST(ParameterCsvText, OneQuotedLinePerRowUnderTheHeaders) {
    FileRegisters set = baseSet();
    set[66] = 65535;
    set[67] = 65535;
    // The callback supplies the second column. Row 21 gets a text with a comma and quotes, which
    // must come out enclosed in quotes with the inner ones doubled.
    const std::string csv = ParameterCsv(
        set, {"Register", "Bezeichnung", "Wert", "Rohwert"}, [](const RegisterRow& row) {
            return row.reg == 21 ? std::string("Strom, \"max\"") : RowRegisterName(row);
        });
    std::vector<std::string> lines;
    // Counts just lines closed by CR LF. A last row without that ending would be missed and the
    // size check would fail.
    for (size_t start = 0, end; (end = csv.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(csv.substr(start, end - start));
    ASSERT_EQ(lines.size(), ParameterRows().size() + 1);
    EXPECT_EQ(lines[0], "Register,Bezeichnung,Wert,Rohwert");
    EXPECT_EQ(lines[1], "R0,R0,2049,2049");
    EXPECT_EQ(lines[2], "R1,R1,10.0,100");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "R9,R9,5 | 0 | 2 | 1,165"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "R21,\"Strom, \"\"max\"\"\",121,121"),
              lines.end());
    // The value column joins the pair into -1, while the raw column keeps both registers apart.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "R66/67,R66/67,-1,65535/65535"), lines.end());
}

} // namespace
