// The run killed with SIGKILL at random points of its work: the next start finds every invoice
// whole (header with all its lines) or not at all, and a new run completes the month without
// billing any template twice. The second program is this test binary again.
#include "RecurringRunFixture.h"
#include "core/base/InterruptionPoint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <csignal>
#include <map>
#include <string>

namespace
{

constexpr const char* kRunCrashEnv = "VERIMO_RUN_CRASH_PEER";
constexpr int kCrashTemplates = 12;
constexpr int kCrashLines = 5;

class RecurringRunCrash : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        RecurringRunFixture::SetUp();
        for (int i = 1; i <= kCrashTemplates; ++i) {
            addObjekt(i);
            addTemplate(i, i, QStringLiteral("K%1").arg(i), kCrashLines);
        }
    }
};

// The peer: the same client folder, a run that kills itself at the n-th point it passes. It makes
// no fresh client of its own: that would be most of its disk writes, and all for nothing.
class RecurringRunCrashPeer : public DataModuleFixture
{
protected:
    void SetUp() override { }
};

enum class PeerEnd { NotStarted, Hung, Killed, Finished };

struct PeerRun {
    PeerEnd end;
    int exitCode;
    std::string output; // what the peer printed, or why it did not start
};

// A peer slowed down by a loaded machine is waited for until it has ended; only one still running
// after this long counts as hung.
constexpr int kPeerGuardMs = 5 * 60 * 1000;

// Killed, or finished by itself when fewer points were left than asked.
PeerRun RunKilledPeer(const QString& home, int occurrence)
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRunCrashEnv), QStringLiteral("%1|%2").arg(home).arg(occurrence));
    peer.setProcessEnvironment(env);
    peer.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=RecurringRunCrashPeer.Run")});
    const QDeadlineTimer guard(kPeerGuardMs);
    if (!peer.waitForStarted(int(guard.remainingTime())))
        return {PeerEnd::NotStarted, -1, peer.errorString().toStdString()};
    // The condition is the peer's end; a wait that returns early without it is waited again.
    while (peer.state() != QProcess::NotRunning && !guard.hasExpired())
        peer.waitForFinished(int(guard.remainingTime()));
    const bool hung = peer.state() != QProcess::NotRunning;
    if (hung) {
        peer.kill();
        peer.waitForFinished(-1);
    }
    const std::string output = peer.readAll().toStdString();
    if (hung)
        return {PeerEnd::Hung, -1, output};
    if (peer.exitStatus() == QProcess::CrashExit)
        return {PeerEnd::Killed, -1, output};
    return {PeerEnd::Finished, peer.exitCode(), output};
}

} // namespace

TEST_F(RecurringRunCrashPeer, Run)
{
    if (qEnvironmentVariableIsEmpty(kRunCrashEnv))
        GTEST_SKIP() << "runs only as the second program of the crash test";
    const QStringList args = qEnvironmentVariable(kRunCrashEnv).split(QLatin1Char('|'));
    ASSERT_EQ(args.size(), 2);
    ResetGlobals();
    LoadPathsHook() = [] {};
    MandantNr = 1;
    SetProgramFolderOverride(args[0]);
    InitProgramFolder();
    SetupMandantFolders(1);
    createModule();
    const int occurrence = args[1].toInt();
    int passed = 0;
    SetInterruptionHook([&](const char*) {
        if (++passed == occurrence)
            std::raise(SIGKILL);
    });
    RecurringInvoiceRun run(dm());
    run.run(QDate(2024, 3, 1), QDate(2024, 3, 31));
    SetInterruptionHook({});
}

TEST_F(RecurringRunCrash, KilledAtRandomPointsLeavesNoPartialInvoice)
{
    if (!qEnvironmentVariableIsEmpty(kRunCrashEnv))
        GTEST_SKIP();
    // Each invoice passes 1 header + 5 line + 1 commit points.
    const int points = kCrashTemplates * (kCrashLines + 2);
    Session::instance().closeAll();
    int kills = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int occurrence = 1 + int(QRandomGenerator::global()->bounded(points));
        const PeerRun peer = RunKilledPeer(home.path(), occurrence);
        ASSERT_NE(peer.end, PeerEnd::NotStarted) << peer.output;
        ASSERT_NE(peer.end, PeerEnd::Hung) << "occurrence " << occurrence << "\n" << peer.output;
        if (peer.end == PeerEnd::Finished) {
            EXPECT_EQ(peer.exitCode, 0) << "occurrence " << occurrence << "\n" << peer.output;
        }
        kills += peer.end == PeerEnd::Killed ? 1 : 0;
        std::map<QString, int> perTemplate;
        for (const auto& r : invoices()) {
            EXPECT_EQ(r.lines, kCrashLines)
                << "occurrence " << occurrence << " " << r.templateNr.toStdString();
            EXPECT_EQ(r.anzPos, kCrashLines);
            EXPECT_EQ(++perTemplate[r.templateNr], 1) << r.templateNr.toStdString();
        }
        EXPECT_EQ(lineRows(), int(perTemplate.size()) * kCrashLines);
        Session::instance().closeAll();
    }
    EXPECT_GT(kills, 0);
    createModule();
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).errors, 0);
    const auto rows = invoices();
    EXPECT_EQ(int(rows.size()), kCrashTemplates);
    EXPECT_EQ(lineRows(), kCrashTemplates * kCrashLines);
}
