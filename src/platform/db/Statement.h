#pragma once

#include "platform/db/RowStore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <string>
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

// The refusal of a text that ends at a NUL character before its first
// statement (`line` counts from 1), or of one that goes on after its one
// statement with a NUL.
QString NulCharacterMessage(int line);

// One prepared statement, finalized when it goes out of scope. Failures throw
// EDatabaseError with the engine's message. The text is the program's own and
// must hold this one statement only (see TStatementScope).
class Statement
{
public:
    // `turn`, when given, is called now and then while a long text is made
    // ready for the engine (see StatementWalk).
    Statement(const SqliteApi &api, sqlite3 *db, const QString &sql,
              const std::function<void()> &turn = {});
    // Takes over a statement that a StatementWalk prepared.
    Statement(const SqliteApi &api, sqlite3 *db, sqlite3_stmt *prepared);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *Handle() const { return m_stmt; }
    // The database stores its texts as UTF-16: ColumnCell reads them, and
    // BindInPlace binds them, in the form that keeps every code unit
    // (StoredText.h).
    void SetUtf16Texts(bool utf16) { m_utf16Texts = utf16; }
    void Bind(int index, const QVariant &value); // 1-based; QVariant kinds as in RowStore
    // Binds a stored value exactly as it is held (a text's bytes are not
    // decoded) and without a copy: the bytes must stay as they are until the
    // statement is finalized.
    void BindInPlace(int index, const RowStore::Cell &cell);
    bool Step(); // true while a row is there
    void RunToEnd();
    // A column of the current row in place, as the engine holds it: valid
    // until the next step.
    RowStore::Cell ColumnCell(int column) const;
    QVariant Column(int column) const; // the cell as a value (RowStore::ToVariant)

private:
    const SqliteApi &m_api;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_utf16Texts = false;
    mutable std::vector<std::string> m_texts; // per column: a UTF-16 text as read
};

// Throws the engine's current message for `db` (or the text of `rc`).
[[noreturn]] void ThrowEngineError(const SqliteApi &api, sqlite3 *db, int rc);

// Runs the statements of `sql` in order, each to its end: all of them, or
// the one statement that the text may hold.
void ExecuteAll(const SqliteApi &api, sqlite3 *db, const QString &sql,
                TStatementScope scope = TStatementScope::AllStatements);

// The one loop over the statements of an SQL text: each Next prepares the
// statement after the last one, passing over blanks, comments and lone
// semicolons. The engine reads a text only up to a NUL character (a UTF-16
// file read as 8-bit text holds one beside every letter): where a prepare
// gives no statement and does not move on, the text ends. What ran before
// stays as it ran; a text that ends so before its first statement held
// nothing to run, and Next throws NulCharacterMessage.
class StatementWalk
{
public:
    // `beganInTransaction`, when given, notes as each statement begins whether
    // the engine holds a transaction then: a script's own COMMIT or ROLLBACK
    // may end one before the statement that fails. `turn`, when given, is
    // called between pieces of a long text while it is made ready for the
    // engine, which for megabytes takes a while on its own.
    StatementWalk(const SqliteApi &api, sqlite3 *db, const QString &sql,
                  bool *beganInTransaction = nullptr, const std::function<void()> &turn = {});
    StatementWalk(const StatementWalk &) = delete;
    StatementWalk &operator=(const StatementWalk &) = delete;

    // The next statement, which the caller finalizes, or nullptr at the end of
    // the text. Failures throw EDatabaseError with the engine's message.
    sqlite3_stmt *Next();
    // For a text that may hold one statement: throws MoreThanOneStatementMessage
    // when anything but blanks, comments and semicolons follows the statements
    // given so far, and NulCharacterMessage when a NUL cuts the rest off.
    void RefuseFurther();

private:
    int LineOf(const char *at) const;

    const SqliteApi &m_api;
    sqlite3 *m_db;
    bool *m_beganInTransaction;
    const QByteArray m_utf8;
    const char *m_tail;
    const char *m_end;
    const char *m_nul = nullptr; // where the text ended at a NUL
    bool m_gaveStatement = false;
};

// An identifier in double quotes with inner quotes doubled: safe in any SQL text.
QString QuoteIdentifier(const QString &name);
