// The manual as shipped: every link and picture resolves inside it, both languages have the same
// pages, and the troubleshooting page explains every message of the failure reporter.
#include "localization/message_texts.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

#include <string>
#include <vector>

namespace {

const QString kManual = QStringLiteral(MORVEX_SOURCE_DIR "/docs/manual");

QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QStringList pagesOf(const char* language) {
    return QDir(kManual + "/" + language).entryList({"*.html"}, QDir::Files, QDir::Name);
}

QStringList allPages() {
    QStringList pages;
    for (const char* language : {"de", "en"})
        for (const QString& page : pagesOf(language))
            pages << kManual + "/" + language + "/" + page;
    return pages;
}

// The page's visible text: tags gone, entities decoded, white space made single.
QString plainText(const QString& html) {
    EnsureUserInterface(); // a text document needs the application's fonts
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

TEST(Manual, HasTheSamePagesInBothLanguages) {
    const QStringList german = pagesOf("de");
    EXPECT_GE(german.size(), 20);
    EXPECT_EQ(german, pagesOf("en"));
    EXPECT_TRUE(german.contains("index.html"));
    EXPECT_TRUE(german.contains("troubleshooting.html"));
}

TEST(Manual, EveryLinkAndPictureResolvesInsideTheManual) {
    const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    const QString root = QDir(kManual).canonicalPath();
    int checked = 0;
    for (const QString& page : allPages()) {
        const QString text = readText(page);
        const QDir folder = QFileInfo(page).dir();
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            SCOPED_TRACE(page.toStdString() + " -> " + target.toStdString());
            const QUrl url(target);
            // Offline: no address on the network, nothing outside the installed folder.
            ASSERT_TRUE(url.scheme().isEmpty());
            ASSERT_FALSE(url.path().isEmpty());
            const QFileInfo file(folder.absoluteFilePath(url.path()));
            ASSERT_TRUE(file.isFile());
            EXPECT_TRUE(file.canonicalFilePath().startsWith(root + "/"));
            if (url.hasFragment()) {
                EXPECT_TRUE(readText(file.filePath())
                                .contains(QStringLiteral("id=\"%1\"").arg(url.fragment())));
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(Manual, EveryPageLinksItsIndexAndItsOtherLanguage) {
    for (const char* language : {"de", "en"}) {
        const QString other = QString::fromLatin1(language) == "de" ? "en" : "de";
        for (const QString& page : pagesOf(language)) {
            SCOPED_TRACE(std::string(language) + "/" + page.toStdString());
            const QString text = readText(kManual + "/" + language + "/" + page);
            EXPECT_TRUE(text.contains(QStringLiteral("href=\"index.html\"")));
            EXPECT_TRUE(text.contains(QStringLiteral("href=\"../%1/%2\"").arg(other, page)));
            EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"%1\"").arg(language)));
        }
    }
}

// The messages the failure reporter shows (title, text by result code, a refusal with each
// meaning, the window title it leaves), and the other messages of the link a technician meets.
std::vector<MessageText> explainedMessages() {
    using namespace texts;
    std::vector<MessageText> messages = {
        kCommErrorTitle,   kCommWrongSlave,      kCommCrc,
        kCommNoAnswer,     kCommOther,           kCommRefused,
        kErrorTitle,       kCheckPortSetup,      kUnknownDevice.text,
        kSaveNoDrive.text, kDownloadFailed.text, kPortNoPermission,
        kPortHeld,         kStartDropped,        diag::kConnectionLost,
        kManualMissing};
    for (const MessageText& meaning : kExceptionMeanings)
        messages.push_back(meaning);
    return messages;
}

// The fixed parts of a text: what stands between its %1, %2 ... places.
QStringList fixedParts(const char* text) {
    QStringList parts;
    for (const QString& part : QString::fromUtf8(text).split(QRegularExpression("%[0-9]"))) {
        const QString trimmed = part.simplified();
        if (trimmed.size() >= 3) parts << trimmed;
    }
    return parts;
}

TEST(Manual, TroubleshootingExplainsEveryMessageOfTheFailureReporter) {
    const QString german = plainText(readText(kManual + "/de/troubleshooting.html"));
    const QString english = plainText(readText(kManual + "/en/troubleshooting.html"));
    for (const MessageText& message : explainedMessages()) {
        for (const QString& part : fixedParts(message.german))
            EXPECT_TRUE(german.contains(part)) << "de: " << part.toStdString();
        for (const QString& part : fixedParts(message.english))
            EXPECT_TRUE(english.contains(part)) << "en: " << part.toStdString();
    }
}

} // namespace
