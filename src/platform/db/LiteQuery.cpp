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

void TLiteQuery::ExecSQL()
{
    CheckConnected();
    m_connection->ExecSQL(SQLText());
}

void TLiteQuery::InternalOpen()
{
    if (!RunAndFetch(SQLText()))
        throw EDatabaseError(QStringLiteral("SQL statement doesn't return rows"));
}

void TLiteQuery::InternalRefresh()
{
    FetchAgain();
}
