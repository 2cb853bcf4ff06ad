/*
 * Builds tab file paths, reads and writes tab texts through the platform's text and codec helpers,
 * and condenses a list of save failures into one message.
 */
#include "workbench/SqlTabFiles.h"

#include "platform/core/Exception.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"
#include "platform/text/TextOps.h"
#include "workbench/SqlTabNames.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// The message without the quoted path it names: what failed and why, the
// same for every file that failed alike.
QString ReasonOf(const SQLTabSaveFailure &failure)
{
    const QString quoted = QLatin1Char('"') + failure.path + QLatin1Char('"');
    // Removes the quoted path and the blanks before it: `Cannot write "/a/x.sql": denied` becomes
    // `Cannot write: denied`, so two files failing alike give the same text.
    const qsizetype at = failure.message.indexOf(quoted);
    if (at < 0)
        return failure.message;
    return failure.message.left(at).trimmed() + failure.message.mid(at + quoted.size());
}

// One distinct reason and the files, in failure order, that failed for it.
struct Reason
{
    QString text;
    QStringList names;
};

} // namespace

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

QString SQLTabSaveErrorText(const QList<SQLTabSaveFailure> &failures)
{
    QString text = QStringLiteral("Error on saving SQL:");
    // A single failure keeps its full message, path included.
    if (failures.size() == 1)
        return text + LineBreak + failures.first().message;
    const QString folder = failures.isEmpty() ? QString() : QFileInfo(failures[0].path).path();
    const bool oneFolder =
        std::all_of(failures.cbegin(), failures.cend(),
                    [&](const SQLTabSaveFailure &f) { return QFileInfo(f.path).path() == folder; });
    QList<Reason> reasons;
    for (const SQLTabSaveFailure &f : failures) {
        const QString reason = ReasonOf(f);
        auto found = std::find_if(reasons.begin(), reasons.end(),
                                  [&](const Reason &r) { return r.text == reason; });
        if (found == reasons.end())
            found = reasons.insert(reasons.end(), Reason{reason, {}});
        // Within one folder only the file names are listed, since the folder line names it once;
        // otherwise full paths.
        found->names << (oneFolder ? QFileInfo(f.path).fileName() : f.path);
    }
    // For an empty list all_of is true, and this test keeps an empty folder line out of the text.
    if (oneFolder && !failures.isEmpty())
        text += LineBreak + QStringLiteral("Folder: \"%1\"").arg(folder);
    for (const Reason &r : reasons)
        text +=
            LineBreak + r.text + QLatin1Char(':') + LineBreak + r.names.join(QStringLiteral(", "));
    return text;
}
