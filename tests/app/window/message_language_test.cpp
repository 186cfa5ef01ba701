// No message mixes languages: the reasons the system, the capture reader and the file readers
// give in English are put into German while German is in force.
#include "commissioning/capture_problem_text.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "safety/backup_store.h"
#include "safety/parameter_set_file.h"
#include "state/link_flags.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// words is a function and not a finished text, because the reason has to be built anew after each
// change of language. It runs twice on the same folder, so it must bear being repeated.
struct Reason {
    const char* what;
    std::function<QString(const QString& folder)> words;
    const char* german;  // a part of the German text
    const char* english; // a part of the English text
};

class MessageLanguage : public testing::Test {
protected:
    // As the menu does: the messages and the toolkit's own words (the system's reasons).
    static void choose(bool english) {
        (english ? SetLanguageEN : SetLanguageDE)(0, 0, nullptr, 0);
    }
    // The language is program-wide state that outlives the fixture, so it is set back to German
    // for the tests that follow.
    void TearDown() override { choose(false); }
    QTemporaryDir dir;
};

TEST_F(MessageLanguage, ReasonsFollowTheLanguageInForce) {
    const Reason reasons[] = {
        {"a full disk",
         [](const QString&) {
             return WrittenOrWhy({FileWriteStep::Write, QStringLiteral("/x/a.csv"),
                                  QStringLiteral("No space left on device")});
         },
         "", "No space left on device"},
        {"a damaged capture file",
         [](const QString&) {
             // The line number has to survive the translation: the 7 of the reader's sentence is
             // looked for in the German one too.
             return CaptureProblemText(QStringLiteral("sample line 7 is damaged"));
         },
         "Abtastzeile 7 ist beschädigt", "sample line 7 is damaged"},
        {"not a capture file",
         [](const QString&) { return CaptureProblemText(QStringLiteral("not a capture file")); },
         "keine Aufnahmedatei", "not a capture file"},
        {"a parameter file that is not there",
         [](const QString& folder) {
             // Nothing creates missing.qxcfg, so opening it fails and the system's own reason
             // becomes part of the message.
             FileRegisters set{};
             return ReadParameterSetFile(folder + QStringLiteral("/missing.qxcfg"), set);
         },
         "lässt sich nicht öffnen", "No such file"},
        {"a parameter file of the wrong size",
         [](const QString& folder) {
             QFile file(folder + QStringLiteral("/short.qxcfg"));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("12345");
             // Closed before it is read, so the five bytes are on disk and the reader counts 5,
             // the number both expected texts begin with.
             file.close();
             FileRegisters set{};
             return ReadParameterSetFile(file.fileName(), set);
         },
         "5 Bytes, eine Parameterdatei hat", "5 bytes, a parameter file has"},
        {"a backup folder that cannot be made",
         [](const QString& folder) {
             // An ordinary file takes the place of the parent folder. A folder "2049" cannot be
             // made beneath a file, so WriteBackup fails at that step, and does so without relying
             // on access rights.
             QFile blocker(folder + QStringLiteral("/blocked"));
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return WriteBackup(blocker.fileName() + QStringLiteral("/2049"), FileRegisters{},
                                BackupInfo{}, nullptr);
         },
         "Der Ordner kann nicht angelegt werden", "the folder cannot be made"},
    };
    // German comes first and must hold the German part without the English one, which catches a
    // reason passed on untranslated. The same failure is then provoked again in English, where the
    // English part must appear.
    for (const Reason& reason : reasons) {
        SCOPED_TRACE(reason.what);
        choose(false);
        const QString german = reason.words(dir.path());
        EXPECT_TRUE(german.contains(QString::fromUtf8(reason.german))) << german.toStdString();
        EXPECT_FALSE(german.contains(QString::fromUtf8(reason.english))) << german.toStdString();
        choose(true);
        const QString english = reason.words(dir.path());
        EXPECT_TRUE(english.contains(QString::fromUtf8(reason.english))) << english.toStdString();
    }
}

} // namespace
