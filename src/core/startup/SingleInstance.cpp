#include "core/startup/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

SingleInstanceGuard::SingleInstanceGuard(const QString& lockFolder)
{
    QString folder = lockFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    // The host name keeps two machines sharing a home folder apart.
    path_ = QDir(folder).filePath(QStringLiteral("Verimo-%1.lock").arg(QSysInfo::machineHostName()));
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

bool SingleInstanceGuard::acquire()
{
    if (!held_)
        held_ = lock_->tryLock(0);
    return held_;
}

void SingleInstanceGuard::release()
{
    if (held_)
        lock_->unlock();
    held_ = false;
}
