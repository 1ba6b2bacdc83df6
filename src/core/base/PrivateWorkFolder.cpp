#include "core/base/PrivateWorkFolder.h"

#include "platform/db/store/SqliteReason.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>

namespace
{

// A folder whose lock file is not written yet is being set up, unless it is older than this.
constexpr qint64 kSetupSeconds = 60;

QString LockPathIn(const QString& folder)
{
    return folder + QLatin1Char('/') + PrivateWorkFolder::lockFileName();
}

} // namespace

PrivateWorkFolder::PrivateWorkFolder(const QString& parent, const QString& prefix)
{
    // Made with mode 0700.
    QTemporaryDir dir(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!dir.isValid()) {
        failure_ = errno;
        return;
    }
    auto lock = std::make_unique<QLockFile>(LockPathIn(dir.path()));
    // Held for the whole run, however long: only an owner that has ended frees it.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock file that was made but could not take its few bytes: the drive is full.
        failure_ = lock->error() == QLockFile::PermissionError ? EACCES
            : lock->error() == QLockFile::UnknownError         ? ENOSPC
                                                               : EIO;
        return;
    }
    dir.setAutoRemove(false);
    path_ = dir.path();
    lock_ = std::move(lock);
}

PrivateWorkFolder::~PrivateWorkFolder()
{
    if (!isValid())
        return;
    lock_->unlock();
    QDir(path_).removeRecursively();
}

QString PrivateWorkFolder::reasonText() const
{
    return FileErrnoReasonText(failure_ != 0 ? failure_ : EIO);
}

QString PrivateWorkFolder::lockFileName()
{
    return QStringLiteral(".owner.lck");
}

QString SnapshotFolderPrefix()
{
    return QStringLiteral(".snapshot-");
}

void RemoveAbandonedWorkFolders(const QString& parent, const QString& prefix)
{
    const QFileInfoList folders = QDir(parent).entryInfoList({prefix + QStringLiteral("??????")},
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& fi : folders) {
        const QString folder = fi.absoluteFilePath();
        if (!QFileInfo::exists(LockPathIn(folder))) {
            if (fi.lastModified().secsTo(QDateTime::currentDateTime()) > kSetupSeconds)
                QDir(folder).removeRecursively();
            continue;
        }
        QLockFile lock(LockPathIn(folder));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // its program is still at work
        lock.unlock();
        QDir(folder).removeRecursively();
    }
}
