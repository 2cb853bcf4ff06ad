#include "platform/db/LiteConnection.h"

#include "platform/core/Exception.h"
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/db/LiteQuery.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

#include <chrono>
#include <utility>

namespace {

// "UniNoCase": both texts upper-cased (full Unicode case mapping of Qt), then
// compared by UTF-16 code units.
int UniNoCaseCompare(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    // The engine hands over byte counts, not terminated strings, so the sizes must go to fromUtf8.
    const QString a = QString::fromUtf8(static_cast<const char *>(left), leftSize).toUpper();
    const QString b = QString::fromUtf8(static_cast<const char *>(right), rightSize).toUpper();
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    // Only the sign counts, so QString's difference is folded to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

const char *JournalModeName(TLiteJournalMode mode)
{
    switch (mode) {
    case TLiteJournalMode::jmDelete:
        return "DELETE";
    case TLiteJournalMode::jmTruncate:
        return "TRUNCATE";
    case TLiteJournalMode::jmPersist:
        return "PERSIST";
    case TLiteJournalMode::jmMemory:
        return "MEMORY";
    case TLiteJournalMode::jmWAL:
        return "WAL";
    case TLiteJournalMode::jmOff:
        return "OFF";
    }
    // Reached only for a value outside the enum's six cases.
    return "WAL";
}

// Names that are not plain identifiers come in square brackets.
QString ListedName(const QString &name)
{
    // Built once for all calls. "Orders_2" is kept as it is, while "Order Items" becomes "[Order
    // Items]" and "2nd" becomes "[2nd]".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch() ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

TLiteConnection::TLiteConnection(QObject *parent) : QObject(parent) {}

TLiteConnection::~TLiteConnection()
{
    // A destructor must not throw, so a failure while closing is swallowed.
    try {
        Close();
    } catch (...) {
    }
    // A dataset that outlives the connection loses its pointer here, so its own destructor does
    // not unregister itself from a destroyed object.
    for (TDataSet *dataSet : std::as_const(m_dataSets))
        if (auto *lite = qobject_cast<TLiteDataSet *>(dataSet))
            lite->m_connection = nullptr;
}

void TLiteConnection::SetDatabase(const QString &database)
{
    // Setting the same name keeps the connection open. A new name closes the connection first, so
    // the handle never belongs to a file other than m_database.
    if (database == m_database)
        return;
    Close();
    m_database = database;
}

bool TLiteConnection::Connected() const
{
    return m_db != nullptr;
}

const SqliteApi &TLiteConnection::Api() const
{
    // m_api is set only by a successful Open, so this throws before the first one.
    if (!m_api)
        throw EDatabaseError(QStringLiteral("Database not connected."));
    return *m_api;
}

void TLiteConnection::Open()
{
    if (m_db)
        return;
    // An empty name would make the engine open a private temporary database whose
    // work is lost when it closes: refuse it instead.
    if (m_database.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No database file name given."));

    // The shared_ptr is kept in m_api so the engine's functions stay available for as long as the
    // handle needs them.
    std::shared_ptr<const SqliteApi> api =
        Options.Direct ? LinkedSqliteApi() : LoadSqliteApi(m_clientLibrary);

    // One thread uses a connection: the engine need not lock around every call.
    int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    // Without the CREATE flag, opening a missing file fails instead of making an empty database.
    if (Options.ForceCreateDatabase)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    // open_v2 may hand back a handle even when it fails, which is why the catch below closes db
    // whatever rc was.
    const int rc = api->open_v2(m_database.toUtf8().constData(), &db, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            ThrowEngineError(*api, db, rc);
        // Read the schema before any pragma can write to the file: a file that
        // is not a database fails here untouched.
        Statement(*api, db, QStringLiteral("SELECT name FROM sqlite_master WHERE 0")).RunToEnd();
        ExecuteAll(*api, db,
                   QStringLiteral("PRAGMA locking_mode = %1")
                       .arg(Options.LockingMode == TLiteLockingMode::lmExclusive
                                ? QLatin1String("EXCLUSIVE")
                                : QLatin1String("NORMAL")));
        ExecuteAll(*api, db, QStringLiteral("PRAGMA synchronous = OFF"));
        ExecuteAll(*api, db,
                   QStringLiteral("PRAGMA journal_mode = %1")
                       .arg(QLatin1String(JournalModeName(Options.JournalMode))));
        // A timeout of 0 means a database locked by another connection fails at once instead of
        // waiting.
        api->busy_timeout(db, 0);
        ExecuteAll(*api, db, QStringLiteral("PRAGMA read_uncommitted = false"));
        ExecuteAll(*api, db, QStringLiteral("PRAGMA foreign_keys = ON"));
        const int crc = api->create_collation_v2(db, "UniNoCase", SQLITE_UTF8, nullptr,
                                                 &UniNoCaseCompare, nullptr);
        if (crc != SQLITE_OK)
            ThrowEngineError(*api, db, crc);
        // The engine calls Progress every LongRunProgressSteps steps of a statement, with this
        // connection as its argument.
        api->progress_handler(db, LongRunProgressSteps, &TLiteConnection::Progress, this);
    } catch (...) {
        // m_db is still null here, so after any failure Connected stays false and nothing is half
        // set.
        api->close_v2(db);
        throw;
    }
    m_db = db;
    m_api = std::move(api);
    // The registry asks EngineFiles each time it needs to know which files are open. Close drops
    // the registration again.
    m_files = std::make_unique<OpenDatabaseRegistration>([this] { return EngineFiles(); });
    emit connectedChanged(true);
    // This runs after connectedChanged. If it throws, the connection stays open.
    if (AfterConnect)
        AfterConnect();
}

void TLiteConnection::Close()
{
    if (!m_db)
        return;
    // Copy: a dataset's close event may register or unregister datasets.
    const QList<TDataSet *> dataSets = m_dataSets;
    for (TDataSet *dataSet : dataSets)
        if (m_dataSets.contains(dataSet))
            dataSet->Close();
    // The handle is closed only after every dataset has closed.
    m_api->close_v2(m_db);
    m_db = nullptr;
    m_files.reset();
    emit connectedChanged(false);
}

// The files the engine has open, as it names them (links resolved): the
// main database and those attached by the user's SQL; a temporary or
// in-memory one has no name.
QStringList TLiteConnection::EngineFiles() const
{
    QStringList files;
    if (!m_db)
        return files;
    const auto add = [&](const char *schema) {
        const char *name = m_api->db_filename(m_db, schema);
        if (name && *name)
            files << QString::fromUtf8(name);
    };
    // Some engine libraries lack db_name. In that case only the main database is reported.
    if (!m_api->db_name) {
        add("main");
        return files;
    }
    // Schemas are asked for by index until the engine returns null. The temp schema has no file
    // name, so the check in add drops it.
    for (int i = 0; const char *schema = m_api->db_name(m_db, i); ++i)
        add(schema);
    return files;
}

bool TLiteConnection::InTransaction() const
{
    // get_autocommit returns 0 only between a BEGIN and its COMMIT or ROLLBACK.
    return m_db && m_api->get_autocommit(m_db) == 0;
}

void TLiteConnection::Commit()
{
    ExecSQL(QStringLiteral("COMMIT"));
}

void TLiteConnection::Rollback()
{
    ExecSQL(QStringLiteral("ROLLBACK"));
}

void TLiteConnection::ExecSQL(const QString &sql, TStatementScope scope)
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Database not connected."));
    ExecuteAll(*m_api, m_db, sql, scope);
}

void TLiteConnection::Interrupt()
{
    if (!m_db)
        return;
    // Between two statements the engine would forget it: the next statement
    // to begin clears its flag.
    if (m_run)
        m_run->m_clock->interrupted = true;
    else if (m_act)
        m_act->m_clock.interrupted = true;
    // The engine's own interrupt stops the statement running now.
    m_api->interrupt(m_db);
}

void TLiteConnection::SetLongRunClock(TLongRunClock clock)
{
    m_longRunClock = std::move(clock);
}

qint64 TLiteConnection::Now() const
{
    // A clock set through SetLongRunClock replaces the steady clock.
    if (m_longRunClock)
        return m_longRunClock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int TLiteConnection::Progress(void *connection)
{
    // Always returns 0, so the engine never aborts through the progress handler. Stopping a run
    // goes through Interrupt.
    static_cast<TLiteConnection *>(connection)->TickWhenDue();
    return 0;
}

void TLiteConnection::TickWhenDue()
{
    RunScope *run = m_run;
    // Outside a dataset's run, and while the observer itself is busy, the
    // engine goes on undisturbed.
    if (!run || m_inTick || !m_longRunObserver)
        return;
    // The first tick comes LongRunDelayMs after the run or command begins.
    if (Now() < run->m_clock->nextTickNs)
        return;
    // This records that at least one tick happened, so LongRunEnded is sent only for runs the
    // observer heard about.
    run->m_ticked = true;
    m_inTick = true;
    try {
        m_longRunObserver->LongRunTick(run->m_rows ? run->m_rows->Count() : 0);
    } catch (...) {
        // Nothing may unwind through the engine.
    }
    m_inTick = false;
    // The next tick is counted from when the observer returns, so a slow observer does not get
    // ticks back to back.
    run->m_clock->nextTickNs = Now() + NanosecondsOf(LongRunTickMs);
}

TLiteConnection::ActScope::ActScope(TLiteConnection &connection) : m_connection(connection)
{
    // A nested command leaves m_holding false, so its End and destructor leave the outer command's
    // scope in place.
    if (m_connection.m_act)
        return;
    m_clock.nextTickNs = m_connection.Now() + NanosecondsOf(LongRunDelayMs);
    m_connection.m_act = this;
    m_holding = true;
}

TLiteConnection::ActScope::~ActScope()
{
    End();
}

void TLiteConnection::ActScope::End()
{
    if (!m_holding)
        return;
    // No run may still point at this clock once m_act is cleared.
    Q_ASSERT(!m_connection.m_run || m_connection.m_run->m_clock != &m_clock);
    m_connection.m_act = nullptr;
    m_holding = false;
}

TLiteConnection::RunScope::RunScope(TLiteConnection &connection, const RowStore &rows)
    : RunScope(connection)
{
    m_rows = &rows;
}

// Only the first RunScope on the connection is the outermost one. Nested scopes change nothing,
// and their destructors do nothing.
TLiteConnection::RunScope::RunScope(TLiteConnection &connection)
    : m_connection(connection), m_rows(nullptr), m_outermost(connection.m_run == nullptr)
{
    if (!m_outermost)
        return;
    // Sharing the command's clock makes ticks count from the command's start, and it carries over
    // an Esc that came before the run began.
    if (m_connection.m_act)
        m_clock = &m_connection.m_act->m_clock;
    else
        m_ownClock.nextTickNs = m_connection.Now() + NanosecondsOf(LongRunDelayMs);
    m_connection.m_run = this;
}

void TLiteConnection::RunScope::StatementBegins()
{
    // A run inside another belongs to the outer one, clock and interrupt.
    m_connection.TickWhenDue();
    // This checks m_run, the outermost run, not this scope. A nested run therefore stops on the
    // outer run's flag.
    if (m_connection.m_run && m_connection.m_run->m_clock->interrupted)
        throw EDatabaseError(QString::fromUtf8(m_connection.m_api->errstr(SQLITE_INTERRUPT)));
}

std::function<void()> TLiteConnection::RunScope::Turn()
{
    // The lambda captures this, so it must not be called after the RunScope is gone.
    return [this] { m_connection.TickWhenDue(); };
}

TLiteConnection::RunScope::~RunScope()
{
    if (!m_outermost)
        return;
    // m_run is cleared before LongRunEnded, so the observer no longer sees a run.
    m_connection.m_run = nullptr;
    if (m_ticked && m_connection.m_longRunObserver) {
        try {
            m_connection.m_longRunObserver->LongRunEnded();
        } catch (...) {
        }
    }
}

// The AllTables argument is not used.
void TLiteConnection::GetTableNames(QStringList &list, bool, bool OnlyTables)
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Database not connected."));
    list.clear();
    // With binary collation, upper-case names sort before lower-case ones: "B" comes before "a".
    Statement query(*m_api, m_db,
                    OnlyTables ? QStringLiteral("SELECT name FROM main.sqlite_master "
                                                "WHERE type = 'table' ORDER BY name COLLATE BINARY")
                               : QStringLiteral("SELECT name FROM main.sqlite_master "
                                                "WHERE type IN ('table', 'view') "
                                                "ORDER BY name COLLATE BINARY"));
    while (query.Step())
        list.append(ListedName(query.Column(0).toString()));
}

void TLiteConnection::GetFieldNames(const QString &tableName, QStringList &list)
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Database not connected."));
    list.clear();
    Statement query(*m_api, m_db,
                    QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    query.Bind(1, QVariant(tableName));
    while (query.Step())
        list.append(ListedName(query.Column(0).toString()));
    if (list.isEmpty())
        throw EDatabaseError(QStringLiteral("no such table: %1").arg(tableName));
}

void TLiteConnection::CopyDatabaseTo(const QString &target) const
{
    if (m_database.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No database file name given."));
    std::shared_ptr<const SqliteApi> api =
        Options.Direct ? LinkedSqliteApi() : LoadSqliteApi(m_clientLibrary);
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    const int rc = api->open_v2(m_database.toUtf8().constData(), &db, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            ThrowEngineError(*api, db, rc);
        // The copy's indexes are built anew and may use the program's collation.
        const int crc = api->create_collation_v2(db, "UniNoCase", SQLITE_UTF8, nullptr,
                                                 &UniNoCaseCompare, nullptr);
        if (crc != SQLITE_OK)
            ThrowEngineError(*api, db, crc);
        // The target is bound as a parameter, so a file name with quotes or spaces needs no
        // escaping.
        Statement vacuum(*api, db, QStringLiteral("VACUUM INTO ?1"));
        vacuum.Bind(1, QVariant(target));
        vacuum.RunToEnd();
    } catch (...) {
        api->close_v2(db);
        throw;
    }
    // The handle is closed on success too. The catch above covers only failures.
    api->close_v2(db);
}

void TLiteConnection::RegisterDataSet(TDataSet *dataSet)
{
    // Registering the same dataset twice leaves a single entry.
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void TLiteConnection::UnregisterDataSet(TDataSet *dataSet)
{
    m_dataSets.removeAll(dataSet);
}
