#pragma once

#include <QString>

class Table;

// Ids for many rows written inside one transaction, which holds the file's write lock: the next
// free id once, then one more for each row.
class IdSequence
{
public:
    int next(const Table& table, const QString& keyField);

private:
    int next_ = 0;
};
