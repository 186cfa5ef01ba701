// Zip archives through libzip: the members go in whole and in order (read back with libzip
// itself), and a write that fails leaves the old file as it was and no temporary file beside it.
#include "platform/archive/zip_writer.h"
#include "support/file_faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <string>
#include <vector>

namespace {

// A member's bytes as libzip reads them back.
QByteArray memberBytes(const QString& zipPath, const QString& name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    // Failures return marker text instead of an empty array, since empty is the correct content of
    // captures/empty.mcap.
    if (!archive) return "<no archive>";
    QByteArray bytes;
    if (zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char buffer[4096];
        zip_int64_t got = 0;
        // zip_fread returns 0 at the end and -1 on an error, so both end the loop; a read that
        // breaks off shows up as a byte mismatch in the caller.
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(got));
        zip_fclose(file);
    } else {
        bytes = "<no member>";
    }
    // Closes the archive without writing anything back, which is all a read-only check needs.
    zip_discard(archive);
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries are included so that a leftover temporary file with a leading dot is seen too,
// and sorting by name gives the comparisons a fixed order.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The members cover plain text, names with a folder part, an empty member and binary data. The
// last is 4 * 5000 = 20000 bytes, so memberBytes needs several rounds of its 4096-byte buffer; the
// explicit length 4 keeps the leading zero byte from ending the literal.
const std::vector<ZipMember> kMembers{
    {QStringLiteral("system.txt"), QByteArray("tool: Vortana_Morvex\n")},
    {QStringLiteral("session/events.csv"), QByteArray("time,kind,text\r\n")},
    {QStringLiteral("captures/empty.mcap"), QByteArray()},
    {QStringLiteral("traffic/frames.bin"), QByteArray("\x00\x01\xFF\x03", 4).repeated(5000)},
};

TEST(ZipWriter, EveryMemberGoesInWholeAndInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bundle.zip"));
    const FileWriteResult result = WriteZipFile(path, kMembers);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    QString error;
    const std::vector<QString> names = ZipMemberNames(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Must stop the test on a mismatch, because the loop indexes names by the positions of
    // kMembers.
    ASSERT_EQ(names.size(), kMembers.size());
    for (size_t i = 0; i < kMembers.size(); ++i) {
        EXPECT_EQ(names[i], kMembers[i].name);
        EXPECT_EQ(memberBytes(path, kMembers[i].name), kMembers[i].bytes)
            << kMembers[i].name.toStdString();
    }
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("bundle.zip")});
}

TEST(ZipWriter, ANewBundleReplacesTheOldOneWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bundle.zip"));
    ASSERT_TRUE(WriteZipFile(path, kMembers).ok());
    ASSERT_TRUE(WriteZipFile(path, {{QStringLiteral("only.txt"), QByteArray("x")}}).ok());
    // Comparing the whole list shows that the second write did not add to the first archive's four
    // members.
    EXPECT_EQ(ZipMemberNames(path), std::vector<QString>{QStringLiteral("only.txt")});
}

TEST(ZipWriter, AFolderThatRefusesTheFileKeepsTheOldOneAndNoTemporary) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/bundle.zip");
    {
        // The inner block closes the file, so the old content is on disk before the folder is
        // locked.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old bundle");
    }
    // Without write permission on the folder, no entry in it can be created or renamed, whatever
    // the mode of bundle.zip itself.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    FileWriteResult result;
    {
        ObeyFilePermissions asAUser;
        // Root is not bound by permission bits, so as root the test goes on only if the guard
        // reports ok. The guard's scope covers just the write.
        ASSERT_TRUE(asAUser.ok() || ::geteuid() != 0);
        result = WriteZipFile(path, kMembers);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_EQ(result.path, QDir::toNativeSeparators(path));
    EXPECT_EQ(readAll(path), QByteArray("the old bundle"));
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("bundle.zip")});
}

TEST(ZipWriter, ATargetThatCannotBeReplacedLeavesNoTemporary) {
    QTemporaryDir dir;
    // A folder where the zip should go: libzip writes its temporary file, the rename fails.
    const QString path = dir.filePath(QStringLiteral("bundle.zip"));
    // The subfolder keeps the target from being empty, and a file cannot be renamed over a folder.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    const FileWriteResult result = WriteZipFile(path, kMembers);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("bundle.zip")});
    // The folder in the way must also keep its content: a failed write may not clear its target.
    EXPECT_EQ(namesIn(path), QStringList{QStringLiteral("inside")});
}

TEST(ZipWriter, NoArchiveIsListedAsAnError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a.zip"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text, not a zip");
    }
    QString error;
    EXPECT_TRUE(ZipMemberNames(path, &error).empty());
    EXPECT_FALSE(error.isEmpty());
    // The error text may still be the one from the call before, so only the empty list is checked
    // for a file that does not exist.
    EXPECT_TRUE(ZipMemberNames(dir.filePath(QStringLiteral("missing.zip")), &error).empty());
}

} // namespace
