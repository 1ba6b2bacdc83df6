/*
 * Opens and closes the header and line tables as a pair, with the number of users kept in the
 * header table's tag, and remembers which write locks this program holds. OpenRechTables raises
 * the count and may take the locks; CloseRechTables lowers it and closes both tables for the last
 * user. Locks are not counted, so UnlockRechTables releases both whatever the count is.
 * InstallInvoiceLockRules ties the flags to the tables' open and close events.
 */
#include "core/data/RechTables.h"

#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRules.h"
#include "platform/db/table/Table.h"

#include <limits>
#include <stdexcept>

namespace
{

struct RechLockState {
    bool linesLocked = false;
    bool headerLocked = false;
};

RechLockState& LockStateOf(TDataModule1& dm)
{
    return dm.ruleState<RechLockState>();
}

// Takes the table's write lock unless this program holds it; true when this call took it.
bool TakeLock(Table* table, bool& held)
{
    if (held)
        return false;
    table->lockTable(ltWriteLock);
    // Set only after lockTable returns, so a refused lock leaves the flag false.
    held = true;
    return true;
}

void ReleaseLock(Table* table, bool& held)
{
    if (!held)
        return;
    held = false;
    table->unlockTable(ltWriteLock);
}

} // namespace

void OpenRechTables(TDataModule1& dm, bool lock)
{
    Table* header = dm.TabRechKopf;
    Table* lines = dm.TabRechSatz;
    const int count = header->tag();
    // Checked before anything is opened or locked, so a refused call changes nothing.
    if (count == std::numeric_limits<int>::max())
        throw std::overflow_error("Integerüberlauf");
    RechLockState& state = LockStateOf(dm);
    bool linesTaken = false;
    bool headerTaken = false;
    try {
        // A table closed behind the count's back (a closed database) opens again, without a lock.
        if (!lines->isActive()) {
            state.linesLocked = false;
            lines->open();
        }
        // Lines come before the header in every call, so two workstations cannot each hold one
        // table while wanting the other.
        if (lock)
            linesTaken = TakeLock(lines, state.linesLocked);
        if (!header->isActive()) {
            state.headerLocked = false;
            header->open();
        }
        if (lock)
            headerTaken = TakeLock(header, state.headerLocked);
    } catch (...) {
        // Undoes only the locks this call took, in reverse order; those of an earlier call stay.
        // The count has not been raised yet.
        if (headerTaken)
            ReleaseLock(header, state.headerLocked);
        if (linesTaken)
            ReleaseLock(lines, state.linesLocked);
        throw;
    }
    header->setTag(count <= 0 ? 1 : count + 1);
}

void CloseRechTables(TDataModule1& dm)
{
    Table* header = dm.TabRechKopf;
    const int count = header->tag();
    // A count of 1 or less closes both tables and ends at 0, so a surplus call cannot make it
    // negative.
    if (count > 1) {
        header->setTag(count - 1);
        return;
    }
    dm.TabRechSatz->close();
    header->close();
    header->setTag(0);
}

void UnlockRechTables(TDataModule1& dm)
{
    RechLockState& state = LockStateOf(dm);
    ReleaseLock(dm.TabRechKopf, state.headerLocked);
    ReleaseLock(dm.TabRechSatz, state.linesLocked);
}

bool RechTablesLocked(TDataModule1& dm)
{
    const RechLockState& state = LockStateOf(dm);
    return state.linesLocked && state.headerLocked;
}

// A table that opens or closes holds no write lock (closing ends it in the engine).
void InstallInvoiceLockRules(TDataModule1& dm)
{
    // The handlers keep this pointer, so the module must live as long as they can be called.
    TDataModule1* m = &dm;
    const auto headerFree = [m](Table&) { LockStateOf(*m).headerLocked = false; };
    const auto linesFree = [m](Table&) { LockStateOf(*m).linesLocked = false; };
    for (Table::Notify* slot : {&dm.TabRechKopf->afterOpen, &dm.TabRechKopf->afterClose})
        ChainHandler(*slot, headerFree);
    for (Table::Notify* slot : {&dm.TabRechSatz->afterOpen, &dm.TabRechSatz->afterClose})
        ChainHandler(*slot, linesFree);
}
