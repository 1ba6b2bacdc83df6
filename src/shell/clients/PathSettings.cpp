/*
 * Loads, checks and saves the two path globals of a client. LoadPaths first gives both a usable
 * drive, then replaces them with the lines of the paths file that pass CheckBackupPath; SavePaths
 * writes them back in the same line order. CheckBackupPath may show messages and create folders,
 * but leaves the globals to its callers.
 */
#include "shell/clients/PathSettings.h"

#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"

#include <QStringList>

namespace
{

QString FallbackText(const QString& purpose, const QString& fallback)
{
    // Both values go in with a single arg call, so a "%2" inside purpose is not replaced by the
    // path.
    return QStringLiteral("%1 wird der Standard-Sicherungspfad\r%2\rverwendet!").arg(purpose, fallback);
}

} // namespace

bool CheckBackupPath(const QString& path, const QString& purpose, const QString& fallback)
{
    if (path.isEmpty() || !DriveExists(path)) {
        ShowErrorBox(
            QStringLiteral(
                "Laufwerk %1 ist nicht vorhanden oder kann nicht\rals Sicherungslaufwerk verwendet werden!")
                .arg(path.left(1))
            + QStringLiteral("\r\r") + FallbackText(purpose, fallback));
        return false;
    }
    // A removable drive is accepted without looking for the folder.
    if (DriveTypeOfPath(path) == 2 || FolderExists(path))
        return true;
    // Answering no returns false without a further message, and the caller keeps its previous
    // path.
    if (!AskYesNo(QStringLiteral(
            "Das Verzeichnis\r%1\rexistiert noch nicht.\r\rSoll das Verzeichnis angelegt werden?")
                      .arg(path)))
        return false;
    if (CreateFolderPath(path))
        return true;
    ShowErrorBox(QStringLiteral("Das Verzeichnis\r%1\rkonnte nicht angelegt werden.").arg(path)
        + FallbackText(purpose, fallback));
    return false;
}

void LoadPaths()
{
    // These values are the fallbacks named and kept by the checks below, so they are settled
    // before the file is read.
    if (!DriveExists(TransportPath))
        TransportPath = DefaultTransportPath();
    if (!DriveExists(MandantDtbuPath))
        MandantDtbuPath = DefaultTransportPath();
    QStringList lines;
    if (ReadSettingsLines(PfadeFileName, lines) != SmallFileRead::Ok)
        return;
    const QString exportPath = lines.value(0).left(255);
    const QString backupPath = lines.value(1).left(255);
    if (CheckBackupPath(backupPath, QStringLiteral("Zur Datensicherung"), MandantDtbuPath))
        MandantDtbuPath = AddBackslash(backupPath);
    if (CheckBackupPath(exportPath, QStringLiteral("Zum Datenexport"), TransportPath))
        TransportPath = AddBackslash(exportPath);
}

bool SavePaths()
{
    const QString text = TransportPath + QStringLiteral("\r\n") + MandantDtbuPath + QStringLiteral("\r\n");
    QString error;
    if (WriteFileReplacing(PfadeFileName, text.toUtf8(), &error))
        return true;
    ShowErrorBox(error);
    return false;
}
