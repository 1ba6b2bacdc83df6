#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>

class Table;

// The record locks of a run over many rows of one table, taken a batch at a time: lock() checks
// and registers a batch in one transaction of the session registry, release() (or the end of the
// scope) gives back every row held in one more. Meanwhile a cursor's edit, post or delete of
// these rows costs no registry write. A row another session holds is not registered, so the
// cursor's own lock refuses it with the engine's message as before; a dropped session loses
// these locks with all its others.
class RecordLockBatch
{
public:
    // The table of an open cursor, or a database folder and a table name.
    explicit RecordLockBatch(const Table& table);
    RecordLockBatch(const QString& dbFolder, const QString& table);
    // Releases what is held; a failure goes to the engine log (the locks end with the session).
    ~RecordLockBatch();
    RecordLockBatch(const RecordLockBatch&) = delete;
    RecordLockBatch& operator=(const RecordLockBatch&) = delete;

    // The rows another session holds, with its user's name; the others are held now (a row
    // held already counts once).
    QHash<qint64, QString> lock(const QVector<qint64>& rows);
    // The same, but a row another session holds refuses the batch with the engine's
    // RecordLocked error, and nothing of it is held.
    void lockAll(const QVector<qint64>& rows);
    // Locks (as lock) the rows of the table whose field holds one of the values exactly, found a
    // few hundred values per statement; for runs that know the keys of the rows they will write.
    QHash<qint64, QString> lockWhere(const QString& field, const QVariantList& values);
    // Releases what is held and locks (as lockWhere) the next rows, in one registry transaction:
    // a run that goes on batch by batch.
    QHash<qint64, QString> relockWhere(const QString& field, const QVariantList& values);
    // The same for rows the caller found itself.
    QHash<qint64, QString> relock(const QVector<qint64>& rows);
    void release();
    bool isEmpty() const { return held_.isEmpty(); }

private:
    QVector<qint64> newRows(const QVector<qint64>& rows) const; // each once, none held yet

    QString folder_;
    QString table_;
    QSet<qint64> held_;
};
