#pragma once

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/WICImage.h"
#include "platform/imaging/WICImageLoad.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

// Holds a load's decoder back until the test lets it go, so the test knows it
// is at work whatever it does meanwhile. A JPEG XR decoder child waits for the
// end of a pipe, then decodes as the program's own child does; it inherits
// both ends and closes the one it would otherwise keep open itself. Qt's
// decode waits on its thread of the pool until the gate opens.
class DecoderGate
{
public:
    DecoderGate() { EXPECT_EQ(pipe2(m_fds, O_CLOEXEC), 0); }
    ~DecoderGate()
    {
        Open();
        close(m_fds[0]);
    }
    DecoderGate(const DecoderGate &) = delete;
    DecoderGate &operator=(const DecoderGate &) = delete;

    void Open()
    {
        if (m_fds[1] >= 0)
            close(m_fds[1]);
        m_fds[1] = -1;
        m_latch->Open();
    }
    // Every decode of `load` waits at the gate; its silence limit is set
    // longer than any test holds a child back.
    void HoldBack(TWICImageLoad &load, int silenceLimitMs) const
    {
        load.JpegXrWork = [this](const QByteArray &bytes) { return Work(bytes); };
        load.SilenceLimitMs = silenceLimitMs;
        load.BeforeDecode = [latch = m_latch] { latch->Wait(); };
    }

private:
    // Shared with the threads that wait, which may outlive the gate.
    class Latch
    {
    public:
        void Open()
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
            m_opened.notify_all();
        }
        void Wait()
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_opened.wait(lock, [this] { return m_open; });
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_opened;
        bool m_open = false;
    };

    JpegXrChildWork Work(const QByteArray &bytes) const
    {
        const int in = m_fds[0], out = m_fds[1];
        return [in, out, bytes](JpegXrRowSink &sink) {
            close(out);
            char c;
            while (read(in, &c, 1) < 0 && errno == EINTR) {
            }
            return DecodeJpegXrBands(bytes, TWICImage::MaxImageBytes, JpegXrBandPixels, sink);
        };
    }
    int m_fds[2] = {-1, -1};
    std::shared_ptr<Latch> m_latch = std::make_shared<Latch>();
};
