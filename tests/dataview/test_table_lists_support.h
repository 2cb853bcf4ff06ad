#pragma once

#include "support/MainWindowFixture.h"

#include "platform/registry/Registry.h"

#include <QListWidget>
#include <QTest>

#include <sqlite3.h>

// The main window on the program-named database of the work folder, which a
// second connection fills before the window opens it.
class TableListsWindow : public MainWindowFixture
{
protected:
    QString databasePath() const { return workFolder() + "/SQLite-Corvanedb.db3"; }

    // Runs SQL on the database file through a connection of its own.
    void execOnFile(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The lists' switch as the registry keeps it for the next start.
    void storeListsShown(bool shown)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(MainSettingsRegistryKey, true));
        // The window values are read as one group; zero means "never stored".
        for (const char *name : {"MainFormTop", "MainFormLeft", "MainFormHeight", "MainFormWidth",
                                 "PanelTopHeight", "MainFormMaximized", "PictPanelWidth",
                                 "PictPanelDisplay"})
            reg.WriteInteger(name, 0);
        reg.WriteBool("TablesListView", shown);
        reg.CloseKey();
    }

    // Creates the tables, then starts the window with the lists shown.
    TfrmCorvanemain &startWithLists(const char *sql)
    {
        if (sql)
            execOnFile(sql);
        storeListsShown(true);
        TfrmCorvanemain &w = Start();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

inline QStringList Entries(const QListWidget &list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

inline int SelectedRow(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item && item->isSelected() ? list.row(item) : -1;
}

inline QPoint RowCenter(QListWidget &list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

// A user's click on an entry: press and release.
inline void ClickRow(QListWidget &list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, RowCenter(list, row));
}

// A user's double-click: the first click, then the second press that the
// window system reports as a double-click, then its release.
inline void DoubleClickRow(QListWidget &list, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint pos = RowCenter(list, row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, pos);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, modifiers, pos);
}
