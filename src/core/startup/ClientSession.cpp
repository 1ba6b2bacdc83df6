#include "core/startup/ClientSession.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/SessionRegistry.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace
{
const QString kTablesFile = QStringLiteral("Tables.sqlite");
}

QString NetworkUserName()
{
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

void OpenClientSession(const QString& dataPath, const QString& ablgPath)
{
    SessionRegistry& registry = SessionRegistry::instance();
    if (!registry.isStarted() || QDir(registry.netDir()) != QDir(NetdirPath))
        registry.start(NetdirPath, NetworkUserName());
    Session::instance().addAlias(QStringLiteral("TuloDB"), dataPath);
    Session::instance().addAlias(QStringLiteral("AblageDB"), ablgPath);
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
    if (!QFileInfo::exists(QDir(templateDataPath).filePath(kTablesFile)))
        return true;
    QDir().mkpath(dataPath);
    Session& session = Session::instance();
    const bool sourceWasOpen = session.openedDatabase(templateDataPath) != nullptr;
    const bool targetWasOpen = session.openedDatabase(dataPath) != nullptr;
    bool ok = true;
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
