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

// The key of a definition in the ini file: slashes would open sub-groups.
QString ChosenKey(const QString& definitionPath)
{
    QString key = PolicyKey(definitionPath);
    key.replace(QLatin1Char('/'), QLatin1Char('|'));
    return key;
}

// A general export definition has no file of its own: its row stands for it.
QString GeneralExportKey(const QString& databaseFolder, int definitionId)
{
    return QDir(databaseFolder).filePath(QStringLiteral("ExpKopf.DB"))
        + QStringLiteral("#%1").arg(definitionId);
}

void RememberChosen(const QString& key, const QString& dataPath)
{
    if (WindowsFolder.isEmpty())
        return;
    QSettings ini(ChosenFilesIni(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ChosenFiles"));
    ini.setValue(ChosenKey(key), PolicyKey(dataPath));
}

bool IsChosen(const QString& key, const QString& dataPath)
{
    if (WindowsFolder.isEmpty())
        return false;
    QSettings ini(ChosenFilesIni(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ChosenFiles"));
    return ini.value(ChosenKey(key)).toString() == PolicyKey(dataPath);
}

bool ConfirmDataFile(const QString& key, const QString& dataPath, const QString& question)
{
    if (IsInImexFolder(dataPath) || IsChosen(key, dataPath))
        return true;
    return AskYesNo(question);
}

} // namespace

void RememberChosenDataFile(const QString& definitionPath, const QString& dataPath)
{
    RememberChosen(definitionPath, dataPath);
}

bool IsChosenDataFile(const QString& definitionPath, const QString& dataPath)
{
    return IsChosen(definitionPath, dataPath);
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
    const QString text = writing
        ? QStringLiteral(
            "Die Definitionsdatei %1\rschreibt in die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie in diese Datei schreiben?")
        : QStringLiteral(
            "Die Definitionsdatei %1\rliest die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie diese Datei einlesen?");
    return ConfirmDataFile(
        definitionPath, dataPath, text.arg(DisplayPath(definitionPath), DisplayPath(dataPath)));
}

void RememberChosenExportFile(const QString& databaseFolder, int definitionId, const QString& dataPath)
{
    RememberChosen(GeneralExportKey(databaseFolder, definitionId), dataPath);
}

bool ConfirmGeneralExportFile(
    const QString& databaseFolder, int definitionId, const QString& title, const QString& dataPath)
{
    const QString text = QStringLiteral(
        "Die Exportdefinition %1\rschreibt in die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
        "Möchten Sie in diese Datei schreiben?");
    return ConfirmDataFile(
        GeneralExportKey(databaseFolder, definitionId), dataPath, text.arg(title, DisplayPath(dataPath)));
}
