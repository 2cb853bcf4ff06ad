#pragma once

#include "support/MainWindowFixture.h"
#include "support/SecondConnection.h"

#include "dataview/NameQuoting.h"
#include "platform/db/LiteConnection.h"

#include <QString>

// The table view opened as the tables list opens it: with the quoted name.
inline void OpenListedTable(TfrmCorvanemain &w, const QString &listed)
{
    w.OpenTableInGrid(QuoteNameForSQL(listed, TNameKind::nkTable));
}
