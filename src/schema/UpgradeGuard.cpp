/*
 * Gains sole use of a client's databases before an upgrade and hands it back afterwards. acquire
 * builds on one thing after another: it stops the shared session, starts a registry of its own,
 * takes the upgrade lock through that registry and then counts the sessions. A failure after the
 * shared session was stopped goes through release before the box appears, so the usual entry is
 * taken up again before the user reads it.
 */
#include "schema/UpgradeGuard.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"

namespace
{

// The work folders are shared by every client, so one lock on the program folder covers them all.
const QString kLockName = QStringLiteral("DataTemp");
const QString kCannotUpgrade = QStringLiteral("Die Datenbanken können nicht aktualisiert werden:\r");

} // namespace

UpgradeGuard::UpgradeGuard() = default;

UpgradeGuard::~UpgradeGuard()
{
    release();
}

// Undoes whatever acquire reached and may run twice, as after a failed acquire and then in the
// destructor. The lock manager is built on the registry, so it goes first.
void UpgradeGuard::release()
{
    try {
        if (held_)
            locks_->unlockTable(lockFolder_, kLockName, true);
    } catch (const EDatabaseError& e) {
        // The lock goes with the entry below at the latest.
        WriteSyslog(QStringLiteral("DBMM: ") + e.message());
    }
    held_ = false;
    locks_.reset();
    if (registry_)
        registry_->stop();
    registry_.reset();
    if (resumeShared_) {
        resumeShared_ = false;
        try {
            SessionRegistry::instance().start(sharedNetDir_, sharedUser_);
        } catch (const EDatabaseError& e) {
            // Opening the client's databases registers the program again.
            WriteSyslog(QStringLiteral("DBMM: ") + e.message());
        }
    }
}

bool UpgradeGuard::acquire()
{
    if (held_)
        return true;
    if (NetdirPath.isEmpty() || ProgramFolder.isEmpty()) {
        ShowErrorBox(kCannotUpgrade + QStringLiteral("Das Netzwerkverzeichnis ist nicht eingerichtet."));
        return false;
    }
    SessionRegistry& shared = SessionRegistry::instance();
    // Stopped before the count below, which would otherwise find the program's usual entry beside
    // the guard's own and come to 2.
    if (shared.isStarted()) {
        resumeShared_ = true;
        sharedNetDir_ = shared.netDir();
        sharedUser_ = shared.userName();
        shared.stop();
    }
    registry_ = std::make_unique<SessionRegistry>();
    try {
        registry_->start(NetdirPath, NetworkUserName());
    } catch (const EDatabaseError& e) {
        release();
        ShowErrorBox(kCannotUpgrade + e.message());
        return false;
    }
    locks_ = std::make_unique<LockManager>(*registry_);
    lockFolder_ = ProgramFolder;
    try {
        locks_->lockTable(lockFolder_, kLockName, true);
    } catch (const EDatabaseError&) {
        release();
        ShowErrorBox(
            QStringLiteral("Die Datenbanken werden gerade an einem anderen Arbeitsplatz aktualisiert.\r"
                           "Bitte starten Sie das Programm nach dem Ende der Aktualisierung erneut."));
        return false;
    }
    held_ = true;
    // Stays 0 when the list cannot be read; the guard's own entry makes 1 the count to hope for.
    // With two other copies running users is 3, and the box names 3.
    int users = 0;
    try {
        users = registry_->countSessions();
    } catch (const EDatabaseError& e) {
        WriteSyslog(QStringLiteral("DBMM: ") + e.message());
    }
    if (users != 1) {
        release();
        ShowErrorBox(users == 0
                ? kCannotUpgrade
                    + QStringLiteral("Die Liste der angemeldeten Benutzer kann nicht gelesen werden.")
                : QStringLiteral("Die Datenbanken können nur aktualisiert werden, wenn niemand sonst mit "
                                 "dem Programm arbeitet.\rBitte beenden Sie das Programm an allen "
                                 "anderen Arbeitsplätzen (angemeldet: %1).")
                      .arg(users));
        return false;
    }
    return true;
}
