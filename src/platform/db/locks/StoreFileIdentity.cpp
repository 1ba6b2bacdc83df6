/*
 * Remembers a file by path, device and inode and later compares a fresh stat of that path with
 * them.
 */
#include "platform/db/locks/StoreFileIdentity.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

StoreFileIdentity StoreFileIdentity::at(const QString& path)
{
    StoreFileIdentity id;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id; // nothing there to compare with: the open reports why
    // The path is set after stat succeeded, so an empty path_ marks an identity that took no file.
    id.path_ = QFile::encodeName(path);
    id.device_ = quint64(st.st_dev);
    id.inode_ = quint64(st.st_ino);
    return id;
}

bool StoreFileIdentity::stillAtPath() const
{
    if (path_.isEmpty())
        return true;
    struct stat st;
    if (::stat(path_.constData(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return quint64(st.st_dev) == device_ && quint64(st.st_ino) == inode_;
}
