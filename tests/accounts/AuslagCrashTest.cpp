// The move into the archive killed (SIGKILL) at random points of its run: the second program is
// this test binary again; afterwards the start's recovery runs here and every document must be in
// exactly one of the two databases, whole.
#include "AuslagFixture.h"
#include "core/base/InterruptionPoint.h"
#include "core/data/ArchiveMoveJournal.h"
#include "support/PeerProcess.h"

#include <QFile>

#include <unistd.h>

#include <csignal>
#include <random>

namespace
{

constexpr const char* kAuslagPeerEnv = "VERIMO_AUSLAG_PEER";
const AuslagTableNames kCrashTables{"OpKopf.DB", "OPSatz.db", "Rechkopf.DB", "Rechsatz.db"};

// A place in the run where the peer can die. With perDocument the test draws which of several
// passes kills; without it the first pass does.
struct AuslagKillPoint {
    const char* name;
    bool perDocument;
};
const AuslagKillPoint kAuslagKillPoints[] = {
    {"auslag-copy", true},
    {"auslag-journal", false},
    {"auslag-archived", false},
    {"auslag-delete", true},
    {"auslag-deleting", false},
    {"auslag-deleted", false},
};

class AuslagCrashTest : public AuslagFixture
{
};

TEST_F(AuslagCrashTest, EveryDocumentIsInOnePlaceAfterAKillAndTheNextStart)
{
    // The fixed seed makes each run of the test draw the same sequence of points and occurrences.
    std::mt19937 random(104);
    QMap<QString, QList<double>> expected; // every document made, by number
    int killed = 0;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        SCOPED_TRACE(attempt);
        // Ids do not repeat across attempts: attempt 2 adds 20 to 25. k % 4 gives 0, 1, 2, 3, 0, 1
        // lines, so headers without lines are covered, and k = 5 stays unmarked.
        for (int k = 0; k < 6; ++k) {
            const int id = attempt * 10 + k;
            const int lines = k % 4;
            addDocument(kCrashTables, id, k != 5, lines);
            QList<double>& quantities = expected[QStringLiteral("R-%1").arg(id)];
            for (int i = 1; i <= lines; ++i)
                quantities.append(i);
        }
        const AuslagKillPoint& point = kAuslagKillPoints[random() % std::size(kAuslagKillPoints)];
        // Five of the six new documents are marked, hence a draw from 1 to 5.
        const int occurrence = point.perDocument ? int(random() % 5) + 1 : 1;
        SCOPED_TRACE(std::string(point.name) + " #" + std::to_string(occurrence));
        Session::instance().closeAll();
        {
            PeerProcess peer(kAuslagPeerEnv,
                QStringLiteral("%1|%2|%3|%4")
                    .arg(QLatin1String(point.name))
                    .arg(occurrence)
                    .arg(MandantDataPath, MandantAblgPath),
                QStringLiteral("AuslagCrashPeer.Run"));
            const int exit = peer.exitCode();
            // -1 counts as the kill; 0 means the run ended before the drawn occurrence came up.
            EXPECT_TRUE(exit == -1 || exit == 0) << exit;
            killed += exit == -1 ? 1 : 0;
        }
        // The start of the program.
        createModule();
        freeModule();
        EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
        const auto working
            = documentsIn(MandantDataPath, kCrashTables.sourceHeaders, kCrashTables.sourceLines);
        const auto archive
            = documentsIn(MandantAblgPath, kCrashTables.targetHeaders, kCrashTables.targetLines);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const bool inWork = working.contains(it.key());
            const bool inArchive = archive.contains(it.key());
            EXPECT_NE(inWork, inArchive) << it.key().toStdString();
            // operator[] on a const QMap returns a copy, empty for an unknown number, and the
            // reference keeps that copy alive.
            const auto& doc = inWork ? working[it.key()] : archive[it.key()];
            EXPECT_EQ(doc.quantities, it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(working.size() + archive.size(), expected.size());
        Session::instance().closeAll();
    }
    // Keeps the test from passing on runs that merely finish: more than half of the 20 must have
    // been killed.
    EXPECT_GT(killed, 10);
}

} // namespace

TEST(AuslagCrashPeer, Run)
{
    if (qEnvironmentVariableIsEmpty(kAuslagPeerEnv))
        GTEST_SKIP() << "runs only as the second program of the crash test";
    const QStringList args = qEnvironmentVariable(kAuslagPeerEnv).split(QLatin1Char('|'));
    // Point, occurrence, working folder, archive folder; a '|' inside a path would change the
    // count and stop here.
    ASSERT_EQ(args.size(), 4);
    const QByteArray point = args[0].toLatin1();
    const int occurrence = args[1].toInt();
    Session::instance().addAlias(QStringLiteral("TuloDB"), args[2]);
    Session::instance().addAlias(QStringLiteral("AblageDB"), args[3]);
    int passed = 0;
    // The short circuit lets passed rise only at the drawn point: auslag-copy with 3 dies on its
    // third pass. SIGKILL cannot be caught, so no destructor or cleanup runs.
    SetInterruptionHook([&](const char* reached) {
        if (point == reached && ++passed == occurrence)
            ::kill(::getpid(), SIGKILL);
    });
    const AuslagRunResult result = RunAuslagerung(kCrashTables);
    // The hook refers to locals of this test and must go before they do.
    SetInterruptionHook({});
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
}
