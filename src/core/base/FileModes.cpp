/*
 * Sets the permission bits of files and folders so that a group can share them, while password
 * settings stay with their owner. ChangeMode does the work for single paths: it takes one of the
 * small mode functions, applies it to the present bits and logs a failed change instead of
 * reporting it to the caller. ShareTree walks a folder and picks the mode function for each entry.
 */
#include "core/base/FileModes.h"

#include "core/base/PrivateWorkFolder.h"
#include "core/base/Syslog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t kOthers = S_IRWXO;
constexpr mode_t kGroup = S_IRWXG;

const char* const kNotShared = "Zugriffsrechte nicht erweitert: ";
const char* const kNotRestricted = "Zugriffsrechte nicht eingeschränkt: ";

// Gives a file or folder this user owns the mode the function makes of its present one; links and
// what belongs to others stay as they are.
void ChangeMode(const QString& path, mode_t (*change)(mode_t), const char* failure)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {
    };
    // lstat looks at a link itself rather than its target, so that links can be recognised and
    // left out.
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return;
    const mode_t mode = change(st.st_mode & 07777);
    if (mode != (st.st_mode & 07777) && ::chmod(name.constData(), mode) != 0)
        WriteSyslog(QString::fromLatin1(failure) + path);
}

mode_t SharedFile(mode_t mode)
{
    // The owner's read and write bits are copied three places down to the group: 0644 loses the 4
    // for others and gains 0060, giving 0660. 0444 becomes 0440, as there is no write bit to copy.
    return (mode & ~kOthers) | ((mode & (S_IRUSR | S_IWUSR)) >> 3);
}

// The set-group-ID bit makes what is created inside belong to the folder's group.
mode_t SharedFolder(mode_t mode)
{
    return (mode & ~kOthers) | ((mode & S_IRWXU) >> 3) | S_ISGID;
}

mode_t OwnerOnly(mode_t mode)
{
    return mode & ~(kGroup | kOthers);
}

bool IsPrivateWorkFolder(const QString& folder)
{
    struct stat st {
    };
    return ::lstat(
               QFile::encodeName(folder + QLatin1Char('/') + PrivateWorkFolder::lockFileName()).constData(),
               &st)
        == 0;
}

// Calls itself for each subfolder, so the test for a private work folder applies at every level
// and leaves out everything below such a folder.
void ShareTree(const QString& folder, const QStringList& secrets)
{
    if (IsPrivateWorkFolder(folder))
        return;
    ChangeMode(folder, SharedFolder, kNotShared);
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        // The password patterns must be tried before the general file case, or those files would
        // be opened to the group.
        if (entry.isDir())
            ShareTree(entry.filePath(), secrets);
        else if (entry.isFile() && QDir::match(secrets, entry.fileName()))
            ChangeMode(entry.filePath(), OwnerOnly, kNotRestricted);
        else if (entry.isFile())
            ChangeMode(entry.filePath(), SharedFile, kNotShared);
    }
}

} // namespace

void RestrictNewFileModes()
{
    ::umask(kOthers);
}

QStringList PasswordSettingsPatterns()
{
    return {QStringLiteral("Ftpcnf*.ccf"), QStringLiteral("Mailcnf*.ccf")};
}

void ShareProgramFolder(const QString& folder)
{
    ShareTree(QDir::cleanPath(folder), PasswordSettingsPatterns());
}

void ShareWithGroup(const QString& path)
{
    // isFile also accepts a link to a file; ChangeMode then leaves the link alone.
    if (!QFileInfo(path).isFile())
        return;
    ChangeMode(path, SharedFile, kNotShared);
}

void TakeFolderModeOf(const QString& folder, const QString& model)
{
    struct stat from {
    };
    struct stat to {
    };
    const QByteArray name = QFile::encodeName(folder);
    if (::lstat(QFile::encodeName(model).constData(), &from) != 0 || !S_ISDIR(from.st_mode)
        || ::lstat(name.constData(), &to) != 0 || !S_ISDIR(to.st_mode))
        return;
    // The group first: a change of group may clear the set-group-ID bit.
    if (to.st_gid != from.st_gid && ::chown(name.constData(), uid_t(-1), from.st_gid) != 0)
        WriteSyslog(QString::fromLatin1(kNotShared) + folder);
    // Runs even if the group could not be changed. The mask strips the file type from st_mode and
    // keeps the set-group-ID bit.
    if (::chmod(name.constData(), from.st_mode & 07777) != 0)
        WriteSyslog(QString::fromLatin1(kNotShared) + folder);
}
