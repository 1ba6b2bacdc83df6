#pragma once

#include <QString>

// A table's write lock for a run that writes many of its rows inside one transaction (which holds
// the database file, so no other workstation writes meanwhile): the run's record locks on the
// table then cost no registry write. Taken only when no other session holds the table or one of
// its rows; otherwise held() is false and the run locks row by row as before. For tables whose
// rows no one edits by hand (sums, turnover), and for the short step of a run that deletes many
// rows at once; other workstations cannot start an edit of the table while it is held.
class RunTableLock
{
public:
    RunTableLock(const QString& databaseName, const QString& table);
    ~RunTableLock();
    RunTableLock(const RunTableLock&) = delete;
    RunTableLock& operator=(const RunTableLock&) = delete;

    bool held() const { return held_; }

private:
    QString folder_;
    QString table_;
    bool held_ = false;
};
