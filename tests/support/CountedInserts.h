#pragma once

#include <QString>

#include <sqlite3.h>

// A script of `count` INSERTs into `table`(`column`), each a few engine
// steps long and about half a millisecond: too few steps for the engine to
// look at the clock inside any of them, but together a run of seconds. Each
// counts itself through counted(), which CountStatements registers.
inline QString ShortInserts(const char *table, const char *column, int count)
{
    const QString statement =
        QStringLiteral("INSERT INTO %1(%2) VALUES (counted(length(randomblob(300000))));\r\n")
            .arg(QLatin1String(table), QLatin1String(column));
    return statement.repeated(count);
}

// Registers counted(x) on `db`: it gives x back and adds one to `ran`.
inline int CountStatements(sqlite3 *db, qint64 &ran)
{
    return sqlite3_create_function(
        db, "counted", 1, SQLITE_UTF8, &ran,
        [](sqlite3_context *context, int, sqlite3_value **values) {
            ++*static_cast<qint64 *>(sqlite3_user_data(context));
            sqlite3_result_value(context, values[0]);
        },
        nullptr, nullptr);
}
