#pragma once

#include <QVector>
#include <QtGlobal>

#include <deque>
#include <vector>

// The rows of one table changed through this process, counted by a serial. Every cursor on the
// table remembers the serial its view was built at; a cursor behind catches up with the rows
// listed here, or reads its view again when they are too many or no longer all known.
// Shared by every store of the table in its database, so it survives a reload of the catalogue.
class TableChanges
{
public:
    enum Kind { Insert, Update, Delete };
    struct Change {
        quint64 serial = 0;
        qint64 rid = -1;
        Kind kind = Insert;
        QVector<int> columns; // of an update
    };

    quint64 serial() const { return serial_; }
    void rowInserted(qint64 rid);
    void rowUpdated(qint64 rid, const QVector<int>& columns);
    void rowDeleted(qint64 rid);
    // Many rows, or the table's structure, changed at once: views older than this are read again.
    void wholeTable();

    // The changes after `since`, oldest first; false when they are not all known any more.
    bool changesSince(quint64 since, std::vector<const Change*>& out) const;

    static constexpr size_t kKept = 256;

private:
    void add(Change change);

    quint64 serial_ = 1;
    quint64 knownFrom_ = 1; // every change after this serial is in log_
    std::deque<Change> log_;
};
