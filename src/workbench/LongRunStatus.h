#pragma once

#include <QString>

// The status bar's first panel while a run goes on for long: the status text
// and " [ ", the rows read so far, " rows read, Esc interrupts ]".
QString LongRunStatusText(const QString &statusText, qint64 rowsRead);
