#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct SqliteApi;

// How much of an SQL text one call runs. The user's own SQL runs as typed,
// every statement of it. SQL that the program builds around a name read from
// the database runs as exactly one statement: a text that goes on after it is
// refused before anything runs, so a name the quoting let through can never
// bring a statement of its own.
enum class TStatementScope { AllStatements, OneStatement };

// The refusal of a text with more than one statement where only one may run.
extern const QString MoreThanOneStatementMessage;

// One prepared statement, finalized when it goes out of scope. Failures throw
// EDatabaseError with the engine's message. The text is the program's own and
// must hold this one statement only (see TStatementScope).
class Statement
{
public:
    Statement(const SqliteApi &api, sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *Handle() const { return m_stmt; }
    void Bind(int index, const QVariant &value); // 1-based; QVariant kinds as in RowStore
    bool Step();                                 // true while a row is there
    void RunToEnd();
    QVariant Column(int column) const;

private:
    const SqliteApi &m_api;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Binds `value` to the parameter `index` (1-based) of `stmt`; QVariant kinds
// as in RowStore. Throws the engine's message when the engine refuses.
void BindValue(const SqliteApi &api, sqlite3 *db, sqlite3_stmt *stmt, int index,
               const QVariant &value);

// Throws the engine's current message for `db` (or the text of `rc`).
[[noreturn]] void ThrowEngineError(const SqliteApi &api, sqlite3 *db, int rc);

// Runs the statements of `sql` in order, each to its end: all of them, or
// the one statement that the text may hold.
void ExecuteAll(const SqliteApi &api, sqlite3 *db, const QString &sql,
                TStatementScope scope = TStatementScope::AllStatements);

// Prepares the next statement of the UTF-8 text [tail, end), passing over
// blanks, comments and lone semicolons, and moves `tail` behind it; nullptr
// when no statement is left. The caller finalizes the statement.
sqlite3_stmt *PrepareNext(const SqliteApi &api, sqlite3 *db, const char *&tail, const char *end);

// Throws MoreThanOneStatementMessage when [tail, end) holds anything but
// blanks, comments and semicolons.
void RefuseFurtherStatements(const SqliteApi &api, sqlite3 *db, const char *tail, const char *end);

// An identifier in double quotes with inner quotes doubled: safe in any SQL text.
QString QuoteIdentifier(const QString &name);
