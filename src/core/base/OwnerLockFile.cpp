#include "core/base/OwnerLockFile.h"

#include "core/base/InterruptionPoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace
{

constexpr int kPollMs = 100;

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray OwnerText()
{
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// The system's locks on the open file: flock for the programs of this host, a record lock for
// those on other hosts of a network folder (as Qt's lock file does).
bool LockDescriptor(int fd)
{
    struct flock record {
    };
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_SETLK, &record) == 0;
}

// Some program holds the file open as its lock; otherwise the descriptor holds the flock until it
// is closed. Only asks for the record lock, which a close in this process would give up.
bool HeldByAnyone(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    struct flock record {
    };
    record.l_type = F_RDLCK;
    record.l_whence = SEEK_SET;
    return ::fcntl(fd, F_GETLK, &record) != 0 || record.l_type != F_UNLCK;
}

// Removes the file when nobody holds it and it is still the one looked at.
bool RemoveIfUnheld(const QString& path)
{
    const QByteArray name = Encoded(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {
    };
    struct stat named {
    };
    const bool remove = !HeldByAnyone(fd) && ::fstat(fd, &opened) == 0
        && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
    const bool removed = remove && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

// Gives the temporary file the lock's name unless a lock is there. A rename where the file system
// can refuse to replace, else a second name; as the last resort the lock is made in place and
// written, for a moment empty.
enum class Placed { Yes, Taken, TempGone, Failed };

Placed PutInPlace(const QByteArray& temp, const QByteArray& path, int& fd, const QByteArray& owner)
{
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Yes;
    if (errno == EEXIST)
        return Placed::Taken;
    if (errno == ENOENT)
        return Placed::TempGone;
    if (::link(temp.constData(), path.constData()) == 0) {
        PassInterruptionPoint("owner-lock-linked");
        ::unlink(temp.constData());
        return Placed::Yes;
    }
    if (errno == EEXIST)
        return Placed::Taken;
    if (errno == ENOENT)
        return Placed::TempGone;
    ::unlink(temp.constData());
    ::close(fd);
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Placed::Taken : Placed::Failed;
    if (!LockDescriptor(fd) || !WriteAll(fd, owner)) {
        ::unlink(path.constData());
        return Placed::Failed;
    }
    return Placed::Yes;
}

} // namespace

OwnerLockFile::OwnerLockFile(QString path)
    : path_(std::move(path))
{
}

OwnerLockFile::~OwnerLockFile()
{
    unlock();
}

OwnerLockFile::Error OwnerLockFile::place()
{
    const QByteArray path = Encoded(path_);
    const QByteArray owner = OwnerText();
    // A cleaner may take a temporary file for a leftover in the moment before it is locked.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QByteArray temp = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            failedErrno_ = errno;
            return Error::Failed;
        }
        if (!LockDescriptor(fd) || !WriteAll(fd, owner) || ::fsync(fd) != 0) {
            failedErrno_ = errno;
            ::unlink(temp.constData());
            ::close(fd);
            return Error::Failed;
        }
        PassInterruptionPoint("owner-lock-written");
        switch (PutInPlace(temp, path, fd, owner)) {
        case Placed::Yes:
            fd_ = fd;
            return Error::None;
        case Placed::Taken:
            ::unlink(temp.constData());
            if (fd >= 0)
                ::close(fd);
            return Error::Held;
        case Placed::TempGone:
            ::close(fd);
            continue;
        case Placed::Failed:
            failedErrno_ = errno;
            if (fd >= 0)
                ::close(fd);
            return Error::Failed;
        }
    }
    failedErrno_ = EIO;
    return Error::Failed;
}

bool OwnerLockFile::tryLock(int waitMs)
{
    if (fd_ >= 0)
        return true;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        error_ = place();
        if (error_ == Error::None) {
            removeLeftovers();
            return true;
        }
        if (error_ == Error::Failed)
            return false;
        if (ownerHasEnded() && removeUnheld())
            continue;
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kPollMs)));
    }
}

bool OwnerLockFile::ownerInfo(qint64* pid, QString* host) const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    const qint64 owner = lines.value(0).toLongLong();
    if (owner <= 0)
        return false;
    if (pid)
        *pid = owner;
    if (host)
        *host = QString::fromUtf8(lines.value(2));
    return true;
}

bool OwnerLockFile::ownerHasEnded() const
{
    qint64 pid = 0;
    QString host;
    if (!ownerInfo(&pid, &host) || host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool OwnerLockFile::removeUnheld()
{
    return RemoveIfUnheld(path_);
}

void OwnerLockFile::unlock()
{
    if (fd_ < 0)
        return;
    ::unlink(Encoded(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

QStringList OwnerLockFile::leftovers() const
{
    const QFileInfo file(path_);
    QStringList paths;
    const QStringList names = QDir(file.absolutePath())
                                  .entryList({file.fileName() + QStringLiteral(".*")},
                                      QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names)
        paths << QDir(file.absolutePath()).filePath(name);
    return paths;
}

void OwnerLockFile::removeLeftovers() const
{
    for (const QString& path : leftovers())
        RemoveIfUnheld(path);
}
