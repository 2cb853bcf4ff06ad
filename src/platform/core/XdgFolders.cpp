/*
 * Finds the per-user XDG config and data folders from the environment.
 */
#include "platform/core/XdgFolders.h"

#include <QDir>

namespace {

QString BaseFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored, as the XDG rules say.
    if (value.isEmpty() || QDir::isRelativePath(value))
        return QDir::homePath() + belowHome;
    return value;
}

} // namespace

QString XdgConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString XdgDataHome()
{
    return BaseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}
