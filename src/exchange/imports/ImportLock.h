#pragma once

#include "platform/db/locks/RecordLockBatch.h"

#include <QString>

class Table;

// One import into a table at a time across workstations: the hold is taken before the import's
// first question and ends with the object. A second import of the same table, on this program
// (nested calls) or on another one, gets it only while no other workstation holds it.
class ImportTableLock
{
public:
    explicit ImportTableLock(const Table& target);
    ImportTableLock(const ImportTableLock&) = delete;
    ImportTableLock& operator=(const ImportTableLock&) = delete;

    bool held() const { return held_; }
    // The refusal for the user when another workstation holds the table's import.
    QString refusalText() const;

private:
    RecordLockBatch lock_;
    bool held_ = false;
    QString holder_; // user of the workstation that holds it
};
