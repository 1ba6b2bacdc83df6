#include "masterdata/statistics/UmStatMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/statistics/UmStatForm.h"
#include "printforms/masterdata/QRUmsStat.h"
#include "shell/main/MenuRegistry.h"

#include <QString>

namespace
{

// The menu checks the item's right already; the handler checks again, so no other caller opens
// the window without it.
void RegisterUmStatItem(const char* handler, TRightFunction right, UmStatGrouping grouping)
{
    RegisterMenuAction(QString::fromLatin1(handler), [right, grouping] {
        if (CheckFunctionRight(right))
            ShowUmStatForm(grouping);
    });
}

} // namespace

void RegisterUmStatMenuActions()
{
    RegisterUmsStatReport();
    RegisterUmStatItem("Kundenumsatz1Click", 3, UmStatGrouping::Kunden);
    RegisterUmStatItem("ObjektUmsatz1Click", 10, UmStatGrouping::Objekte);
    RegisterUmStatItem("LieferantenUmsatz1Click", 9, UmStatGrouping::Lieferanten);
    RegisterUmStatItem("Rechnungsliste1Click", 24, UmStatGrouping::Gesamt);
}
