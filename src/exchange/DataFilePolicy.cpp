#include "exchange/DataFilePolicy.h"

#include "core/base/Common.h"
#include "core/base/NoFollowFile.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace
{

QString ChosenFilesIni()
{
    return QDir(WindowsFolder).filePath(QStringLiteral("VRImex.ini"));
}

// Paths compare by where they really lead; a path that leads nowhere (links in a circle) is kept as
// written and so never counts as inside the folder or as chosen.
QString PolicyKey(const QString& path)
{
    const QString real = RealFilePath(path);
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + QLatin1Char('|') : real;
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
    QString error;
    if (!MayWriteOwnFile(ChosenFilesIni(), &error)) {
        ShowErrorBox(error);
        return;
    }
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

// The real path when the run may use it, empty after "Nein". A path whose links lead round in a
// circle is asked about as written and then fails to open.
QString ConfirmDataFile(
    const QString& key, const QString& dataPath, const std::function<QString(const QString&)>& question)
{
    const QString real = RealFilePath(dataPath);
    if (!real.isEmpty() && (IsInImexFolder(real) || IsChosen(key, real)))
        return real;
    const QString path = real.isEmpty() ? QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath()) : real;
    return AskYesNo(question(DisplayPath(path))) ? path : QString();
}

QString DataFileQuestion(const QString& definitionPath, bool writing, const QString& shownPath)
{
    const QString text = writing
        ? QStringLiteral(
            "Die Definitionsdatei %1\rschreibt in die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie in diese Datei schreiben?")
        : QStringLiteral(
            "Die Definitionsdatei %1\rliest die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
            "Möchten Sie diese Datei einlesen?");
    return text.arg(DisplayPath(definitionPath), shownPath);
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

QString ConfirmDefinitionDataFile(const QString& definitionPath, const QString& dataPath, bool writing)
{
    return ConfirmDataFile(definitionPath, dataPath,
        [&](const QString& shown) { return DataFileQuestion(definitionPath, writing, shown); });
}

QString ConfirmDefaultDataFile(const QString& definitionPath, const QString& dataPath, bool writing)
{
    if (LeadsOutOfFolder(dataPath, MandantImexPath))
        return ConfirmDefinitionDataFile(definitionPath, dataPath, writing);
    // Inside the folder, or put elsewhere by its caller.
    const QString real = RealFilePath(dataPath);
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath()) : real;
}

void RememberChosenExportFile(const QString& databaseFolder, int definitionId, const QString& dataPath)
{
    RememberChosen(GeneralExportKey(databaseFolder, definitionId), dataPath);
}

QString ConfirmGeneralExportFile(
    const QString& databaseFolder, int definitionId, const QString& title, const QString& dataPath)
{
    const QString text = QStringLiteral(
        "Die Exportdefinition %1\rschreibt in die Datei %2\raußerhalb des Import/Export-Verzeichnisses.\r"
        "Möchten Sie in diese Datei schreiben?");
    return ConfirmDataFile(GeneralExportKey(databaseFolder, definitionId), dataPath,
        [&](const QString& shown) { return text.arg(title, shown); });
}
