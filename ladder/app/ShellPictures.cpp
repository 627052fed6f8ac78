/*
 * Finds picture files in the program's resource folder and gathers the sizes that exist into one
 * QIcon.
 */
#include "ladder/app/ShellPictures.h"

#include "platform/ResourcePaths.h"

#include <QFileInfo>

namespace selvan {

QString picturesDir()
{
    // Without a resource folder the result stays empty instead of becoming "/bitmaps".
    const QString dir = platform::programResourceDir(QStringLiteral("selvan"));
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/bitmaps");
}

namespace {
void addIfPresent(QIcon& icon, const QString& file)
{
    // Missing files are skipped, so an icon with none stays null.
    if (QFileInfo::exists(file)) icon.addFile(file);
}
} // namespace

QIcon pictureIcon(int number)
{
    const QString base = picturesDir() + QLatin1Char('/') + QString::number(number);
    QIcon icon;
    addIfPresent(icon, base + QStringLiteral(".png"));
    // Qt takes "@2x" as a picture for a device pixel ratio of 2.
    addIfPresent(icon, base + QStringLiteral("@2x.png"));
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        addIfPresent(icon, picturesDir() + QStringLiteral("/selvan-%1.png").arg(size));
    return icon;
}

} // namespace selvan
