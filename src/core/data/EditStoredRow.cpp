/*
 * Turns one expected failure of the edit, a deleted record, into false and rethrows the rest.
 */
#include "core/data/EditStoredRow.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

bool EditStoredRow(Table& table)
{
    try {
        table.edit();
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::RecordDeleted)
            return false;
        throw;
    }
    return true;
}
