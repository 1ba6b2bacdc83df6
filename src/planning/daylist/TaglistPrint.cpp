/*
 * Puts day lists, work reports, special functions and appointment sheets on screen or paper for
 * the day-list window. A preview takes the current row of the shared tour table, while a print run
 * asks for a period and options and then walks the tour days; both end in PrintTourDay, which
 * handles one tour day according to a TaglistPrintChoice. Appointment sheets take a path of their
 * own, in which a delivery note follows its work sheet. The free functions do not call RunDbAction
 * themselves; the window methods here call them inside it.
 */
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "planning/daylist/Taglist.h"
#include "planning/daylist/TaglistPrintRun.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/SelDaterange.h"
#include "shell/dialogs/SelPrintOpt.h"
#include "shell/texts/RtfDlg.h"
#include "shell/texts/ViewRtf.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>

namespace
{

using RowValue::Int;
using RowValue::Str;

// Each number is the base of a family of variants. A selected variant is used only when
// SameFormFamily matches it to its base.
constexpr int kFormTaglist = 25000;
constexpr int kFormWorklist = 35000;
constexpr int kFormLieferschein = 40000;
constexpr int kFormArbeitsschein = 41000;

QString PrintDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

TDataModule1& PrintDm()
{
    return RequireDataModule();
}

} // namespace

void PrintTourDay(const TaglistPrintChoice& choice, int tourNr, const QDate& date, const QString& staffName)
{
    const QString dateText = PrintDateText(date);
    const QString tourText = QString::number(tourNr);
    // A variant outside the family skips just this paper; the work report and the special
    // functions are still considered.
    if (choice.taglist && SameFormFamily(choice.taglistForm, kFormTaglist))
        PrintTagListReport(dateText, tourText, staffName, choice.preview, PrintFormPath(choice.taglistForm));
    if (choice.worklist && SameFormFamily(choice.worklistForm, kFormWorklist))
        PrintTaglist02Report(
            dateText, tourText, staffName, choice.preview, PrintFormPath(choice.worklistForm));
    if (choice.functions && HasTglFunctions(tourNr, date))
        RunTglFunctions(tourNr, choice.preview, date);
}

void RunTglFunctions(int tourNr, bool modal, const QDate& date)
{
    const QList<TglFunction> functions = TglFunctionsOf(tourNr, date);
    for (const TglFunction& f : functions) {
        if (f.type != 1 || f.param.isEmpty())
            continue;
        const QString file = FormFileInFolder(MandantFormPath, f.param);
        // An empty path means the stored name does not lead into the form folder. The user is
        // told, and the remaining functions still run.
        if (file.isEmpty()) {
            ShowErrorBox(
                QStringLiteral("Die Formulardatei \"%1\" liegt nicht im Formularverzeichnis.").arg(f.param));
            continue;
        }
        // The form's placeholders read the object of the row.
        ShowFilledRtf(QStringLiteral("Formular-Ansicht"), nullptr, file, modal, f.objektNr);
    }
    const QStringList lines = ReminderLines(tourNr, date, functions);
    if (lines.isEmpty())
        return;
    RichTextEdit text;
    text.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QTextCursor cursor(text.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i], i == 0 ? bold : plain);
    }
    ShowFilledRtf(QStringLiteral("Erinnerungsliste"), &text, QString(), modal);
}

void TF_Taglist::sbtnPrintClick(bool preview)
{
    TDataModule1& dm = PrintDm();
    if (preview) {
        Table* tours = dm.TabTglTour;
        if (!tours->isActive() || tours->isEmpty()) {
            ShowErrorBox(QStringLiteral("Es wurden keine Tageslisten gefunden!"));
            return;
        }
        // Tour number, date and staff name are copied once, so both papers and the special
        // functions concern the same tour day whatever happens to the table's row while the
        // dialogs are open.
        const int tourNr = Int(tours, "A_TourNr");
        const QDate date = RowValue::Date(tours, "A_Date");
        const QString staff = Str(tours, "A_PersName");
        TaglistPrintChoice choice;
        choice.preview = true;
        // The special functions stay out of both PrintTourDay calls because the user is asked
        // about them separately at the end.
        choice.functions = false;
        RunDbAction([&] {
            choice.taglistForm = SelectPrintForm(kFormTaglist, 0, x() + 100, y() + 140);
            // PrintTourDay runs twice with one paper switched on each time, so the day list is
            // dealt with before the variant of the work report is asked for.
            choice.worklist = false;
            PrintTourDay(choice, tourNr, date, staff);
            choice.taglist = false;
            choice.worklist = true;
            choice.worklistForm = SelectPrintForm(kFormWorklist, 0, x() + 100, y() + 140);
            PrintTourDay(choice, tourNr, date, staff);
            if (HasTglFunctions(tourNr, date) && AskYesNo(QStringLiteral("Sonderfunktionen ausführen?")))
                RunTglFunctions(tourNr, true, date);
        });
        return;
    }
    QDate earliest;
    QDate latest;
    bool any = false;
    RunDbAction([&] { any = GetTaglistDateSpan(earliest, latest); });
    if (!any) {
        ShowErrorBox(QStringLiteral("Es wurden keine Tageslisten gefunden!"));
        return;
    }
    TDateTime from = DateValueFromDate(ProposedPrintFrom(earliest, latest));
    TDateTime to = DateValueFromDate(latest);
    if (!SelectDateRange(from, to))
        return;
    const QDate fromDate = DateFromDateValue(from);
    const QDate toDate = DateFromDateValue(to);
    // Both end days count: 1 to 31 March gives 30 + 1 = 31 and prints without a question, 1 March
    // to 1 April gives 32 and asks first.
    const qint64 days = fromDate.daysTo(toDate) + 1;
    if (days >= 32
        && !AskYesNo(QStringLiteral("Möchten Sie wirklich für %1 Tage Tageslisten drucken?").arg(days)))
        return;
    PrintTaglistRange(fromDate, toDate);
}

void TF_Taglist::PrintTaglistRange(const QDate& from, const QDate& to)
{
    // The options start with variants 25001 and 35001 and with all three papers switched on.
    int formTaglist = kFormTaglist + 1;
    int formWorklist = kFormWorklist + 1;
    bool printTaglist = true;
    bool printWorklist = true;
    bool printExtra = true;
    if (!SelectTaglistPrintOptions(formTaglist, formWorklist, printTaglist, DateValueFromDate(from),
            DateValueFromDate(to), printWorklist, printExtra))
        return;
    // The values are assigned by position, so their order must match the members of
    // TaglistPrintChoice. The last one is preview: a period goes to the printer.
    TaglistPrintChoice choice{formTaglist, formWorklist, printTaglist, printWorklist, printExtra, false};
    RunDbAction([&] { PrintTaglistPeriod(choice, from, to); });
}

void PrintTaglistPeriod(const TaglistPrintChoice& choice, const QDate& from, const QDate& to)
{
    struct Day {
        int tourNr;
        QDate date;
        QString staff;
    };
    // The tour days are collected first and the table is closed at the end of the inner block, so
    // this cursor is no longer open while the reports run.
    QList<Day> days;
    {
        Table tours(kTuloDB, kTglTourDB);
        tours.setIndexName(QStringLiteral("I_DateTour"));
        tours.open();
        for (tours.first(); !tours.eof(); tours.next()) {
            const QDate d = RowValue::Date(tours, "A_Date");
            // Both limits belong to the period, so equal dates print exactly one day.
            if (d >= from && d <= to)
                days.append({Int(tours, "A_TourNr"), d, Str(tours, "A_PersName")});
        }
    }
    for (const Day& d : days) {
        PrintTourDay(choice, d.tourNr, d.date, d.staff);
        // Pending window events are handled between two tour days, which keeps the application
        // responding during a long run.
        QApplication::processEvents();
    }
}

void TF_Taglist::ShowTerminList()
{
    QStringList lines;
    RunDbAction([&] { lines = TerminListLines(date_); });
    if (lines.isEmpty()) {
        ShowErrorBox(QStringLiteral("Es wurden keine passenden Datensätze gefunden!"));
        return;
    }
    QDialog frame(this);
    frame.setObjectName(QStringLiteral("F_TerminList"));
    frame.setWindowTitle(QStringLiteral("Terminliste"));
    auto* title = NewNamed<QLabel>(
        "LbTerminList", QStringLiteral("Terminliste für den ") + PrintDateText(date_), &frame);
    auto* list = NewNamed<QListWidget>("ListTermine", &frame);
    // TerminListLines pads its columns with blanks, so they line up only in a fixed-width font.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->addItems(lines);
    auto* close = NewNamed<QPushButton>("btnTerminListOK", QStringLiteral("&OK"), &frame);
    connect(close, &QPushButton::clicked, &frame, &QDialog::accept);
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(title);
    layout->addWidget(list, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    frame.resize(640, 320);
    frame.exec();
}

void TF_Taglist::PrintTerminSheets(bool preview)
{
    QList<TerminSheet> sheets;
    RunDbAction([&] { sheets = TerminSheetsOf(date_); });
    const QString dateText = PrintDateText(date_);
    for (const TerminSheet& s : sheets) {
        // The variant is asked for again for each appointment. A number outside the family ends
        // the whole run here, whereas further down it skips only the delivery note.
        const int form = SelectPrintForm(kFormArbeitsschein, 0, x() + 100, y() + 140);
        if (!SameFormFamily(form, kFormArbeitsschein))
            return;
        bool ok = RunDbAction([&] {
            PrintArbeitsschein01Report(preview, ArbeitsscheinFilter(s.objektNr, date_), dateText,
                QString::number(s.objektNr) + QStringLiteral(" : ") + s.objName,
                ObjektAddressText(s.objektNr), PrintFormPath(form));
        });
        // The delivery note comes only after a work sheet that went through without failure, and
        // only for an appointment that has one.
        if (!ok || s.lsId == 0)
            continue;
        int lsForm = 0;
        // In a preview the note's dates stay untouched and the call merely reads the variant. A
        // result of 0 leads to the selection dialog below.
        RunDbAction([&] { lsForm = MarkLieferscheinPrinted(s.lsId, !preview); });
        if (lsForm == 0)
            lsForm = SelectPrintForm(kFormLieferschein, 0, x() + 100, y() + 140);
        if (!SameFormFamily(lsForm, kFormLieferschein))
            continue;
        RunDbAction([&] { PrintLieferscheinReport(s.lsId, preview, PrintFormPath(lsForm)); });
    }
}

int MarkLieferscheinPrinted(int lsId, bool printing)
{
    Table note(kTuloDB, QStringLiteral("LSkopf.DB"));
    if (!OpenFirstStoredRow(note, {QStringLiteral("R_ID")}, {lsId}))
        return 0;
    if (printing) {
        note.edit();
        note.fieldByName(QStringLiteral("R_DatumDruck"))->setAsDate(QDate::currentDate());
        note.fieldByName(QStringLiteral("R_LiefDatum"))->setAsDate(QDate::currentDate());
        note.post();
    }
    return Int(note, "R_PrintFormNo");
}

void TF_Taglist::FormularZuweisenClick()
{
    TDataModule1& dm = PrintDm();
    Table* t = dm.TabTglTaetig;
    if (!t->isActive() || t->isEmpty())
        return;
    const QString stored = Str(t, "A_Param");
    QString name = stored;
    EditRtfFile(name, QStringLiteral("Formularvorlagen bearbeiten"), MandantFormPath, x() + 100, y() + 32,
        640, 400, x(), y(), width(), height());
    // An unchanged name writes nothing, so neither the activity nor its special-function row is
    // touched.
    if (name == stored)
        return;
    RunDbAction([&] {
        // Date and tour number come from the current tour row, so this relies on that row being
        // the tour day of the current activity; they are the key of the special-function row.
        SetTaetigkeitForm(
            Int(t, "A_TOTID"), RowValue::Date(dm.TabTglTour, "A_Date"), Int(dm.TabTglTour, "A_TourNr"), name);
        // SetTaetigkeitForm writes through its own table object, so the window's table must be
        // read again to show the new name.
        t->refresh();
    });
}
