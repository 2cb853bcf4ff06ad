#include "platform/db/LiteQuery.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"

#include <QRegularExpression>

TLiteQuery::TLiteQuery(QObject *parent) : TLiteDataSet(parent) {}

TLiteQuery::~TLiteQuery() = default;

QString TLiteQuery::SQLText() const
{
    QString text;
    for (const QString &line : m_sql)
        text += line + LineBreak;
    return text;
}

void TLiteQuery::SetSQLText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m_sql = text.split(breaks);
    // A text that ends with a line break has no empty line after it.
    if (!m_sql.isEmpty() && m_sql.last().isEmpty())
        m_sql.removeLast();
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
    if (!RunAndFetch(SQLText(), 0, m_openScope))
        throw EDatabaseError(QStringLiteral("SQL statement doesn't return rows"));
}

void TLiteQuery::InternalRefresh()
{
    FetchAgain();
}
