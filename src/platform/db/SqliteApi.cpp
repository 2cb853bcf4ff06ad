/*
 * Builds the table of engine entry points in one of two ways: from the functions linked into the
 * program, or by loading a library file at run time and looking each name up. Both hand out shared
 * pointers to a const table, so statements and connections call through the same members whatever
 * the source. Loaded tables are cached per path as weak pointers, so reopening on the same file
 * reuses one handle, and the destructor unloads the library once the last owner lets go. A missing
 * file, a failed load or a missing function other than sqlite3_db_name throws EDatabaseError
 * naming the path.
 */
#include "platform/db/SqliteApi.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

// The linked table leaves library null, so only a table built by LoadSqliteApi unloads anything,
// and only after its last shared pointer is gone.
SqliteApi::~SqliteApi()
{
    if (library)
        dlclose(library);
}

std::shared_ptr<const SqliteApi> LinkedSqliteApi()
{
    // A function-local static: filled in on the first call, once even if several threads make that
    // call together, and kept for the whole run, so every caller shares one table.
    static const std::shared_ptr<const SqliteApi> api = [] {
        auto a = std::make_shared<SqliteApi>();
        a->open_v2 = &sqlite3_open_v2;
        a->close_v2 = &sqlite3_close_v2;
        a->errmsg = &sqlite3_errmsg;
        a->errstr = &sqlite3_errstr;
        a->prepare_v2 = &sqlite3_prepare_v2;
        a->step = &sqlite3_step;
        a->reset = &sqlite3_reset;
        a->finalize = &sqlite3_finalize;
        a->sql = &sqlite3_sql;
        a->stmt_readonly = &sqlite3_stmt_readonly;
        a->column_count = &sqlite3_column_count;
        a->column_name = &sqlite3_column_name;
        a->column_decltype = &sqlite3_column_decltype;
        a->column_database_name = &sqlite3_column_database_name;
        a->column_table_name = &sqlite3_column_table_name;
        a->column_origin_name = &sqlite3_column_origin_name;
        a->column_type = &sqlite3_column_type;
        a->column_int64 = &sqlite3_column_int64;
        a->column_double = &sqlite3_column_double;
        a->column_text = &sqlite3_column_text;
        a->column_text16 = &sqlite3_column_text16;
        a->column_blob = &sqlite3_column_blob;
        a->column_bytes = &sqlite3_column_bytes;
        a->column_bytes16 = &sqlite3_column_bytes16;
        a->bind_null = &sqlite3_bind_null;
        a->bind_int64 = &sqlite3_bind_int64;
        a->bind_double = &sqlite3_bind_double;
        a->bind_text = &sqlite3_bind_text;
        a->bind_text16 = &sqlite3_bind_text16;
        a->bind_blob = &sqlite3_bind_blob;
        a->changes = &sqlite3_changes;
        a->last_insert_rowid = &sqlite3_last_insert_rowid;
        a->get_autocommit = &sqlite3_get_autocommit;
        a->busy_timeout = &sqlite3_busy_timeout;
        a->create_collation_v2 = &sqlite3_create_collation_v2;
        a->table_column_metadata = &sqlite3_table_column_metadata;
        a->libversion = &sqlite3_libversion;
        a->progress_handler = &sqlite3_progress_handler;
        a->interrupt = &sqlite3_interrupt;
        a->keyword_check = &sqlite3_keyword_check;
        a->db_filename = &sqlite3_db_filename;
#if SQLITE_VERSION_NUMBER >= 3039000
        // The check goes by the headers built against: with older headers the member stays null in
        // the linked table too.
        a->db_name = &sqlite3_db_name;
#endif
        // Turned into a pointer to const, so no holder can change an entry of the shared table.
        return std::shared_ptr<const SqliteApi>(std::move(a));
    }();
    return api;
}

namespace {

// F is deduced from the member, so each symbol is cast to that member's own pointer type; throwing
// here means a handed-out table never holds null for any function looked up this way.
template <typename F> void Resolve(void *library, const char *name, F &target, const QString &path)
{
    target = reinterpret_cast<F>(dlsym(library, name));
    if (!target)
        throw EDatabaseError(QStringLiteral("The SQLite library %1 has no function %2.")
                                 .arg(path, QString::fromLatin1(name)));
}

} // namespace

std::shared_ptr<const SqliteApi> LoadSqliteApi(const QString &path)
{
    // One loaded copy per file for the whole run: connections reopened on the
    // same library share it, and it is unloaded when the last one lets go.
    static QHash<QString, std::weak_ptr<const SqliteApi>> loaded;
    // value() gives an empty weak pointer for an unknown path, and lock() gives null once the last
    // owner released the table, so both cases fall through to a fresh load. The key is the path
    // text as given, so two spellings of one file get separate tables.
    if (auto existing = loaded.value(path).lock())
        return existing;

    // A relative path is refused here rather than passed on, where dlopen would resolve it against
    // the library search path or the working directory.
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        throw EDatabaseError(
            QStringLiteral("The SQLite library path \"%1\" is not an absolute path.").arg(path));
    // Checked before dlopen so a missing file gets its own message instead of the loader's text.
    if (!QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("The SQLite library %1 was not found.").arg(path));

    // RTLD_NOW resolves the library's own references at load, so an unresolved dependency fails
    // here rather than at a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded
    // after it.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror can return null; the empty fallback keeps the message well formed then.
        const char *reason = dlerror();
        throw EDatabaseError(QStringLiteral("The SQLite library %1 cannot be loaded: %2")
                                 .arg(path, QString::fromLocal8Bit(reason ? reason : "")));
    }
    auto a = std::make_shared<SqliteApi>();
    a->library = library; // closed by the destructor, also when a function is missing
    Resolve(library, "sqlite3_open_v2", a->open_v2, path);
    Resolve(library, "sqlite3_close_v2", a->close_v2, path);
    Resolve(library, "sqlite3_errmsg", a->errmsg, path);
    Resolve(library, "sqlite3_errstr", a->errstr, path);
    Resolve(library, "sqlite3_prepare_v2", a->prepare_v2, path);
    Resolve(library, "sqlite3_step", a->step, path);
    Resolve(library, "sqlite3_reset", a->reset, path);
    Resolve(library, "sqlite3_finalize", a->finalize, path);
    Resolve(library, "sqlite3_sql", a->sql, path);
    Resolve(library, "sqlite3_stmt_readonly", a->stmt_readonly, path);
    Resolve(library, "sqlite3_column_count", a->column_count, path);
    Resolve(library, "sqlite3_column_name", a->column_name, path);
    Resolve(library, "sqlite3_column_decltype", a->column_decltype, path);
    Resolve(library, "sqlite3_column_database_name", a->column_database_name, path);
    Resolve(library, "sqlite3_column_table_name", a->column_table_name, path);
    Resolve(library, "sqlite3_column_origin_name", a->column_origin_name, path);
    Resolve(library, "sqlite3_column_type", a->column_type, path);
    Resolve(library, "sqlite3_column_int64", a->column_int64, path);
    Resolve(library, "sqlite3_column_double", a->column_double, path);
    Resolve(library, "sqlite3_column_text", a->column_text, path);
    Resolve(library, "sqlite3_column_text16", a->column_text16, path);
    Resolve(library, "sqlite3_column_blob", a->column_blob, path);
    Resolve(library, "sqlite3_column_bytes", a->column_bytes, path);
    Resolve(library, "sqlite3_column_bytes16", a->column_bytes16, path);
    Resolve(library, "sqlite3_bind_null", a->bind_null, path);
    Resolve(library, "sqlite3_bind_int64", a->bind_int64, path);
    Resolve(library, "sqlite3_bind_double", a->bind_double, path);
    Resolve(library, "sqlite3_bind_text", a->bind_text, path);
    Resolve(library, "sqlite3_bind_text16", a->bind_text16, path);
    Resolve(library, "sqlite3_bind_blob", a->bind_blob, path);
    Resolve(library, "sqlite3_changes", a->changes, path);
    Resolve(library, "sqlite3_last_insert_rowid", a->last_insert_rowid, path);
    Resolve(library, "sqlite3_get_autocommit", a->get_autocommit, path);
    Resolve(library, "sqlite3_busy_timeout", a->busy_timeout, path);
    Resolve(library, "sqlite3_create_collation_v2", a->create_collation_v2, path);
    Resolve(library, "sqlite3_table_column_metadata", a->table_column_metadata, path);
    Resolve(library, "sqlite3_libversion", a->libversion, path);
    Resolve(library, "sqlite3_progress_handler", a->progress_handler, path);
    Resolve(library, "sqlite3_interrupt", a->interrupt, path);
    Resolve(library, "sqlite3_keyword_check", a->keyword_check, path);
    Resolve(library, "sqlite3_db_filename", a->db_filename, path);
    // Looked up without Resolve: a library older than 3.39 lacks this function, and the null
    // member that results is accepted, not an error.
    a->db_name = reinterpret_cast<decltype(a->db_name)>(dlsym(library, "sqlite3_db_name"));
    std::shared_ptr<const SqliteApi> result(std::move(a));
    // Only the weak pointer is kept, so the cache never holds a library open itself; an expired
    // entry stays until the same path loads again and insert replaces it.
    loaded.insert(path, result);
    return result;
}
