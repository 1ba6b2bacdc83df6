#include "exchange/DataFilePolicy.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace
{

QString ChosenFilesIni()
{
    return QDir(WindowsFolder).filePath(QStringLiteral("VRImex.ini"));
}

// Paths compare as absolute, cleaned paths, links resolved as far as the path exists.
QString PolicyKey(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace

void RememberChosenDataFile(const QString& definitionPath, const QString& dataPath)
{
    if (WindowsFolder.isEmpty())
        return;
    QSettings ini(ChosenFilesIni(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ChosenFiles"));
    // The definition path is the key; slashes would open sub-groups.
    QString key = PolicyKey(definitionPath);
    key.replace(QLatin1Char('/'), QLatin1Char('|'));
    ini.setValue(key, PolicyKey(dataPath));
}

bool IsChosenDataFile(const QString& definitionPath, const QString& dataPath)
{
    if (WindowsFolder.isEmpty())
        return false;
    QSettings ini(ChosenFilesIni(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ChosenFiles"));
    QString key = PolicyKey(definitionPath);
    key.replace(QLatin1Char('/'), QLatin1Char('|'));
    return ini.value(key).toString() == PolicyKey(dataPath);
}

bool IsInImexFolder(const QString& dataPath)
{
    if (MandantImexPath.isEmpty())
        return false;
    // A path through a link that leaves the folder is not inside it.
    const QString folder = PolicyKey(MandantImexPath) + QLatin1Char('/');
    return PolicyKey(dataPath).startsWith(folder);
}

bool ConfirmDefinitionDataFile(const QString& definitionPath, const QString& dataPath, bool writing)
{
    if (IsInImexFolder(dataPath) || IsChosenDataFile(definitionPath, dataPath))
        return true;
    const QString text = writing
        ? QStringLiteral(
            "Die Definitionsdatei %1\rschreibt in die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie in diese Datei schreiben?")
        : QStringLiteral(
            "Die Definitionsdatei %1\rliest die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie diese Datei einlesen?");
    return AskYesNo(text.arg(DisplayPath(definitionPath), DisplayPath(dataPath)));
}
