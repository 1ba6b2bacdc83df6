#include "core/base/FileModes.h"

#include "core/base/Syslog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t kOthers = S_IRWXO;
constexpr mode_t kGroup = S_IRWXG;

// Gives a file or folder this user owns the mode the function makes of its present one; links and
// what belongs to others stay as they are.
void ChangeMode(const QString& path, mode_t (*change)(mode_t), const char* failure)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {
    };
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return;
    const mode_t mode = change(st.st_mode & 07777);
    if (mode != (st.st_mode & 07777) && ::chmod(name.constData(), mode) != 0)
        WriteSyslog(QString::fromLatin1(failure) + path);
}

void Withhold(const QString& path)
{
    ChangeMode(
        path, [](mode_t mode) { return mode & ~kOthers; }, "Zugriffsrechte nicht eingeschränkt: ");
}

} // namespace

void RestrictNewFileModes()
{
    ::umask(kOthers);
}

void WithholdFromOthers(const QString& folder)
{
    Withhold(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        Withhold(it.next());
}

void ShareWithGroup(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    ChangeMode(
        path, [](mode_t mode) { return (mode & ~kOthers) | ((mode & (S_IRUSR | S_IWUSR)) >> 3); },
        "Zugriffsrechte nicht erweitert: ");
}

void KeepForOwner(const QString& folder, const QStringList& namePatterns)
{
    const QStringList names = QDir(folder).entryList(namePatterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        ChangeMode(
            QDir(folder).filePath(name), [](mode_t mode) { return mode & ~(kGroup | kOthers); },
            "Zugriffsrechte nicht eingeschränkt: ");
}
