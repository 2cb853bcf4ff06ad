/*
 * Keeps a query's SQL both as one joined text and as lines, and builds either form only when it is
 * asked for, so a text given to SetSQLText is split into lines only if SQL() is called. Open
 * stores a statement scope for InternalOpen to hand to RunAndFetch, and resets it to AllStatements
 * whether the open succeeds or throws.
 */
#include "platform/db/LiteQuery.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/SqlLines.h"

#include <utility>

TLiteQuery::TLiteQuery(QObject *parent) : TLiteDataSet(parent) {}

TLiteQuery::~TLiteQuery() = default;

QStringList &TLiteQuery::SQL()
{
    // Splits any pending text first, so the caller edits the current lines; a write through this
    // reference detaches m_sql from m_joinedFrom.
    std::as_const(*this).SQL();
    return m_sql;
}

const QStringList &TLiteQuery::SQL() const
{
    if (m_linesToSplit) {
        m_sql = SqlJoinedTextLines(m_joined);
        m_joinedFrom = m_sql;
        m_linesToSplit = false;
    }
    return m_sql;
}

QString TLiteQuery::SQLText() const
{
    // While m_sql still shares its data with the list it was joined from, no line has changed and
    // the cached join stands.
    if (m_linesToSplit || m_sql.isSharedWith(m_joinedFrom))
        return m_joined;
    qsizetype size = 0;
    for (const QString &line : m_sql)
        size += line.size() + LineBreak.size();
    m_joined.clear();
    m_joined.reserve(size);
    for (const QString &line : m_sql) {
        m_joined += line;
        m_joined += LineBreak;
    }
    m_joinedFrom = m_sql;
    return m_joined;
}

void TLiteQuery::SetSQLText(QString text, const std::function<void()> &turn)
{
    m_joined = SqlTextJoined(std::move(text), turn);
    m_sql = QStringList();
    m_joinedFrom = QStringList();
    m_linesToSplit = true;
}

void TLiteQuery::Open(TStatementScope scope)
{
    m_openScope = scope;
    try {
        TDataSet::Open();
    } catch (...) {
        m_openScope = TStatementScope::AllStatements;
        throw;
    }
    m_openScope = TStatementScope::AllStatements;
}

void TLiteQuery::ExecSQL(TStatementScope scope)
{
    CheckConnected();
    m_connection->ExecSQL(SQLText(), scope);
}

void TLiteQuery::InternalOpen()
{
    if (!RunAndFetch(SQLText(), 0, m_openScope, Params))
        throw EDatabaseError(QStringLiteral("SQL statement doesn't return rows"));
}

void TLiteQuery::InternalRefresh()
{
    FetchAgain();
}
