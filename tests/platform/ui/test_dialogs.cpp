#include "platform/core/Exception.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/QtDialogService.h"
#include "support/RecordingDialogs.h"
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

TEST(HandlerGuard, ShowsFailuresAndSwallowsTheSilentAbort)
{
    RecordingDialogs dialogs;
    Guarded([] { throw EDatabaseError("no such table: x"); });
    Guarded([] { throw std::runtime_error("plain failure"); });
    Guarded([] { Abort(); });
    bool ran = false;
    Guarded([&] { ran = true; });

    EXPECT_TRUE(ran);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.shown[0].text, "no such table: x");
    EXPECT_EQ(dialogs.shown[1].text, "plain failure");
}

// The real box: a self-closing notice closes itself after its time, and only itself.
TEST(QtDialogService, SelfClosingBoxClosesAfterItsTimeAndAnOrdinaryBoxWaits)
{
    QtDialogService service;
    QElapsedTimer clock;
    clock.start();
    const int result = service.MessageDlg("notice", TMsgDlgType::mtInformation, mbOK, mbNone, 300);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result, mrOk);
    EXPECT_GE(elapsed, 280);
    EXPECT_LT(elapsed, 5000);

    // An ordinary box shown right after must not be closed by the old timer:
    // it stays until the test's own click 600 ms later.
    QTimer::singleShot(600, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                box->button(QMessageBox::No)->click();
    });
    clock.restart();
    const int answer = service.MessageDlg("question", TMsgDlgType::mtConfirmation, mbYes | mbNo, mbYes);
    EXPECT_EQ(answer, mrNo);
    EXPECT_GE(clock.elapsed(), 550);
}

// A box with a short text is still wide enough for its title bar to show the
// application title whole.
TEST(QtDialogService, ShortBoxesShowTheirWholeTitle)
{
    QtDialogService service;
    const std::function<void()> boxes[] = {
        [&] { service.MessageDlg("x", TMsgDlgType::mtError, mbOK); },
        [&] { service.MessageDlg("Delete?", TMsgDlgType::mtConfirmation, mbOK | mbCancel); },
        [&] { service.ShowMessage("x"); },
        [&] { service.ShowException("x"); },
    };
    for (const auto &show : boxes) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                seen = true;
                EXPECT_EQ(box->windowTitle(), QApplication::applicationName());
                EXPECT_TRUE(TitleFits(box));
                box->button(QMessageBox::Ok)->click();
            }
        });
        show();
        EXPECT_TRUE(seen);
    }
}
