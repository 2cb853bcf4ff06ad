#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names of a file dialog's entries from their names alone.
//
// Qt's own provider reads a file whose name does not tell its type (a
// database, its "-wal" and "-shm" files) to look at its first bytes. Opening
// and closing any file of the open database ends every lock the engine holds
// on it, since those locks belong to the process, not to the descriptor:
// another program then takes itself for the last one on the database, checks
// the log into the file and deletes it while this one still writes into it,
// and what is written from then on is lost.
class FileIconsByName : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QMimeDatabase m_types;
};
