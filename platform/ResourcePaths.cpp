/*
 * Finds the shipped data by probing folders around the executable, and builds the per-user paths
 * from Qt's standard locations, with fixed folders under the home directory as fallback.
 */
#include "platform/ResourcePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

QString resourceDir()
{
    const QString overridden = qEnvironmentVariable("LRT_RESOURCE_DIR");
    // The override wins without a check that the folder exists.
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();

    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        appDir + "/../share/logicrelay",
        appDir + "/share/logicrelay",
        appDir + "/../../share/logicrelay",
    };
    for (const QString& c : candidates) {
        // The first existing folder wins. An executable in "/opt/x/bin" yields
        // "/opt/x/share/logicrelay", with ".." and symbolic links resolved.
        if (QDir(c).exists()) return QDir(c).canonicalPath();
    }
    return {};
}

QString programResourceDir(const QString& program)
{
    const QString base = resourceDir();
    return base.isEmpty() ? QString() : base + "/" + program;
}

QString userDataDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share";
    dir += "/logicrelay";
    QDir().mkpath(dir);
    return dir;
}

QString settingsFile()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/.config";
    // Unlike userDataDir, this only builds the path and creates no folder.
    return dir + "/logicrelay/logicrelay.ini";
}

} // namespace platform
