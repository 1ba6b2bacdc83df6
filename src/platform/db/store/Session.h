#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Database;

// The process-wide engine session: database aliases (name -> folder) and the open databases.
// One Database (one SQLite connection) per folder per process, shared by every Table on it.
class Session
{
public:
    static Session& instance();

    // Aliases are compared without case. Adding an existing alias points it to the new folder;
    // a database already open under the old folder stays open for its current users.
    void addAlias(const QString& name, const QString& folder);
    void removeAlias(const QString& name);
    bool hasAlias(const QString& name) const;
    QString aliasPath(const QString& name) const; // empty when unknown
    QStringList aliasNames() const;

    // Folder an alias or folder path stands for (absolute, clean). Throws
    // EDatabaseError(DatabaseNotFound) when the name is neither an alias nor a path.
    QString resolveFolder(const QString& nameOrFolder) const;

    // The shared database of an alias or folder; opens it (creating Tables.sqlite when the
    // folder has none). Throws EDatabaseError(DatabaseNotFound) when the folder does not exist.
    std::shared_ptr<Database> database(const QString& nameOrFolder);
    // The open database of that alias or folder, or null; never opens one.
    std::shared_ptr<Database> openedDatabase(const QString& nameOrFolder) const;

    // Closes every Table on the database and its connection (so its folder can be moved).
    void closeDatabase(const QString& nameOrFolder);
    void closeAll();
    QList<std::shared_ptr<Database>> openDatabases() const;

private:
    Session() = default;
    QString key(const QString& folder) const;

    QHash<QString, QString> aliases_; // lower-case name -> folder
    QHash<QString, QString> aliasSpelling_; // lower-case name -> name as added
    QHash<QString, std::shared_ptr<Database>> databases_; // folder key -> database
    // Resolving links costs a system call per path element, on every open of a cursor; a folder
    // that exists keeps its answer for the run.
    mutable QHash<QString, QString> keys_; // folder -> key
    // Cursors ask for their database by alias per row: an alias keeps its folder until the
    // aliases change.
    mutable QHash<QString, QString> resolved_; // alias as asked -> folder
};
