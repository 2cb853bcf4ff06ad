#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/MapRules.h"
#include "platform/db/RowStore.h"
#include "platform/db/Statement.h"
#include "platform/db/WriteBack.h"

#include <QStringList>

class TLiteConnection;

struct sqlite3_stmt;

struct TLiteDataSetOptions
{
    bool AdvancedTypeDetection = true;  // an untyped column takes its type from the first row
    bool EnableAutoInc = true;
};

// Common ground of the query and the table: the connection and the row fetch.
class TLiteDataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TLiteDataSet(QObject *parent = nullptr);
    ~TLiteDataSet() override;

    TLiteConnection *Connection() const { return m_connection; }
    void SetConnection(TLiteConnection *connection);

    bool FetchAll = true;
    TLiteDataSetOptions Options;
    TDAMapRules DataTypeMap;   // this dataset's own rules; the connection's by-name rules win

    bool CanModify() const override;   // false when rows cannot be identified

    // Whether the engine held a transaction as the last statement of the last
    // open began: the failing one when the open failed, also when it failed to
    // prepare. A script that ends the transaction itself (COMMIT, ROLLBACK)
    // before the failing statement leaves it false.
    bool StatementBeganInTransaction() const { return m_statementBeganInTransaction; }

protected:
    void CheckConnected() const;
    // Runs the statements of `sql` in order (or refuses a text with more than
    // one in OneStatement scope); the last one with columns gives the rows,
    // its last `hidden` columns kept as hidden store columns (a key).
    // `params` are bound to the parameters 1, 2, ... of each statement.
    // Returns false when no statement had columns (all of them ran).
    bool RunAndFetch(const QString &sql, int hidden, TStatementScope scope,
                     const QVariantList &params = {});
    // Runs the statement that produced the rows again; refuses one that changes
    // the database.
    void FetchAgain();
    void InternalClose() override;
    void InternalPost(int row, bool inserted) override;
    void InternalDelete(int row) override;

    friend class TLiteConnection;   // detaches its datasets when it goes
    TLiteConnection *m_connection = nullptr;

private:
    struct FieldDef
    {
        QString name;
        TFieldType type;
        int size;
    };
    // What reading a statement's rows yields, held aside until the read is
    // whole, so that a failed or interrupted read leaves the dataset as it was.
    struct FetchResult
    {
        RowStore rows;
        bool fieldsDefined = false;     // the columns differ: these fields replace the old
        std::vector<FieldDef> fields;
        std::vector<QString> columnSignature;
        std::vector<int> shownCharacters;
        QString producingSql;
        QVariantList producingParams;
        bool producingReadOnly = false;
        int hidden = 0;
        RowIdentity identity;
    };

    void Fetch(sqlite3_stmt *stmt, bool define, int hidden, FetchResult &result) const;
    void DefineFields(sqlite3_stmt *stmt, bool haveRow, int hidden, FetchResult &result) const;
    void ResolveIdentity(sqlite3_stmt *stmt, FetchResult &result) const;
    void PutInPlace(FetchResult &result);

    QString m_producingSql;             // the statement that produced the rows
    QVariantList m_producingParams;     // and the values bound to it
    bool m_producingReadOnly = false;
    int m_hidden = 0;
    std::vector<QString> m_columnSignature; // name and declared type of each column
    RowIdentity m_identity;
    bool m_statementBeganInTransaction = false;
};

// The result of an SQL text of one or more statements. Open runs them in
// order; the result is the last statement that has columns. When none has,
// everything has run and Open throws "SQL statement doesn't return rows".
class TLiteQuery : public TLiteDataSet
{
    Q_OBJECT

public:
    explicit TLiteQuery(QObject *parent = nullptr);
    ~TLiteQuery() override;

    // The SQL as lines; SQLText() is every line followed by CR LF. A line
    // keeps the line breaks inside its quoted names (see SqlTextLines).
    QStringList &SQL();
    const QStringList &SQL() const;
    QString SQLText() const;
    // Split by SqlTextLines. `turn`, when given, is called now and then
    // while a long text is read.
    void SetSQLText(QString text, const std::function<void()> &turn = {});
    bool ParamCheck = false;                // a colon never starts a parameter
    // Values that Open binds to the parameters "?1", "?2", ... of the text, so
    // that SQL built around a name need not write the name into its text. The
    // user's SQL has none: its parameters stay NULL. ExecSQL binds nothing.
    QVariantList Params;

    // Open() and ExecSQL() run every statement of the text: the user's SQL.
    // With OneStatement, SQL built around a name runs as that one statement.
    using TDataSet::Open;
    void Open(TStatementScope scope);
    void ExecSQL(TStatementScope scope = TStatementScope::AllStatements);

protected:
    void InternalOpen() override;
    void InternalRefresh() override;

private:
    // A script of megabytes runs without ever being split into lines: the
    // text set is kept joined, and the lines are made only when asked for.
    // The joined text stays while the lines are those it was joined from:
    // a change through SQL() unshares them.
    mutable QStringList m_sql;
    mutable QStringList m_joinedFrom;
    mutable QString m_joined;
    mutable bool m_linesToSplit = false; // m_sql is still to be made from m_joined
    TStatementScope m_openScope = TStatementScope::AllStatements;
};

// One table: "SELECT * FROM " + TableName, written back row by row. The name
// is written into the SQL as it stands, so the text must stay one statement.
class TLiteTable : public TLiteDataSet
{
    Q_OBJECT

public:
    explicit TLiteTable(QObject *parent = nullptr);
    ~TLiteTable() override;

    QString TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }

protected:
    void InternalOpen() override;
    void InternalRefresh() override;

private:
    QString m_tableName;
};
