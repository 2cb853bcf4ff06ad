#pragma once

#include <QString>

#include <sqlite3.h>

// A second connection to a database file, as another program would open
// it: what it reads is what the file holds.
class SecondConnection
{
public:
    explicit SecondConnection(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~SecondConnection() { sqlite3_close(m_db); }
    SecondConnection(const SecondConnection &) = delete;
    SecondConnection &operator=(const SecondConnection &) = delete;

    // The first column of the first row as text; "<none>" without a row,
    // "<error: ...>" when the statement fails.
    QString text(const QString &sql) const
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        QString result = QStringLiteral("<none>");
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return result;
    }

    bool exec(const QString &sql) const
    {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool tableExists(const QString &name) const
    {
        return text(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"
                                   " AND name = '%1'")
                        .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))) ==
               QLatin1String("1");
    }

private:
    sqlite3 *m_db = nullptr;
};
