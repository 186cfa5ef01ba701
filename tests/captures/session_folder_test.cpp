// The session folder: made once, under the data root, and a new one after a reset even
// within the same second.
#include "captures/session_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(SessionFolder, IsMadeOnceUnderTheDataRootAndRenewedByAReset) {
    ResetSessionFolder();
    const QString first = SessionFolder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(first.startsWith(DataRoot() + QStringLiteral("/sessions/"))) << first.toStdString();
    EXPECT_EQ(SessionFolder(), first) << "the same folder for the whole session";

    ResetSessionFolder();
    const QString second = SessionFolder();
    EXPECT_NE(second, first) << "a reset within the same second still gets a folder of its own";
    EXPECT_TRUE(QFileInfo(second).isDir());
    QDir(first).removeRecursively();
    QDir(second).removeRecursively();
    ResetSessionFolder();
}
