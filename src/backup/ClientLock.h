#pragma once

#include "core/startup/ClientSession.h"

#include <QList>
#include <QString>
#include <QStringList>

// Keeps every other program out of a client's folders while they are replaced: an exclusive lock
// on the folder itself and on every table of the database in it. Taking it is refused while
// another program has one of those tables open or locked, or while any other program is
// registered at all; while it is held no other program can open them. Ends with the object.
class ClientRestoreLock
{
public:
    ClientRestoreLock() = default;
    ~ClientRestoreLock();
    ClientRestoreLock(const ClientRestoreLock&) = delete;
    ClientRestoreLock& operator=(const ClientRestoreLock&) = delete;

    // False (and nothing held) when another program uses the client, or when the drive refused
    // the locks: then refusal holds why, in the worker's words (the session's loss as its own text).
    bool acquire(const QStringList& folders, QString* refusal = nullptr);
    void release();
    bool isHeld() const { return !held_.isEmpty(); }

private:
    struct Held {
        QString folder;
        QString table;
    };
    void lock(const QString& folder, const QString& table);

    QList<Held> held_;
};
