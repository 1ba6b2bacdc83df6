#include "core/startup/SingleInstance.h"

#include "support/LoopIdle.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

// The peer holds the lock until killed; it is a test of this program run on demand.
TEST(SingleInstancePeer, HoldLock)
{
    const QString folder = qEnvironmentVariable("VERIMO_LOCK_PEER");
    if (folder.isEmpty())
        GTEST_SKIP() << "peer only";
    SingleInstanceGuard guard(folder);
    ASSERT_TRUE(guard.acquire());
    fputs("LOCKED\n", stdout);
    fflush(stdout);
    // Held however long the test takes: until killed, or until the test's end closes the input.
    while (fgetc(stdin) != EOF) { }
}

TEST(SingleInstance, SecondCopyRefusedUntilFirstDies)
{
    TempDir dir;
    QProcess peer;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VERIMO_LOCK_PEER"), dir.path());
    peer.setProcessEnvironment(env);
    peer.start(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstancePeer.*")});
    ASSERT_TRUE(peer.waitForStarted());
    while (!peer.readAllStandardOutput().contains("LOCKED"))
        ASSERT_TRUE(peer.waitForReadyRead(kLoopHangMs));

    SingleInstanceGuard second(dir.path());
    EXPECT_FALSE(second.acquire());

    peer.kill(); // a dead owner must not lock the program out
    peer.waitForFinished();
    EXPECT_TRUE(second.acquire());
}
