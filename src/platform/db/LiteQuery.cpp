#include "platform/db/LiteQuery.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/SqlLines.h"

TLiteQuery::TLiteQuery(QObject *parent) : TLiteDataSet(parent) {}

TLiteQuery::~TLiteQuery() = default;

QString TLiteQuery::SQLText() const
{
    qsizetype size = 0;
    for (const QString &line : m_sql)
        size += line.size() + LineBreak.size();
    QString text;
    text.reserve(size);
    for (const QString &line : m_sql) {
        text += line;
        text += LineBreak;
    }
    return text;
}

void TLiteQuery::SetSQLText(const QString &text)
{
    m_sql = SqlTextLines(text);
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
