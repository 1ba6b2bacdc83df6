#include "backup/ClientLock.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// The tables of the database in folder; a folder without a database file has none. A database
// opened only for this is closed again.
QStringList tablesIn(const QString& folder)
{
    if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(Database::kFileName))))
        return {};
    Session& session = Session::instance();
    const bool wasOpen = session.openedDatabase(folder) != nullptr;
    const QStringList names = session.database(folder)->tableNames();
    if (!wasOpen)
        session.closeDatabase(folder);
    return names;
}

// The cause a refusal ends with ("… kann nicht bearbeitet werden: Auf dem Laufwerk ist kein Platz
// mehr frei."), without what the engine was doing.
QString ReasonOf(const QString& message)
{
    const qsizetype colon = message.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? message : message.mid(colon + 2);
}

} // namespace

ClientRestoreLock::~ClientRestoreLock()
{
    release();
}

void ClientRestoreLock::lock(const QString& folder, const QString& table)
{
    LockManager::instance().lockTable(folder, table, true);
    held_.append({folder, table});
}

bool ClientRestoreLock::acquire(const QStringList& folders, QString* refusal)
{
    release();
    if (refusal)
        refusal->clear();
    try {
        for (const QString& folder : folders) {
            if (folder.isEmpty())
                continue;
            lock(folder, ClientLockTableName());
            for (const QString& table : tablesIn(folder))
                lock(folder, table);
        }
        // Counted only now: a program that registers later cannot open any of the locked tables.
        if (CountDatabaseUsers() != 1) {
            release();
            return false;
        }
    } catch (const EDatabaseError& e) {
        release();
        // Another program's lock is another user; anything else is no user at all.
        const bool otherUser = e.code() == DbErrorCode::Busy || e.code() == DbErrorCode::TableLocked
            || e.code() == DbErrorCode::RecordLocked;
        if (refusal && !otherUser)
            *refusal = e.code() == DbErrorCode::SessionLost ? e.message() : ReasonOf(e.message());
        return false;
    }
    return true;
}

void ClientRestoreLock::release()
{
    while (!held_.isEmpty()) {
        const Held h = held_.takeLast();
        try {
            LockManager::instance().unlockTable(h.folder, h.table, true);
        } catch (const EDatabaseError&) {
            // The lock ends with the session anyway.
        }
    }
}
