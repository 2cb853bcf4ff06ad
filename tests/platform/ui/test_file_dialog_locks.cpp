#include "platform/db/LiteConnection.h"
#include "platform/ui/QtDialogService.h"
#include "support/AnotherProgram.h"
#include "support/TestFolder.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

#include <gtest/gtest.h>

// Reading a file of the open database in any other way (as a file dialog
// does to tell the files' types) would end the engine's locks on it, which
// belong to the process: another program then takes itself for the last one
// on the database and deletes the log that this one still writes into.
TEST(FileDialogLocks, BrowsingTheDatabasesFolderLeavesItsFilesUnreadAndLocked)
{
    TestFolder folder;
    const QString database = folder.file("shared.db3");
    TLiteConnection connection;
    connection.SetDatabase(database);
    connection.Open();
    connection.ExecSQL("CREATE TABLE t(x); INSERT INTO t VALUES (1);");
    ASSERT_TRUE(folder.exists("shared.db3-wal"));

    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog;
        FileDialogOptions options;
        options.initialDir = folder.path();
        options.filter = QStringLiteral("All files (*.*)|*.*");
        ConfigureFileDialog(dialog, options, mode);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.show();
        auto *model = dialog.findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        // The files' rows with their icons and types, as the dialog shows them.
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(model->index(folder.path())) >= 3, 5000);
        const QModelIndex listed = model->index(database);
        for (int column = 0; column < model->columnCount(); ++column) {
            model->data(listed.siblingAtColumn(column), Qt::DisplayRole);
            model->data(listed.siblingAtColumn(column), Qt::DecorationRole);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!model->type(listed).isEmpty(), 5000);
        QTest::qWait(300);
        dialog.close();
    }

    EXPECT_EQ(RunInAnotherProgram(database, "INSERT INTO t VALUES (2); SELECT count(*) FROM t")
                  .toStdString(),
              "2");
    EXPECT_TRUE(folder.exists("shared.db3-wal"));
    connection.ExecSQL("INSERT INTO t VALUES (3)");
    EXPECT_EQ(RunInAnotherProgram(database, "SELECT count(*) FROM t").toStdString(), "3");
}
