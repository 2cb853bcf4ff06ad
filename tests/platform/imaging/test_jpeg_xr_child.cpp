#include "platform/imaging/JpegXrDecoder.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Width = 3;
constexpr int Height = 2;
constexpr int LimitMs = 400;

JpegXrPixels RedPixels()
{
    JpegXrPixels pixels;
    pixels.width = Width;
    pixels.height = Height;
    pixels.format = QImage::Format_RGB888;
    pixels.rowBytes = Width * 3;
    for (int i = 0; i < Width * Height; ++i)
        pixels.rows.insert(pixels.rows.end(), {0xFF, 0x00, 0x00});
    return pixels;
}

// What a child does after it told the test its process id.
enum class Child { Decodes, NeverEnds, SendsMoreThanItNamed };

struct Outcome
{
    QImage image;
    qint64 elapsedMs = 0;
    pid_t child = 0;
};

Outcome RunChild(Child what)
{
    int pidPipe[2];
    EXPECT_EQ(pipe2(pidPipe, O_CLOEXEC), 0);
    const int announce = pidPipe[1];
    const JpegXrChildWork work = [what, announce](JpegXrPixels &pixels) {
        const pid_t self = getpid();
        if (write(announce, &self, sizeof self) != sizeof self)
            return false;
        pixels = RedPixels();
        switch (what) {
        case Child::Decodes:
            return true;
        case Child::NeverEnds:
            for (;;)
                pause();
        case Child::SendsMoreThanItNamed:
            pixels.rows.resize(pixels.rows.size() + size_t(pixels.rowBytes));
            return true;
        }
        return false;
    };
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    outcome.image = DecodeInChildProcess(work, 1 << 20, LimitMs);
    outcome.elapsedMs = clock.elapsed();
    close(pidPipe[1]);
    EXPECT_EQ(read(pidPipe[0], &outcome.child, sizeof outcome.child),
              ssize_t(sizeof outcome.child));
    close(pidPipe[0]);
    return outcome;
}

// Reaped: not even a zombie is left, so the id answers no signal.
bool Reaped(pid_t pid)
{
    return kill(pid, 0) == -1 && errno == ESRCH;
}

} // namespace

TEST(JpegXrChild, AChildThatDoesNotEndOrSendsWhatItDidNotNameIsKilledAndReaped)
{
    const struct
    {
        const char *what;
        Child child;
    } cases[] = {
        {"never ends", Child::NeverEnds},
        {"sends more than the picture it named", Child::SendsMoreThanItNamed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunChild(c.child);
        EXPECT_TRUE(outcome.image.isNull());
        EXPECT_LT(outcome.elapsedMs, LimitMs + 2000);
        ASSERT_GT(outcome.child, 0);
        EXPECT_TRUE(Reaped(outcome.child));
    }
}

TEST(JpegXrChild, AChildThatFinishesInTimeGivesItsPictureAndIsReaped)
{
    const Outcome outcome = RunChild(Child::Decodes);
    ASSERT_EQ(outcome.image.size(), QSize(Width, Height));
    EXPECT_EQ(outcome.image.pixelColor(2, 1), QColor(Qt::red));
    EXPECT_LT(outcome.elapsedMs, LimitMs);
    EXPECT_TRUE(Reaped(outcome.child));
}
