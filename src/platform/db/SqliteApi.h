#pragma once

#include <QString>

#include <memory>
#include <sqlite3.h>

// Every engine call of the data layer goes through this table, so the same code
// runs on the linked engine or on a library loaded from a file at run time.
struct SqliteApi
{
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_sql) sql = nullptr;
    decltype(&sqlite3_stmt_readonly) stmt_readonly = nullptr;
    decltype(&sqlite3_column_count) column_count = nullptr;
    decltype(&sqlite3_column_name) column_name = nullptr;
    decltype(&sqlite3_column_decltype) column_decltype = nullptr;
    decltype(&sqlite3_column_database_name) column_database_name = nullptr;
    decltype(&sqlite3_column_table_name) column_table_name = nullptr;
    decltype(&sqlite3_column_origin_name) column_origin_name = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_double) column_double = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_text16) column_text16 = nullptr;
    decltype(&sqlite3_column_blob) column_blob = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&sqlite3_column_bytes16) column_bytes16 = nullptr;
    decltype(&sqlite3_bind_null) bind_null = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_bind_double) bind_double = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_bind_text16) bind_text16 = nullptr;
    decltype(&sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&sqlite3_changes) changes = nullptr;
    decltype(&sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
    decltype(&sqlite3_get_autocommit) get_autocommit = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_create_collation_v2) create_collation_v2 = nullptr;
    decltype(&sqlite3_table_column_metadata) table_column_metadata = nullptr;
    decltype(&sqlite3_libversion) libversion = nullptr;
    decltype(&sqlite3_progress_handler) progress_handler = nullptr;
    decltype(&sqlite3_interrupt) interrupt = nullptr;
    decltype(&sqlite3_keyword_check) keyword_check = nullptr;
    decltype(&sqlite3_db_filename) db_filename = nullptr;
    // Null where the engine is older than 3.39: only "main" is known there.
    const char *(*db_name)(sqlite3 *, int) = nullptr;

    void *library = nullptr; // dlopen handle; null for the linked engine

    ~SqliteApi();
};

// The engine linked into the program.
std::shared_ptr<const SqliteApi> LinkedSqliteApi();

// The engine of the library at `path` (absolute), loaded once per path; throws
// EDatabaseError naming the file when it cannot be loaded or lacks a function.
std::shared_ptr<const SqliteApi> LoadSqliteApi(const QString &path);
