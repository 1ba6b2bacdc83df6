/*
 * Flushes files and folders with fsync and reports failure through the return value. Everything
 * goes through SyncPath, which tells the observer, if one is set, about a path before opening it.
 * The tree function flushes the contents first, then the folder itself, then its parent, and stops
 * at the first failure.
 */
#include "core/base/DiskSync.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace
{

DiskSyncObserver& Observer()
{
    static DiskSyncObserver observer;
    return observer;
}

bool SyncPath(const QString& path, int flags)
{
    if (Observer())
        Observer()(path);
    // O_NOFOLLOW makes the open fail when the path itself is a link.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // The close comes first in the condition so that the descriptor is released even after a
    // failed fsync.
    return ::close(fd) == 0 && ok;
}

} // namespace

void SetDiskSyncObserver(DiskSyncObserver observer)
{
    Observer() = std::move(observer);
}

bool SyncFile(const QString& path)
{
    return SyncPath(path, O_RDONLY);
}

bool SyncFolder(const QString& folder)
{
    return SyncPath(folder.isEmpty() ? QStringLiteral(".") : folder, O_RDONLY | O_DIRECTORY);
}

bool SyncFolderTree(const QString& folder, QString* failedPath)
{
    const auto fail = [&](const QString& path) {
        if (failedPath)
            *failedPath = path;
        return false;
    };
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        // Entries that are neither folder nor regular file, such as pipes, are passed over without
        // an error.
        if (info.isDir() ? !SyncFolder(path) : info.isFile() && !SyncFile(path))
            return fail(path);
    }
    if (!SyncFolder(folder))
        return fail(folder);
    // The folder's own name is an entry of its parent. cleanPath drops a trailing slash, without
    // which "/a/b/" would yield "/a/b" instead of "/a".
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    return SyncFolder(parent) || fail(parent);
}
