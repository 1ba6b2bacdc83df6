// Booking and printing of the marked invoices, the test print and the preview.
#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/Nummern.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/sales/QRRechnung.h"
#include "sales/invoices/Rechnung.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace
{

const QString kRgBackupComment = QStringLiteral("Autosicherung vor Rechnungsdruck am ");

// Lets the window repaint its counters between invoices.
void RgLetMessagesThrough()
{
    // Clicks and keys are held back, not dropped, so nobody can move the list or start another
    // command between two invoices.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QString TF_Rechnung::sortForRun()
{
    const QString before = sortField();
    if (before.compare(QStringLiteral("R_ObjektNr"), Qt::CaseInsensitive) != 0)
        sortByField(QStringLiteral("R_KundenNr"));
    // The former field is returned even when the sort was left alone, so restoreSort() can compare
    // and do nothing.
    return before;
}

void TF_Rechnung::restoreSort(const QString& field)
{
    // An empty field means there was no sort to return to, and the run's sort stays. After a run
    // from "R_Nr" the list goes from "R_KundenNr" back to "R_Nr"; after one from "R_ObjektNr"
    // nothing is sorted again.
    if (!field.isEmpty() && field.compare(sortField(), Qt::CaseInsensitive) != 0)
        sortByField(field);
}

int TF_Rechnung::printVariant()
{
    const int own = ownVariant();
    return own ? own : DefaultDocumentPrintForm(NrKindRechnung);
}

void TF_Rechnung::printPause(bool shown)
{
    // A missing or non-numeric setting converts to 0 and means no pause.
    const int wait = CompanyValue("F_Printwait").toInt();
    if (wait <= 0)
        return;
    pauseLeft_ = wait;
    LabelWait->setText(QString::number(pauseLeft_));
    PanelWait->setVisible(shown);
    placePrintPanel();
    waitTimer_->start();
    // WaitForMoreEvents sleeps until something happens, and the timer's ticks wake it each second.
    // User input is let through here, unlike in RgLetMessagesThrough(), as otherwise the click on
    // "Druck abbrechen" could not set cancel_ during the pause.
    while (pauseLeft_ > 0 && !cancel_)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitTimer_->stop();
    PanelWait->hide();
    placePrintPanel();
}

bool TF_Rechnung::BookMarkedRechnungen()
{
    const int marked = beginBulk();
    if (marked == 0)
        return false;
    if (!AskYesNo(QStringLiteral(
            "Sie haben %1 Rechnungen gewählt.\rMöchten Sie diese Rechnung(en) wirklich drucken?")
                      .arg(marked)))
        return false;
    // Asked before the first booking, so an unreachable printer leaves the invoices unbooked.
    if (!printerReachable(printVariant()))
        return false;
    OfferAutoBackup(CompanyValue("F_AutoSichernRechDruck").toBool(),
        QStringLiteral("Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!\rMöchten Sie "
                       "jetzt die Daten sichern?"),
        kRgBackupComment + TodayText());
    HeaderGrid->viewport()->update();
    LineGrid->viewport()->update();
    setMarkingMode(false);
    showCounter(QString());

    Table* h = headers();
    const QString sortBefore = sortForRun();
    int booked = 0;
    QStringList bookedElsewhere;
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key))
            continue;
        // Read before booking, which may replace the provisional number; the error message then
        // names the invoice as the user saw it.
        const QString nr = RowValue::Str(*h, "R_Nr");
        // A booked invoice stays booked, so the list's row may pass it over; it is printed again
        // in the second half. Whether one is still unbooked is decided on the stored row.
        if (RowValue::Int(*h, "R_Buchung") & BuchungGebucht)
            continue;
        try {
            // Number, flags and turnover in one transaction: a failure leaves nothing booked.
            if (BookRechnung(*DataModule1, *h)) {
                ++booked;
                showCounter(QStringLiteral("%1 Rechnungen verbucht.").arg(booked, 3));
            } else {
                // A false result is no error: the invoice was booked elsewhere in the meantime.
                // Its number is read again here and reported together with the others after the
                // loop.
                bookedElsewhere << RowValue::Str(*h, "R_Nr");
            }
        } catch (...) {
            // Unmarked, so the second half does not print it with its provisional number.
            RunDbAction([h] { setMark(*h, false); });
            ShowErrorBox(QStringLiteral("Beim Drucken der Rechnung %1 ist ein Fehler aufgetreten!").arg(nr));
        }
        RgLetMessagesThrough();
    }
    restoreSort(sortBefore);
    RunDbAction([h] { h->refresh(); });
    tellBookedElsewhere(QStringLiteral("Rechnungen"), bookedElsewhere);
    // True even if nothing was newly booked: with 3 marked invoices that were all booked earlier,
    // booked is 0 and the 3 still have to be printed.
    return true;
}

void TF_Rechnung::PrintMarkedRechnungen()
{
    // Counted anew, since invoices that failed to book have lost their marks: of 5 confirmed with
    // one failure, the panel counts to 4.
    const int marked = countMarked();
    if (marked == 0)
        return;
    Table* h = headers();
    int printed = 0;
    showCounter(QString());
    PanelPrint->show();
    LabelPrinted->setText(QStringLiteral("%1 von %2 Rechnungen gedruckt").arg(printed).arg(marked));
    placePrintPanel();
    const QString sortBefore = sortForRun();
    // Clears a cancel left from an earlier run, which would otherwise end this one after its first
    // copy.
    cancel_ = false;
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key))
            continue;
        const int copies = GetRechKopienCount(RowValue::Int(*h, "R_ObjektNr"), RowValue::Str(*h, "R_ANr"));
        // Counts the copies still to print. With copies 2 the label shows 2 - 2 + 1 = 1, then 2 -
        // 1 + 1 = 2, and left ends at 0.
        int left = copies;
        while (left > 0) {
            LabelCopy->setText(
                QStringLiteral("Kopie %1 von %2 wird gedruckt").arg(copies - left + 1).arg(copies));
            placePrintPanel();
            const QString layout = PrintFormPath(printVariant());
            const int id = RowValue::Int(*h, "R_ID");
            if (!RunDbAction([&] {
                    PrintRechnungReport(id, false, false, layout);
                    h->edit();
                    // Raised per copy and after the report has returned: three copies add 3, a
                    // failed one adds nothing.
                    h->fieldByName(QStringLiteral("R_Drucke"))
                        ->setAsInteger(RowValue::Int(*h, "R_Drucke") + 1);
                    h->post();
                })) {
                // A failure borrows the cancel flag to leave the outer loop too. left is still
                // above 0, so the invoice keeps its mark.
                cancel_ = true;
                break;
            }
            // Lowered before the flag is tested, so a cancel during the last copy still counts the
            // invoice as printed.
            --left;
            if (cancel_)
                break;
            printPause(true);
        }
        // An invoice stopped between its copies stays marked and will be printed with all its
        // copies next time.
        if (left == 0) {
            RunDbAction([h] { setMark(*h, false); });
            ++printed;
            LabelPrinted->setText(QStringLiteral("%1 von %2 Rechnungen gedruckt").arg(printed).arg(marked));
        }
        RgLetMessagesThrough();
        if (cancel_)
            break;
    }
    restoreSort(sortBefore);
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
    PanelPrint->hide();
    hideCounter();
}

void TF_Rechnung::btnDruckenClick()
{
    // The pause between copies lets user input through, so an enabled button could start a second
    // run inside the first.
    btnDrucken->setEnabled(false);
    if (BookMarkedRechnungen())
        PrintMarkedRechnungen();
    btnDrucken->setEnabled(true);
    // Also covers the ways out on which booking returned false and PrintMarkedRechnungen() did not
    // clear up.
    hideCounter();
    PanelPrint->hide();
}

void TF_Rechnung::btnPrintClick()
{
    if (!confirmMarked(QStringLiteral("Probeausdruck:\r\rSie haben %1 Rechnungen gewählt.\rMöchten Sie diese "
                                      "Rechnung(en) wirklich drucken?")))
        return;
    // printPause() would return at once if the flag were still set from an earlier run.
    cancel_ = false;
    const int printed = forEachMarked([this](Table& h) {
        const int id = RowValue::Int(h, "R_ID");
        const QString layout = PrintFormPath(printVariant());
        if (!RunDbAction([&] {
                PrintRechnungReport(id, true, false, layout);
                // Print and unmarking form one action: if the report fails, the mark stays and the
                // run stops there.
                setMark(h, false);
            }))
            return MarkedStep::Stop;
        // The wait panel is part of the print panel, which a test print does not show, so the
        // pause runs without it.
        printPause(false);
        return MarkedStep::Counted;
    });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Rechnung::Vorschau1Click()
{
    previewCurrent(HeaderGrid, [](Table& h, const QString& layout) {
        const bool booked = RowValue::Int(h, "R_Buchung") & BuchungGebucht;
        // The second argument is the one the test print sets to true: an unbooked invoice is
        // previewed with its number masked, a booked one with its real number.
        PrintRechnungReport(RowValue::Int(h, "R_ID"), !booked, true, layout);
    });
}

void TF_Rechnung::btnListeClick(int tag)
{
    printHeaderList(tag == 1);
}
