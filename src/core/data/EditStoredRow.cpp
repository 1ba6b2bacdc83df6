#include "core/data/EditStoredRow.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"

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
