/*
 * Turns a text file's name into a path inside one given folder, or into an empty string when the
 * name does not belong there.
 */
#include "shell/clients/TextFilePath.h"

#include <QDir>
#include <QFileInfo>

QString TextFilePath(const QString& folder, const QString& name)
{
    if (name.isEmpty() || folder.isEmpty())
        return {};
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(folder);
    if (!plain.contains(QLatin1Char('/'))) {
        if (plain == QLatin1String(".") || plain == QLatin1String("..") || plain.contains(QLatin1Char(':')))
            return {};
        return dir.filePath(plain);
    }
    const QFileInfo info(QDir::cleanPath(plain));
    if (!info.isAbsolute())
        return {};
    // Canonical paths are compared, so links and ".." cannot make another folder look equal; a
    // parent that does not exist yields an empty string and is refused.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty() || parent != QFileInfo(dir.absolutePath()).canonicalFilePath())
        return {};
    return info.absoluteFilePath();
}
