// The client switch of the main menu under each refusal of the files: from client 1 to client 2
// while the drive is full, the folder read-only, the session lost, another workstation writing
// the data, or client 2's data folder gone. The switch either takes place, or tells the refusal
// in exactly one box, as what it is, in plain German, changes no file of either client, and the
// worker goes on with the client it was on. Where neither client can be opened the program
// ends, so each case runs in a program of its own, which tells its boxes as they are shown.
#include "MenuSweep.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PeerProcess.h"
#include "support/RefusalCases.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{

constexpr const char* kSwitchPeerEnv = "VERIMO_CLIENT_SWITCH_REFUSAL";

const QString kNewClientQuestion = QStringLiteral("neuen Mandanten anlegen?");

void Say(const QString& line)
{
    std::cout << "PEER "
              << QString(line)
                     .replace(QLatin1Char('\r'), QLatin1Char(' '))
                     .replace(QLatin1Char('\n'), QLatin1Char(' '))
                     .toStdString()
              << std::endl;
}

void SwitchTo(int client)
{
    MainMenuItem(
        client == 1 ? QStringLiteral("MandantenAuswahl1") : QStringLiteral("Mandantenauswahl%1").arg(client))
        ->trigger();
    QApplication::processEvents();
}

// The files of both clients that a refused switch leaves as they were.
QStringList Kept()
{
    return {GetMandantDataPath(2), GetMandantDataPath(1) + QStringLiteral("Tables.sqlite")};
}

} // namespace

using ClientSwitchPeer = FreshProgramFolder;

// The program of one case: tells "box <text>" for each box of the switch under the refusal, then
// "on <client>", the files changed, and the client it is on after switching once more without it.
TEST_F(ClientSwitchPeer, Run)
{
    const QString kind = qEnvironmentVariable(kSwitchPeerEnv);
    if (kind.isEmpty())
        GTEST_SKIP() << "runs only as the program of one client switch refusal";
    const RefusalCase* refusal = nullptr;
    for (const RefusalCase& c : kRefusalCases)
        if (kind == QLatin1String(c.name))
            refusal = &c;
    ASSERT_NE(refusal, nullptr);
    InstallFaultyDisk();
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        {
            // Client 2 made as the worker makes one, and client 1 taken again.
            AnsweredBoxes setup;
            setup.answer(kNewClientQuestion, MessageAnswer::Yes);
            SwitchTo(2);
            SwitchTo(1);
        }
        if (MandantNr != 1 || !ClientInstalled(GetMandantDataPath(2))) {
            Say(QStringLiteral("setup failed"));
            return 0;
        }
        // A client that was there is not made anew on a worker's yes to a question about it.
        AnsweredBoxes boxes;
        boxes.answer(kNewClientQuestion, MessageAnswer::No);
        const QMap<QString, QByteArray> before = FilesUnder(Kept());
        boxes.echo([](const QString& text) { Say(QStringLiteral("box ") + text); });
        {
            const ScopedRefusal held(refusal->kind, GetMandantDataPath(2));
            SwitchTo(2);
        }
        boxes.echo({});
        Say(QStringLiteral("on %1").arg(MandantNr));
        const int on = MandantNr;
        Say(QStringLiteral("changed ")
            + (on == 1 ? ChangedFiles(before, FilesUnder(Kept())) : QStringList()).join(QLatin1Char(',')));
        SwitchTo(on == 1 ? 2 : 1);
        Say(QStringLiteral("then %1").arg(MandantNr));
        return 0;
    };
    AnsweredBoxes startup;
    ModalScript user({Login});
    ProgramStartup();
    Say(QStringLiteral("end"));
}

// What one case's program told.
struct SwitchOutcome {
    QStringList boxes;
    int on = 0;
    int then = 0;
    QString changed;
    bool setupFailed = false;
    int exitCode = 0;
};

SwitchOutcome RunSwitchPeer(PeerProcess& peer)
{
    SwitchOutcome outcome;
    for (QString line = peer.answer(); line != QLatin1String("silent"); line = peer.answer()) {
        if (line.startsWith(QStringLiteral("box ")))
            outcome.boxes << line.mid(4);
        else if (line.startsWith(QStringLiteral("on ")))
            outcome.on = line.mid(3).toInt();
        else if (line.startsWith(QStringLiteral("then ")))
            outcome.then = line.mid(5).toInt();
        else if (line.startsWith(QStringLiteral("changed")))
            outcome.changed = line.mid(7).trimmed();
        else if (line == QLatin1String("setup failed"))
            outcome.setupFailed = true;
        else if (line == QLatin1String("end"))
            break;
    }
    outcome.exitCode = peer.exitCode();
    return outcome;
}

TEST(ClientSwitchRefusal, EveryRefusalOfASwitchIsToldOnceAndTheWorkerGoesOn)
{
    std::vector<std::unique_ptr<PeerProcess>> peers;
    for (const RefusalCase& refusal : kRefusalCases)
        peers.push_back(std::make_unique<PeerProcess>(
            kSwitchPeerEnv, QString::fromLatin1(refusal.name), QStringLiteral("ClientSwitchPeer.Run")));
    RefusalFindings found;
    QStringList outcomes;
    for (size_t i = 0; i < peers.size(); ++i) {
        const RefusalCase& refusal = kRefusalCases[i];
        const QString where = QStringLiteral("client switch, ") + QLatin1String(refusal.name);
        const SwitchOutcome outcome = RunSwitchPeer(*peers[i]);
        if (outcome.setupFailed) {
            found.wrong << where + QStringLiteral(": client 2 could not be made");
            continue;
        }
        if (outcome.on == 0) {
            // The program ended: allowed only with its one box, when no client could be opened.
            outcomes << where + QStringLiteral(": ended with %1").arg(outcome.exitCode);
            found.refused(where, outcome.boxes, refusal.told);
            if (outcome.exitCode != 1)
                found.wrong << where + QStringLiteral(": ended with %1").arg(outcome.exitCode);
            if (refusal.kind != RefusalKind::LostSession)
                found.wrong << where + QStringLiteral(": the program ended though client 1 could be opened");
            continue;
        }
        if (outcome.on == 2) {
            outcomes << where + QStringLiteral(": done");
            found.plain(where, outcome.boxes);
            if (outcome.boxes.size() != 1 || !outcome.boxes.first().contains(QStringLiteral("ist aktiviert")))
                found.wrong << where + QStringLiteral(" done, but told: ")
                        + outcome.boxes.join(QLatin1Char('|'));
        } else {
            outcomes << where + QStringLiteral(": refused");
            found.refused(where, outcome.boxes, refusal.told);
            if (!outcome.changed.isEmpty())
                found.wrong << where + QStringLiteral(": half done, changed ") + outcome.changed;
        }
        if (outcome.then == outcome.on)
            found.wrong << where + QStringLiteral(": the worker cannot switch afterwards");
    }
    std::cout << outcomes.join(QLatin1Char('\n')).toStdString() << "\n\n"
              << found.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(found.wrong.isEmpty()) << found.wrong.join(QLatin1Char('\n')).toStdString();
}
