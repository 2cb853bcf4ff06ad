#pragma once

// The table of pictures that the picture benchmarks select rows of, and the
// main window showing it with the picture panel.
#include "BenchDatabase.h"
#include "forms/TfrmCorvanemain.h"
#include "platform/db/DBGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QByteArray>
#include <QString>

#include <vector>

#include <sqlite3.h>

namespace bench {

struct PictureRow
{
    const char *name;
    const QByteArray *picture; // none: NULL
};

// pics(name TEXT, pic BLOB) with `rows` in their order, the first row being
// row 0 of the grid.
inline bool StorePictures(const QString &path, const std::vector<PictureRow> &rows)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                Exec(db, "CREATE TABLE pics(name TEXT, pic BLOB);");
    for (const PictureRow &row : rows) {
        sqlite3_stmt *insert = nullptr;
        done = done && sqlite3_prepare_v2(db, "INSERT INTO pics VALUES (?, ?)", -1, &insert,
                                          nullptr) == SQLITE_OK;
        if (!done)
            break;
        sqlite3_bind_text(insert, 1, row.name, -1, SQLITE_STATIC);
        if (row.picture)
            sqlite3_bind_blob64(insert, 2, row.picture->constData(),
                                sqlite3_uint64(row.picture->size()), SQLITE_STATIC);
        done = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    return done;
}

// The table in the grid with the picture panel shown, as a double-click shows
// it, on the picture column of row 0.
inline void ShowPictures(TfrmCorvanemain &window)
{
    window.OpenTableInGrid(QStringLiteral("pics"));
    window.pnlPicturePanel->show();
    window.Splitter4->show();
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(0, 1));
    QApplication::processEvents();
}

} // namespace bench
