#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct SqliteApi;

// One prepared statement, finalized when it goes out of scope. Failures throw
// EDatabaseError with the engine's message.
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

// Throws the engine's current message for `db` (or the text of `rc`).
[[noreturn]] void ThrowEngineError(const SqliteApi &api, sqlite3 *db, int rc);

// Runs every statement of `sql` in order, each to its end.
void ExecuteAll(const SqliteApi &api, sqlite3 *db, const QString &sql);

// An identifier in double quotes with inner quotes doubled: safe in any SQL text.
QString QuoteIdentifier(const QString &name);
