#pragma once

#include <QByteArray>

// Writes `bytes` into the open file `fd` itself, as its whole new content,
// and returns 0 or the errno of the step that failed.
//
// A regular file first gets the room the new bytes need, so that a full disk
// refuses while the old bytes are whole; then it is written from its start,
// cut to the new length and synced. A FIFO or a device takes the bytes as they
// are; `fd` must be non-blocking there, and a reader that takes nothing for
// StallLimitMs ends the write (EAGAIN), as does one that has gone (EPIPE,
// without the signal that would end the program).
int WriteInPlace(int fd, const QByteArray &bytes);

constexpr int StallLimitMs = 5000;
