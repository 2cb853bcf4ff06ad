#pragma once

#include "support/MainWindowFixture.h"

#include "dataview/NameQuoting.h"
#include "forms/TfrmBlob.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

// The main window on a table of files: row 1 holds 70000 zero bytes, row 2 NULL.
class BlobEditorWindow : public MainWindowFixture
{
protected:
    TfrmCorvanemain &StartWithFiles(const char *extraColumn = "")
    {
        TfrmCorvanemain &w = Start();
        w.LiteConnection1->ExecSQL(
            QStringLiteral("CREATE TABLE files(id INTEGER PRIMARY KEY, name TEXT, data BLOB%1);"
                           "INSERT INTO files VALUES (1, 'zeros', zeroblob(70000)),"
                           " (2, 'none', NULL);")
                .arg(QString::fromLatin1(extraColumn)));
        w.OpenTableInGrid(QuoteNameForSQL(QStringLiteral("files"), TNameKind::nkTable));
        selectCell(0, 2);
        return w;
    }

    void selectCell(int row, int column)
    {
        win().DBGrid1->setCurrentIndex(win().DBGrid1->model()->index(row, column));
    }

    // Shows the editor as the grid's Ctrl+double-click does (or through
    // `show`) and runs `inside` in its modal loop. An editor the steps leave
    // open fails the test and is closed, so no test hangs.
    int showEditor(const std::function<void(TfrmBlob &)> &inside,
                   const std::function<void()> &show = {})
    {
        TfrmBlob &f = *win().frmBlob;
        bool ran = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ran = true;
            EXPECT_TRUE(f.isVisible());
            inside(f);
            if (f.isVisible()) {
                ADD_FAILURE() << "the editor was left open";
                f.done(mrCancel);
            }
        });
        timer.start(0);
        if (show)
            show();
        else
            doubleClickSelectedCell();
        EXPECT_TRUE(ran) << "the editor did not show";
        return f.result();
    }

    void doubleClickSelectedCell()
    {
        TDBGrid &grid = *win().DBGrid1;
        const QPoint pos = grid.visualRect(grid.currentIndex()).center();
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, pos);
    }

    // A file of the test folder offered by the next file dialog.
    QString offer(const QString &name)
    {
        const QString path = folder.file(name);
        dialogs.files.push_back(path);
        return path;
    }

    // What the database file holds, read through a connection of its own.
    QString stored(const char *sql)
    {
        sqlite3 *db = nullptr;
        const QString path = workFolder() + "/SQLite-Corvanedb.db3";
        QString result = QStringLiteral("<none>");
        if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
                result = QStringLiteral("<error: %1>").arg(sqlite3_errmsg(db));
            else if (sqlite3_step(stmt) == SQLITE_ROW)
                result = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return result;
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    static void setClipboardText(const QString &t) { QGuiApplication::clipboard()->setText(t); }
};

// Every byte value, several times over and in no simple order.
inline QByteArray AllByteValues(int rounds = 3)
{
    QByteArray bytes;
    for (int r = 0; r < rounds; ++r)
        for (int b = 0; b < 256; ++b)
            bytes.append(char((b * 7 + r) & 0xFF));
    return bytes;
}
