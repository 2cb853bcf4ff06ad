#include "platform/ui/FileFilter.h"
#include "platform/ui/QtDialogService.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The names the dialog lists in its folder, sorted.
QStringList Listed(QFileDialog &dialog)
{
    QApplication::processEvents();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    EXPECT_NE(view, nullptr);
    QStringList names;
    if (!view)
        return names;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

} // namespace

TEST(FileFilter, PatternsMatchInEitherCaseAndStarDotStarMatchesEveryFile)
{
    const struct { const char *pattern; const char *anyCase; const char *asWritten; } cases[] = {
        {"*.*", "*", "*"},
        {"*", "*", "*"},
        {"*.png", "*.[pP][nN][gG]", "*.png"},
        {"*.DB3", "*.[dD][bB]3", "*.DB3"},
        {"*.s3db", "*.[sS]3[dD][bB]", "*.s3db"},
        {"*.sqlite*", "*.[sS][qQ][lL][iI][tT][eE]*", "*.sqlite*"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QtFilePattern(c.pattern, true).toStdString(), c.anyCase) << c.pattern;
        EXPECT_EQ(QtFilePattern(c.pattern, false).toStdString(), c.asWritten) << c.pattern;
    }
}

TEST(FileFilter, OneEntryPerDescriptionWithItsPatternsAddedOnce)
{
    const struct { const char *filter; QStringList entries; } cases[] = {
        {"PNG (*.png)|*.png", {"PNG (*.png) (*.[pP][nN][gG])"}},
        {"All files (*.*)|*.*", {"All files (*.*) (*)"}},
        {"JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg",
         {"JPEG (*.jpg) (*.[jJ][pP][gG])", "JPEG (*.jpeg) (*.[jJ][pP][eE][gG])"}},
        {"SQLite3 database (*.s3db;*.sl3)|*.s3db;*.sl3",
         {"SQLite3 database (*.s3db;*.sl3) (*.[sS]3[dD][bB] *.[sS][lL]3)"}},
        // The description is kept as written, whatever it names; the patterns decide.
        {"Windows Media Photo (*.gif)|*.wdp", {"Windows Media Photo (*.gif) (*.[wW][dD][pP])"}},
        {"SQL Statement (*.sql)|*.sql|Lonely", {"SQL Statement (*.sql) (*.[sS][qQ][lL])"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtNameFilters(c.filter, true), c.entries) << c.filter;
    EXPECT_EQ(QtNameFilters("PNG (*.png)|*.png|All files (*.*)|*.*", false),
              QStringList({"PNG (*.png) (*.png)", "All files (*.*) (*)"}));
}

// Qt's own dialog, shown without its modal loop: what it offers and what it lists.
TEST(FileFilter, TheDialogShowsTheDescriptionsAndListsByThePatterns)
{
    TestFolder folder;
    for (const char *name : {"X.DB3", "y.db3", "README", "a.png", "b.PNG", "c.sl3"})
        folder.write(name, "x");
    FileDialogOptions options;
    options.initialDir = folder.path();
    options.filter = QStringLiteral("SQLite3 database (*.db3)|*.db3|"
                                    "SQLite3 database (*.s3db;*.sl3)|*.s3db;*.sl3|"
                                    "PNG (*.png)|*.png|All Files (*.*)|*.*");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    ConfigureFileDialog(dialog, options, QFileDialog::AcceptOpen);
    dialog.show();

    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList offered;
    for (int i = 0; i < types->count(); ++i)
        offered << types->itemText(i);
    EXPECT_EQ(offered, QStringList({"SQLite3 database (*.db3)", "SQLite3 database (*.s3db;*.sl3)",
                                    "PNG (*.png)", "All Files (*.*)"}));

    const struct { int index; QStringList listed; } cases[] = {
        {0, {"X.DB3", "y.db3"}},
        {1, {"c.sl3"}},
        {2, {"a.png", "b.PNG"}},
        {3, {"README", "X.DB3", "a.png", "b.PNG", "c.sl3", "y.db3"}},
    };
    for (const auto &c : cases) {
        // As the user picks it.
        types->setCurrentIndex(c.index);
        emit types->activated(c.index);
        QStringList expected = c.listed;
        expected.sort();
        // The model reads the folder on a thread of its own: its rows come
        // some time after the folder is shown, and after a signal that it
        // was loaded.
        // The wait's own answer adds nothing: the check says what was listed.
        (void)QTest::qWaitFor([&] { return Listed(dialog) == expected; }, 5000);
        EXPECT_EQ(Listed(dialog), expected) << offered.value(c.index).toStdString();
    }
    dialog.close();
}

// A save dialog puts the chosen entry's suffix on the typed name: the
// suffix must be the one written, never a pattern of letter classes.
TEST(FileFilter, TheSaveDialogSwapsTheTypedSuffixForTheChosenOne)
{
    TestFolder folder;
    FileDialogOptions options;
    options.initialDir = folder.path();
    options.filter = QStringLiteral("Windows/OS2 Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png");
    options.fileName = QStringLiteral("picture.bmp");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    ConfigureFileDialog(dialog, options, QFileDialog::AcceptSave);
    dialog.show();
    QApplication::processEvents();
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(types->currentText().toStdString(), "Windows/OS2 Bitmap (*.bmp)");
    EXPECT_EQ(name->text().toStdString(), "picture.bmp");
    types->setCurrentIndex(1);
    emit types->activated(1);
    EXPECT_EQ(name->text().toStdString(), "picture.png");
    dialog.close();
}
