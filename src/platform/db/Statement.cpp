#include "platform/db/Statement.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteApi.h"

const QString MoreThanOneStatementMessage =
    QStringLiteral("SQL text refused: it holds more than one statement.");

void ThrowEngineError(const SqliteApi &api, sqlite3 *db, int rc)
{
    const char *message = db ? api.errmsg(db) : api.errstr(rc);
    throw EDatabaseError(QString::fromUtf8(message ? message : "unknown error"));
}

Statement::Statement(const SqliteApi &api, sqlite3 *db, const QString &sql) : m_api(api), m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = api.prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        api.finalize(m_stmt);
        m_stmt = nullptr;
        ThrowEngineError(api, db, rc);
    }
    try {
        RefuseFurtherStatements(api, db, tail, utf8.constData() + utf8.size());
    } catch (...) {
        api.finalize(m_stmt);
        m_stmt = nullptr;
        throw;
    }
}

Statement::~Statement()
{
    if (m_stmt)
        m_api.finalize(m_stmt);
}

void Statement::Bind(int index, const QVariant &value)
{
    BindValue(m_api, m_db, m_stmt, index, value);
}

void BindValue(const SqliteApi &api, sqlite3 *db, sqlite3_stmt *stmt, int index,
               const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = api.bind_null(stmt, index);
        break;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = api.bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A zero-length blob stays a blob, not NULL: bind a valid pointer.
        const char *data = bytes.isEmpty() ? "" : bytes.constData();
        rc = api.bind_blob(stmt, index, data, int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        rc = api.bind_double(stmt, index, value.toDouble());
        break;
    default:
        rc = api.bind_int64(stmt, index, value.toLongLong());
        break;
    }
    if (rc != SQLITE_OK)
        ThrowEngineError(api, db, rc);
}

bool Statement::Step()
{
    const int rc = m_api.step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowEngineError(m_api, m_db, rc);
}

void Statement::RunToEnd()
{
    while (Step()) {
    }
}

QVariant Statement::Column(int column) const
{
    switch (m_api.column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(m_api.column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(m_api.column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(m_api.column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, m_api.column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(m_api.column_blob(m_stmt, column));
        return QVariant(QByteArray(data, m_api.column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

sqlite3_stmt *PrepareNext(const SqliteApi &api, sqlite3 *db, const char *&tail, const char *end)
{
    while (tail < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        const int rc = api.prepare_v2(db, tail, int(end - tail), &stmt, &next);
        if (rc != SQLITE_OK) {
            api.finalize(stmt);
            ThrowEngineError(api, db, rc);
        }
        tail = next;
        if (stmt)
            return stmt;
    }
    return nullptr;
}

void RefuseFurtherStatements(const SqliteApi &api, sqlite3 *db, const char *tail, const char *end)
{
    sqlite3_stmt *further = nullptr;
    try {
        further = PrepareNext(api, db, tail, end);
    } catch (const EDatabaseError &) {
        // Text that is not even SQL is still more than the one statement.
        throw EDatabaseError(MoreThanOneStatementMessage);
    }
    if (further) {
        api.finalize(further);
        throw EDatabaseError(MoreThanOneStatementMessage);
    }
}

void ExecuteAll(const SqliteApi &api, sqlite3 *db, const QString &sql, TStatementScope scope)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = utf8.constData();
    const char *end = tail + utf8.size();
    while (sqlite3_stmt *stmt = PrepareNext(api, db, tail, end)) {
        if (scope == TStatementScope::OneStatement) {
            try {
                RefuseFurtherStatements(api, db, tail, end);
            } catch (...) {
                api.finalize(stmt);
                throw;
            }
        }
        int rc;
        do {
            rc = api.step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(api.errmsg(db));
            api.finalize(stmt);
            throw EDatabaseError(message);
        }
        api.finalize(stmt);
    }
}

QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
