#include "support/DatabaseFileNames.h"

#include "platform/db/LiteConnection.h"
#include "support/AnotherProgram.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Beside(const QString &database, const QString &name)
{
    return QFileInfo(database).path() + QLatin1Char('/') + name;
}

} // namespace

const std::vector<DatabaseFileName> &DatabaseFileNames()
{
    static const std::vector<DatabaseFileName> names = {
        {"TheDatabase", true, [](TLiteConnection &, const QString &database) { return database; }},
        {"ItsWal", true,
         [](TLiteConnection &, const QString &database) { return database + "-wal"; }},
        {"ItsShm", true,
         [](TLiteConnection &, const QString &database) { return database + "-shm"; }},
        {"ItsJournal", true,
         [](TLiteConnection &connection, const QString &database) {
             connection.ExecSQL("PRAGMA journal_mode = PERSIST; CREATE TABLE journaled(x);");
             return database + "-journal";
         }},
        {"ASymbolicLinkToIt", true,
         [](TLiteConnection &, const QString &database) {
             const QString link = Beside(database, "link.bin");
             QFile::link(database, link);
             return link;
         }},
        {"AHardLinkToIt", true,
         [](TLiteConnection &, const QString &database) {
             const QString link = Beside(database, "hard.bin");
             ::link(QFile::encodeName(database).constData(), QFile::encodeName(link).constData());
             return link;
         }},
        {"ACopyOfIt", false,
         [](TLiteConnection &connection, const QString &database) {
             const QString copy = Beside(database, "copy.db3");
             connection.CopyDatabaseTo(copy);
             return copy;
         }},
    };
    return names;
}

FileFacts FactsOf(const QString &path)
{
    struct stat facts{};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    return {true, facts.st_ino, facts.st_size,
            facts.st_mtim.tv_sec * 1000000000LL + facts.st_mtim.tv_nsec};
}

::testing::AssertionResult LocksKept(TLiteConnection &connection, const QString &database)
{
    connection.ExecSQL("CREATE TABLE IF NOT EXISTS kept(x)");
    const QString first = RunInAnotherProgram(
        database, "INSERT INTO kept VALUES ('first'); SELECT count(*) FROM kept");
    connection.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                       " WHERE i < 100) INSERT INTO kept SELECT i FROM n");
    const QString last = RunInAnotherProgram(
        database, "INSERT INTO kept VALUES ('last'); SELECT count(*) FROM kept");
    if (first == "1" && last == "102")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "another program saw " << first.toStdString() << " and then " << last.toStdString()
           << " rows, where 1 and then 102 were written";
}
