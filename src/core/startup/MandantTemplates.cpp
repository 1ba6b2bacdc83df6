/*
 * Passes the template client's layouts, documents and import/export definitions on to another
 * client. Both public functions take the same folder pairs from templateFolders: one copies what
 * is missing, the other only changes the access rights of copies. Client 0 is turned away in both,
 * as source and target would be the same folder.
 */
#include "core/startup/MandantTemplates.h"

#include "core/base/Common.h"
#include "core/base/FileModes.h"
#include "core/base/SmallFiles.h"
#include "core/startup/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

namespace
{

// Copies files and subfolders that are missing in the target, keeping the file dates.
bool copyMissing(const QString& source, const QString& target)
{
    const QDir sourceDir(source);
    // A template folder that does not exist counts as done, and no empty target is created for it.
    if (!sourceDir.exists())
        return true;
    if (!QDir().mkpath(target))
        return false;
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            // Subfolders starting with a dot are left out, while hidden files are still copied.
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (!copyMissing(entry.filePath(), to))
                return false;
        } else if (!QFileInfo::exists(to)) {
            // The first failure ends the whole walk. Files copied so far stay, and a later run
            // passes over them because they exist.
            if (!QFile::copy(entry.filePath(), to))
                return false;
            QFile copied(to);
            if (copied.open(QIODevice::ReadWrite)) {
                copied.setFileTime(entry.lastModified(), QFileDevice::FileModificationTime);
                copied.close();
            }
            // The copy takes over the permissions of its source, so a read-only template would
            // otherwise leave the client a file its owner cannot write.
            copied.setPermissions(copied.permissions() | QFileDevice::WriteOwner);
            ShareWithGroup(to);
        }
        // Keeps the windows responding during a long copy; event handlers may therefore run
        // between two entries.
        QCoreApplication::processEvents();
    }
    return true;
}

// The files of the target that are copies of the source's, in its subfolders too.
void shareCopies(const QString& source, const QString& target)
{
    // The source is listed, not the target, so files that only the client has keep their access
    // rights.
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        // A linked folder is not entered, so a link cannot send the walk round in circles.
        if (entry.isDir() && !entry.isSymLink())
            shareCopies(entry.filePath(), to);
        else
            ShareWithGroup(to);
    }
}

// The template client's folders and the client's.
std::array<std::pair<QString, QString>, 3> templateFolders(int mandantNr)
{
    return {{
        {GetMandantQrfdPath(0), GetMandantQrfdPath(mandantNr)},
        {GetMandantWordPath(0), GetMandantWordPath(mandantNr)},
        {GetMandantImexPath(0), GetMandantImexPath(mandantNr)},
    }};
}

} // namespace

void CopyMandantTemplates(int mandantNr)
{
    if (mandantNr == 0)
        return;
    for (const auto& [from, to] : templateFolders(mandantNr)) {
        if (!copyMissing(from, to))
            ShowErrorBox(QStringLiteral("Verzeichnis %1\nkann nicht nach %2\nkopiert werden")
                             .arg(DisplayPath(from), DisplayPath(to)));
    }
}

void ShareMandantTemplates(int mandantNr)
{
    if (mandantNr == 0)
        return;
    for (const auto& [from, to] : templateFolders(mandantNr))
        shareCopies(from, to);
}
