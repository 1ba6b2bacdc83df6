#include "core/base/FileModes.h"

#include "core/base/Syslog.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t kOthers = S_IRWXO;

void Withhold(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {
    };
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()
        || !(st.st_mode & kOthers))
        return;
    if (::chmod(name.constData(), st.st_mode & 07777 & ~kOthers) != 0)
        WriteSyslog(QStringLiteral("Zugriffsrechte nicht eingeschränkt: ") + path);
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
