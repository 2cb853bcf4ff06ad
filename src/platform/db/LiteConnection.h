#pragma once

#include "platform/db/LongRun.h"
#include "platform/db/MapRules.h"
#include "platform/db/Statement.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class OpenDatabaseRegistration;
struct sqlite3;
struct SqliteApi;
class TDataSet;
class RowStore;

enum class TLiteJournalMode { jmDelete, jmTruncate, jmPersist, jmMemory, jmWAL, jmOff };
enum class TLiteLockingMode { lmNormal, lmExclusive };

struct TLiteConnectionOptions
{
    TLiteJournalMode JournalMode = TLiteJournalMode::jmWAL;
    TLiteLockingMode LockingMode = TLiteLockingMode::lmNormal;
    bool ForceCreateDatabase = true;  // create a missing file on Open
    bool UseUnicode = false;          // text columns as wide strings / wide memos
    bool Direct = true;               // true: the linked engine; false: ClientLibrary
};

// One connection to one SQLite database file.
//
// Open: loads the engine (linked, or ClientLibrary by absolute path), opens the
// file read-write with a private cache and URI names (creating it only while
// ForceCreateDatabase), reads the schema once so a non-database fails, sends
// locking_mode, synchronous OFF, journal_mode, sets busy timeout 0, sends
// read_uncommitted false and foreign_keys ON, registers the collation UniNoCase
// and the progress handler that watches long runs, then runs AfterConnect.
// Any failure closes the handle again and throws EDatabaseError with the
// engine's text. An empty Database is refused. While open, the files of its
// databases are refused to every other reader and writer of the program
// (platform/core/OpenDatabaseFiles.h).
class TLiteConnection : public QObject
{
    Q_OBJECT

public:
    explicit TLiteConnection(QObject *parent = nullptr);
    ~TLiteConnection() override;

    QString Database() const { return m_database; }
    void SetDatabase(const QString &database);
    QString ClientLibrary() const { return m_clientLibrary; }
    void SetClientLibrary(const QString &path) { m_clientLibrary = path; }

    TLiteConnectionOptions Options;
    TDAMapRules DataTypeMap;   // rules by result-column name, for every dataset

    void Open();
    void Close();              // closes its datasets first (their AfterClose runs)
    bool Connected() const;

    bool InTransaction() const;          // the engine is out of autocommit mode, read afresh
    void Commit();                       // sends COMMIT
    void Rollback();                     // sends ROLLBACK
    // Runs every statement of the text, or the one it may hold.
    void ExecSQL(const QString &sql, TStatementScope scope = TStatementScope::AllStatements);

    // Names of the main database's tables (views excluded unless !OnlyTables),
    // ordered by name in binary collation; a name in need of quoting comes in
    // square brackets.
    void GetTableNames(QStringList &list, bool AllTables = true, bool OnlyTables = true);
    void GetFieldNames(const QString &tableName, QStringList &list);

    // Writes a consistent copy of the database into `target`, a file that does
    // not exist or is empty, through an engine connection of its own (VACUUM
    // INTO). It works while this connection is closed, and the copy holds every
    // committed change, also one that another connection's older read still
    // keeps in the write-ahead log, where a copy of the file would miss it.
    // A missing database file is not created. Throws EDatabaseError.
    void CopyDatabaseTo(const QString &target) const;

    std::function<void()> AfterConnect;

    // Who hears of long runs of the datasets' statements; nullptr: nobody.
    void SetLongRunObserver(TLongRunObserver *observer) { m_longRunObserver = observer; }
    // The clock that long runs go by; an empty one: the system's monotonic clock.
    void SetLongRunClock(TLongRunClock clock);
    // Stops the statement that runs now, as the engine's interrupt does: it
    // fails with "interrupted". Inside a dataset's run, a run of many
    // statements also stops before its next one, with the same failure;
    // inside a command's ActScope, also the run that the command is still
    // to start stops before its first statement. Does nothing without a
    // connection.
    void Interrupt();

private:
    // When the next turn of the window is due, and whether Esc came: a
    // run's own, or those of the command that the run belongs to.
    struct RunClock
    {
        qint64 nextTickNs = 0;
        bool interrupted = false;
    };

public:
    // Held by a command of the user's (a click, a key) that may start a run,
    // from the command's first step until its run is over, and ended before
    // the command shows a box. The window's turns count from the command,
    // not from the run: the program's own work on a long text before the run
    // (taking, checking and joining it) is part of the user's wait, and gets
    // its turns through a RunScope without rows. Inside another command's
    // scope it adds nothing.
    class ActScope
    {
    public:
        explicit ActScope(TLiteConnection &connection);
        ~ActScope();
        ActScope(const ActScope &) = delete;
        ActScope &operator=(const ActScope &) = delete;

        // The command goes on without the clock: a run it starts later
        // counts from its own start, and no Esc is kept for it.
        void End();

    private:
        friend class TLiteConnection;
        TLiteConnection &m_connection;
        RunClock m_clock;
        bool m_holding = false;
    };

    // A dataset reads its rows inside one of these, `rows` being where they
    // go; the program's own passes over a long text go inside one without
    // rows. A run inside another one belongs to the outer run.
    class RunScope
    {
    public:
        RunScope(TLiteConnection &connection, const RowStore &rows);
        explicit RunScope(TLiteConnection &connection);
        ~RunScope();
        RunScope(const RunScope &) = delete;
        RunScope &operator=(const RunScope &) = delete;

        // Called as each statement of the run is about to run. The engine
        // looks at the clock only within a statement, and a script of short
        // statements never gets that far: here the observer gets its tick
        // too, on the same clock, and a run that was interrupted meanwhile
        // ends with the engine's own failure, before the statement runs.
        void StatementBegins();
        // For a pass of the program's own over a long text, to call between
        // blocks of its work: the observer gets its tick when one is due.
        // Cheap enough to call every few thousand characters.
        std::function<void()> Turn();

    private:
        friend class TLiteConnection;
        TLiteConnection &m_connection;
        const RowStore *m_rows;
        RunClock m_ownClock;
        RunClock *m_clock = &m_ownClock;
        bool m_ticked = false;
        bool m_outermost = false;
    };

    // For the datasets of this layer.
    sqlite3 *Handle() const { return m_db; }
    const SqliteApi &Api() const;
    void RegisterDataSet(TDataSet *dataSet);
    void UnregisterDataSet(TDataSet *dataSet);

signals:
    void connectedChanged(bool connected);

private:
    // The observer's tick, once the run's clock says it is due.
    void TickWhenDue();
    static int Progress(void *connection);
    qint64 Now() const;
    QStringList EngineFiles() const;

    QString m_database;
    QString m_clientLibrary;
    sqlite3 *m_db = nullptr;
    std::shared_ptr<const SqliteApi> m_api;
    std::unique_ptr<OpenDatabaseRegistration> m_files;
    QList<TDataSet *> m_dataSets;
    TLongRunObserver *m_longRunObserver = nullptr;
    TLongRunClock m_longRunClock;
    ActScope *m_act = nullptr;
    RunScope *m_run = nullptr;
    bool m_inTick = false;
};
