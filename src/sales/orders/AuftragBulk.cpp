// The commands of the order list on marked orders: printing, deleting, archiving; the preview
// and the list print.
#include "core/base/Common.h"
#include "core/base/Hook.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/orders/Auftrag.h"

#include <QLineEdit>
#include <QPushButton>

// Right, confirmation, storing of pending edits and choice of form run in this order, and each can
// end the command before anything is printed. The form chosen here is only the default of the
// batch.
void TF_Auftrag::sbtnPrintClick()
{
    if (!CanPrint(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Aufträge wirklich drucken?")))
        return;
    int batch = 0;
    if (!postPending() || !RunDbAction([&] { batch = chooseVariant(sbtnPrint); }))
        return;
    // Without an order form nothing is printed.
    if (!isFormVariant(batch))
        return;
    int printed = 0;
    {
        // The inner block ends the wait cursor before the refresh and the closing notice.
        ListWaitCursor wait;
        printed = forEachMarked([this, batch](Table& t) {
            // A form set on the order itself wins over the batch, 0 meaning none: with batch
            // 13002, an order with own variant 0 prints on 13002, one with 13005 on 13005.
            const int own = ownVariant();
            const int variant = own ? own : batch;
            switch (PrintOne(
                [&] { PrintAuftragReport(RowValue::Int(t, "R_ID"), false, PrintFormPath(variant)); })) {
            // A missing form stops the whole run, while a failed print only passes this order.
            // Neither reaches countPrintAndUnmark, so the order is not counted as printed.
            case PrintResult::NoForm:
                return MarkedStep::Stop;
            case PrintResult::Failed:
                return MarkedStep::Passed;
            case PrintResult::Printed:
                break;
            }
            // Runs only after the printout succeeded. If storing the count fails, the edit is
            // cancelled so that the row is not left half changed when the loop moves on.
            if (RunDbAction([&t] { countPrintAndUnmark(t); }))
                return MarkedStep::Counted;
            RunDbAction([&t] { t.cancel(); });
            return MarkedStep::Passed;
        });
    }
    RunDbAction([this] { headers()->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Auftrag::sbtnDeleteClick()
{
    if (!CheckDeleteRight(spec().function))
        return;
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Aufträge wirklich löschen?")))
        return;
    if (!postPending())
        return;
    int deleted = 0;
    {
        ListWaitCursor wait;
        // Each marked order once: one that cannot go is reported and passed.
        deleted = forEachMarked([](Table& t) {
            if (RunDbAction([&t] { t.deleteRecord(); }))
                return MarkedStep::Counted;
            // A refused deletion may leave the row in browse state, where there is nothing to
            // cancel, hence the state check. The cancel has its own action, so its failure does
            // not break off the loop.
            RunDbAction([&t] {
                if (t.state() == dsEdit || t.state() == dsInsert)
                    t.cancel();
            });
            return MarkedStep::Passed;
        });
    }
    RunDbAction([this] { headers()->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Auftrag::sbtnAuslagClick()
{
    if (!CheckExportRight(spec().function))
        return;
    if (!AppHooks().accounts.StartAuslagerung.isSet())
        return;
    // The count is taken before marking mode is switched off, and the mode ends even when nothing
    // was marked.
    const int marked = beginBulk();
    setMarkingMode(false);
    if (marked == 0)
        return;
    if (!postPending())
        return;
    moveMarkedToArchive(QStringLiteral("Auftkopf.DB"), QStringLiteral("Auftsatz.DB"));
}

// Works on the current order, not the marked ones, and is reached by double-click and popup menu.
// The true passed to the report is what separates it from sbtnPrintClick.
void TF_Auftrag::VorschauClick()
{
    previewCurrent(sbtnPrint,
        [](Table& h, const QString& layout) { PrintAuftragReport(RowValue::Int(h, "R_ID"), true, layout); });
}

void TF_Auftrag::SpeedButton4Click(int tag)
{
    printHeaderList(tag == 1);
}
