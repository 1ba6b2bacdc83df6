// The commands of the order list on marked orders: printing, deleting, archiving; the preview
// and the list print.
#include "core/base/Common.h"
#include "core/base/Hook.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/orders/Auftrag.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{

constexpr int kAuftragPrintType = 13000;

bool IsAuftVariant(int variant)
{
    return variant > 0 && SameFormFamily(variant, kAuftragPrintType);
}

} // namespace

int TF_Auftrag::printVariant(QWidget* at)
{
    Table* h = headers();
    const int stored = RowValue::Int(*h, "R_PrintFormNo");
    if (IsAuftVariant(stored))
        return stored;
    return SelectPrintFormNo(at, h->fieldByName(QStringLiteral("R_PrintFormNo")), kAuftragPrintType, true);
}

void TF_Auftrag::sbtnPrintClick()
{
    if (!CanPrint(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Aufträge wirklich drucken?")))
        return;
    Table* h = headers();
    int batch = 0;
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
            batch = printVariant(sbtnPrint);
        }))
        return;
    // Without an order form nothing is printed.
    if (!IsAuftVariant(batch))
        return;
    int printed = 0;
    {
        ListWaitCursor wait;
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            const int own = RowValue::Int(*h, "R_PrintFormNo");
            const int variant = IsAuftVariant(own) ? own : batch;
            try {
                PrintAuftragReport(RowValue::Int(*h, "R_ID"), false, PrintFormPath(variant));
            } catch (const UnassignedHookError& e) {
                // The order form is not part of this version: no order can print.
                ShowErrorBox(QString::fromUtf8(e.what()));
                break;
            } catch (const std::exception& e) {
                ShowErrorBox(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!\r") + ExceptionText(e));
                continue;
            }
            if (RunDbAction([h] {
                    h->edit();
                    RowValue::SetInt(*h, "R_Drucke", RowValue::Int(*h, "R_Drucke") + 1);
                    RowValue::Set(*h, "R_Selected", false);
                    h->post();
                }))
                ++printed;
            else
                RunDbAction([h] { h->cancel(); });
        }
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Auftrag::sbtnDeleteClick()
{
    if (!CheckDeleteRight(spec().function))
        return;
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Aufträge wirklich löschen?")))
        return;
    Table* h = headers();
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
        }))
        return;
    int deleted = 0;
    {
        ListWaitCursor wait;
        // Each marked order once: one that cannot go is reported and passed.
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            if (RunDbAction([h] { h->deleteRecord(); }))
                ++deleted;
            else
                RunDbAction([h] {
                    if (h->state() == dsEdit || h->state() == dsInsert)
                        h->cancel();
                });
        }
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Auftrag::sbtnAuslagClick()
{
    if (!CheckExportRight(spec().function))
        return;
    if (!AppHooks().accounts.StartAuslagerung.isSet())
        return;
    const int marked = beginBulk();
    setMarkingMode(false);
    if (marked == 0)
        return;
    Table* h = headers();
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
        }))
        return;
    moveMarkedToArchive(QStringLiteral("Auftkopf.DB"), QStringLiteral("Auftsatz.DB"));
}

void TF_Auftrag::VorschauClick()
{
    if (markingMode())
        return;
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty())
        return;
    RunDbAction([&] {
        lines()->checkBrowseMode();
        const int variant = printVariant(sbtnPrint);
        if (!IsAuftVariant(variant))
            return;
        PrintAuftragReport(RowValue::Int(*h, "R_ID"), true, PrintFormPath(variant));
    });
}

void TF_Auftrag::SpeedButton4Click(int tag)
{
    printHeaderList(tag == 1);
}
