#pragma once

#include "support/MainWindowFixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>

#include <sqlite3.h>

// The main window with the tables and fields lists shown, and files in its
// work folder written through a connection of the test's own.
class DatabaseCommandsWindow : public MainWindowFixture
{
protected:
    QString dbPath(const QString &name) const { return workFolder() + "/" + name; }
    QString startDb() const { return dbPath("SQLite-Corvanedb.db3"); }

    // Runs SQL on a database file, creating it when missing.
    static void execOnFile(const QString &path, const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The first column of the first row as text; empty without a row.
    static QString textOnFile(const QString &path, const char *sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *stmt = nullptr;
        QString text;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            text = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return text;
    }

    TfrmCorvanemain &startWithLists(const QStringList &arguments = {})
    {
        TfrmCorvanemain &w = Start(arguments);
        if (!w.chkTableSource->isChecked())
            w.chkTableSource->click();
        return w;
    }

    void writeIni(const QString &text)
    {
        folder.write("prog/SQLite-Corvanedb.ini", text.toUtf8());
    }

    // Puts a marker into the panels that a command should rewrite or empty.
    void markPanels(std::initializer_list<int> panels)
    {
        for (const int p : panels)
            win().StatusBar1->SetPanelText(p, "stale");
    }

    QStringList tables()
    {
        QStringList names;
        for (int i = 0; i < win().lbTables->count(); ++i)
            names << win().lbTables->item(i)->text();
        return names;
    }
};
