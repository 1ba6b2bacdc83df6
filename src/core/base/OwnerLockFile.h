#pragma once

#include <QString>
#include <QStringList>

// A lock file that names its owner from the moment it exists: the owner (process, program, host) is
// written to a temporary file beside it, which then takes the lock's name in one step and only if
// no lock is there. A reader never finds it empty, and a program killed before that step leaves no
// lock. The holder keeps the file open with a lock of the system on it for as long as it holds it;
// a lock file nobody has open that way belongs to a program that has ended. The contents are those
// of Qt's QLockFile, so an earlier version of the program reads its owner.
class OwnerLockFile
{
public:
    enum class Error {
        None,
        Held, // another program holds it
        Failed, // the file cannot be written
    };

    explicit OwnerLockFile(QString path);
    // A lock still held is given up.
    ~OwnerLockFile();
    OwnerLockFile(const OwnerLockFile&) = delete;
    OwnerLockFile& operator=(const OwnerLockFile&) = delete;

    // Takes the lock, waiting up to waitMs for its holder; the lock of a program of this host that
    // has ended goes on the way. False with error() telling why.
    bool tryLock(int waitMs);
    Error error() const { return error_; }
    // The system's errno of the last Failed, for its cause in the worker's words.
    int failedErrno() const { return failedErrno_; }
    // The owner the file names; false when it names none (empty, or not a lock file).
    bool ownerInfo(qint64* pid, QString* host) const;
    // Removes the file when no program holds it open as its lock.
    bool removeUnheld();
    void unlock();

    // The temporary files of programs killed before their file took the lock's name.
    QStringList leftovers() const;

private:
    Error place();
    bool ownerHasEnded() const;
    void removeLeftovers() const;

    QString path_;
    int fd_ = -1;
    Error error_ = Error::None;
    int failedErrno_ = 0;
};
