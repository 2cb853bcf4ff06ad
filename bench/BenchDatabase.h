#pragma once

// Databases made for the benchmarks by the engine's own calls.
#include <QString>

#include <cstdio>

#include <sqlite3.h>

namespace bench {

// Runs `sql` on `db`; what fails is said on stderr.
inline bool Exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite3_exec failed: %s\n", error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return false;
}

inline bool Exec(sqlite3 *db, const QString &sql)
{
    return Exec(db, sql.toUtf8().constData());
}

// Runs `sql` on the database file at `path`, made where there is none.
inline bool Exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    if (!done)
        std::fprintf(stderr, "sqlite3_open failed: %s\n", sqlite3_errmsg(db));
    done = done && Exec(db, sql);
    sqlite3_close(db);
    return done;
}

} // namespace bench
