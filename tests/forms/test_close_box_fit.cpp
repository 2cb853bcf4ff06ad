// The box that names the tab files not saved at close fits a 1280 x 900
// screen, at scale 1 here and at scale 2 in forms_scale2, with the program in
// a long folder: the OK button stays on the screen.
#include "support/MainWindowFixture.h"

#include "platform/ui/QtDialogService.h"
#include "workbench/SqlTabFiles.h"
#include "workbench/SqlTabNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

// The forms tests run on this screen (tests/CMakeLists.txt gives it to the
// offscreen platform).
const QSize Screen(1280, 900);

const QString LongFolder =
    QStringLiteral("home/someone/Applications/SQLite-Corvanedb 2026-12 portable");

struct ShownBox
{
    bool shown = false;
    QRect frame;    // the box with its title bar, on the screen
    QRect okButton; // on the screen
    QRect screen;   // the screen's room for windows
};

// Shows the box through the program's Qt dialogs and notes where it stood.
ShownBox ShowForReal(const RecordingDialogs::Shown &recorded)
{
    ShownBox seen;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            seen.shown = true;
            seen.frame = box->frameGeometry();
            seen.okButton = QRect(ok->mapToGlobal(QPoint()), ok->size());
            seen.screen = box->screen()->availableGeometry();
            ok->click();
        }
    });
    QtDialogService qtDialogs;
    qtDialogs.MessageDlg(recorded.text, recorded.type, recorded.buttons, recorded.defaultButton);
    return seen;
}

} // namespace

using CloseBox = MainWindowFixture;

TEST_F(CloseBox, TheBoxOfTabFilesNotSavedFitsTheScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen->geometry().size() * screen->devicePixelRatio() != Screen)
        GTEST_SKIP() << "run through ctest, which gives the offscreen platform a 1280x900 screen";

    // Every tab file fails for the same reason: a folder stands in its place.
    programFile = folder.file(LongFolder + "/SQLite-Corvanedb");
    const QString tabs = folder.file(LongFolder + "/SQLtabs");
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(QDir().mkpath(tabs + "/" + SQLTabFileName("SQLite-Corvanedb", i)));
    Start();
    ASSERT_TRUE(Close());
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    const RecordingDialogs::Shown atClose = dialogs.last();
    ASSERT_TRUE(atClose.text.startsWith("Error on saving SQL:\r\n"));

    // The most it can hold: each file failed for a reason of its own.
    const char *reasons[] = {
        "No space left on device", "Is a directory",      "Permission denied",
        "File too large",          "Disk quota exceeded", "Read-only file system",
        "Input/output error",      "Text file busy",      "Too many levels of symbolic links",
    };
    QList<SQLTabSaveFailure> failures;
    for (int i = 0; i < 9; ++i) {
        const QString path = tabs + "/" + SQLTabFileName("SQLite-Corvanedb", i);
        failures.append(
            {path, QStringLiteral("Cannot write file \"%1\". %2").arg(path, reasons[i])});
    }
    RecordingDialogs::Shown nineReasons = atClose;
    nineReasons.text = SQLTabSaveErrorText(failures);

    for (const RecordingDialogs::Shown &recorded : {atClose, nineReasons}) {
        SCOPED_TRACE(recorded.text.toStdString());
        const ShownBox box = ShowForReal(recorded);
        ASSERT_TRUE(box.shown);
        EXPECT_LE(box.frame.width(), box.screen.width());
        EXPECT_LE(box.frame.height(), box.screen.height())
            << "a box " << box.frame.width() << "x" << box.frame.height() << " on a screen "
            << box.screen.width() << "x" << box.screen.height();
        EXPECT_TRUE(box.screen.contains(box.okButton))
            << "OK at " << box.okButton.y() << ".." << box.okButton.bottom() << " of "
            << box.screen.height();
    }
}
