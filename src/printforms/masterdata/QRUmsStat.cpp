/*
 * Prints the rows of a statistics result table and adds up five amounts while the detail lines
 * pass. The constructor builds the bands first and then hangs handlers on the elements by name.
 * During a run the report's start clears the sums, each detail line stores its kind and adds its
 * amounts, the amount elements take their colour from that kind, and the summary labels read the
 * finished sums. The caller has to fill the date texts, AllPositive and RangeKey before RunReport.
 */
#include "printforms/masterdata/QRUmsStat.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/AmountListParts.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"

namespace
{

// Font changes stay on the element from one line to the next, so each line has to start by undoing
// what the line before it set.
void UmsStatPlain(ReportElement& e)
{
    e.font.setStyle(fsItalic, false);
    e.font.color = clBlack;
}

} // namespace

TQR_UmsStat::TQR_UmsStat()
    : Report(QStringLiteral("QR_Umsstat"))
    , Tablist(std::make_unique<Table>())
{
    title = QStringLiteral("OP-Übergabe-Protokoll");
    topMargin = 20;
    bottomMargin = 15;
    dataSet = Tablist.get();
    SetUpFormTable(*Tablist, {"Tablist"});
    Tablist->setDatabaseName(QStringLiteral("TuloDB"));
    // design() has to come before connectEvents(), which looks up bands and elements by name and
    // uses the result at once.
    design();
    connectEvents();
}

TQR_UmsStat::~TQR_UmsStat() = default;

void TQR_UmsStat::design()
{
    FormDesigner d(*this);
    Table* t = Tablist.get();
    const auto title12 = [](ReportElement* e) { return Bold(Size(e, 12)); };

    LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
    d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 15));

    d.band(QStringLiteral("TitleBand1"), BandType::Title, 24);
    title12(d.label(QStringLiteral("L_Titel"), QStringLiteral("Umsätze Objekt"), Mm(0, 2, 60, 6)));
    title12(d.label(QStringLiteral("L_Nummer"), QStringLiteral("Nummer"), Mm(62, 2, 22, 6)));
    title12(d.label(QStringLiteral("L_Bezeichnung"), QStringLiteral("Bezeichnung"), Mm(86, 2, 94, 6)));
    d.label(QStringLiteral("L_Druckdatum"), QStringLiteral("Druckdatum:"), Mm(0, 11, 20, 4));
    d.label(QStringLiteral("U_DruckDatum"), QStringLiteral("U_DruckDatum"), Mm(20, 11, 22, 4));
    d.label(QStringLiteral("L_Von"), QStringLiteral("vom"), Mm(0, 16, 8, 4));
    d.label(QStringLiteral("L_Vondatum"), QStringLiteral("U_VonDatum"), Mm(8, 16, 22, 4));
    d.label(QStringLiteral("L_Bis"), QStringLiteral("bis"), Mm(31, 16, 6, 4));
    d.label(QStringLiteral("L_BisDatum"), QStringLiteral("U_BisDatum"), Mm(37, 16, 22, 4));

    // Columns: date, number, customer, object, then the amounts right-aligned.
    ReportBand* header = LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
    ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
    // The R_ elements for date, number, customer, object and amounts are placed here from the
    // shared column set; connectEvents() expects them under those exact names.
    PlaceAmountColumns(d, header, rows, t, DocumentJournalColumns());
    d.setCurrent(header);
    // The posting text is switched off in both bands. Its places start at 6 in a header 6 high and
    // at 5 in a row 4.5 high, so it lies below the normal content.
    Off(Bold(d.label(QStringLiteral("L_Buchtext"), QStringLiteral("Buchungstext"), Mm(48, 6, 80, 4))));
    d.setCurrent(rows);
    Off(d.text(QStringLiteral("R_Buchtext"), t, QStringLiteral("R_Buchtext"), Mm(48, 5, 80, 4)));

    LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 12));
    Bold(d.label(QStringLiteral("L_Summen"), QStringLiteral("Summen"), Mm(94, 2, 30, 4)));
    Bold(Right(d.label(QStringLiteral("L_SummeNetto"), QStringLiteral("Nettosumme"), Mm(124, 2, 22, 4))));
    Bold(Right(d.label(QStringLiteral("L_SummeMwst"), QStringLiteral("MwstSumme"), Mm(146, 2, 15, 4))));
    Bold(Right(d.label(QStringLiteral("L_SummeBrutto"), QStringLiteral("Bruttosumme"), Mm(161, 2, 19, 4))));
    Off(Right(d.label(QStringLiteral("L_SummeMwst1"), QStringLiteral("Mwst1Summe"), Mm(124, 7, 22, 4))));
    Off(Right(d.label(QStringLiteral("L_SummeMwst2"), QStringLiteral("Mwst2Summe"), Mm(146, 7, 22, 4))));

    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
    d.pageNumber({.number = "QR_Seite"});
}

void TQR_UmsStat::connectEvents()
{
    // Clearing at the start of each pass keeps a second pass over the same report object from
    // adding to the sums of the first.
    beforePrint = [this](Report&) {
        SumNetto = 0;
        SumBrutto = 0;
        SumMwst = 0;
        SumMwst1 = 0;
        SumMwst2 = 0;
    };
    band(QStringLiteral("DetailBand1"))->beforePrint = [this](ReportBand&, bool& print) {
        // An empty table prints no detail line, and leaving here means no field is read and the
        // sums stay 0.
        if (Tablist->isEmpty()) {
            print = false;
            return;
        }
        // Kept in a member because the amount elements of this line need it later, when their own
        // handlers choose the colour.
        CurrentKind = FieldAsIntDef(Tablist.get(), QStringLiteral("R_Satzart"), 0);
        // Any kind other than 0 is subtracted unless AllPositive is set. With a row of kind 0 and
        // net 100 and a row of kind 2 and net 30 the net sum is 70, with AllPositive 130.
        const double factor = !AllPositive && CurrentKind != 0 ? -1 : 1;
        const auto value = [this, factor](const char* field) {
            return RoundMoney(FieldAsFloatDef(Tablist.get(), QString::fromLatin1(field), 0) * factor);
        };
        // Rounding after each addition keeps small binary fractions from building up over a long
        // list. A field without a usable number counts as 0.
        SumNetto = RoundMoney(SumNetto + value("R_Netto"));
        SumBrutto = RoundMoney(SumBrutto + value("R_Brutto"));
        SumMwst = RoundMoney(SumMwst + value("R_Mwst"));
        SumMwst1 = RoundMoney(SumMwst1 + value("R_Mwst1"));
        SumMwst2 = RoundMoney(SumMwst2 + value("R_Mwst2"));
    };

    // Amounts print as stored; a credit note's in red.
    for (const char* name : {"R_Netto", "R_Mwst", "R_Brutto"})
        element(QString::fromLatin1(name))->onPrint = [this](ReportElement& e, QString&) {
            UmsStatPlain(e);
            // Red depends on the kind alone, not on the sign of the amount or on AllPositive;
            // other negative kinds print black.
            if (CurrentKind == 2)
                e.font.color = clRed;
        };
    for (const char* name :
        {"R_RgDatum", "R_RgNr", "R_KundenNr", "R_KundenName", "R_ObjNr", "R_ObjName", "R_Buchtext"})
        element(QString::fromLatin1(name))->onPrint = [](ReportElement& e, QString&) { UmsStatPlain(e); };

    // The handler holds the address of the sum, not its value, because it is made in the
    // constructor when all sums are still 0. The addresses point into this object, which therefore
    // has to stay in place while the handlers exist.
    const auto sumLabel = [](const double* sum) {
        return [sum](ReportElement& e, QString& text) {
            const double rounded = RoundMoney(*sum);
            text = MoneyToStr(1, rounded);
            // The colour follows the rounded value, so it agrees with the figure printed.
            e.font.color = rounded < 0 ? clRed : clBlack;
        };
    };
    element(QStringLiteral("L_SummeNetto"))->onPrint = sumLabel(&SumNetto);
    element(QStringLiteral("L_SummeMwst"))->onPrint = sumLabel(&SumMwst);
    element(QStringLiteral("L_SummeBrutto"))->onPrint = sumLabel(&SumBrutto);
    element(QStringLiteral("L_SummeMwst1"))->onPrint = sumLabel(&SumMwst1);
    element(QStringLiteral("L_SummeMwst2"))->onPrint = sumLabel(&SumMwst2);

    element(QStringLiteral("U_DruckDatum"))->onPrint
        = [](ReportElement&, QString& text) { text = TodayText(); };
    element(QStringLiteral("L_Vondatum"))->onPrint
        = [this](ReportElement&, QString& text) { text = FromDateText; };
    element(QStringLiteral("L_BisDatum"))->onPrint
        = [this](ReportElement&, QString& text) { text = ToDateText; };
}

// Needs RangeKey and the date texts set beforehand; it takes only the table, index and heading
// texts itself.
void TQR_UmsStat::RunReport(const QString& tableName, const QString& indexName, const QString& numberText,
    const QString& descriptionText, bool preview)
{
    CloseTablesGuard closing({Tablist.get()});
    // The table is closed before its name and index change and opened again afterwards; the range
    // is set last because it works on the open index.
    Tablist->close();
    Tablist->setTableName(tableName);
    Tablist->setIndexName(indexName);
    Tablist->open();
    // The same key as lower and upper bound leaves the rows whose first index field equals it, so
    // the index passed in has to begin with the number in question.
    if (RangeKey != 0)
        Tablist->setRange({RangeKey}, {RangeKey});
    element(QStringLiteral("L_Nummer"))->caption = numberText;
    element(QStringLiteral("L_Bezeichnung"))->caption = descriptionText;
    OutputReportForm(*this, preview);
}

std::unique_ptr<Report> CreateTQR_UmsStat()
{
    return std::make_unique<TQR_UmsStat>();
}

void RunUmsatzStatReport(const QString& tableName, const QString& indexName, const QString& numberText,
    const QString& descriptionText, const QString& fromDateText, const QString& toDateText,
    const QString& layoutFile, bool allPositive, bool preview)
{
    RunReportEntry<TQR_UmsStat>(layoutFile, [&](TQR_UmsStat& report) {
        report.FromDateText = fromDateText;
        report.ToDateText = toDateText;
        report.AllPositive = allPositive;
        // The number text is both heading and key: \"1234\" prints as such and limits the rows to
        // 1234, while a text that yields 0 leaves the whole table.
        report.RangeKey = StrToIntZero(numberText);
        report.RunReport(tableName, indexName, numberText, descriptionText, preview);
    });
}

// The turnover windows reach the report through the hook assigned here, so registration has to
// come before their first call.
void RegisterUmsStatReport()
{
    RegisterReportForm(QStringLiteral("TQR_UmsStat"), &CreateTQR_UmsStat);
    ReportEntries().PrintUmsatzStatReport = RunUmsatzStatReport;
}
