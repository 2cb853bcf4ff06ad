// The self-closing notice on the real message box: it closes itself after
// 1100 ms, and its timer does not close the box shown after it.
#include "test_sql_run_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

namespace {

QMessageBox *VisibleBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class SqlRunNotice : public SqlRunFixture
{
protected:
    void SetUp() override
    {
        SqlRunFixture::SetUp();
        SetDialogs(nullptr); // the Qt boxes
    }
    void TearDown() override
    {
        SetDialogs(&dialogs);
        SqlRunFixture::TearDown();
    }
};

TEST_F(SqlRunNotice, ClosesItselfAndLeavesTheNextBoxOpen)
{
    QElapsedTimer clock;
    clock.start();
    runSql("delete from t where id = 1");
    const qint64 noticeMs = clock.elapsed();
    EXPECT_GE(noticeMs, 1000); // coarse timers may fire 5 % early
    EXPECT_LT(noticeMs, 4000);

    // The error box after it must wait for the user, here a click at 2 s; the
    // timers die with the test, so none can reach a later box.
    QString openAt2000;
    QTimer closer, fallback;
    closer.setSingleShot(true);
    closer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QMessageBox *box = VisibleBox()) {
            openAt2000 = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    // Should the box never show, nothing is left hanging.
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        if (QMessageBox *box = VisibleBox())
            box->done(QMessageBox::Ok);
    });
    clock.restart();
    closer.start(2000);
    fallback.start(8000);
    runSql("SELEC 1");
    EXPECT_GE(clock.elapsed(), 1990);
    EXPECT_TRUE(openAt2000.startsWith("SQL error:\n") || openAt2000.startsWith("SQL error:\r\n"))
        << openAt2000.toStdString();
}
