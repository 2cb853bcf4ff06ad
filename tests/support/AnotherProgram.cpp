/*
 * Starts this test program again as a separate process and passes it the database and the SQL in
 * environment variables. That child runs the SQL through SQLite and writes one value to its
 * standard output. The parent reads the value back.
 */
#include "support/AnotherProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <cstdio>

namespace {

const char DatabaseVariable[] = "CORVANE_ANOTHER_PROGRAM_DATABASE";
const char SqlVariable[] = "CORVANE_ANOTHER_PROGRAM_SQL";

} // namespace

QString RunInAnotherProgram(const QString &database, const QString &sql)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(DatabaseVariable, database);
    environment.insert(SqlVariable, sql);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to 30 seconds. On timeout the child is killed and waited for before the error text
    // is returned, so no process keeps running.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return QStringLiteral("error: the other program did not end");
    }
    return QString::fromUtf8(program.readAllStandardOutput());
}

bool RunAsAnotherProgram(int &exitCode)
{
    if (!qEnvironmentVariableIsSet(DatabaseVariable))
        return false;
    const QByteArray database = qgetenv(DatabaseVariable);
    const QByteArray sql = qgetenv(SqlVariable);
    QByteArray value;
    sqlite3 *db = nullptr;
    char *message = nullptr;
    // Each result row overwrites value with its first column, so the last row's value is kept and
    // a NULL becomes the text NULL. The handle is closed below whether or not the open succeeded.
    if (sqlite3_open(database.constData(), &db) != SQLITE_OK) {
        value = QByteArray("error: ") + sqlite3_errmsg(db);
    } else if (sqlite3_exec(
                   db, sql.constData(),
                   [](void *out, int, char **values, char **) {
                       *static_cast<QByteArray *>(out) = values[0] ? values[0] : "NULL";
                       return 0;
                   },
                   &value, &message) != SQLITE_OK) {
        value = QByteArray("error: ") + (message ? message : "");
    }
    sqlite3_free(message);
    sqlite3_close(db);
    std::fwrite(value.constData(), 1, size_t(value.size()), stdout);
    // The exit code is 0 even on error; the parent tells outcomes apart only by the "error: "
    // prefix in the output.
    exitCode = 0;
    return true;
}
