#include "support/MainWindowFixture.h"
#include "support/TextBytes.h"

#include "platform/db/LiteConnection.h"

#include <QDir>
#include <QFileInfo>

using SettingsRoundTrip = MainWindowFixture;

// An INI file kept in Windows-1252, as an older editor leaves it, and a database
// whose name that code page cannot hold: the close must store the name so that
// the next start opens the same file, and keep the rest of the file as it was.
TEST_F(SettingsRoundTrip, ADatabaseNameOutsideTheIniCodePageOpensAgainAtTheNextStart)
{
    const QStringList lines = {
        QStringLiteral("; Einstellungen f\u00FCr den Notizblock"),
        QString(),
        QStringLiteral("[SQLite]"),
        QStringLiteral("DLLembedded = 1"),
        QStringLiteral("Unicode = 0"),
        QString(),
        QStringLiteral("[Data]"),
        QStringLiteral("DefaultFolder = '.\\Data'"),
        QStringLiteral("DatabaseFile = first.db3"),
        QString(),
        QStringLiteral(";End"),
    };
    const QString before = lines.join("\r\n") + "\r\n";
    folder.write("prog/SQLite-Corvanedb.ini", before.toLatin1());
    const QString database = workFolder() + QStringLiteral("/\u0416\u0443\u043A.db3");

    TfrmCorvanemain &first = Start({database});
    ASSERT_TRUE(first.LiteConnection1->Connected()) << dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();

    // Every line but the written ones stays; the file is now UTF-16 with its mark.
    const QByteArray ini = folder.read("prog/SQLite-Corvanedb.ini");
    EXPECT_TRUE(ini.startsWith("\xFF\xFE"));
    QStringList expected = lines;
    expected[4] = "Unicode=0";
    expected[8] = "DatabaseFile=" + database;
    const QString after = expected.join("\r\n") + "\r\n";
    // The sections the file lacked follow its last line.
    EXPECT_TRUE(ini.startsWith(Utf16WithBom(after, false)));

    TfrmCorvanemain &second = Start();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(second.LiteConnection1->Connected());
    EXPECT_EQ(second.LiteConnection1->Database().toStdString(), database.toStdString());
    // No second database was made under a damaged name.
    EXPECT_EQ(QDir(workFolder()).entryList({"*.db3"}, QDir::Files).join("|").toStdString(),
              QStringLiteral("\u0416\u0443\u043A.db3").toStdString());
}
