#pragma once

#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <QString>
#include <QStringList>

#include <functional>

// A second workstation for two-workstation tests: this test binary again, on the program folder
// of the first with client 1 and a data module of its own, under the user "Bernd" (or the one its
// serving test names) on another session of the network folder. It answers commands as PeerServe does; the
// boxes it would show are answered by default and ignored.
class WorkstationPeer : public PeerProcess
{
public:
    static constexpr const char* Env = "VERIMO_WORKSTATION_PEER";

    // `filter`: the peer test that serves the commands (ServeWorkstation).
    WorkstationPeer(const QString& home, const QString& filter)
        : PeerProcess(Env, home, filter)
    {
    }

    static bool isPeer() { return !qEnvironmentVariableIsEmpty(Env); }
};

// The peer's side: runs each command line with the peer's data module, its session under `user`.
inline void ServeWorkstation(const std::function<QString(TDataModule1& dm, const QStringList& args)>& run,
    const QString& user = QStringLiteral("Bernd"))
{
    SetProgramFolderOverride(qEnvironmentVariable(WorkstationPeer::Env));
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    SetupMandantFolders(1);
    CurrentUser = TUserRecord{};
    CurrentUser.rights.fill(AllRightBits);
    ScopedMessageScript boxes;
    SessionRegistry::instance().start(NetdirPath, user);
    {
        TDataModule1 dm;
        DataModule1 = &dm;
        dm.DataModuleCreate();
        dm.Timer1->stop();
        ServePeerCommands(NetdirPath, user, [&](const QStringList& args) { return run(dm, args); });
        DataModule1 = nullptr;
    }
    Session::instance().closeAll();
}
