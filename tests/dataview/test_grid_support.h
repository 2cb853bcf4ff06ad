#pragma once

#include "test_table_lists_support.h"

#include "platform/db/DBGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The table lists' window, driven at its grid as the user drives it.
class GridWindow : public TableListsWindow
{
public:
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
