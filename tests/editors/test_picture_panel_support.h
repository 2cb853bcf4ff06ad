#pragma once

#include "editors/test_picture_support.h"
#include "support/MainWindowFixture.h"
#include "support/ProgramRun.h"

#include "editors/PicturePanelView.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/LiteConnection.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>

// The window on a table of pictures, shown in the table view:
// row 0 PNG, 1 ICO, 2 1024 bytes of text, 3 NULL, 4 JPEG, 5 XPM text, 6 broken PNG.
class PicturePanel : public MainWindowFixture
{
protected:
    static constexpr int PicColumn = 2;

    QByteArray png = PictureBytes("PNG");
    QByteArray ico = PictureBytes("ICO");
    QByteArray jpeg = PictureBytes("JPEG", 40, 30);

    TfrmCorvanemain &StartWithPictures()
    {
        TfrmCorvanemain &w = Start();
        w.LiteConnection1->ExecSQL(
            QStringLiteral("CREATE TABLE pics(id INTEGER PRIMARY KEY, name VARCHAR(10), pic BLOB);"
                           "INSERT INTO pics(name, pic) VALUES ('png', %1), ('ico', %2),"
                           " ('text', %3), ('null', NULL), ('jpeg', %4), ('xpm', %5),"
                           " ('broken', %6);")
                .arg(Hex(png), Hex(ico), Hex(QByteArray(1024, 'x')), Hex(jpeg), Hex(XpmText()),
                     Hex(BrokenPng())));
        w.OpenTableInGrid(QStringLiteral("pics"));
        return w;
    }
    static QString Hex(const QByteArray &bytes)
    {
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
    }
    // Moves the grid to a cell as the user would: first to the column on
    // another row, then to the row, so the row's data change comes last.
    void select(int row, int column = PicColumn)
    {
        QAbstractItemModel *model = win().DBGrid1->model();
        win().DBGrid1->setCurrentIndex(model->index(row == 0 ? 1 : 0, column));
        win().DBGrid1->setCurrentIndex(model->index(row, column));
    }
    // Waits until no picture decodes for the panel, to show or to import:
    // what it shows then is whole.
    bool pictureDone()
    {
        return WaitUntil([this] { return !win().Image1Picture->Loading(); });
    }
    // Moves to the cell and waits until its picture has decoded, or failed to.
    void show(int row, int column = PicColumn)
    {
        select(row, column);
        ASSERT_TRUE(pictureDone());
    }
    TDataSet &data() { return *win().GridDataSet(); }
    TField *pic() { return data().FieldByName(QStringLiteral("pic")); }
    QString fieldType() const { return panel(spFieldType); }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = workFolder() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};
