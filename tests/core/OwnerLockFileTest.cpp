#include "core/base/OwnerLockFile.h"

#include "core/base/InterruptionPoint.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace
{

QByteArray ReadLock(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

QByteArray OwnerOf(qint64 pid)
{
    return QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

// Whoever looks at the lock's name finds nothing or the whole owner, never an empty file.
TEST(OwnerLockFile, AReaderFindsNoLockOrItsWholeOwner)
{
    TempDir dir;
    const QString path = dir.file("DBSWAP.LCK");
    const QByteArray owner = OwnerOf(QCoreApplication::applicationPid());
    OwnerLockFile lock(path);
    int passed = 0;
    SetInterruptionHook([&](const char* point) {
        if (QByteArray(point) != "owner-lock-written")
            return;
        ++passed;
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(lock.leftovers().size(), 1);
        EXPECT_EQ(ReadLock(lock.leftovers().first()), owner);
    });
    ASSERT_TRUE(lock.tryLock(0));
    SetInterruptionHook({});
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(ReadLock(path), owner);
    EXPECT_TRUE(lock.leftovers().isEmpty());

    // Held: another taker is refused, learns the owner and cannot remove the file.
    OwnerLockFile other(path);
    EXPECT_FALSE(other.tryLock(0));
    EXPECT_EQ(other.error(), OwnerLockFile::Error::Held);
    qint64 pid = 0;
    QString host;
    ASSERT_TRUE(other.ownerInfo(&pid, &host));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(host, QSysInfo::machineHostName());
    EXPECT_FALSE(other.removeUnheld());
    EXPECT_EQ(ReadLock(path), owner);

    lock.unlock();
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(ReadLock(path), owner);
}

// The lock of a program of this host that has ended, and the temporary file of one killed before its
// file took the lock's name, are no obstacle.
TEST(OwnerLockFile, WhatEndedProgramsLeftGoesOnTheWay)
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;

    TempDir dir;
    const QString path = dir.file("DBSWAP.LCK");
    const QString leftover = dir.file("DBSWAP.LCK.k1ll3d");
    for (const QString& file : {path, leftover}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OwnerOf(deadPid));
    }
    // A lock of another host is never taken for ended.
    const QString foreign = dir.file("FREMD.LCK");
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(deadPid) + "\nverimo\nanderer-rechner\n");
    }
    OwnerLockFile lock(path);
    ASSERT_TRUE(lock.tryLock(0));
    EXPECT_EQ(ReadLock(path), OwnerOf(QCoreApplication::applicationPid()));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    OwnerLockFile remote(foreign);
    EXPECT_FALSE(remote.tryLock(0));
    EXPECT_EQ(remote.error(), OwnerLockFile::Error::Held);
}
