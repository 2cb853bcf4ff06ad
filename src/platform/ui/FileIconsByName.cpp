#include "platform/ui/FileIconsByName.h"

QIcon FileIconsByName::icon(const QFileInfo &info) const
{
    // A folder is told apart by its entry, never by reading it.
    if (info.isDir())
        return QFileIconProvider::icon(info);
    const QMimeType type = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(type.iconName());
    return themed.isNull() ? QFileIconProvider::icon(File) : themed;
}

QString FileIconsByName::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QFileIconProvider::type(info);
    return m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}
