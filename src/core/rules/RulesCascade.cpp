#include "core/rules/RulesCascade.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/MasterRulesHooks.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <unordered_map>

namespace
{

struct PendingCascade {
    std::unique_ptr<Transaction> tx;
    // The master's row as typed when its post began the cascade: given back if the cascade fails
    // after the row was written.
    Table::TypedRow typed;
    quint64 serial = 0;
    int loopLevel = 0;
};

struct CascadeState {
    std::unordered_map<const Table*, PendingCascade> pending;
    quint64 serial = 0;
    int busy = 0; // a cascade is running (its progress list may process events)
};

CascadeState& CascadeStateOf(TDataModule1& dm)
{
    return dm.ruleState<CascadeState>();
}

void Drop(CascadeState& state, const Table* master, bool commit)
{
    auto it = state.pending.find(master);
    if (it == state.pending.end())
        return;
    std::unique_ptr<Transaction> tx = std::move(it->second.tx);
    state.pending.erase(it);
    if (commit)
        tx->commit();
    // Destroyed without commit: rolled back.
}

// A post or delete ends before control returns to the event loop it was started from. A
// transaction still pending then belongs to an operation that ended abnormally (a handler after
// ours refused it); it must not keep the database's write lock.
void WatchPending(TDataModule1& dm, const Table* master, quint64 serial, int delayMs)
{
    QPointer<TDataModule1> module(&dm);
    QTimer::singleShot(delayMs, &dm, [module, master, serial] {
        if (!module)
            return;
        CascadeState& state = CascadeStateOf(*module);
        const auto it = state.pending.find(master);
        if (it == state.pending.end() || it->second.serial != serial)
            return;
        // Still inside the operation: a modal box of a rule, or a cascade showing its progress.
        if (state.busy > 0 || QThread::currentThread()->loopLevel() > it->second.loopLevel) {
            WatchPending(*module, master, serial, 50);
            return;
        }
        Drop(state, master, false);
    });
}

// A table object of its own on the stored rows whose field holds the value.
std::unique_ptr<Table> OpenRowsWhere(const QString& tableName, const QString& fieldName, int value)
{
    auto rows = std::make_unique<Table>(kTuloDB, tableName);
    for (const TFieldDef& def : rows->fieldDefs()) {
        if (def.name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            rows->setFilter(FilterEquals(def.name, def.type, value));
            rows->setFiltered(true);
            rows->open();
            return rows;
        }
    }
    throw EDatabaseError(
        QStringLiteral("Feld '%1' nicht gefunden").arg(fieldName), DbErrorCode::FieldNotFound);
}

// The table's write lock for the length of a cascade step: a row another session edits stops
// the step before anything is written, and no other session starts editing one meanwhile.
class TableWriteLock
{
public:
    explicit TableWriteLock(Table& table)
        : table_(table)
    {
        table_.lockTable(ltWriteLock);
    }
    ~TableWriteLock()
    {
        try {
            table_.unlockTable(ltWriteLock);
        } catch (...) {
            // The lock ends with the session at the latest.
        }
    }
    TableWriteLock(const TableWriteLock&) = delete;
    TableWriteLock& operator=(const TableWriteLock&) = delete;

private:
    Table& table_;
};

// A cascade step's write over the stored rows whose field holds the value, under the table's write
// lock and in one transaction; the number of rows written. The engine's error passes as it is:
// its text is the worker's, without the table's name.
int WriteRowsWhere(const QString& tableName, const QString& fieldName, int value,
    const std::function<int(Table&, const QVector<qint64>&)>& write)
{
    const std::unique_ptr<Table> rows = OpenRowsWhere(tableName, fieldName, value);
    if (rows->isEmpty())
        return 0;
    TableWriteLock lock(*rows);
    Transaction tx(rows->database());
    // Under the table's write lock the rows are this session's: written in one statement run.
    const std::vector<qint64> ids = rows->rowIdsAt(0, rows->recordCount());
    const int written = write(*rows, QVector<qint64>(ids.cbegin(), ids.cend()));
    tx.commit();
    return written;
}

} // namespace

void BeginMasterCascade(TDataModule1& dm, Table& master)
{
    CascadeState& state = CascadeStateOf(dm);
    Drop(state, &master, false);
    std::shared_ptr<Database> db = master.database();
    if (!db)
        db = Session::instance().database(kTuloDB);
    auto tx = std::make_unique<Transaction>(db);
    PendingCascade& pending = state.pending[&master];
    pending.tx = std::move(tx);
    pending.typed = master.typedRow();
    pending.serial = ++state.serial;
    pending.loopLevel = QThread::currentThread()->loopLevel();
    WatchPending(dm, &master, pending.serial, 0);
}

bool MasterCascadePending(TDataModule1& dm, const Table& master)
{
    return CascadeStateOf(dm).pending.count(&master) > 0;
}

void RunInMasterCascade(TDataModule1& dm, Table& master, const std::function<void()>& work)
{
    CascadeState& state = CascadeStateOf(dm);
    RuleDepthScope busy(state.busy);
    try {
        work();
    } catch (...) {
        Drop(state, &master, false);
        throw;
    }
}

void FinishMasterCascade(TDataModule1& dm, Table& master, const std::function<void()>& work)
{
    CascadeState& state = CascadeStateOf(dm);
    if (!state.pending.count(&master)) {
        if (!work)
            return;
        BeginMasterCascade(dm, master);
    }
    const Table::TypedRow typed = state.pending[&master].typed;
    try {
        if (work)
            RunInMasterCascade(dm, master, work);
        Drop(state, &master, true);
    } catch (...) {
        Drop(state, &master, false);
        // The master's row went with the rollback: what was typed into it is typed again.
        RetypeAfterUndo(master, typed);
        throw;
    }
}

void RollbackMasterCascade(TDataModule1& dm, Table& master)
{
    Drop(CascadeStateOf(dm), &master, false);
}

void AttachMasterCascadeCleanup(TDataModule1& dm, Table* master)
{
    ChainHandler(master->afterCancel, [&dm](Table& t) { RollbackMasterCascade(dm, t); });
    ChainHandler(master->onPostError,
        [&dm](Table& t, const EDatabaseError&, TDataAction&) { RollbackMasterCascade(dm, t); });
    ChainHandler(master->onDeleteError,
        [&dm](Table& t, const EDatabaseError&, TDataAction&) { RollbackMasterCascade(dm, t); });
}

// ---- Progress list ----

CascadeProgress::CascadeProgress(const QString& firstLine)
{
    MasterRulesHooks& ui = MasterRulesUi();
    if (ui.OpenMessList.isSet())
        ui.OpenMessList(QStringLiteral("Datenbank-Manager"), firstLine, 200, 200);
}

CascadeProgress::~CascadeProgress()
{
    MasterRulesHooks& ui = MasterRulesUi();
    if (!ui.CloseMessList.isSet())
        return;
    try {
        ui.CloseMessList();
    } catch (...) {
        // Closing the list must not hide the cascade's own result or error.
    }
}

void CascadeProgress::add(const QString& line)
{
    MasterRulesHooks& ui = MasterRulesUi();
    if (ui.AddMessLine.isSet())
        ui.AddMessLine(line);
}

// ---- Steps ----

int CascadeCount(const QString& tableName, const QString& fieldName, int value)
{
    return OpenRowsWhere(tableName, fieldName, value)->recordCount();
}

int CascadeReplace(const QString& tableName, const QString& fieldName, int oldValue, int newValue)
{
    if (oldValue == newValue)
        return 0;
    return WriteRowsWhere(tableName, fieldName, oldValue, [&](Table& rows, const QVector<qint64>& ids) {
        return BulkRows(kTuloDB, tableName)
            .updateRows(ids, rows.fieldByName(fieldName)->fieldName(), newValue);
    });
}

int CascadeDelete(const QString& tableName, const QString& fieldName, int value)
{
    return WriteRowsWhere(tableName, fieldName, value,
        [&](Table&, const QVector<qint64>& ids) { return BulkRows(kTuloDB, tableName).deleteRows(ids); });
}
