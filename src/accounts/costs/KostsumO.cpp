/*
 * Provides the per-object variant of the cost-sum window: a constant spec and the report call are
 * handed to the shared base window, and one entry function runs it modally.
 */
#include "accounts/costs/KostsumO.h"

#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"

namespace
{

const KostSumWindowSpec kKostsumOSpec{"F_KostsumO", "Objektkosten", "I_JMO", "K_ObjektNr", "I_JMOK",
    "K_Jahr;K_Monat;K_ObjektNr", "GridObjekte", "GridKostarten", true, 59000};

} // namespace

TF_KostsumO::TF_KostsumO(QWidget* parent)
    : KostSumWindow(kKostsumOSpec, parent)
{
}

void TF_KostsumO::printReport(
    const QString& filter, const QString& periodText, bool preview, const QString& layoutFile)
{
    PrintKostSumO1Report(filter, TodayText(), periodText, preview, layoutFile);
}

void ShowKostsumOForm()
{
    // Declared before the form, so it is destroyed after it and covers the window's whole life.
    AutoRefreshGuard noRefresh;
    TF_KostsumO form(FindMainForm());
    PlaceBelowMainForm(&form, 0, 0, 0);
    // A failed open returns before the window is ever shown.
    if (!RunDbAction([&form] { form.openTables(); }))
        return;
    form.exec();
}
