/*
 * Opens one table as a single SELECT of all its columns. It first prepares that select to learn
 * the database and table of the first result column. When that table has no primary-key column, it
 * has RowIdentity find the name under which the rowid can be read, and appends that name as one
 * hidden last column. Refresh runs the producing statement again.
 */
#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"

namespace {

QString Utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

TLiteTable::TLiteTable(QObject *parent) : TLiteDataSet(parent) {}

TLiteTable::~TLiteTable() = default;

void TLiteTable::InternalOpen()
{
    CheckConnected();
    const QString select = QStringLiteral("SELECT * FROM ") + m_tableName;
    const SqliteApi &api = m_connection->Api();
    sqlite3 *db = m_connection->Handle();

    // A table without primary key is written back by its rowid, read as a
    // hidden last column; the name under which the rowid is reachable depends
    // on the table's own columns.
    QString rowidName;
    {
        Statement probe(api, db, select);
        const QString database = Utf8(api.column_database_name(probe.Handle(), 0));
        const QString table = Utf8(api.column_table_name(probe.Handle(), 0));
        // A first column that is an expression has no table name, and then the plain select runs
        // with no hidden column.
        if (!table.isEmpty()) {
            Statement info(
                api, db,
                QStringLiteral("SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0"));
            info.Bind(1, QVariant(table));
            info.Bind(2, QVariant(database));
            const bool hasKey = info.Step() && info.Column(0).toLongLong() > 0;
            if (!hasKey) {
                RowIdentity identity;
                identity.Resolve(api, db, {{QString(), QString(), database, table, QString()}},
                                 true, true);
                rowidName = identity.RowidName();
            }
        }
    }
    if (!rowidName.isEmpty())
        RunAndFetch(QStringLiteral("SELECT *, %1 FROM ").arg(rowidName) + m_tableName, 1,
                    TStatementScope::OneStatement);
    else
        RunAndFetch(select, 0, TStatementScope::OneStatement);
}

void TLiteTable::InternalRefresh()
{
    FetchAgain();
}
