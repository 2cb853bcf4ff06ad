/*
 * Builds a one-row table in the main window's grid and drives the memo editor against that row's
 * body cell. startWith must run first, since every other helper reaches the window, the grid's
 * data set and the memo through win(). show then binds the editor to the grid and runs FormShow.
 * The field is changed through the data set's Edit and Post, the editor through QTextCursor, and
 * files through the test folder, so that imports and exports can be checked byte for byte.
 */
#pragma once

#include "support/MainWindowFixture.h"

#include "forms/TfrmMemo.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

// The main window with a table "notes" (id, body TEXT) in the grid, and the
// memo editor driven without its modal loop: show() runs FormShow as the
// window's showing does.
class MemoWindow : public MainWindowFixture
{
protected:
    void startWith(const QVariant &body, const char *table = "notes")
    {
        Start();
        runSql(QStringLiteral("CREATE TABLE %1(id INTEGER PRIMARY KEY, body TEXT);").arg(table));
        win().OpenTableInGrid(QString::fromLatin1(table));
        TDataSet *data = win().GridDataSet();
        data->Append();
        data->FieldByName("id")->SetAsInteger(1);
        // An invalid QVariant skips SetValue, so the body field is never written for the new row.
        if (body.isValid())
            data->FieldByName("body")->SetValue(body);
        data->Post();
        // Row 0, column 1 is the body cell of the one row appended above, the cell the editor
        // opens on.
        selectBody();
        // Drops the dialogs recorded while starting, so a test sees only the ones its own steps
        // show.
        dialogs.clear();
    }
    void selectBody()
    {
        win().DBGrid1->setCurrentIndex(win().DBGrid1->model()->index(0, 1));
    }
    TfrmMemo &memo() { return *win().frmMemo; }
    void show()
    {
        memo().CurrentGrid = win().DBGrid1;
        memo().FormShow();
    }
    TField *body() { return win().GridDataSet()->FieldByName("body"); }
    // Stores a value in the body field, as an edit in the grid would.
    void store(const QVariant &value)
    {
        TDataSet *data = win().GridDataSet();
        data->Edit();
        body()->SetValue(value);
        data->Post();
    }
    QVariant stored() { return body()->Value(); }
    QString editorText() { return memo().RichEdit1->toPlainText(); }
    void select(int from, int to)
    {
        QTextCursor c = memo().RichEdit1->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        memo().RichEdit1->setTextCursor(c);
    }
    QTextCharFormat formatAt(int position)
    {
        QTextCursor c(memo().RichEdit1->document());
        // A cursor reports the format of the character before it, so moving one past position
        // gives the format of the character at position.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = folder.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};
