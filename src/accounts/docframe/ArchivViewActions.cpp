// Preview, printing again, list, deletion and the address dialog of the archive viewers.
#include "accounts/docframe/ArchivView.h"
#include "core/base/Common.h"
#include "core/base/Hook.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/FakAdr.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/sales/QRRechnung.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{

// One form type serves the lists of all kinds, while the documents themselves print with
// kind_.formType.
constexpr int kArchivListFormType = 81000;

} // namespace

// Takes R_ID from the current header row, so the caller must leave the cursor on the document
// meant. Both callers run it within a RunDbAction or PrintOne step, after checking the variant
// against the kind's form family.
void TF_ArchivView::printDocument(int variant, bool preview)
{
    const int id = RowValue::Int(*headers(), "R_ID");
    const QString layout = PrintFormPath(variant);
    switch (kind_.kind) {
    case ArchivKind::Angebote:
        PrintAngebotReport(id, preview, layout);
        break;
    case ArchivKind::Auftraege:
        PrintAuftragReport(id, preview, layout);
        break;
    case ArchivKind::Lieferscheine:
        PrintLieferscheinReport(id, preview, layout);
        break;
    case ArchivKind::Rechnungen:
        PrintRechnungReport(id, false, preview, layout);
        break;
    case ArchivKind::Gutschriften:
        PrintGutschriftReport(id, false, preview, layout);
        break;
    }
}

// Returns the variant and, depending on the rule, may let the chooser write it into R_PrintFormNo.
// storeInto is null without the change right, and the last two rules then still let the user
// choose, but only for this preview.
int TF_ArchivView::previewVariant()
{
    Table* h = headers();
    Field* form = h->fieldByName(QStringLiteral("R_PrintFormNo"));
    const int own = form->asInteger();
    // Without the change right an archived document is not written to.
    Field* storeInto = CanChange(kind_.function) ? form : nullptr;
    switch (kind_.previewRule) {
    case ArchivPreviewRule::AlwaysChoose:
        return SelectPrintFormNo(HeaderGrid, nullptr, kind_.formType, false);
    case ArchivPreviewRule::OwnFormElseChooseAndStore:
        if (own > 0 && SameFormFamily(own, kind_.formType))
            return own;
        // Reached when the document has no variant or one from another form family; the choice
        // then replaces it, so the next preview finds a usable variant and does not ask.
        return SelectPrintFormNo(HeaderGrid, storeInto, kind_.formType, storeInto != nullptr);
    case ArchivPreviewRule::ChooseStoreWhenEmpty:
        // An existing variant is never overwritten here: with own == 0 and the change right, the
        // field and true are passed; with any other own, nullptr and false.
        return SelectPrintFormNo(
            HeaderGrid, own == 0 ? storeInto : nullptr, kind_.formType, own == 0 && storeInto != nullptr);
    }
    return 0;
}

void TF_ArchivView::Vorschau1Click()
{
    if (!previewable())
        return;
    RunDbAction([&] {
        // The family check also covers a variant read from the document. A result of 0 ends the
        // preview without a message.
        const int variant = previewVariant();
        if (variant > 0 && SameFormFamily(variant, kind_.formType))
            printDocument(variant, true);
    });
}

void TF_ArchivView::btnDruckClick()
{
    if (!CanPrint(kind_.function))
        return;
    if (!confirmMarked(kind_.printQuestion))
        return;
    int printed = 0;
    {
        ListWaitCursor wait;
        // Each marked document prints with its own variant where that fits. Otherwise the user is
        // asked for that document, and the choice is not stored by the chooser.
        printed = forEachMarked([this](Table& h) {
            int variant = RowValue::Int(h, "R_PrintFormNo");
            if (variant <= 0 || !SameFormFamily(variant, kind_.formType))
                variant = SelectPrintFormNo(HeaderGrid, nullptr, kind_.formType, false);
            if (variant <= 0 || !SameFormFamily(variant, kind_.formType))
                return MarkedStep::Passed; // stays marked
            switch (PrintOne([&] { printDocument(variant, false); })) {
            // A missing form stops the run for every kind, while a failed print stops it only
            // where printErrorEndsRun is set, as for invoices and credit notes.
            case PrintResult::NoForm:
                return MarkedStep::Stop;
            case PrintResult::Failed:
                return kind_.printErrorEndsRun ? MarkedStep::Stop : MarkedStep::Passed;
            case PrintResult::Printed:
                break;
            }
            // Archived documents keep their number and print count.
            return RunDbAction([&] {
                // The mark is cleared only after the print has succeeded, so documents that failed
                // or were passed over stay marked for another run. If this write fails, the
                // document is not counted.
                h.edit();
                RowValue::Set(h, "R_Selected", false);
                if (kind_.storeFormOnPrint)
                    RowValue::SetInt(h, "R_PrintFormNo", variant);
                h.post();
            })
                ? MarkedStep::Counted
                : MarkedStep::Passed;
        });
        RunDbAction([this] { headers()->refresh(); });
    }
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_ArchivView::btnLoeschenClick()
{
    if (!CanDelete(kind_.function))
        return;
    if (!confirmMarked(kind_.deleteQuestion))
        return;
    Table* h = headers();
    int deleted = 0;
    {
        ListWaitCursor wait;
        RunDbAction([&] {
            // An explicit walk instead of forEachMarked. next() is called only for unmarked rows:
            // after a deletion the cursor already stands on the following row, and another step
            // would skip it.
            h->first();
            while (!h->eof()) {
                if (!RowValue::Bool(*h, "R_Selected")) {
                    h->next();
                    continue;
                }
                // The lines go in the header's before-delete; both or neither.
                Transaction tx(h->database());
                h->deleteRecord();
                tx.commit();
                // Counted after the commit, so when an error ends the loop the notice still gives
                // the number of documents really removed. Each document has its own transaction,
                // and earlier deletions stay.
                ++deleted;
            }
        });
        RunDbAction([h] { h->refresh(); });
    }
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_ArchivView::btnAendernClick()
{
    Table* h = headers();
    if (!CanChange(kind_.function) || !h || !h->isActive() || h->isEmpty())
        return;
    // Marking mode is left before the dialog works on the header table. The refresh afterwards
    // shows what the dialog changed in the grid.
    setMarkingMode(false);
    RunDbAction([h] {
        ShowFakAdrDialog(*h);
        h->refresh();
    });
}

void TF_ArchivView::btnListeClick()
{
    if (!CanPrint(kind_.function))
        return;
    // The button's "tag" property picks the list variant; a button without that property yields 0
    // and therefore false.
    printHeaderList(btnListe->property("tag").toInt() == 1, kArchivListFormType, kind_.listTitle,
        QStringLiteral("AblageDB"));
}
