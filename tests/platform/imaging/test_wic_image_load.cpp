#include "editors/test_picture_support.h"
#include "support/DecoderGate.h"
#include "support/EventServed.h"
#include "support/JpegXrFixtures.h"
#include "support/ProcessCensus.h"

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/WICImageLoad.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int WaitMs = 60 * 1000;

bool Gone(pid_t pid)
{
    return pid > 0 && !ChildProcesses().contains(pid);
}

} // namespace

TEST(WICImageLoad, AJpegXrPictureLoadsFromTheEventLoopWithItsPixels)
{
    for (const JpegXrFixture &f : JpegXrFixtures) {
        SCOPED_TRACE(f.file);
        const QByteArray bytes = JpegXrBytes(f.file);
        TWICImageLoad load;
        QSignalSpy loaded(&load, &TWICImageLoad::loaded);
        ASSERT_FALSE(load.Start(bytes));
        EXPECT_TRUE(load.Busy());
        EXPECT_TRUE(load.Image().Empty());
        ASSERT_TRUE(loaded.wait(WaitMs));
        EXPECT_FALSE(load.Busy());
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(load.Image().ImageFormat(), TWICImageFormat::wifWMPhoto);
        EXPECT_EQ(load.Image().Bytes(), bytes);
        EXPECT_EQ(load.Image().Image().size(), QSize(JpegXrWidth, JpegXrHeight));
        EXPECT_EQ(JpegXrPixelMismatch(f, load.Image().Image()), "");
        EXPECT_TRUE(Gone(load.Child()));
    }
}

// Qt's formats decode on a thread of the pool, never on the thread that asks
// (held back there, the asking thread's loop still turns); bytes that
// announce no picture end at once. No child is made for either.
TEST(WICImageLoad, QtsFormatsDecodeOffTheAskingThreadAndOtherBytesEndAtOnce)
{
    const QByteArray wdp = JpegXrBytes("bgr24.jxr");
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool atOnce;
        std::optional<TWICImageFormat> format; // none: no picture
        QSize size;
    } cases[] = {
        {"a PNG", PictureBytes("PNG"), false, TWICImageFormat::wifPng, {16, 12}},
        {"a JPEG", PictureBytes("JPEG", 40, 30), false, TWICImageFormat::wifJpeg, {40, 30}},
        {"a BMP", PictureBytes("BMP"), false, TWICImageFormat::wifBmp, {16, 12}},
        {"a GIF", TinyGif(), false, TWICImageFormat::wifGif, {1, 1}},
        {"a TIFF", PictureBytes("TIFF"), false, TWICImageFormat::wifTiff, {16, 12}},
        {"an icon", PictureBytes("ICO"), false, TWICImageFormat::wifOther, {16, 12}},
        {"a broken PNG", BrokenPng(), false, std::nullopt, {}},
        {"text", QByteArray(1024, 'x'), true, std::nullopt, {}},
        {"XPM text", XpmText(), true, std::nullopt, {}},
        {"nothing", QByteArray(), true, std::nullopt, {}},
        {"a JPEG XR picture cut off", wdp.left(wdp.size() - 1), true, std::nullopt, {}},
    };
    const auto turn = QEvent::Type(QEvent::registerEventType());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DecoderGate gate;
        TWICImageLoad load;
        gate.HoldBack(load, WaitMs);
        QThread *decodedOn = nullptr;
        load.BeforeDecode = [&decodedOn, hold = load.BeforeDecode] {
            decodedOn = QThread::currentThread();
            hold();
        };
        QSignalSpy loaded(&load, &TWICImageLoad::loaded);
        ASSERT_EQ(load.Start(c.bytes), c.atOnce);
        EXPECT_EQ(load.Child(), 0);
        if (c.atOnce) {
            EXPECT_FALSE(load.Busy());
            EXPECT_TRUE(load.Image().Empty());
            QCoreApplication::processEvents();
            EXPECT_EQ(loaded.count(), 0);
            continue;
        }
        EXPECT_TRUE(load.Busy());
        // An event posted here is served while the decode waits at the gate.
        QObject receiver;
        EventServed served(&receiver, turn);
        QCoreApplication::postEvent(&receiver, new QEvent(turn));
        ASSERT_TRUE(QTest::qWaitFor([&] { return served.served; }, WaitMs));
        EXPECT_TRUE(load.Busy());
        EXPECT_EQ(loaded.count(), 0);
        gate.Open();
        ASSERT_TRUE(loaded.wait(WaitMs));
        EXPECT_NE(decodedOn, nullptr);
        EXPECT_NE(decodedOn, QThread::currentThread());
        EXPECT_FALSE(load.Busy());
        EXPECT_EQ(load.Image().Empty(), !c.format);
        if (c.format) {
            EXPECT_EQ(load.Image().ImageFormat(), *c.format);
            EXPECT_EQ(load.Image().Image().size(), c.size);
            EXPECT_EQ(load.Image().Bytes(), c.bytes);
        }
        EXPECT_EQ(load.Child(), 0);
    }
}

// However a load ends before its picture came, its child is killed and
// reaped, its pipe is closed and loaded() does not follow. Only the load's
// own child and pipe are looked at: the process may open and close others.
TEST(WICImageLoad, AnAbandonedLoadLeavesNoChildNoPipeAndNoSignal)
{
    const QByteArray wdp = JpegXrBytes("bgr24.jxr");
    const struct
    {
        const char *what;
        std::function<void(std::unique_ptr<TWICImageLoad> &)> end;
    } cases[] = {
        {"Abandon", [](std::unique_ptr<TWICImageLoad> &load) { load->Abandon(); }},
        {"another load", [](std::unique_ptr<TWICImageLoad> &load) { load->Start(XpmText()); }},
        {"its destruction", [](std::unique_ptr<TWICImageLoad> &load) { load.reset(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DecoderGate gate;
        auto load = std::make_unique<TWICImageLoad>();
        gate.HoldBack(*load, WaitMs);
        int loaded = 0;
        QObject::connect(load.get(), &TWICImageLoad::loaded, [&loaded] { ++loaded; });
        ASSERT_FALSE(load->Start(wdp));
        const pid_t child = load->Child();
        ASSERT_GT(child, 0);
        const QString pipe = DescriptorTarget(load->Pipe());
        ASSERT_TRUE(pipe.startsWith("pipe:")) << pipe.toStdString();
        QCoreApplication::processEvents();
        ASSERT_TRUE(ChildProcesses().contains(child));
        c.end(load);
        EXPECT_TRUE(Gone(child));
        EXPECT_FALSE(HoldsDescriptorTo(pipe));
        gate.Open();
        QCoreApplication::processEvents();
        EXPECT_EQ(loaded, 0);
        if (load) {
            EXPECT_FALSE(load->Busy());
            EXPECT_EQ(load->Pipe(), -1);
        }
    }
}

// A caller that needs the picture now finishes the load where it stands:
// loaded() comes before Wait() returns, once.
TEST(WICImageLoad, WaitFinishesTheLoadHere)
{
    const QByteArray wdp = JpegXrBytes("bgr24.jxr");
    TWICImageLoad load;
    int loaded = 0;
    QObject::connect(&load, &TWICImageLoad::loaded, [&loaded] { ++loaded; });
    ASSERT_FALSE(load.Start(wdp));
    load.Wait();
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(load.Busy());
    EXPECT_EQ(load.Image().Bytes(), wdp);
    EXPECT_EQ(JpegXrPixelMismatch(JpegXrFixtures[0], load.Image().Image()), "");
    EXPECT_TRUE(Gone(load.Child()));
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, 1);
    load.Wait();
    EXPECT_EQ(loaded, 1);
}

// A child that stops is ended by the silence limit, as in a decode that
// waits: the load ends without a picture.
TEST(WICImageLoad, AStoppedChildIsEndedByTheSilenceLimit)
{
    TWICImageLoad load;
    load.JpegXrWork = [](const QByteArray &) -> JpegXrChildWork {
        return [](JpegXrRowSink &sink) {
            if (!sink.Declare({4, 4, QImage::Format_Grayscale8, 4}))
                return false;
            raise(SIGSTOP);
            return false;
        };
    };
    load.SilenceLimitMs = 200;
    QSignalSpy loaded(&load, &TWICImageLoad::loaded);
    ASSERT_FALSE(load.Start(JpegXrBytes("grey8.jxr")));
    ASSERT_TRUE(loaded.wait(WaitMs));
    EXPECT_TRUE(load.Image().Empty());
    EXPECT_TRUE(Gone(load.Child()));
}
