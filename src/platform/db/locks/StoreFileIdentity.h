#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The lock store's file as this program opened it, by device and inode. A store deleted under a
// running program, or replaced by another file moved over its path, is no longer the file at its
// path, while the program's open connection goes on reading the old one. One stat of the path
// tells it: on a network folder that is a round trip, so it is asked once per use of the store.
class StoreFileIdentity
{
public:
    StoreFileIdentity() = default;
    // The file at the path now; taken right after the connection opened it.
    static StoreFileIdentity at(const QString& path);
    // The path still names that file: false once it is gone or another file. True when nothing
    // was taken (no store open) and when the folder cannot be asked now: the store's own access
    // that follows reports an unreachable folder as it is.
    bool stillAtPath() const;

private:
    QByteArray path_;
    quint64 device_ = 0;
    quint64 inode_ = 0;
};
