#pragma once

#include <QtGlobal>

#include <functional>

// What the program does while a dataset's statement runs long. Everything
// runs on the GUI thread, so while the engine works the window is not served.
// Once a dataset has been reading for LongRunDelayMs (counted from the
// user's command that started it, where there is one), the connection calls
// LongRunTick about every LongRunTickMs with the rows read so far: from
// inside the engine while a statement runs, between the statements of a
// script, however short they are, and between the blocks of the program's
// own work on a long text before the run, with no rows. LongRunEnded follows
// once when such a run or such work ends, however it ends. Neither may touch
// the connection, except for its Interrupt(), nor throw.
class TLongRunObserver
{
public:
    virtual ~TLongRunObserver() = default;
    virtual void LongRunTick(qint64 rowsRead) = 0;
    virtual void LongRunEnded() = 0;
};

constexpr int LongRunDelayMs = 250;
constexpr int LongRunTickMs = 50;
// Engine instructions between two looks at the clock: rare enough to cost
// nothing measurable, often enough for Esc to answer at once.
constexpr int LongRunProgressSteps = 1000;

// Where long runs read the time: nanoseconds from any fixed point, never
// going back. Tests put in a clock of their own.
using TLongRunClock = std::function<qint64()>;

constexpr qint64 NanosecondsOf(int milliseconds)
{
    return qint64(milliseconds) * 1000000;
}
