#pragma once

#include "test_table_lists_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

// Where the grid shows a table to edit.
enum class View { TableView, LiveResult };

inline const char *ViewName(View view)
{
    return view == View::TableView ? "table view" : "live result";
}

// The table lists' window, driven at its grid as the user drives it.
class GridWindow : public TableListsWindow
{
public:
    // Shows `table` in `view`: the table view opened from the tables list, or
    // the live result of `select`. The grid edits with `autoEdit`; the boxes
    // shown so far are forgotten.
    TfrmCorvanemain &showEditable(View view, const QString &table, const QString &select,
                                  bool autoEdit = true)
    {
        TfrmCorvanemain &w = win();
        if (view == View::TableView) {
            OpenListedTable(w, table);
        } else {
            w.chkReqLive->setChecked(true);
            runSql(select);
        }
        w.DataSource1->AutoEdit = autoEdit;
        EXPECT_TRUE(w.GridDataSet()->CanModify());
        dialogs.clear();
        return w;
    }
    // The user's keys, each to the widget that has the focus then (the grid,
    // or the cell editor that a key opened).
    void keys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // The cell editor hands its text over through the event loop.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void goToCell(int row, int column)
    {
        TDBGrid *grid = win().DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
    }
    // The editor open on the current cell, if any.
    QLineEdit *cellEditor()
    {
        TDBGrid *grid = win().DBGrid1;
        return qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    }
};
