#pragma once

#include "platform/db/locks/RecordLockBatch.h"

#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

class Field;
class Table;

// Record locks for a scan of a cursor that edits some of the rows it passes: when the scan
// reaches a window of the view's rows, the rows of it that `pick` chooses by the values of
// `fields` are locked in one step of the session list (RecordLockBatch) and held until release()
// or the end of the scope, so the edits themselves cost no registry write. A row another user
// holds stays unlocked: the scan's own edit refuses it with the engine's message.
class ScanLocks
{
public:
    using Pick = std::function<bool(const QVector<QVariant>& values)>;
    static constexpr int Window = 2000;

    ScanLocks(Table& table, QVector<const Field*> fields, Pick pick);
    ScanLocks(const ScanLocks&) = delete;
    ScanLocks& operator=(const ScanLocks&) = delete;

    // Called at each step of the scan, before the current row is edited. When it locked a new
    // window: the values of the rows it picked, for a caller that locks their dependent rows.
    std::vector<QVector<QVariant>> reach();
    void release();

private:
    Table& table_;
    QVector<const Field*> fields_;
    Pick pick_;
    RecordLockBatch locks_;
    int lockedUpTo_ = 0;
    bool active_;
};
