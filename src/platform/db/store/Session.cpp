/*
 * Maps alias names and folder paths to open databases, so that callers naming the same folder
 * share one Database object. A name passes through resolveFolder to an absolute folder and through
 * key to the form under which databases_ holds it. Two caches, resolved_ and keys_, spare repeated
 * path work; changing an alias empties the first.
 */
#include "platform/db/store/Session.h"

#include "platform/db/store/Database.h"
#include "platform/db/values/DateSerial.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFileInfo>

Session& Session::instance()
{
    // Pins the time zone once, before the session is constructed and thus before any database is
    // opened through it.
    static const bool zonePinned = (PinLocalTimeZone(), true);
    Q_UNUSED(zonePinned)
    static Session session;
    return session;
}

void Session::addAlias(const QString& name, const QString& folder)
{
    const QString k = name.trimmed().toLower();
    aliases_.insert(k, folder);
    aliasSpelling_.insert(k, name.trimmed());
    // resolved_ is keyed by the spelling the caller used, so "Main" and " main" may both have
    // entries for one alias; clearing everything catches them all. Databases already open stay in
    // databases_ under their folder's key.
    resolved_.clear();
}

void Session::removeAlias(const QString& name)
{
    const QString k = name.trimmed().toLower();
    aliases_.remove(k);
    aliasSpelling_.remove(k);
    resolved_.clear();
}

bool Session::hasAlias(const QString& name) const
{
    return aliases_.contains(name.trimmed().toLower());
}

QString Session::aliasPath(const QString& name) const
{
    return aliases_.value(name.trimmed().toLower());
}

QStringList Session::aliasNames() const
{
    return aliasSpelling_.values();
}

// The canonical path removes links and ".." parts, so different spellings of an existing folder
// give one key. A folder that does not exist has no canonical path and gets its cleaned absolute
// path.
QString Session::key(const QString& folder) const
{
    const auto hit = keys_.constFind(folder);
    if (hit != keys_.constEnd())
        return *hit;
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    QString k = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
#ifdef Q_OS_WIN
    k = k.toLower();
#endif
    // Only the key of an existing folder is kept: once a missing one is created, its canonical
    // path may differ from the fallback.
    if (!canonical.isEmpty())
        keys_.insert(folder, k);
    return k;
}

// An alias wins over a path. A name that is no alias must contain a slash or backslash or be
// absolute, so "data/x" is taken as a folder while a bare "data" throws DatabaseNotFound.
QString Session::resolveFolder(const QString& nameOrFolder) const
{
    const auto hit = resolved_.constFind(nameOrFolder);
    if (hit != resolved_.constEnd())
        return *hit;
    const QString n = nameOrFolder.trimmed();
    const auto alias = aliases_.constFind(n.toLower());
    QString folder;
    if (alias != aliases_.constEnd())
        folder = *alias;
    else if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(n))
        folder = n;
    else
        throw EDatabaseError(QStringLiteral("Datenbank '%1' ist nicht bekannt.").arg(nameOrFolder),
            DbErrorCode::DatabaseNotFound);
    const QString resolved = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A relative folder depends on the working folder, so only an absolute alias keeps its answer.
    if (alias != aliases_.constEnd() && QDir::isAbsolutePath(folder))
        resolved_.insert(nameOrFolder, resolved);
    return resolved;
}

std::shared_ptr<Database> Session::database(const QString& nameOrFolder)
{
    const QString folder = resolveFolder(nameOrFolder);
    // An open database is asked for per row by many runs: its folder was checked when it opened.
    const QString k = key(folder);
    // An entry whose database has been closed is not returned; a new object replaces it below.
    auto it = databases_.constFind(k);
    if (it != databases_.constEnd() && it.value()->isOpen())
        return it.value();
    if (!QFileInfo(folder).isDir())
        throw EDatabaseError(QStringLiteral("Das Datenbankverzeichnis %1 existiert nicht.")
                                 .arg(QDir::toNativeSeparators(folder)),
            DbErrorCode::DatabaseNotFound);
    std::shared_ptr<Database> db(new Database(folder));
    // Opened before it is stored, so a failing open leaves no new entry behind.
    db->open();
    databases_.insert(k, db);
    return db;
}

// Never opens anything: an unknown name, a folder not opened yet and a closed database all give
// null.
std::shared_ptr<Database> Session::openedDatabase(const QString& nameOrFolder) const
{
    QString folder;
    try {
        folder = resolveFolder(nameOrFolder);
    } catch (const EDatabaseError&) {
        return nullptr;
    }
    auto db = databases_.value(key(folder));
    return db && db->isOpen() ? db : nullptr;
}

// An unknown name throws here, while a known folder without an entry is ignored. Holders of the
// shared pointer keep the object, but it is closed for them too.
void Session::closeDatabase(const QString& nameOrFolder)
{
    const QString k = key(resolveFolder(nameOrFolder));
    auto db = databases_.take(k);
    if (db)
        db->close();
}

void Session::closeAll()
{
    // The loop runs over a copy with the map already emptied, so a close that throws leaves no
    // entries behind.
    const auto dbs = databases_;
    databases_.clear();
    for (const auto& db : dbs)
        db->close();
}

QList<std::shared_ptr<Database>> Session::openDatabases() const
{
    return databases_.values();
}
