// Programs starting on the lock store: several at once on a damaged one, and one that cannot open
// it at all.
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/values/Errors.h"
#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// "<1 when it pauses at its first note of damage, else 0> <net folder>"
constexpr const char* StarterEnv = "VERIMO_STORE_STARTER";

const QString FoundNote = QStringLiteral("scheint beschädigt");
const QString DamagedNote = QStringLiteral("war beschädigt und wurde neu angelegt");
const QString MeanwhileNote = QStringLiteral("wurde inzwischen an einem anderen Arbeitsplatz neu angelegt");

QString StoreFile(const QString& netDir)
{
    return QDir(netDir).filePath(QStringLiteral("Sessions.sqlite"));
}

// A store with a session of another host and its locks, then spoilt the way a crash or a file
// server may leave it.
void MakeDamagedStore(const QString& netDir, int kind)
{
    {
        SessionRegistry::Options o;
        o.identity = {QStringLiteral("host-x"), QStringLiteral("host-x"), 4242, 0};
        o.beatIntervalMs = 0;
        SessionRegistry earlier(o);
        earlier.start(netDir, QStringLiteral("Xaver"));
        LockManager locks(earlier);
        for (qint64 row = 1; row <= 200; ++row)
            locks.lockRecord(netDir, QStringLiteral("Kunden"), row);
    }
    QFile file(StoreFile(netDir));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    switch (kind % 3) {
    case 0: // its header
        file.write(QByteArray(512, '\x5a'));
        break;
    case 1: // a page of its lists
        ASSERT_TRUE(file.seek(4096));
        file.write(QByteArray(512, '\x5a'));
        break;
    default: // cut inside its header
        ASSERT_TRUE(file.resize(60));
        break;
    }
}

// One starting program, a process of its own.
std::unique_ptr<PeerProcess> Starter(const QString& netDir, bool pauseAtDamage)
{
    return std::make_unique<PeerProcess>(StarterEnv,
        QStringLiteral("%1 %2").arg(pauseAtDamage ? 1 : 0).arg(netDir), QStringLiteral("StoreStarter.Serve"));
}

} // namespace

// The starting program: waits for "start", registers, and then answers "check" (its session
// still listed and able to lock: "ALIVE <sessions>") and "notes" (its notes of damage and of a
// store made anew meanwhile). Skipped unless started by a test of this file.
TEST(StoreStarter, Serve)
{
    const QString arg = qEnvironmentVariable(StarterEnv);
    if (arg.isEmpty())
        GTEST_SKIP() << "runs only as a peer of ManyStarts";
    const bool pause = arg.startsWith(u'1');
    const QString netDir = arg.mid(2);
    int damaged = 0;
    int meanwhile = 0;
    SetEngineLogHook([&](const QString& line) {
        damaged += line.contains(DamagedNote) ? 1 : 0;
        meanwhile += line.contains(MeanwhileNote) ? 1 : 0;
        if (pause && line.contains(FoundNote)) {
            std::cout << "PEER PAUSED" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        }
    });
    SessionRegistry& registry = SessionRegistry::instance();
    std::cout << "PEER UP" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            if (line == "quit")
                break;
            if (line == "start") {
                registry.start(netDir, QStringLiteral("Start"));
                std::cout << "PEER STARTED" << std::endl;
            } else if (line == "check") {
                registry.ensureAlive();
                LockManager::instance().lockRecord(
                    netDir, QStringLiteral("Kunden"), QCoreApplication::applicationPid());
                std::cout << "PEER ALIVE " << registry.countSessions() << std::endl;
            } else if (line == "notes") {
                std::cout << "PEER NOTES " << damaged << ' ' << meanwhile << std::endl;
            }
        } catch (const EDatabaseError& e) {
            std::cout << "PEER ERR " << e.message().toStdString() << std::endl;
        }
    }
    registry.stop();
    SetEngineLogHook({});
}

// Three to six programs start at once on a damaged store. Each that finds it damaged looks again
// once it holds the store alone, so it is made anew once and every session registered stays.
// The first round makes the race certain: the first start waits at its note of the damage while
// the others make the store anew and register; it then registers beside them. More rounds with
// VERIMO_RACE_ROUNDS.
TEST(ManyStarts, OnADamagedStoreEverySessionStaysAndTheStoreIsMadeAnewOnce)
{
    if (!qEnvironmentVariableIsEmpty(StarterEnv))
        GTEST_SKIP();
    const int rounds = qMax(4, qEnvironmentVariableIntValue("VERIMO_RACE_ROUNDS"));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        TempDir net;
        MakeDamagedStore(net.path(), round);
        const bool paused = round == 0;
        const int count = paused ? 6 : 3 + round % 4;
        std::vector<std::unique_ptr<PeerProcess>> starters;
        for (int i = 0; i < count; ++i)
            starters.push_back(Starter(net.path(), paused && i == 0));
        for (auto& s : starters)
            ASSERT_EQ(s->answer(), QStringLiteral("UP"));
        if (paused) {
            ASSERT_EQ(starters[0]->ask(QStringLiteral("start")).toStdString(), "PAUSED");
            for (int i = 1; i < count; ++i)
                starters[i]->send(QStringLiteral("start"));
            for (int i = 1; i < count; ++i)
                ASSERT_EQ(starters[i]->answer().toStdString(), "STARTED") << i;
            ASSERT_EQ(starters[0]->ask(QStringLiteral("go")).toStdString(), "STARTED");
        } else {
            for (auto& s : starters)
                s->send(QStringLiteral("start"));
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(starters[i]->answer().toStdString(), "STARTED") << i;
        }
        int rebuilds = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(starters[i]->ask(QStringLiteral("check")).toStdString(),
                QStringLiteral("ALIVE %1").arg(count).toStdString())
                << "start " << i;
            const QStringList notes = starters[i]->ask(QStringLiteral("notes")).split(u' ');
            ASSERT_EQ(notes.size(), 3);
            // Each start that made it anew says so, and only that.
            EXPECT_LE(notes[1].toInt() + notes[2].toInt(), 1) << "start " << i;
            rebuilds += notes[1].toInt();
        }
        EXPECT_EQ(rebuilds, 1);
    }
}

// A store that cannot be opened is told in German; SQLite's words go to the log only.
TEST(ManyStarts, AStoreThatCannotBeOpenedIsToldInGerman)
{
    if (!qEnvironmentVariableIsEmpty(StarterEnv))
        GTEST_SKIP();
    TempDir net;
    ASSERT_TRUE(QDir().mkpath(StoreFile(net.path())));
    SessionRegistry registry;
    try {
        registry.start(net.path(), QStringLiteral("Anna"));
        FAIL() << "started on a folder";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::Io);
        EXPECT_EQ(e.message().toStdString(),
            "Die Sitzungsliste im Netzverzeichnis kann nicht geöffnet werden: Die Datei ist nicht "
            "erreichbar.");
    }
    EXPECT_FALSE(registry.isStarted());
}
