#include "core/rules/DataModuleRules.h"
#include "core/rules/StockBookings.h"

// The bookings themselves run from the line rules; here their transaction ends with the line: a
// cancel or a refused post or delete rolls back what was booked for it.
void InstallStockBookingRules(TDataModule1& dm)
{
    for (Table* lines : {dm.TabRechSatz, dm.TabLSSatz, dm.TabGsSatz})
        AttachLineBookingCleanup(dm, lines);
}
