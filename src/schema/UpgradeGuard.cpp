#include "schema/UpgradeGuard.h"

#include "core/ClientSession.h"
#include "core/Common.h"
#include "core/Globals.h"
#include "core/Syslog.h"
#include "platform/db/Errors.h"
#include "platform/db/LockManager.h"
#include "platform/db/SessionRegistry.h"

#include <QDir>

namespace
{

// The work folders are shared by every client, so one lock on the program folder covers them all.
const QString kLockName = QStringLiteral("DataTemp");

} // namespace

UpgradeGuard::~UpgradeGuard()
{
    if (!held_)
        return;
    try {
        LockManager::instance().unlockTable(lockFolder_, kLockName, true);
    } catch (const EDatabaseError& e) {
        // The lock goes with this session at the latest.
        WriteSyslog(QStringLiteral("DBMM: ") + e.message());
    }
}

bool UpgradeGuard::acquire()
{
    if (held_)
        return true;
    if (NetdirPath.isEmpty() || ProgramFolder.isEmpty()) {
        ShowErrorBox(QStringLiteral("Die Datenbanken können nicht aktualisiert werden:\rDas "
                                    "Netzwerkverzeichnis ist nicht eingerichtet."));
        return false;
    }
    SessionRegistry& registry = SessionRegistry::instance();
    try {
        if (!registry.isStarted() || QDir(registry.netDir()) != QDir(NetdirPath))
            registry.start(NetdirPath, NetworkUserName());
    } catch (const EDatabaseError& e) {
        ShowErrorBox(QStringLiteral("Die Datenbanken können nicht aktualisiert werden:\r") + e.message());
        return false;
    }
    lockFolder_ = ProgramFolder;
    try {
        LockManager::instance().lockTable(lockFolder_, kLockName, true);
    } catch (const EDatabaseError&) {
        ShowErrorBox(
            QStringLiteral("Die Datenbanken werden gerade an einem anderen Arbeitsplatz aktualisiert.\r"
                           "Bitte starten Sie das Programm nach dem Ende der Aktualisierung erneut."));
        return false;
    }
    held_ = true;
    const int users = CountDatabaseUsers();
    if (users != 1) {
        ShowErrorBox(
            QStringLiteral("Die Datenbanken können nur aktualisiert werden, wenn niemand sonst mit dem "
                           "Programm arbeitet.\rBitte beenden Sie das Programm an allen anderen "
                           "Arbeitsplätzen (angemeldet: %1).")
                .arg(users));
        LockManager::instance().unlockTable(lockFolder_, kLockName, true);
        held_ = false;
        return false;
    }
    return true;
}
