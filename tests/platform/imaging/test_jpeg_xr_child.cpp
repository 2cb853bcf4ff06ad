/*
 * Tests DecodeInChildProcess with scripted children in place of a real decoder. Each Child case
 * declares a 3 x 25 RGB32 picture, then sends its rows correctly, slowly, only in part, one too
 * many, for ever or in another format, or never declares at all. RunChild wraps the work so that
 * the child first writes its own process id into a pipe, times the whole decode, and reads the id
 * back afterwards. With that id each test checks that the child was reaped. Good children must
 * yield the picture row by row; bad ones a null image, and silent ones only after the limit has
 * passed.
 */
#include "platform/imaging/JpegXrDecoder.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Three pixels of four bytes each give RowBytes 12, the row length declared in every header.
constexpr int Width = 3;
constexpr int Height = 25;
constexpr int RowBytes = Width * 4;
// Default silence limit for RunChild; SlowButSending waits a fifth of it, 100 ms, before each row.
constexpr int LimitMs = 500;

// Row y of the test picture: every pixel red, its green the row's number.
std::vector<uchar> Row(int y)
{
    std::vector<uchar> row(RowBytes);
    for (int x = 0; x < Width; ++x) {
        const QRgb pixel = qRgb(0xFF, y, 0x00);
        // memcpy copies the QRgb in the machine's byte order, which is how Format_RGB32 lays out a
        // pixel in memory.
        memcpy(row.data() + 4 * x, &pixel, sizeof pixel);
    }
    return row;
}

// Sends rows from up to but not including to, one Rows call each; the first refusal stops the loop
// and returns false, so a sink that gives up also ends the child's work.
bool SendRows(JpegXrRowSink &sink, int from, int to)
{
    for (int y = from; y < to; ++y)
        if (!sink.Rows(Row(y).data(), 1))
            return false;
    return true;
}

// What a child does after it told the test its process id.
enum class Child {
    Decodes,
    SlowButSending,
    NeverDeclares,
    StopsHalfWay,
    NeverEndsHalfWay,
    SendsMoreThanItDeclared,
    SendsForever,
    DeclaresAnotherFormat,
};

bool Work(Child what, JpegXrRowSink &sink)
{
    JpegXrHeader header{Width, Height, QImage::Format_RGB32, RowBytes};
    // Only the declared format changes here: the rows sent are the same RGB32 rows as in Decodes.
    if (what == Child::DeclaresAnotherFormat)
        header.format = QImage::Format_ARGB32;
    // Pauses before Declare, so the parent receives no header at all.
    if (what == Child::NeverDeclares)
        for (;;)
            pause();
    if (!sink.Declare(header))
        return false;
    switch (what) {
    case Child::Decodes:
    case Child::DeclaresAnotherFormat:
        return SendRows(sink, 0, Height);
    case Child::SlowButSending:
        // A band a fifth of the limit apart: 2.5 s in all, five limits.
        for (int y = 0; y < Height; ++y) {
            usleep(LimitMs * 1000 / 5);
            if (!SendRows(sink, y, y + 1))
                return false;
        }
        return true;
    case Child::StopsHalfWay:
        // Sends 12 rows, ignoring the result, then stops its own process with SIGSTOP: it stays
        // alive but silent, so only the silence limit ends it.
        SendRows(sink, 0, Height / 2);
        raise(SIGSTOP);
        return SendRows(sink, Height / 2, Height);
    case Child::NeverEndsHalfWay:
        SendRows(sink, 0, Height / 2);
        for (;;)
            pause();
    case Child::SendsMoreThanItDeclared:
        // Sends 26 rows against a declared height of 25.
        return SendRows(sink, 0, Height + 1);
    case Child::SendsForever:
        // Repeats row 0 until the sink refuses it.
        for (;;)
            if (!SendRows(sink, 0, 1))
                return false;
    case Child::NeverDeclares:
        break;
    }
    return false;
}

struct Outcome
{
    QImage image;
    qint64 elapsedMs = 0;
    // Process id the child wrote into the pipe; it stays 0 if nothing was read.
    pid_t child = 0;
};

Outcome RunChild(const JpegXrChildWork &work, int limitMs = LimitMs, qint64 maxImageBytes = 1 << 20)
{
    int pidPipe[2];
    EXPECT_EQ(pipe2(pidPipe, O_CLOEXEC), 0);
    const int announce = pidPipe[1];
    // The work is captured by reference, which is valid because DecodeInChildProcess returns
    // before RunChild does. Thanks to the &&, the work runs only after the id was written in full.
    const JpegXrChildWork announced = [&work, announce](JpegXrRowSink &sink) {
        const pid_t self = getpid();
        return write(announce, &self, sizeof self) == sizeof self && work(sink);
    };
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    outcome.image = DecodeInChildProcess(announced, maxImageBytes, limitMs);
    outcome.elapsedMs = clock.elapsed();
    // The write end is closed before reading: if no child ever wrote, read then returns 0 at end
    // of file instead of blocking.
    close(pidPipe[1]);
    EXPECT_EQ(read(pidPipe[0], &outcome.child, sizeof outcome.child),
              ssize_t(sizeof outcome.child));
    close(pidPipe[0]);
    return outcome;
}

Outcome RunChild(Child what)
{
    return RunChild([what](JpegXrRowSink &sink) { return Work(what, sink); });
}

// Reaped: not even a zombie is left, so the id answers no signal.
bool Reaped(pid_t pid)
{
    return kill(pid, 0) == -1 && errno == ESRCH;
}

void ExpectTestPicture(const QImage &image)
{
    ASSERT_EQ(image.size(), QSize(Width, Height));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // Only the last column of each row is checked; its green must equal the row number.
    for (int y = 0; y < Height; ++y)
        EXPECT_EQ(image.pixelColor(Width - 1, y), QColor(0xFF, y, 0x00)) << "row " << y;
}

} // namespace

TEST(JpegXrChild, AChildThatSendsItsDeclaredPictureGivesItAndIsReaped)
{
    const struct
    {
        const char *what;
        Child child;
        // The slow case must take at least 2000 ms of its 2.5 s, which shows the decode outlived
        // several limits rather than ending at the first.
        qint64 atLeastMs;
    } cases[] = {
        {"at once", Child::Decodes, 0},
        {"slowly, well past the limit in all, but never silent for long", Child::SlowButSending,
         2000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunChild(c.child);
        ExpectTestPicture(outcome.image);
        EXPECT_GE(outcome.elapsedMs, c.atLeastMs);
        // A positive id shows the child ran and announced itself before its fate is checked.
        ASSERT_GT(outcome.child, 0);
        EXPECT_TRUE(Reaped(outcome.child));
    }
}

TEST(JpegXrChild, AChildThatFallsSilentOrSendsOtherThanItDeclaredIsKilledAndReaped)
{
    const struct
    {
        const char *what;
        Child child;
        // Silent children send nothing for longer than the limit; the others are caught by what
        // they send.
        bool silent;
    } cases[] = {
        {"never declares its picture", Child::NeverDeclares, true},
        {"is stopped half way", Child::StopsHalfWay, true},
        {"never ends half way", Child::NeverEndsHalfWay, true},
        {"sends a row more than it declared", Child::SendsMoreThanItDeclared, false},
        {"sends rows for ever", Child::SendsForever, false},
        {"declares a format that was not asked for", Child::DeclaresAnotherFormat, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunChild(c.child);
        EXPECT_TRUE(outcome.image.isNull());
        // Ended, not before its limit when silent; how soon after it is the
        // machine's business, so no test fails on that.
        if (c.silent) {
            EXPECT_GE(outcome.elapsedMs, LimitMs);
        }
        ASSERT_GT(outcome.child, 0);
        EXPECT_TRUE(Reaped(outcome.child));
    }
}

// libjxr decodes no less than 16 whole rows at a time: a row of 2^18 pixels
// is four bands' work, so the child may be silent four times as long.
TEST(JpegXrChild, APictureWhoseRowsAreSeveralBandsWideMayTakeAsManyLimitsPerRow)
{
    // 2^18 pixels per row: the 16 rows the library decodes at once make 4,194,304 pixels, four
    // bands, as asserted below.
    constexpr int WideWidth = 1 << 18;
    constexpr int WideLimitMs = 150;
    ASSERT_EQ(16 * qint64(WideWidth), 4 * JpegXrBandPixels);
    // A wait below 0: the row never comes.
    const auto wide = [](int waitMs) {
        return [waitMs](JpegXrRowSink &sink) {
            if (!sink.Declare({WideWidth, 1, QImage::Format_Grayscale8, WideWidth}))
                return false;
            if (waitMs < 0)
                for (;;)
                    pause();
            // Waits two limits, 300 ms, which is within the four-limit allowance of 600 ms for
            // such a row.
            usleep(waitMs * 1000);
            const std::vector<uchar> row(WideWidth, 0x80);
            return sink.Rows(row.data(), 1);
        };
    };
    // Four bytes for each of the 2^18 pixels, 1 MiB: the image-size bound passed to the decode.
    const qint64 maxImageBytes = qint64(4) * WideWidth;
    const Outcome slow = RunChild(wide(2 * WideLimitMs), WideLimitMs, maxImageBytes);
    ASSERT_EQ(slow.image.size(), QSize(WideWidth, 1));
    EXPECT_EQ(slow.image.pixelColor(WideWidth - 1, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(Reaped(slow.child));

    const Outcome silent = RunChild(wide(-1), WideLimitMs, maxImageBytes);
    EXPECT_TRUE(silent.image.isNull());
    // With the row never coming, the child must have been allowed all four limits before it was
    // ended.
    EXPECT_GE(silent.elapsedMs, 4 * WideLimitMs);
    EXPECT_TRUE(Reaped(silent.child));
}
