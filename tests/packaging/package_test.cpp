// The Debian package as a technician's PC gets it: packed by CPack from this build (once, by the
// CTest fixture package_built), unpacked with dpkg-deb into a temporary folder, and its programs
// run from there. The tool must find its layout and language files under the unpacked share/
// folder, never in the build folder. lintian finds nothing to say about it.
#include "platform/ui/app_identity.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

const QString kAppId = QStringLiteral("com.vortana_morvex.VortanaMorvex");
const QStringList kResourceFiles = {"Vortana_Morvex.uir", "Morvex_DE.lwl", "Morvex_EN.lwl"};

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& os, const Result& r) {
    return os << "exit " << r.exitCode << "\nstdout: " << r.out.toStdString()
              << "\nstderr: " << r.err.toStdString();
}

// Runs a program directly (no shell), on the offscreen platform, and waits for its end.
Result run(const QString& program, const QStringList& arguments, const QString& workDir = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        result.err = program + ": " + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// The value of `key=` in the [Desktop Entry] group of a desktop file (untranslated key).
QString desktopValue(const QString& text, const QString& key) {
    const QRegularExpression line("^" + QRegularExpression::escape(key) + "=(.*)$",
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).trimmed();
}

// The package of this build, as the fixture packed it, unpacked once per run of the program.
struct BuiltPackage {
    QTemporaryDir dir;
    QString deb;
    QString root; // the unpacked tree, canonical (the tool reports canonical paths)
    QString error;

    BuiltPackage() {
        if (!dir.isValid()) {
            error = "no temporary folder";
            return;
        }
        const QStringList debs = QDir(MORVEX_PACKAGE_DIR).entryList({"*.deb"}, QDir::Files);
        if (debs.size() != 1) {
            error = "no package in " MORVEX_PACKAGE_DIR " (the test package_built packs it)";
            return;
        }
        deb = QDir(MORVEX_PACKAGE_DIR).filePath(debs.first());
        const Result unpacked = run("dpkg-deb", {"-x", deb, dir.filePath("root")});
        if (unpacked.exitCode != 0) {
            error = "dpkg-deb -x failed: " + unpacked.err;
            return;
        }
        root = QDir(dir.filePath("root")).canonicalPath();
    }

    QString path(const QString& relative) const { return root + "/usr/" + relative; }
    QString field(const QString& name) const {
        return run("dpkg-deb", {"-f", deb, name}).out.trimmed();
    }
};

class Package : public ::testing::Test {
protected:
    // Packed once for every suite of the run; removed when the program ends.
    static void SetUpTestSuite() {
        if (!s_package) s_package = std::make_unique<BuiltPackage>();
    }
    void SetUp() override {
        ASSERT_TRUE(s_package->error.isEmpty()) << s_package->error.toStdString();
    }

    static const BuiltPackage& package() { return *s_package; }

private:
    static std::unique_ptr<BuiltPackage> s_package;
};

std::unique_ptr<BuiltPackage> Package::s_package;

// Where the self-check of a copy of the unpacked tool finds its files, placed as a case asks.
struct PlacementCase {
    const char* what;
    QStringList beside;    // files in bin/ beside the tool
    QStringList installed; // files in share/vortana-morvex/
    int exitCode;          // -1 as the process sees it: 255
    QString expectedLine;  // a line it prints, or a path its complaint names; ROOT: the tree
};

const PlacementCase kPlacements[] = {
    {"a file beside the tool wins",
     {"Morvex_EN.lwl"},
     kResourceFiles,
     0,
     "language: ROOT/bin/Morvex_EN.lwl"},
    {"the rest comes from share",
     {"Morvex_EN.lwl"},
     kResourceFiles,
     0,
     "language: ROOT/share/vortana-morvex/Morvex_DE.lwl"},
    {"without the layout the start fails",
     {},
     {"Morvex_DE.lwl", "Morvex_EN.lwl"},
     255,
     "ROOT/bin/Vortana_Morvex.uir"},
    {"a missing language file is reported",
     {},
     {"Vortana_Morvex.uir", "Morvex_DE.lwl"},
     255,
     "ROOT/bin/Morvex_EN.lwl"},
};

TEST_F(Package, ToolFindsItsFilesBesideItselfFirstThenInTheShareFolder) {
    // As unpacked: nothing beside the tool, everything under share/.
    const QString bin = package().path("bin");
    for (const QString& name : kResourceFiles)
        ASSERT_FALSE(QFileInfo::exists(bin + "/" + name)) << "nothing lies beside the tool";
    QTemporaryDir elsewhere; // the working folder: neither the build folder nor the package
    const Result check = run(bin + "/Vortana_Morvex", {"--self-check"}, elsewhere.path());
    ASSERT_EQ(check.exitCode, 0) << check;
    const QString share = package().path("share/vortana-morvex/");
    EXPECT_EQ(check.out, "layout: " + share + "Vortana_Morvex.uir\n" + "language: " + share +
                             "Morvex_DE.lwl\n" + "language: " + share + "Morvex_EN.lwl\n");
    EXPECT_FALSE(check.out.contains(MORVEX_BINARY_DIR)) << check;

    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tree;
        const QString root = QDir(tree.path()).canonicalPath();
        ASSERT_TRUE(QDir().mkpath(root + "/bin") && QDir().mkpath(root + "/share/vortana-morvex"));
        ASSERT_TRUE(QFile::copy(bin + "/Vortana_Morvex", root + "/bin/Vortana_Morvex"));
        for (const QString& name : c.beside)
            ASSERT_TRUE(QFile::copy(share + name, root + "/bin/" + name));
        for (const QString& name : c.installed)
            ASSERT_TRUE(QFile::copy(share + name, root + "/share/vortana-morvex/" + name));

        const Result placed = run(root + "/bin/Vortana_Morvex", {"--self-check"}, root);
        EXPECT_EQ(placed.exitCode, c.exitCode) << placed;
        const QString expected = QString(c.expectedLine).replace("ROOT", root);
        EXPECT_TRUE(placed.out.split('\n').contains(expected) || placed.err.contains(expected))
            << "expected " << expected.toStdString() << "\n"
            << placed;
    }
}

TEST_F(Package, InstalledFilesValidateAndBelongTogether) {
    const QStringList programs = QDir(package().path("bin")).entryList(QDir::Files);
    for (const char* program : {"Vortana_Morvex", "morvex", "drive-sim", "lwl-check"}) {
        EXPECT_TRUE(programs.contains(program)) << program;
        EXPECT_TRUE(QFileInfo(package().path("bin/") + program).isExecutable()) << program;
    }
    // Every program has its manual page, compressed; every page has its program.
    const QString man1 = package().path("share/man/man1/");
    const QStringList pages = QDir(man1).entryList(QDir::Files);
    for (const QString& program : programs)
        EXPECT_TRUE(pages.contains(program + ".1.gz")) << pages.join(' ').toStdString();
    for (const QString& page : pages) {
        ASSERT_TRUE(page.endsWith(".1.gz")) << page.toStdString();
        EXPECT_TRUE(programs.contains(page.chopped(5)))
            << "manual page without its program: " << page.toStdString();
        const Result text = run("gzip", {"-dc", man1 + page});
        EXPECT_TRUE(text.out.startsWith(".TH ")) << page.toStdString();
    }
    const QString doc = package().path("share/doc/vortana-morvex/");
    EXPECT_TRUE(readText(doc + "copyright")
                    .startsWith("Format: https://www.debian.org/doc/packaging-manuals/"
                                "copyright-format/1.0/\n"));
    EXPECT_TRUE(run("gzip", {"-dc", doc + "changelog.gz"})
                    .out.startsWith("vortana-morvex (" + package().field("Version") + ")"));

    // The unpacked helper programs run.
    const Result help = run(package().path("bin/drive-sim"), {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help;
    EXPECT_TRUE(help.err.contains("Usage: drive-sim")) << help;
    const QString share = package().path("share/vortana-morvex/");
    const Result lwl = run(package().path("bin/lwl-check"),
                           {"check", share + "Vortana_Morvex.uir", share + "Morvex_EN.lwl"});
    EXPECT_EQ(lwl.exitCode, 0) << lwl;
    // morvex names the registers with the labels of the installed language files.
    QTemporaryDir sets;
    QFile a(sets.filePath("a.qxcfg")), b(sets.filePath("b.qxcfg"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    QByteArray bytes(360, '\0');
    a.write(bytes);
    bytes[11 * 4] = 1; // register 11, little-endian
    b.write(bytes);
    a.close();
    b.close();
    const Result compare =
        run(package().path("bin/morvex"), {"compare", "--lang", "en", a.fileName(), b.fileName()});
    EXPECT_EQ(compare.exitCode, 1) << compare;
    EXPECT_TRUE(compare.out.contains("* R11\tPulses per revolution\t0\t1")) << compare;
    EXPECT_TRUE(compare.err.isEmpty()) << compare;

    const QString desktopFile = package().path("share/applications/" + kAppId + ".desktop");
    const QString metainfo = package().path("share/metainfo/" + kAppId + ".metainfo.xml");
    const Result desktop = run("desktop-file-validate", {desktopFile});
    EXPECT_EQ(desktop.exitCode, 0) << desktop;
    EXPECT_TRUE(desktop.out.isEmpty() && desktop.err.isEmpty()) << desktop;
    const Result appstream = run("appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(appstream.exitCode, 0) << appstream;
    // The whole tree as a software centre reads it: data, desktop entry and icon together.
    const Result tree = run("appstreamcli", {"validate-tree", "--no-net", package().root});
    EXPECT_EQ(tree.exitCode, 0) << tree;

    // The entry starts an installed program and names an installed icon.
    const QString entry = readText(desktopFile);
    EXPECT_TRUE(QFileInfo(package().path("bin/") + desktopValue(entry, "Exec")).isExecutable())
        << entry.toStdString();
    const QString icon =
        package().path("share/icons/hicolor/scalable/apps/" + desktopValue(entry, "Icon") + ".svg");
    QFile iconFile(icon);
    ASSERT_TRUE(iconFile.open(QIODevice::ReadOnly)) << icon.toStdString();
    QXmlStreamReader svg(&iconFile);
    ASSERT_TRUE(svg.readNextStartElement()) << svg.errorString().toStdString();
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    for (const char* lang : {"Name[de]", "Comment", "Comment[de]"})
        EXPECT_FALSE(desktopValue(entry, lang).isEmpty()) << lang;
    // The desktop matches the running window to its entry by the class the tool gives it.
    EXPECT_EQ(desktopValue(entry, "StartupWMClass"), QLatin1String(kWindowClass));
    EXPECT_EQ(QFileInfo(desktopFile).completeBaseName(), QLatin1String(kDesktopAppId));

    // The AppStream data launches this entry and lists this package's version.
    const QString xml = readText(metainfo);
    EXPECT_TRUE(
        xml.contains("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"));
    EXPECT_TRUE(xml.contains("<release version=\"" + package().field("Version") + "\""))
        << "newest release should be " << package().field("Version").toStdString();
    // It lists every program of the package, and its screenshots are those of docs/.
    for (const QString& program : programs)
        EXPECT_TRUE(xml.contains("<binary>" + program + "</binary>")) << program.toStdString();
    const QRegularExpression image("<image>https://[^<]*/docs/([^</]+)</image>");
    int screenshots = 0;
    for (auto it = image.globalMatch(xml); it.hasNext(); ++screenshots) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(MORVEX_SOURCE_DIR "/docs/" + name)) << name.toStdString();
    }
    EXPECT_GE(screenshots, 2);
}

// lintian, Debian's package checker, reports no error and no warning (nor anything else).
// The user manual, whole, where the tool looks for it from bin/; its screenshots' outlines stay
// in the source tree (they are for the test that compares them with the windows).
TEST_F(Package, ShipsTheManualWhereTheToolLooksForIt) {
    const QString source = MORVEX_SOURCE_DIR "/docs/manual/";
    const QString installed = package().path("share/doc/vortana-morvex/manual/");
    int files = 0;
    for (QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = it.next().mid(source.size());
        SCOPED_TRACE(relative.toStdString());
        if (relative.endsWith(".outline")) {
            EXPECT_FALSE(QFileInfo::exists(installed + relative));
            continue;
        }
        QFile original(source + relative);
        QFile copy(installed + relative);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), copy.readAll());
        ++files;
    }
    EXPECT_GT(files, 40);
    EXPECT_TRUE(QFileInfo::exists(installed + "de/index.html"));
    EXPECT_TRUE(QFileInfo::exists(installed + "en/index.html"));
}

// The station script and the files it takes, where the manual page says they are.
TEST_F(Package, ShipsTheCommissioningStationWithItsExamples) {
    const QString examples = package().path("share/doc/vortana-morvex/examples/");
    for (const char* name :
         {"station.sh", "station.md", "steptest-limits.json", "steptest-limits.md"}) {
        QFile original(MORVEX_SOURCE_DIR "/docs/" + QString::fromLatin1(name));
        QFile copy(examples + name);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(copy.readAll(), original.readAll()) << name;
    }
    EXPECT_TRUE(QFileInfo(examples + "station.sh").isExecutable());
    QFile page(MORVEX_SOURCE_DIR "/docs/man/morvex.1");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("/usr/share/doc/vortana\\-morvex/examples/station.sh"));
}

TEST_F(Package, LintianFindsNothing) {
    const Result lintian =
        run("lintian", {"--no-cfg", "--fail-on", "error,warning", package().deb});
    ASSERT_NE(lintian.exitCode, -1) << "lintian is missing (scripts/install-deps.sh installs it)\n"
                                    << lintian;
    EXPECT_EQ(lintian.exitCode, 0) << lintian;
    EXPECT_TRUE(lintian.out.trimmed().isEmpty()) << lintian;
}

TEST_F(Package, ControlDeclaresItsLibrariesDescriptionAndSerialGroupNote) {
    EXPECT_EQ(package().field("Package"), "vortana-morvex");
    const QString depends = package().field("Depends");
    for (const char* library : {"libqt6serialport6", "libqt6widgets6", "libqt6core6", "libc6"})
        EXPECT_TRUE(depends.contains(library)) << library << " in " << depends.toStdString();
    EXPECT_FALSE(depends.contains("-dev")) << depends.toStdString();

    // A short description line, then a long one (continuation lines start with a space).
    const QStringList description = package().field("Description").split('\n');
    ASSERT_GE(description.size(), 2);
    EXPECT_FALSE(description.first().trimmed().isEmpty());
    EXPECT_TRUE(description.at(1).startsWith(' ')) << description.join('\n').toStdString();

    QTemporaryDir control;
    ASSERT_EQ(run("dpkg-deb", {"-e", package().deb, control.filePath("DEBIAN")}).exitCode, 0);
    const QString postinst = control.filePath("DEBIAN/postinst");
    ASSERT_TRUE(QFileInfo(postinst).isExecutable());
    const Result note = run("sh", {postinst, "configure"});
    EXPECT_EQ(note.exitCode, 0) << note;
    EXPECT_TRUE(note.out.contains("dialout")) << note;
}

} // namespace
