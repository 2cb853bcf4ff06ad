/*
 * Installs the build into a fresh prefix before each test with cmake --install, then checks what
 * landed there. It expects exactly three files: a program that prints its version, a desktop entry
 * that passes desktop-file-validate and names the program, its icon and the SQLite MIME type, and
 * an icon identical to the one compiled into the program that Qt renders square. Execute runs one
 * process and gathers its exit code and output, Installed lists the tree below the prefix, and
 * DesktopEntry reads the one group of keys the tests look at.
 */
#include "shell/VersionText.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The exitCode of -1 stays for a process that did not finish in time or did not exit normally; out
// and err are then empty.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome Execute(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Outcome run;
    // Two minutes at most; on a timeout or a crash the default Outcome comes back, so a caller
    // sees -1 and no output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // Both streams are read only after the process has finished, and decoded in the local 8-bit
    // encoding.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The files below the prefix, relative to it, sorted.
QStringList Installed(const QString &prefix)
{
    QStringList files;
    QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(prefix).relativeFilePath(it.next());
    // Sorted because the iterator's order is not defined.
    files.sort();
    return files;
}

// The keys of the [Desktop Entry] group.
QMap<QString, QString> DesktopEntry(const QString &path)
{
    QFile file(path);
    QMap<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    // The file is opened in text mode, so "\r\n" has become "\n". Lines before any group header
    // are skipped because inGroup starts false.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Every header switches the flag, so the keys of any later group, such as a desktop
        // action, are left out.
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

class Install : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both macros are string literals given at compile time. A failed install stops the test
        // before its body runs and prints the output of cmake.
        const Outcome install = Execute(QStringLiteral(CORVANE_CMAKE_COMMAND),
                                        {"--install", CORVANE_BUILD_DIR, "--prefix", prefix()});
        ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    }

    // Each test gets its own fixture, and so its own TestFolder and an empty prefix.
    QString prefix() const { return folder.file("usr"); }
    QString at(const QString &relative) const { return prefix() + u'/' + relative; }

    TestFolder folder;
};

} // namespace

TEST_F(Install, YieldsTheProgramItsDesktopEntryAndItsIcon)
{
    // An exact list: any extra installed file fails the test.
    EXPECT_EQ(Installed(prefix()),
              QStringList({"bin/SQLite-Corvanedb", "share/applications/SQLite-Corvanedb.desktop",
                           "share/icons/hicolor/scalable/apps/SQLite-Corvanedb.svg"}));
}

TEST_F(Install, TheInstalledProgramRuns)
{
    const QString program = at("bin/SQLite-Corvanedb");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const Outcome version = Execute(program, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "SQLite-Corvanedb " + GetVersionText(4) + "\n");
}

TEST_F(Install, TheDesktopEntryStartsTheProgramForSQLiteFiles)
{
    const QString path = at("share/applications/SQLite-Corvanedb.desktop");
    const QMap<QString, QString> entry = DesktopEntry(path);
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "SQLite-Corvanedb");
    // The first word of Exec is the bare program name, found through PATH, and %f passes one file
    // to it.
    EXPECT_EQ(entry.value("Exec").section(u' ', 0, 0), "SQLite-Corvanedb");
    EXPECT_TRUE(entry.value("Exec").contains("%f"));
    EXPECT_EQ(entry.value("Icon"), "SQLite-Corvanedb");
    const QStringList categories = entry.value("Categories").split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(categories.contains("Development")) << entry.value("Categories").toStdString();
    EXPECT_TRUE(categories.contains("Database")) << entry.value("Categories").toStdString();
    EXPECT_TRUE(entry.value("MimeType").split(u';').contains("application/vnd.sqlite3"));

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is not installed (tools/setup.sh)";
    const Outcome check = Execute(validator, {path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The validator must stay silent, not even printing hints.
    EXPECT_EQ(check.out + check.err, "");
}

// The theme's icon is the drawing the window shows, and it renders.
TEST_F(Install, TheIconIsTheWindowsDrawing)
{
    const QString path = at("share/icons/hicolor/scalable/apps/SQLite-Corvanedb.svg");
    QFile installed(path);
    // A path beginning ":/" reads from the Qt resources compiled into the test.
    QFile compiled(":/icons/SQLite-Corvanedb.svg");
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), compiled.readAll());

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "svg");
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    // A scalable app icon renders square.
    EXPECT_EQ(image.width(), image.height());
}
