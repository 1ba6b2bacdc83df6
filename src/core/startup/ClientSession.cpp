/*
 * Ties this workstation to one client folder at a time, so that a restore elsewhere and the work
 * here notice each other. OpenClientSession goes through EnterClient first, and the engine aliases
 * move only once the registration has succeeded. The folder last entered is remembered in a single
 * record that EnterClient alone changes. LeaveReplacedClientData asks ClientDataReplaced whether
 * an open file was exchanged and then has the client reopened or its databases closed. The
 * remaining functions look into a client's database or fill it from the template client.
 */
#include "core/startup/ClientSession.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace
{
const QString kTablesFile = QStringLiteral("Tables.sqlite");

// The client folder this workstation registered its work on, in which registry generation.
struct EnteredClient {
    QString folder;
    // Compared with the registry's current generation: when the two differ, the folder above
    // counts as no longer registered and EnterClient registers anew.
    quint64 generation = 0;
};

EnteredClient& entered()
{
    static EnteredClient client;
    return client;
}

} // namespace

QString NetworkUserName()
{
    // The first variable that is not empty wins: with USER empty and USERNAME "anna" the result is
    // "anna", and LOGNAME is not looked at.
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    // Started without a login environment (a service, a desktop launcher): the account's name.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return NoSessionTag();
}

QString ClientRestoringText()
{
    return QStringLiteral("Die Daten dieses Mandanten werden gerade an einem anderen Arbeitsplatz "
                          "wiederhergestellt.\nBitte starten Sie Verimo erneut, wenn die Wiederherstellung "
                          "beendet ist.");
}

bool EnterClient(const QString& dataPath)
{
    // Without a shared folder there is no registry to enter, so the work goes on unregistered.
    if (NetdirPath.isEmpty())
        return true;
    SessionRegistry& registry = SessionRegistry::instance();
    if (!registry.isStarted() || QDir(registry.netDir()) != QDir(NetdirPath))
        registry.start(NetdirPath, NetworkUserName());
    EnteredClient& client = entered();
    // Read after the possible start above, so that the remembered entry is judged against the
    // registry as it stands now.
    const bool current = client.generation == registry.generation();
    if (current && LockManager::folderKey(client.folder) == LockManager::folderKey(dataPath))
        return true;
    LockManager& locks = LockManager::instance();
    try {
        // The new client is registered before the former one is left. After a refusal or an error
        // the record is unchanged and the workstation still counts as working on the former
        // client.
        locks.registerOpen(dataPath, ClientLockTableName());
    } catch (const EDatabaseError& e) {
        if (e.code() != DbErrorCode::TableLocked)
            throw;
        ShowErrorBox(ClientRestoringText());
        return false;
    }
    // An entry from another generation is not taken back, because it does not belong to the
    // registry's present state.
    if (current && !client.folder.isEmpty()) {
        try {
            locks.unregisterOpen(client.folder, ClientLockTableName());
        } catch (const EDatabaseError&) {
            // It ends with the session anyway.
        }
    }
    client = {dataPath, registry.generation()};
    return true;
}

void OpenClientSession(const QString& dataPath, const QString& ablgPath)
{
    if (!EnterClient(dataPath))
        throw EAbort();
    Session::instance().addAlias(QStringLiteral("TuloDB"), dataPath);
    Session::instance().addAlias(QStringLiteral("AblageDB"), ablgPath);
}

bool ClientDataReplaced()
{
    // An alias not yet set, or one without an open database, counts as not replaced; one replaced
    // file is enough for true.
    Session& session = Session::instance();
    for (const char* alias : {"TuloDB", "AblageDB"}) {
        const QString name = QLatin1String(alias);
        if (!session.hasAlias(name))
            continue;
        const auto db = session.openedDatabase(name);
        if (db && db->fileReplaced())
            return true;
    }
    return false;
}

void CloseClientDatabases()
{
    Session::instance().closeAll();
}

QString GetSessionUserText()
{
    const SessionRegistry& registry = SessionRegistry::instance();
    if (!registry.isStarted())
        return NoSessionTag();
    return FormatSessionTag(registry.sessionNumber(), registry.userName());
}

bool LeaveReplacedClientData()
{
    if (!ClientDataReplaced())
        return false;
    WriteSyslog(QStringLiteral("Daten an einem anderen Arbeitsplatz wiederhergestellt"));
    ShowErrorBox(QStringLiteral("Die Daten dieses Mandanten wurden an einem anderen Arbeitsplatz "
                                "wiederhergestellt.\nDie geöffneten Tabellen werden geschlossen und mit den "
                                "wiederhergestellten Daten neu geöffnet."));
    // The message box above has already told the user, so the client is reopened with announce
    // off.
    if (AppHooks().shell.ReactivateMandant.isSet())
        AppHooks().shell.ReactivateMandant(false);
    else
        CloseClientDatabases();
    return true;
}

bool ClientInstalled(const QString& dataPath)
{
    // Looking must not create a database file in a folder that has none.
    if (!QFileInfo::exists(QDir(dataPath).filePath(kTablesFile)))
        return false;
    return Session::instance().database(dataPath)->tableExists(QStringLiteral("Firmen.DB"));
}

bool CopyTablesFromTemplate(
    const QString& templateDataPath, const QString& dataPath, const QStringList& tables)
{
    // A template without a database file is no failure: there is nothing to copy, and the client's
    // folder is not even created.
    if (!QFileInfo::exists(QDir(templateDataPath).filePath(kTablesFile)))
        return true;
    QDir().mkpath(dataPath);
    Session& session = Session::instance();
    // Noted before database() opens anything, so that at the end only connections opened by this
    // call are closed and those already in use stay open.
    const bool sourceWasOpen = session.openedDatabase(templateDataPath) != nullptr;
    const bool targetWasOpen = session.openedDatabase(dataPath) != nullptr;
    bool ok = true;
    // The first failing table ends the loop and the ones after it are not tried. source and target
    // go out of scope with this block, so these handles are released before the databases are
    // closed below.
    try {
        auto source = session.database(templateDataPath);
        auto target = session.database(dataPath);
        for (const QString& table : tables)
            if (source->tableExists(table))
                target->copyTable(*source, table);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        ok = false;
    }
    // The upgrade that follows replaces the client's folder: no connection may stay on the old file.
    if (!targetWasOpen)
        session.closeDatabase(dataPath);
    if (!sourceWasOpen)
        session.closeDatabase(templateDataPath);
    return ok;
}
