#pragma once

#include "support/MainWindowFixture.h"

#include "platform/db/DBNavigator.h"

#include <QString>
#include <QStringList>

#include <functional>

// The main window started on a database with table t (id, a, last_update) of
// two rows. After each test: the wait cursor is gone, and only the four
// notices closed themselves (1100 ms) while every other box waited.
class SqlRunFixture : public MainWindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql);     // on the window's own connection
    qint64 scalar(const QString &sql); // first column of the first row, same connection
    bool refreshShown();               // the navigator's refresh button
    bool inTransaction();
    QStringList listedTables();
    bool tablesListShowsT();   // refills the list first
    void clickNavigator(const char *button); // "nbRefresh", "nbInsert", ...
};

extern const QStringList SelfClosingNotices;

