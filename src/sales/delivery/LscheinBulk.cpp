// The commands of the delivery-note list on marked notes: marking, printing, deleting, archiving;
// the preview and the list print.
#include "core/base/Common.h"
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
#include "sales/delivery/LieferscheinRules.h"
#include "sales/delivery/Lschein.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

void TF_Liefschein::writeMarks(const std::function<bool(int noteId)>& value)
{
    Table* h = headers();
    RunDbAction([&] {
        // A pending edit on the list's table has to end before a second cursor writes to the same
        // database table.
        h->checkBrowseMode();
        Table all(h->databaseName(), h->tableName());
        all.open();
        for (all.first(); !all.eof(); all.next()) {
            const bool mark = value(RowValue::Int(all, "R_ID"));
            // Notes whose stored mark already has the wanted value are left alone, so marking
            // twice writes nothing the second time.
            if (RowValue::Bool(all, "R_Selected") != mark)
                setMark(all, mark);
        }
        // The marks were written through the other cursor, so the list's own table shows them
        // after this refresh.
        h->refresh();
    });
}

void TF_Liefschein::markAll(bool value)
{
    writeMarks([value](int) { return value; });
}

void TF_Liefschein::markByOpen(bool open)
{
    // With open true, a note with 3 still open gives (3 != 0) == true and is marked, one with 0 is
    // unmarked; with open false it is the reverse. Earlier marks are replaced, not added to.
    writeMarks([open](int id) { return (LieferscheinOpenQuantity(id) != 0) == open; });
}

void TF_Liefschein::sbtnPrintClick()
{
    if (!CanPrint(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    if (!confirmMarked(QStringLiteral("Sie haben %1 Lieferscheine gewählt.\rMöchten Sie diese Lieferscheine "
                                      "wirklich drucken?")))
        return;
    Table* h = headers();
    int fallback = 0;
    // Pending input is stored first, then the print form is chosen; if either fails, nothing has
    // been dated or printed yet.
    if (!postPending() || !RunDbAction([&] { fallback = chooseVariant(sbtnPrint); }))
        return;
    const int printed = forEachMarked([this, fallback](Table& t) {
        const int own = ownVariant();
        // A variant of 0 means the list has none of its own: own 0 and fallback 3 print with 3,
        // own 5 prints with 5.
        const int variant = own ? own : fallback;
        const bool done = RunDbAction([&] {
            // The first print dates the note.
            if (RowValue::Int(t, "R_Drucke") == 0) {
                // The date is posted before the report runs, because the report is given the
                // note's id and not this row. A reprint has R_Drucke above 0 and keeps the first
                // date.
                t.edit();
                RowValue::SetDate(t, "R_DatumDruck", QDate::currentDate());
                t.post();
            }
            PrintLieferscheinReport(RowValue::Int(t, "R_ID"), false, PrintFormPath(variant));
            // Reached after the report has returned without an error, so a note that failed to
            // print keeps its mark.
            countPrintAndUnmark(t);
        });
        if (done)
            return MarkedStep::Counted;
        // Drops an edit that a failed post may have left open; the run then stops and the notes
        // not yet reached stay marked.
        RunDbAction([&t] { t.cancel(); });
        return MarkedStep::Stop;
    });
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Liefschein::sbtnDeleteRgClick()
{
    if (!CheckDeleteRight(spec().function))
        return;
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Lieferscheine wirklich "
                           "löschen?")))
        return;
    if (!postPending())
        return;
    Table* h = headers();
    const int deleted = forEachMarked([this](Table& t) {
        // The key is read beforehand, since after the attempt the table may no longer stand on
        // this note.
        const QVariant key = RowValue::Value(t, "R_ID");
        if (DeleteLieferschein())
            return MarkedStep::Counted;
        // One that cannot go is unmarked, so it is not tried again.
        if (gotoKey(key))
            RunDbAction([&t] {
                t.checkBrowseMode();
                setMark(t, false);
            });
        // A refused note is left out of the count but does not end the run, unlike a failed print.
        return MarkedStep::Passed;
    });
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Liefschein::sbtnAuslagClick()
{
    if (!CheckExportRight(spec().function))
        return;
    setMarkingMode(true);
    if (!postPending())
        return;
    Table* h = headers();
    // An empty list gives an invalid QVariant, and the return to the former row is then skipped.
    const QVariant current = h->isEmpty() ? QVariant() : RowValue::Value(*h, "R_ID");
    int count = 0;
    for (const QVariant& key : markedKeys()) {
        // The question comes up for notes with an open line alone. Yes takes the note out, No
        // keeps it: of 5 marked with 2 open and one taken out, count ends at 4.
        if (LieferscheinHasOpenLine(key.toInt())
            && AskYesNo(
                QStringLiteral("Der markierte Lieferscheine ist nicht erledigt!\rSoll dieser Lieferschein "
                               "ausgeklammert werden?"))) {
            if (gotoKey(key))
                RunDbAction([h] { setMark(*h, false); });
            continue;
        }
        ++count;
    }
    if (current.isValid())
        gotoKey(current);
    if (count == 0)
        ShowNoticeBox(QStringLiteral("Es sind keine Sätze markiert!"));
    setMarkingMode(false);
    if (count == 0)
        return;
    if (!AskYesNo(QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Datensätze in die "
                                 "Datenablage überstellen?")
                      .arg(count)))
        return;
    // No keys are passed here, which is why the notes taken out above had to lose their marks
    // first.
    moveMarkedToArchive(QStringLiteral("LSkopf.DB"), QStringLiteral("LSsatz.DB"));
}

void TF_Liefschein::VorschauClick()
{
    previewCurrent(HeaderGrid, [](Table& h, const QString& layout) {
        PrintLieferscheinReport(RowValue::Int(h, "R_ID"), true, layout);
    });
}

void TF_Liefschein::SpeedButton4Click(int tag)
{
    printHeaderList(tag == 1);
}
