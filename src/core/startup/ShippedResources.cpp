/*
 * Finds the folder of shipped files and copies its tree into the program folder, leaving out what
 * is already there. The crypt settings are then pointed at the program folder's own crypt.ini, so
 * the installation belongs before the first use of those settings.
 */
#include "core/startup/ShippedResources.h"

#include "core/base/FileModes.h"
#include "platform/crypto/CryptSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString ShippedResourcesFolder()
{
    const QString fromEnv = qEnvironmentVariable("VERIMO_RESOURCES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath needs an application object; without one this step is passed over.
    if (QCoreApplication::instance()) {
        const QString beside
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
        if (QFileInfo(beside).isDir())
            return beside;
    }
#ifdef VERIMO_SHIPPED_RESOURCES
    return QStringLiteral(VERIMO_SHIPPED_RESOURCES);
#else
    return QString();
#endif
}

bool InstallShippedResources(const QString& programFolder)
{
    bool ok = true;
    const QDir source(ShippedResourcesFolder());
    if (!source.path().isEmpty() && source.exists()) {
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = QDir(programFolder).filePath(source.relativeFilePath(file));
            if (!QFileInfo::exists(target)) {
                // QFile::copy creates no folders, so the target's subfolder has to exist first.
                QDir().mkpath(QFileInfo(target).path());
                // The copy stands left of &&, so it is still tried after an earlier file has
                // failed.
                ok = QFile::copy(file, target) && ok;
            }
            // Also a copy an earlier version made with the shipped file's mode.
            ShareWithGroup(target);
        }
    }
    const QString cryptIni = QDir(programFolder).filePath(QStringLiteral("crypt.ini"));
    if (QFileInfo::exists(cryptIni))
        SetCryptSettingsFile(cryptIni);
    return ok;
}
