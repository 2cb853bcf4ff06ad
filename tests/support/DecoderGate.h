#pragma once

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/WICImage.h"
#include "platform/imaging/WICImageLoad.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Holds a JPEG XR decoder child back until the test lets it go: the child
// waits for the end of a pipe, then decodes as the program's own child does,
// so the test knows it is at work whatever it does meanwhile. The child
// inherits both ends and closes the one it would otherwise keep open itself.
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
    }
    // Every decode of `load` waits at the gate; its silence limit is set
    // longer than any test holds a child back.
    void HoldBack(TWICImageLoad &load, int silenceLimitMs) const
    {
        load.JpegXrWork = [this](const QByteArray &bytes) { return Work(bytes); };
        load.SilenceLimitMs = silenceLimitMs;
    }

private:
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
};
