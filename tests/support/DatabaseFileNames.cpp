/*
 * Builds the table of file names a test offers to a command. Each row has a name, whether a file
 * exists under it, and a maker. The maker turns the journal mode, attaches, links or copies as
 * needed, and returns the offered path, the expected refusal and the database whose locks must
 * hold. The rows are built once in a function-local static, and companion rows for -wal, -shm and
 * -journal are appended for both the main and the attached database. FactsOf reads stat data to
 * tell whether a file was written. LocksKept has two child processes bracket 100 rows written
 * here, to see whether this connection still holds its locks.
 */
#include "support/DatabaseFileNames.h"

#include "platform/db/LiteConnection.h"
#include "support/AnotherProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Attached = QStringLiteral("attached");

// Joins name onto the folder of database. For a bare file name QFileInfo::path gives ".", so the
// result is then relative.
QString Beside(const QString &database, const QString &name)
{
    return QFileInfo(database).path() + QLatin1Char('/') + name;
}

QString FileName(const QString &database)
{
    return QFileInfo(database).fileName();
}

// Puts `schema` into `mode` and writes to it, so that the files of the mode
// are there: "-wal" and "-shm" with WAL, a kept "-journal" with PERSIST, and
// none with DELETE.
void TurnTo(TLiteConnection &connection, const QString &schema, const char *mode)
{
    // Schema and mode are spliced in unquoted, so both must be plain words such as main or
    // attached. CREATE TABLE IF NOT EXISTS lets a second turn of the same schema insert again
    // without failing.
    connection.ExecSQL(
        QStringLiteral("PRAGMA %1.journal_mode = %2; CREATE TABLE IF NOT EXISTS %1.turned(x);"
                       "INSERT INTO %1.turned VALUES (1);")
            .arg(schema, QLatin1String(mode)));
}

// Another database beside `database`, attached as "attached" in `mode`.
QString Attach(TLiteConnection &connection, const QString &database, const char *mode)
{
    // Always the same file under the fixed schema name "attached", which one connection can hold
    // only once at a time.
    const QString attached = Beside(database, "attached.db3");
    connection.ExecSQL(QStringLiteral("ATTACH '%1' AS %2").arg(attached, Attached));
    TurnTo(connection, Attached, mode);
    return attached;
}

// The offered path may differ from the database, as with links, but the refusal names the
// database.
OfferedName TheDatabase(const QString &path, const QString &database)
{
    return {path, RefusalOfTheDatabase(database), database};
}

OfferedName ItsFile(const QString &path, const char *suffix, const QString &database)
{
    return {path, RefusalOfItsFile(suffix, database), database};
}

// An empty refusal marks a file to be read and written like any other, yet its database is kept so
// that its locks can still be checked.
OfferedName AnyFile(const QString &path, const QString &database)
{
    return {path, {}, database};
}

// A file the engine keeps beside a database, by its name's suffix: there, in a
// journal mode that keeps it, or not made yet.
struct Companion
{
    // Row name when the companion belongs to the main database; the next field names the attached
    // one's row.
    const char *ofTheMain;
    const char *ofTheAttached;
    // Appended to the database path, as the engine names its companion files.
    const char *suffix;
    // Journal mode turned before offering; DELETE means the companion is not there yet.
    const char *mode;
};

// Six companions, each giving one row for the main database and one for the attached, so twelve
// rows follow the hand-written ones.
const Companion Companions[] = {
    {"ItsWal", "TheAttachedsWal", "-wal", "WAL"},
    {"ItsShm", "TheAttachedsShm", "-shm", "WAL"},
    {"ItsJournal", "TheAttachedsJournal", "-journal", "PERSIST"},
    // The engine makes these when it needs them and takes over what is there.
    {"ItsWalNotYetMade", "TheAttachedsWalNotYetMade", "-wal", "DELETE"},
    {"ItsShmNotYetMade", "TheAttachedsShmNotYetMade", "-shm", "DELETE"},
    {"ItsJournalNotYetMade", "TheAttachedsJournalNotYetMade", "-journal", "DELETE"},
};

bool KeptIn(const char *mode)
{
    // Only DELETE leaves no companion file, so it alone makes exists false; WAL keeps -wal and
    // -shm, and PERSIST keeps -journal.
    return QLatin1String(mode) != QLatin1String("DELETE");
}

DatabaseFileName OfTheMain(const Companion &c)
{
    // The lambda captures the Companion by value, and its strings are literals, so the maker stays
    // valid after this call returns.
    return {c.ofTheMain, KeptIn(c.mode), [c](TLiteConnection &connection, const QString &database) {
                TurnTo(connection, QStringLiteral("main"), c.mode);
                return ItsFile(database + c.suffix, c.suffix, database);
            }};
}

DatabaseFileName OfTheAttached(const Companion &c)
{
    return {c.ofTheAttached, KeptIn(c.mode),
            [c](TLiteConnection &connection, const QString &database) {
                // Here both the offered companion and the refusal belong to the attached file, not
                // the main database, and schema points LocksKept at "attached".
                const QString attached = Attach(connection, database, c.mode);
                OfferedName offered = ItsFile(attached + c.suffix, c.suffix, attached);
                offered.schema = Attached;
                return offered;
            }};
}

// `rows`, then each companion of the main database and of the attached one.
std::vector<DatabaseFileName> WithCompanions(std::vector<DatabaseFileName> rows)
{
    for (const Companion &companion : Companions) {
        rows.push_back(OfTheMain(companion));
        rows.push_back(OfTheAttached(companion));
    }
    return rows;
}

} // namespace

QString RefusalOfTheDatabase(const QString &database)
{
    return QStringLiteral("It is the open database \"%1\".").arg(database);
}

QString RefusalOfItsFile(const char *suffix, const QString &database)
{
    return QStringLiteral("It is the \"%1\" file of the open database \"%2\".")
        .arg(QLatin1String(suffix), database);
}

const std::vector<DatabaseFileName> &DatabaseFileNames()
{
    // Built on the first call only. The makers are stored, not run, so each test creates its files
    // by calling make on its own connection.
    static const std::vector<DatabaseFileName> names = WithCompanions({
        {"TheDatabase", true,
         [](TLiteConnection &, const QString &database) {
             return TheDatabase(database, database);
         }},
        {"ItsJournalNotYetMadeThroughALinkedFolder", false,
         [](TLiteConnection &connection, const QString &database) {
             // DELETE mode removes any -journal, so the name offered below does not exist yet.
             TurnTo(connection, QStringLiteral("main"), "DELETE");
             // On POSIX this makes a symbolic link named linked to the database's own folder, so
             // linked/<name>-journal reaches the companion's place by another route.
             QFile::link(QFileInfo(database).path(), Beside(database, "linked"));
             return ItsFile(Beside(database, "linked/" + FileName(database) + "-journal"),
                            "-journal", database);
         }},
        {"ItsWalNotYetMadeThroughDotDot", false,
         [](TLiteConnection &connection, const QString &database) {
             TurnTo(connection, QStringLiteral("main"), "DELETE");
             // The sub folder must exist for "sub/.." to resolve; the name then spells the -wal
             // path with a detour.
             QDir().mkdir(Beside(database, "sub"));
             return ItsFile(Beside(database, "sub/../" + FileName(database) + "-wal"), "-wal",
                            database);
         }},
        // A write through the link would make the file the link names.
        {"ALinkToItsShmNotYetMade", false,
         [](TLiteConnection &connection, const QString &database) {
             TurnTo(connection, QStringLiteral("main"), "DELETE");
             // The link's target is relative, so it resolves in the database's folder to the -shm
             // name. In DELETE mode that name does not exist, so the link dangles and exists is
             // false.
             const QString link = Beside(database, "notes.sql");
             ::symlink(QFile::encodeName(FileName(database) + "-shm").constData(),
                       QFile::encodeName(link).constData());
             return ItsFile(link, "-shm", database);
         }},
        {"ASymbolicLinkToIt", true,
         [](TLiteConnection &, const QString &database) {
             const QString link = Beside(database, "link.bin");
             // A symbolic link to the database is refused as the database itself, and the refusal
             // names the database, not the link.
             QFile::link(database, link);
             return TheDatabase(link, database);
         }},
        {"AHardLinkToIt", true,
         [](TLiteConnection &, const QString &database) {
             // A hard link shares the database's inode, so no comparison of paths can tell it from
             // the database.
             const QString link = Beside(database, "hard.bin");
             ::link(QFile::encodeName(database).constData(), QFile::encodeName(link).constData());
             return TheDatabase(link, database);
         }},
        {"TheAttachedDatabase", true,
         [](TLiteConnection &connection, const QString &database) {
             // Attached in DELETE mode, so it has no companion files when offered.
             const QString attached = Attach(connection, database, "DELETE");
             OfferedName offered = TheDatabase(attached, attached);
             offered.schema = Attached;
             return offered;
         }},
        {"ACopyOfIt", true,
         [](TLiteConnection &connection, const QString &database) {
             const QString copy = Beside(database, "copy.db3");
             // A copy is another file with the same contents, so it is accepted, yet the main
             // database's locks must still hold afterwards.
             connection.CopyDatabaseTo(copy);
             return AnyFile(copy, database);
         }},
        // Its companion's name, but in another folder.
        {"ACopyUnderItsJournalsNameElsewhere", true,
         [](TLiteConnection &connection, const QString &database) {
             QDir().mkdir(Beside(database, "elsewhere"));
             // Same file name as the main database's -journal, so only the folder tells it apart.
             const QString copy = Beside(database, "elsewhere/" + FileName(database) + "-journal");
             connection.CopyDatabaseTo(copy);
             return AnyFile(copy, database);
         }},
        // The companion's name of a database that is not open.
        {"ACopyUnderAnotherDatabasesJournalsName", true,
         [](TLiteConnection &connection, const QString &database) {
             // another.db3 is never opened, so this -journal name belongs to no open database.
             const QString copy = Beside(database, "another.db3-journal");
             connection.CopyDatabaseTo(copy);
             return AnyFile(copy, database);
         }},
    });
    return names;
}

FileFacts FactsOf(const QString &path)
{
    // A failed stat, for a missing file or a dangling link, returns the default FileFacts with
    // exists false. stat follows links, so a link reports its target's facts.
    struct stat facts{};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    // Modification time in nanoseconds, for example 2 s and 5 ns give 2000000005, so writes within
    // the same second still show a difference.
    return {true, facts.st_ino, facts.st_size,
            facts.st_mtim.tv_sec * 1000000000LL + facts.st_mtim.tv_nsec};
}

::testing::AssertionResult LocksKept(TLiteConnection &connection, const QString &database,
                                     const QString &schema)
{
    // The table is made through this connection first. The children open the database file
    // directly, so they see it as kept in their own main schema.
    connection.ExecSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.kept(x)").arg(schema));
    const QString first = RunInAnotherProgram(
        database, "INSERT INTO kept VALUES ('first'); SELECT count(*) FROM kept");
    // Writes the rows 1 to 100 through this connection, between the two children's inserts.
    connection.ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < 100) INSERT INTO %1.kept SELECT i FROM n")
                           .arg(schema));
    const QString last = RunInAnotherProgram(
        database, "INSERT INTO kept VALUES ('last'); SELECT count(*) FROM kept");
    // 1 is the first child's count right after its own insert; 102 is that row plus the 100 plus
    // the last child's own row.
    if (first == "1" && last == "102")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "another program saw " << first.toStdString() << " and then " << last.toStdString()
           << " rows, where 1 and then 102 were written";
}
