#include "test_picture_panel_support.h"

#include "support/DecoderGate.h"
#include "support/JpegXrFixtures.h"
#include "support/ProcessCensus.h"
#include "support/ProgramRun.h"

#include "editors/BlobPicture.h"
#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/WICImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <optional>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Records what the panel showed when an event of a kind reached an object:
// the moment the window served it.
class Served : public QObject
{
public:
    Served(TfrmCorvanemain &window, QObject *watched, QEvent::Type type)
        : m_window(window), m_type(type)
    {
        watched->installEventFilter(this);
    }
    bool served = false;
    QString format; // lblFormat's text then
    bool picture = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type && !served) {
            served = true;
            format = m_window.lblFormat->text();
            picture = !m_window.Image1Picture->Empty();
        }
        return false;
    }

private:
    TfrmCorvanemain &m_window;
    QEvent::Type m_type;
};

bool Running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

// The window on a table of two JPEG XR pictures, a PNG and a NULL, with the
// picture panel shown as a double-click shows it.
class DecodingPanel : public PicturePanel
{
protected:
    static constexpr int WdpRow = 0, PngRow = 1, NullRow = 2, GreyRow = 3;
    const QByteArray wdp = JpegXrBytes("bgr24.jxr");
    const QByteArray grey = JpegXrBytes("grey8.jxr");

    TfrmCorvanemain &StartDecoding()
    {
        // Named, as each case starts the window again.
        TfrmCorvanemain &w = Start({workFolder() + QStringLiteral("/pics.db3")});
        w.LiteConnection1->ExecSQL(
            QStringLiteral("DROP TABLE IF EXISTS pics;"
                           "CREATE TABLE pics(id INTEGER PRIMARY KEY, name VARCHAR(10), pic BLOB);"
                           "INSERT INTO pics(name, pic) VALUES ('wdp', %1), ('png', %2),"
                           " ('null', NULL), ('grey', %3);")
                .arg(Hex(wdp), Hex(png), Hex(grey)));
        w.OpenTableInGrid(QStringLiteral("pics"));
        w.pnlPicturePanel->show();
        w.Splitter4->show();
        QCoreApplication::processEvents();
        return w;
    }
    bool WaitForTheDecode()
    {
        return WaitUntil([this] { return !win().lblFormat->text().isEmpty(); });
    }
};

// Whatever the window is asked while a picture decodes is served before the
// picture is shown: the move to the row does not wait for the decoder.
TEST_F(DecodingPanel, TheWindowServesEventsWhileAPictureDecodes)
{
    const auto custom = QEvent::Type(QEvent::registerEventType());
    const struct
    {
        const char *what;
        std::function<QObject *(TfrmCorvanemain &)> watched;
        QEvent::Type type;
        std::function<void(TfrmCorvanemain &)> ask;
    } cases[] = {
        {"an event posted to the window", [](TfrmCorvanemain &w) -> QObject * { return &w; },
         custom,
         [custom](TfrmCorvanemain &w) { QCoreApplication::postEvent(&w, new QEvent(custom)); }},
        {"a repaint of the picture area", [](TfrmCorvanemain &w) -> QObject * { return w.Image1; },
         QEvent::Paint, [](TfrmCorvanemain &w) { w.Image1->update(); }},
        {"a click on Hide", [](TfrmCorvanemain &w) -> QObject * { return w.btnPictPanelHide; },
         QEvent::MouseButtonRelease,
         [](TfrmCorvanemain &w) {
             const QPointF at = QRectF(w.btnPictPanelHide->rect()).center();
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                 QCoreApplication::postEvent(
                     w.btnPictPanelHide,
                     new QMouseEvent(type, at, w.btnPictPanelHide->mapToGlobal(at), Qt::LeftButton,
                                     type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                      : Qt::NoButton,
                                     Qt::NoModifier));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmCorvanemain &w = StartDecoding();
        select(PngRow);
        Served served(w, c.watched(w), c.type);
        select(WdpRow);
        // The move has returned with the picture still decoding.
        EXPECT_EQ(w.lblFormat->text(), "");
        EXPECT_TRUE(w.Image1Picture->Empty());
        c.ask(w);
        ASSERT_TRUE(WaitUntil([&] { return served.served; }));
        EXPECT_EQ(served.format, "");
        EXPECT_FALSE(served.picture);
        // Then the picture shows as it always did.
        ASSERT_TRUE(WaitForTheDecode());
        EXPECT_EQ(w.lblFormat->text(), "WDP");
        EXPECT_EQ(w.lblPictureSize->text(), "20x14");
        EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
        EXPECT_EQ(JpegXrPixelMismatch(JpegXrFixtures[0], w.Image1Picture->Picture()), "");
    }
    // The last case's click hid the panel; the picture still came.
    EXPECT_TRUE(win().pnlPicturePanel->isHidden());
}

// A move to another row, Esc, and every command that replaces what the grid
// shows end the decoder at once: the child is killed and reaped, its pipe
// closed, and the panel shows the new state; the abandoned picture never
// comes. An import lets the picture of the value it replaces decode on, until
// its own picture has decoded and takes the field.
TEST_F(DecodingPanel, AMoveEscOrAnotherViewAbandonsTheDecode)
{
    using Text = std::optional<QString>;
    const QString wdpSize = BlobSizeText(qint32(wdp.size()));
    const struct
    {
        const char *what;
        std::function<void()> act;
        Text format, pictureSize, size, type;
        bool picture;
        bool atOnce = true;
    } cases[] = {
        {"a move to a PNG row", [this] { select(PngRow); }, "PNG", "16x12",
         BlobSizeText(qint32(png.size())), "ftBlob [Graphic]", true},
        {"a move to NULL", [this] { select(NullRow); }, "No picture detected.", "", "0 Bytes",
         "ftBlob", false},
        {"a move to another JPEG XR row",
         [this] {
             select(GreyRow);
             ASSERT_TRUE(WaitForTheDecode());
         },
         "WDP", "20x14", BlobSizeText(qint32(grey.size())), "ftBlob [Graphic]", true},
        {"a move to a text column of another row", [this] { select(PngRow, 1); }, "", "", "",
         std::nullopt, false},
        {"Esc",
         [this] {
             QWidget *focused = win().focusWidget();
             QTest::keyClick(focused ? focused : &win(), Qt::Key_Escape);
         },
         "No picture detected.", "", wdpSize, "ftBlob", false},
        {"Clear",
         [this] {
             dialogs.answers = {mrYes, mrOk};
             click("btnPictClear");
         },
         "", "", "0 bytes", std::nullopt, false},
        {"Import of a PNG file",
         [this] {
             dialogs.answers = {mrYes};
             dialogs.files = {writeFile("import.png", png)};
             click("btnPictImport");
         },
         "PNG", "16x12", BlobSizeText(qint32(png.size())), std::nullopt, true, false},
        {"running SQL", [this] { runSql(QStringLiteral("SELECT 1 AS one")); }, "", "", "",
         std::nullopt, false},
        {"closing the table", [this] { click("mnuTableClose"); }, "", "", wdpSize, std::nullopt,
         false},
        {"closing the window", [this] { ASSERT_TRUE(Close()); }, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmCorvanemain &w = StartDecoding();
        select(PngRow);
        select(WdpRow);
        const pid_t decoder = w.Image1Picture->Loader().Child();
        ASSERT_TRUE(decoder > 0 && ChildProcesses().contains(decoder))
            << "no decoder runs after the move";
        const QString pipe = DescriptorTarget(w.Image1Picture->Loader().Pipe());
        ASSERT_TRUE(pipe.startsWith("pipe:")) << pipe.toStdString();
        c.act();
        if (c.atOnce) {
            EXPECT_FALSE(ChildProcesses().contains(decoder));
            EXPECT_FALSE(HoldsDescriptorTo(pipe));
        }
        // What the act started ends; nothing else is left to come: the
        // window's events change nothing more.
        ASSERT_TRUE(pictureDone());
        EXPECT_FALSE(ChildProcesses().contains(decoder));
        EXPECT_FALSE(HoldsDescriptorTo(pipe));
        QCoreApplication::processEvents();
        if (c.format) {
            EXPECT_EQ(w.lblFormat->text(), *c.format);
        }
        if (c.pictureSize) {
            EXPECT_EQ(w.lblPictureSize->text(), *c.pictureSize);
        }
        if (c.size) {
            EXPECT_EQ(w.lSize->text(), *c.size);
        }
        if (c.type) {
            EXPECT_EQ(fieldType(), *c.type);
        }
        EXPECT_EQ(!w.Image1Picture->Empty(), c.picture);
    }
}

// However long the decoder works, the window goes on serving; when it is
// done, its picture shows.
TEST_F(DecodingPanel, TheWindowAnswersForAsLongAsTheDecoderWorks)
{
    TfrmCorvanemain &w = StartDecoding();
    DecoderGate gate;
    gate.HoldBack(w.Image1Picture->Loader(), 10 * 60 * 1000);
    select(PngRow);
    select(WdpRow);
    const pid_t decoder = w.Image1Picture->Loader().Child();
    ASSERT_GT(decoder, 0);
    const auto custom = QEvent::Type(QEvent::registerEventType());
    for (int round = 0; round < 20; ++round) {
        Served served(w, &w, custom);
        QCoreApplication::postEvent(&w, new QEvent(custom));
        w.Image1->update();
        ASSERT_TRUE(WaitUntil([&] { return served.served; }));
        EXPECT_TRUE(Running(decoder));
        EXPECT_TRUE(w.Image1Picture->Loading());
        EXPECT_EQ(w.lblFormat->text(), "");
    }
    EXPECT_EQ(w.Image1->cursor().shape(), Qt::BusyCursor);
    gate.Open();
    ASSERT_TRUE(WaitForTheDecode());
    EXPECT_EQ(w.lblFormat->text(), "WDP");
    EXPECT_EQ(JpegXrPixelMismatch(JpegXrFixtures[0], w.Image1Picture->Picture()), "");
    EXPECT_FALSE(ChildProcesses().contains(decoder));
    EXPECT_NE(w.Image1->cursor().shape(), Qt::BusyCursor);
}

// A decoder's work that declares a small grey picture, sends a few of its
// rows and then, instead of the rest, does what `then` does.
JpegXrChildWork FallsSilentAfterAFewRows(void (*then)())
{
    return [then](JpegXrRowSink &sink) {
        if (!sink.Declare({20, 14, QImage::Format_Grayscale8, 20}))
            return false;
        const QByteArray row(20, '\x80');
        for (int y = 0; y < 3; ++y)
            if (!sink.Rows(reinterpret_cast<const uchar *>(row.constData()), 1))
                return false;
        then();
        return false;
    };
}

// The decoder's silence counts only while the window is ready to hear it: a
// window held busy for longer than the limit (by the very move that started
// the decode, on a loaded machine) does not make a sound picture count as
// none. A decoder that stops, or stops writing, is still ended and its
// picture counts as none; that verdict is not kept, so a refresh decodes the
// value again.
TEST_F(DecodingPanel, TheSilenceLimitJudgesTheDecoderNotTheWindow)
{
    constexpr int LimitMs = 500;
    const auto stops = [] { raise(SIGSTOP); };
    const auto waits = [] {
        for (;;)
            pause();
    };
    const auto spins = [] {
        for (;;)
            sched_yield();
    };
    const struct
    {
        const char *what;
        void (*then)(); // null: the sound decoder, held back until the window turned
        bool windowHeldBusy;
        bool shows;
    } cases[] = {
        {"a sound decoder while the window is held busy past the limit", nullptr, true, true},
        {"a stopped decoder", stops, false, false},
        {"a stopped decoder while the window is held busy past the limit", stops, true, false},
        {"a decoder that stops writing and waits", waits, false, false},
        {"a decoder that stops writing and spins", spins, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmCorvanemain &w = StartDecoding();
        TWICImageLoad &loader = w.Image1Picture->Loader();
        DecoderGate gate;
        gate.HoldBack(loader, LimitMs);
        // Only the JPEG XR decoder is held back here.
        loader.BeforeDecode = nullptr;
        if (c.then) {
            const auto then = c.then;
            loader.JpegXrWork = [then](const QByteArray &) {
                return FallsSilentAfterAFewRows(then);
            };
        }
        select(PngRow);
        ASSERT_TRUE(WaitUntil([&] { return !w.Image1Picture->Loading(); }));
        select(WdpRow);
        const pid_t decoder = loader.Child();
        ASSERT_GT(decoder, 0);
        if (c.windowHeldBusy) {
            // Nothing is served meanwhile: no event, no timer, no read of the pipe.
            QThread::msleep(2 * LimitMs);
            // The first turn since the decoder started.
            QCoreApplication::processEvents();
        }
        gate.Open();
        ASSERT_TRUE(WaitForTheDecode());
        EXPECT_FALSE(ChildProcesses().contains(decoder));
        if (c.shows) {
            EXPECT_EQ(w.lblFormat->text(), "WDP");
            EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
            EXPECT_EQ(JpegXrPixelMismatch(JpegXrFixtures[0], w.Image1Picture->Picture()), "");
            continue;
        }
        EXPECT_EQ(w.lblFormat->text(), "No picture detected.");
        EXPECT_EQ(fieldType(), "ftBlob");
        EXPECT_TRUE(w.Image1Picture->Empty());
        loader.JpegXrWork = nullptr;
        data().Refresh();
        ASSERT_TRUE(WaitUntil([&] { return w.lblFormat->text() == "WDP"; }));
        EXPECT_EQ(JpegXrPixelMismatch(JpegXrFixtures[0], w.Image1Picture->Picture()), "");
    }
}

// The same picture asked for again while it decodes (the data changes that
// entering edit mode, posting or refreshing bring) keeps its decoder; Export
// neither decodes the value again nor waits for the decoder.
TEST_F(DecodingPanel, TheSamePictureAskedForAgainKeepsItsDecoder)
{
    TfrmCorvanemain &w = StartDecoding();
    select(PngRow);
    select(WdpRow);
    const pid_t decoder = w.Image1Picture->Loader().Child();
    ASSERT_TRUE(decoder > 0 && ChildProcesses().contains(decoder));
    data().Edit();
    data().Cancel();
    data().Refresh();
    EXPECT_EQ(w.Image1Picture->Loader().Child(), decoder);
    EXPECT_TRUE(ChildProcesses().contains(decoder));
    const QString target = workFolder() + QStringLiteral("/export.wdp");
    dialogs.files = {target};
    click("btnPictExport");
    EXPECT_EQ(dialogs.last().file.filter, "Windows Media Photo (*.wdp)|*.wdp");
    EXPECT_EQ(readFile(target), wdp);
    // The export took the type from the bytes and left the decoder at work.
    EXPECT_TRUE(ChildProcesses().contains(decoder));
    ASSERT_TRUE(WaitForTheDecode());
    EXPECT_FALSE(ChildProcesses().contains(decoder));
    EXPECT_EQ(w.lblFormat->text(), "WDP");
    EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
}
