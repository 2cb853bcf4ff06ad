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
        // Every file's row with its icon and type, as the dialog shows them.
        // The model gathers them on a thread of its own; a file's type is
        // there once its icon has been told too.
        const QModelIndex root = model->index(folder.path());
        const auto everyFileTold = [&] {
            if (model->rowCount(root) < 3)
                return false;
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex listed = model->index(row, 0, root);
                for (int column = 0; column < model->columnCount(); ++column) {
                    model->data(listed.siblingAtColumn(column), Qt::DisplayRole);
                    model->data(listed.siblingAtColumn(column), Qt::DecorationRole);
                }
                if (model->type(listed).isEmpty())
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(everyFileTold, 5000));
        dialog.close();
    }

    EXPECT_EQ(RunInAnotherProgram(database, "INSERT INTO t VALUES (2); SELECT count(*) FROM t")
                  .toStdString(),
              "2");
    EXPECT_TRUE(folder.exists("shared.db3-wal"));
    connection.ExecSQL("INSERT INTO t VALUES (3)");
    EXPECT_EQ(RunInAnotherProgram(database, "SELECT count(*) FROM t").toStdString(), "3");
}
