#pragma once

#include <QList>
#include <QString>

// The files that keep the tabs' texts between runs.

// Full path of tab index's file in the folder.
QString SQLTabFilePath(const QString &folder, const QString &title, int index);

// Whether a file stands at the path to be read: only a regular file counts, so
// a folder or a pipe there is no tab file.
bool SQLTabFileExists(const QString &path);

// The file's text, its encoding taken from the byte-order mark (else UTF-8
// when valid, else Windows-1252), with every line break made CR LF. Throws
// EFileError when the file cannot be read.
QString ReadSQLTabFile(const QString &path);

// Writes the text unchanged as UTF-8 with byte-order mark, replacing the file
// as a whole or not at all. Throws EFileError with the system's reason.
void WriteSQLTabFile(const QString &path, const QString &text);

// A tab file that could not be written, with the writer's message for it
// (which names the file and gives the system's reason).
struct SQLTabSaveFailure
{
    QString path;
    QString message;
};

// The text of the box shown at close when tab files could not be written:
// "Error on saving SQL:" and one failure's message as it is; for several,
// their folder once, then each reason once followed by the names of the
// files that failed for it, so that nine of them still fit a screen.
QString SQLTabSaveErrorText(const QList<SQLTabSaveFailure> &failures);
