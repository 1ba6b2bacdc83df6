#include "core/startup/MandantTemplates.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/startup/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

// Copies files and subfolders that are missing in the target, keeping the file dates.
bool copyMissing(const QString& source, const QString& target)
{
    const QDir sourceDir(source);
    if (!sourceDir.exists())
        return true;
    if (!QDir().mkpath(target))
        return false;
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (!copyMissing(entry.filePath(), to))
                return false;
        } else if (!QFileInfo::exists(to)) {
            if (!QFile::copy(entry.filePath(), to))
                return false;
            QFile copied(to);
            if (copied.open(QIODevice::ReadWrite)) {
                copied.setFileTime(entry.lastModified(), QFileDevice::FileModificationTime);
                copied.close();
            }
            copied.setPermissions(copied.permissions() | QFileDevice::WriteOwner);
        }
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

void CopyMandantTemplates(int mandantNr)
{
    if (mandantNr == 0)
        return;
    const QString pairs[][2] = {
        {GetMandantQrfdPath(0), GetMandantQrfdPath(mandantNr)},
        {GetMandantWordPath(0), GetMandantWordPath(mandantNr)},
        {GetMandantImexPath(0), GetMandantImexPath(mandantNr)},
    };
    for (const auto& pair : pairs) {
        if (!copyMissing(pair[0], pair[1]))
            ShowErrorBox(QStringLiteral("Verzeichnis %1\nkann nicht nach %2\nkopiert werden")
                             .arg(DisplayPath(pair[0]), DisplayPath(pair[1])));
    }
}
