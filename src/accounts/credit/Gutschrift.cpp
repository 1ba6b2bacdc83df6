/*
 * Shows the list of credit notes and runs the commands on them: test print, booking with final
 * print, preview, deletion, editing and archiving. A spec configures the shared list window, and
 * the constructor adds columns and side buttons tied to user rights. Bulk commands work on the
 * rows marked in R_Selected and walk them with a step function that tells whether a row counts, is
 * passed over or ends the run. The data module's tables must be open before the window is built;
 * ShowGutschriftForm sees to that and closes them afterwards.
 */
#include "accounts/credit/Gutschrift.h"

#include "accounts/credit/GsEdit.h"
#include "accounts/credit/GutschriftRules.h"
#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/Nummern.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "shell/main/Tulomain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace
{

using RowValue::Int;
using RowValue::Str;

DocumentListSpec GutschriftSpec()
{
    DocumentListSpec s
        = MakeDocumentListSpec({"F_Gutschrift", "Gutschriften", kGutschriftRight, "Rechnungen.html",
                                   "VRPlan02.ini", "Gutschrift", "GridGsKopf", "GridGsSatz", "R_ObjektNr"},
            &TDataModule1::DsGsKopf, &TDataModule1::DsGsSatz);
    s.setBooked(QStringLiteral("Diese Gutschrift wurde bereits abgeschlossen!\rTrotzdem markieren?"),
        &TF_Gutschrift::HeaderRowColor);
    s.markTitle = QStringLiteral("  Wahl  ");
    s.refusedMarkClears = true;
    s.hiddenWhileMarking = QStringLiteral("R_Brutto");
    s.extraAddressPages = true;
    s.postcodeLabel = QStringLiteral("Plz/");
    s.formType = kGutschriftFormType;
    s.listFormType = kGutschriftListFormType;
    s.listTitle = QStringLiteral("Gutschriften");
    return s;
}

} // namespace

TF_Gutschrift::TF_Gutschrift(QWidget* parent)
    : DocumentListWindow(GutschriftSpec(), parent)
{
    HeaderGrid->setColumns(GridColumns({{"R_Nr", "Gutschr.-Nr.", 90}, {"R_DatumDruck", "GS-Datum", 75},
        {"R_ObjektNr", "O-Nr.", 50}, {"R_OMatch", "Objekt-Bezeichnung", 160}, {"R_KundenNr", "Kdnr.", 50},
        {"R_KMatch", "Kundenname", 150}, {"R_Brutto", "Brutto", 80}, {"R_Selected", "  Wahl  ", 50}}));
    LineGrid->setColumns(DocumentLineColumns(false));
    // Without the right to change credit notes the line text can only be read.
    addLineTextMemo()->setDataReadOnly(!CanChange(spec().function));
    addPopupTextMemo(MemoLineText);
    addDocumentTextsPage(TextsOrder::IndividualFirst);

    QBoxLayout* side = sidePanelLayout();
    btnPrint = addSideButton(
        "btnPrint", QStringLiteral("Testdr&uck"), ListRight::Print, [this] { btnPrintClick(); });
    btnDrucken = addSideButton(
        "btnDrucken", QStringLiteral("Druc&ken"), ListRight::Print, [this] { btnDruckenClick(); });
    btnDelete = addSideButton(
        "btnDelete", QStringLiteral("&Löschen"), ListRight::Delete, [this] { btnDeleteClick(); });
    btnEditor = addSideButton(
        "btnEditor", QStringLiteral("&Editor"), ListRight::Change, [this] { btnEditorClick(); });
    btnNeu
        = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"), ListRight::Create, [this] { btnNeuClick(); });
    btnAblage = addArchiveButton("btnAblage", QStringLiteral("&Ablage"), [this] { btnAblageClick(); });
    btnListe = addListButton("btnListe", [this] { btnListeClick(); });
    btnRGV = addRgvButton("btnRGV", true, true);
    cbKopieVermerk
        = NewNamed<QCheckBox>("cbKopieVermerk", QStringLiteral("Zweitdruck mit Kopievermerk"), SidePanel);
    // The stored setting is loaded before toggled is connected, so that filling the box doesn't
    // write the same value back.
    cbKopieVermerk->setChecked(GetRgKopieVermerk());
    side->addWidget(cbKopieVermerk);
    side->addStretch(1);

    connect(cbKopieVermerk, &QCheckBox::toggled, this, [](bool on) { SetRgKopieVermerk(on); });
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Gutschrift::Vorschau1Click);

    finishSetup();
}

TF_Gutschrift::~TF_Gutschrift() = default;

// The value is a set of flags, tested from the strongest to the weakest. A note with both
// BuchungGebucht and BuchungFibu gets the blue of BuchungFibu, and BuchungRAListe turns it grey
// whatever else is set. Without any of the three an invalid colour is returned, meaning no colour
// of its own.
QColor TF_Gutschrift::HeaderRowColor(int buchung)
{
    if (buchung & BuchungRAListe)
        return QColor(136, 136, 136);
    if (buchung & BuchungFibu)
        return QColor(102, 170, 204);
    if (buchung & BuchungGebucht)
        return QColor(124, 118, 252);
    return QColor();
}

void TF_Gutschrift::fillPopupMenu(QMenu& menu, bool marking)
{
    // The menu stays empty while rows are being marked.
    if (marking)
        return;
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Gutschrift::Vorschau1Click);
    menu.setDefaultAction(preview);
    // Has no handler: choosing it merely closes the menu.
    menu.addAction(QStringLiteral("&Abbrechen"));
}

// A variant of the note's own wins; 0 stands for none and leads to the default for credit notes.
int TF_Gutschrift::printVariant()
{
    const int own = ownVariant();
    return own ? own : DefaultDocumentPrintForm(NrKindGutschrift);
}

// Walks the whole table through a separate table object, so the list keeps its current row and no
// filter of the list hides a marked note. The list is refreshed afterwards because the changes
// were written past it.
void TF_Gutschrift::unmarkAll()
{
    RunDbAction([this] {
        Table all(kTuloDB, headers()->tableName());
        all.open();
        for (all.first(); !all.eof(); all.next())
            if (RowValue::Bool(all, "R_Selected"))
                setMark(all, false);
        headers()->refresh();
    });
}

// ---- Booking and printing ----

void TF_Gutschrift::bookMarked()
{
    QStringList bookedElsewhere;
    forEachMarked([&bookedElsewhere](Table& h) {
        // A note with any booking flag is not booked again. It keeps its mark, so printMarked()
        // still prints it as a repeat.
        if (Int(h, "R_Buchung") != 0)
            return MarkedStep::Passed;
        const QString nr = Str(h, "R_Nr");
        try {
            // Flags and turnover in one transaction, decided on the stored row: a failure leaves
            // nothing booked.
            if (!BookGutschrift(*DataModule1, h))
                bookedElsewhere << Str(h, "R_Nr");
        } catch (const std::exception& e) {
            // Unmarked, so it is not printed as if it were booked.
            RunDbAction([&h] { setMark(h, false); });
            ShowErrorBox(QStringLiteral("Beim Drucken der Rechnung %1 ist ein Fehler aufgetreten!").arg(nr)
                + QStringLiteral("\r") + ExceptionText(e));
        }
        return MarkedStep::Counted;
    });
    RunDbAction([this] { headers()->refresh(); });
    tellBookedElsewhere(QStringLiteral("Gutschriften"), bookedElsewhere);
}

// Prints the marked notes and takes each mark off once its report has gone through. Printing and
// counting share one action, so a failed print is neither counted nor unmarked, and it stops the
// run.
void TF_Gutschrift::printMarked()
{
    forEachMarked([this](Table& h) {
        const int id = Int(h, "R_ID");
        const QString layout = PrintFormPath(printVariant());
        return RunDbAction([&] {
            PrintGutschriftReport(id, false, false, layout);
            countPrintAndUnmark(h);
        })
            ? MarkedStep::Counted
            : MarkedStep::Stop;
    });
    RunDbAction([this] { headers()->refresh(); });
}

// Books and prints the marked notes for good. All questions and checks come first, because
// bookings are not undone by a later cancel.
void TF_Gutschrift::btnDruckenClick()
{
    if (!CanPrint(spec().function))
        return;
    const int marked = beginBulk();
    if (marked == 0)
        return;
    if (!AskYesNo(QStringLiteral(
            "Sie haben %1 Gutschrift(en) gewählt.\rMöchten Sie diese Gutschrift(en) wirklich drucken?")
                      .arg(marked)))
        return;
    // Tested ahead of the booking: with no printer to reach, no note gets booked.
    if (!printerReachable(printVariant()))
        return;
    // The backup is offered at the last point where the data is still as it was before the
    // booking.
    OfferAutoBackup(CompanyValue("F_AutoSichernRechDruck").toBool(),
        QStringLiteral("Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!\rMöchten Sie "
                       "jetzt die Daten sichern?"),
        QStringLiteral("Autosicherung vor Gutschriftendruck am ") + TodayText());
    HeaderGrid->viewport()->update();
    LineGrid->viewport()->update();
    setMarkingMode(false);
    // Puts the list in order of object number before the marked notes are walked.
    sortByField(QStringLiteral("R_ObjektNr"));
    {
        // The inner block limits the wait cursor to the booking and printing.
        ListWaitCursor wait;
        bookMarked();
        printMarked();
    }
    // Removes the marks that remain when printing stopped early, so they don't slip into the next
    // bulk command.
    unmarkAll();
}

// Test print: unlike btnDruckenClick() it books nothing and does not count the print, it only
// removes the marks. If the second of three notes fails, the run stops, the notice reports 1 and
// the other two stay marked.
void TF_Gutschrift::btnPrintClick()
{
    if (!CanPrint(spec().function))
        return;
    if (!confirmMarked(QStringLiteral("Probeausdruck:\r\rSie haben %1 Gutschrift(en) gewählt.\rMöchten Sie "
                                      "diese Gutschrift(en) wirklich drucken?")))
        return;
    int printed = 0;
    {
        ListWaitCursor wait;
        printed = forEachMarked([this](Table& h) {
            const int id = Int(h, "R_ID");
            const QString layout = PrintFormPath(printVariant());
            return RunDbAction([&] {
                PrintGutschriftReport(id, false, false, layout);
                setMark(h, false);
            })
                ? MarkedStep::Counted
                : MarkedStep::Stop;
        });
        RunDbAction([this] { headers()->refresh(); });
    }
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

// Uses the same report call as printing, with the third argument true for the preview. Marks and
// bookings are not touched.
void TF_Gutschrift::Vorschau1Click()
{
    previewCurrent(HeaderGrid,
        [](Table& h, const QString& layout) { PrintGutschriftReport(Int(h, "R_ID"), false, true, layout); });
}

// ---- Deletion, editor, archive, list ----

void TF_Gutschrift::btnDeleteClick()
{
    if (!CanDelete(spec().function))
        return;
    if (beginBulk() == 0)
        return;
    const bool go = AskYesNo(QStringLiteral("Möchten Sie diese Gutschrift(en) wirklich löschen?"));
    if (go
        && AskYesNo(QStringLiteral("Sie sollten vor der Löschen der Gutschriften eine Datensicherung "
                                   "vornehmen!\rMöchten Sie jetzt die Daten sichern?")))
        BackupDatabases(0, QStringLiteral("Autosicherung vor Gutschriftenlöschung am ") + TodayText());
    // Marking mode ends whether or not the user agreed, which is why this stands before the check
    // of the answer.
    setMarkingMode(false);
    if (!go)
        return;
    int deleted = 0;
    {
        ListWaitCursor wait;
        deleted = forEachMarked([](Table& h) {
            // Read before the deletion, since the error message needs the number and the row may
            // no longer give it.
            const QString nr = Str(h, "R_Nr");
            try {
                // Turnover taken back and note deleted together: a failure keeps both.
                DeleteGutschrift(*DataModule1, h);
                return MarkedStep::Counted;
            } catch (const std::exception& e) {
                ShowErrorBox(QStringLiteral("Die Gutschrift %1 konnte nicht gelöscht werden!\r").arg(nr)
                    + ExceptionText(e));
                // Passed over but not counted, so the walk continues and the notice names only
                // notes really deleted: 2 when one of three fails.
                return MarkedStep::Passed;
            }
        });
        RunDbAction([this] { headers()->refresh(); });
    }
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Gutschrift::btnEditorClick()
{
    if (!CanChange(spec().function))
        return;
    Table* h = headers();
    // The question about booked notes needs a current row and is skipped for an empty list.
    if (!h->isEmpty() && !mayTouchBooked())
        return;
    if (!readyForEditor())
        return;
    const QString nr = Str(*h, "R_Nr");
    RunDbAction([&nr] { EditGutschrift(nr); });
    // A separate action, so the list is refreshed even when the editor ended with an error.
    RunDbAction([h] { h->refresh(); });
}

void TF_Gutschrift::btnNeuClick()
{
    if (!CanCreate(spec().function))
        return;
    setMarkingMode(false);
    // The empty number tells EditGutschrift to start a new note.
    RunDbAction([] { EditGutschrift(QString()); });
    RunDbAction([this] { headers()->refresh(); });
}

// Archives only the current note, not the marked ones. Without the StartAuslagerung hook the
// command does nothing.
void TF_Gutschrift::btnAblageClick()
{
    if (!CanExport(spec().function) || !AppHooks().accounts.StartAuslagerung.isSet())
        return;
    Table* h = headers();
    // The key is remembered because clearing the marks refreshes the list. An empty list gives a
    // null key, which ends the command below, as does a row that can't be found again.
    const QVariant current = h->isEmpty() ? QVariant() : RowValue::Value(*h, "R_ID");
    unmarkAll();
    if (current.isNull() || !gotoKey(current))
        return;
    if (!AskYesNo(QStringLiteral("Möchten Sie die markierte Gutschrift in die Datenablage überstellen?")))
        return;
    RunDbAction([h] {
        MoveGutschriftToAblage(
            *DataModule1, *h, [](const QString& a, const QString& b, const QString& c, const QString& d) {
                AppHooks().accounts.StartAuslagerung(a, b, c, d);
            });
    });
}

void TF_Gutschrift::btnListeClick()
{
    // A tag that is not set reads as 0 and therefore passes false.
    printHeaderList(btnListe->property("tag").toInt() == 1);
}

// ---- Show ----

void ShowGutschriftForm()
{
    if (!DataModule1)
        return;
    ReportSourceKind = ReportSourceDocuments;
    AutoRefreshGuard noRefresh;
    if (RunDbAction([] { OpenGsTables(*DataModule1); })) {
        TF_Gutschrift form;
        form.showModal();
        RunDbAction([] { CloseGsTables(*DataModule1); });
    }
}
