#include "workbench/SqlTabFiles.h"

#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"
#include "platform/text/TextOps.h"
#include "workbench/SqlTabNames.h"

#include <QFileInfo>

QString SQLTabFilePath(const QString &folder, const QString &title, int index)
{
    return folder + QLatin1Char('/') + SQLTabFileName(title, index);
}

bool SQLTabFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

QString ReadSQLTabFile(const QString &path)
{
    return NormalizeLineBreaks(ReadTextFile(path));
}

void WriteSQLTabFile(const QString &path, const QString &text)
{
    WriteFileAtomically(path, EncodeUtf8Bom(text));
}
