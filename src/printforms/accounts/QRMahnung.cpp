/*
 * Lays out a dunning letter and fills it from a print table whose name is known only at print
 * time. The constructor builds the bands with their elements bound to TabPrint, and RunReport
 * later gives that table its name, opens it, sets the logo and the three past dates, and prints.
 * Many elements are created switched off, so that a layout can show them without new code.
 * Elements are found again by name, so a name used in design() must match its use in RunReport.
 */
#include "core/base/DateValue.h"
#include "core/base/PackedDate.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/sales/DocumentListReports.h"

#include <QDate>

// The dunning letter (form type 50000): one letter from the first row of the temporary print
// table the dunning window filled, its text already expanded.

namespace
{

// Pairs an element with the table field it shows. Several elements may read one field:
// R_Rechdatum, R_Erstelldatum and R_RechDatum01 all show R_DatumDruck, each at its own place.
struct MahnField {
    const char* element;
    const char* field;
};

class TQRMahnung : public Report
{
public:
    TQRMahnung()
        : Report(QStringLiteral("QRMahnung"))
        , TabPrint(std::make_unique<Table>())
    {
        title = QStringLiteral("Mahnungsdruck");
        // Page 1 has the letterhead in its title band, so the short continuation header must not
        // print above it.
        firstPageHeader = false;
        SetUpFormTable(*TabPrint, {"TabPrint"});
        // Only the database is fixed here. The table name differs from print to print and is set
        // in RunReport.
        TabPrint->setDatabaseName(QStringLiteral("TuloDB"));
        design();
    }

    std::unique_ptr<Table> TabPrint;

    void RunReport(const QString& tableName, bool preview)
    {
        CloseTablesGuard closing({TabPrint.get()});
        // The table has to be closed while its name changes; a form that is run again could still
        // have the previous one open.
        TabPrint->close();
        TabPrint->setTableName(tableName);
        TabPrint->open();
        ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
        // Read once, so the three dates below belong to the same day even if midnight passes in
        // between.
        const QDate today = QDate::currentDate();
        // Replaces the captions Heute-1 to Heute-3 from design() with real dates: printed on 10
        // March, L_Datum_1 to L_Datum_3 read 9, 8 and 7 March.
        for (int i = 1; i <= 3; ++i)
            element(QStringLiteral("L_Datum_%1").arg(i))->caption
                = DateToText(DateValueFromDate(today.addDays(-i)));
        OutputReportForm(*this, preview);
        // Put back after output so that a higher number of copies does not carry over to the next
        // run of this form.
        copies = 1;
    }

private:
    void design()
    {
        FormDesigner d(*this);
        Table* t = TabPrint.get();
        // Binds an element to TabPrint and places it in the current band. The table need not be
        // open yet, since the fields are given by name.
        const auto text = [&](const char* name, const char* field, const QRect& r) {
            return d.text(QString::fromLatin1(name), t, QString::fromLatin1(field), r);
        };
        // For date fields. Elements placed by the loops below are looked up by name afterwards to
        // receive this mask.
        const auto dated = [](ReportElement* e) { return Masked(e, QStringLiteral("dd.mm.yyyy")); };

        // Continuation header of pages 2 and following.
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 8));
        d.label(QStringLiteral("L_Datum2"), QStringLiteral("Datum:"), Mm(130, 2, 12, 4));
        d.sysData(QStringLiteral("QrDatum2"), SysDataKind::Date, Mm(142, 2, 38, 4));
        Off(d.label(QStringLiteral("L_Rechno2"), QStringLiteral("Rechnungs-Nr:"), Mm(0, 2, 22, 4)));
        Off(text("R_RechNo2", "R_Nr", Mm(22, 2, 24, 4)));
        Off(d.label(QStringLiteral("L_Objekt2"), QStringLiteral("Objekt:"), Mm(48, 2, 14, 4)));
        Off(text("R_ObjektMatch2", "R_OMatch", Mm(62, 2, 40, 4)));
        Off(dated(text("R_RechDatum2", "R_DatumDruck", Mm(104, 2, 24, 4))));

        // Page 1: letterhead, address window, date; the invoice data for layouts that show it.
        d.band(QStringLiteral("TitleBand1"), BandType::Title, 100);
        d.companyText(QStringLiteral("R_Firmenkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 130, 25));
        d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 25));
        ShrinkToFit(d.text(QStringLiteral("R_Absenderzeile"), FormDesigner::companyTable(),
            QStringLiteral("F_AbsenderZeileMahn"), Mm(0, 35, 85, 4)));
        const MahnField address[] = {{"R_Name1", "R_OName1"}, {"R_Name", "R_OName2"}, {"R_Name3", "R_OName3"},
            {"R_Strasse", "R_OStrasse"}};
        // Four lines, 5 mm apart, at 41, 46, 51 and 56. The last ends at 61, so postcode and town
        // at 63 stand slightly apart. Long lines shrink to the 85 mm of the address window instead
        // of being cut off.
        for (int i = 0; i < 4; ++i)
            ShrinkToFit(Size(text(address[i].element, address[i].field, Mm(0, 41 + 5 * i, 85, 5)), 10));
        Size(text("R_Plz", "R_OPlz", Mm(0, 63, 14, 5)), 10);
        ShrinkToFit(Size(text("R_Ort", "R_OOrt", Mm(15, 63, 70, 5)), 10));
        // The negative left edge puts the fold mark into the page margin, 15 mm left of the text.
        d.label(QStringLiteral("L_Falzmarke"), QStringLiteral("_"), Mm(-15, 85, 4, 4));
        d.label(QStringLiteral("L_DruckDatum"), QStringLiteral("Datum:"), Mm(130, 80, 12, 4));
        Right(d.sysData(QStringLiteral("Qr_Datum"), SysDataKind::Date, Mm(142, 80, 38, 4)));
        Off(Bold(Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Mahnung"), Mm(0, 78, 60, 7)), 14)));
        Off(d.label(QStringLiteral("L_RechNr1"), QStringLiteral("Rechnungs-Nr:"), Mm(110, 41, 28, 4)));
        Off(Right(text("R_AngNr1", "R_Nr", Mm(138, 41, 42, 4))));
        Off(d.label(QStringLiteral("L_ObjektNr1"), QStringLiteral("Objekt-Nr."), Mm(110, 46, 28, 4)));
        Off(Right(text("R_ObjektNr", "R_ObjektNr", Mm(138, 46, 42, 4))));
        Off(Bold(d.label(QStringLiteral("L_ObjekSuch1"), QStringLiteral("Objekt:"), Mm(110, 51, 28, 4))));
        Off(Right(text("R_Suchbegriff1", "R_OMatch", Mm(138, 51, 42, 4))));
        Off(d.label(QStringLiteral("L_KundenNr"), QStringLiteral("Kunden-Nr."), Mm(110, 56, 28, 4)));
        Off(Right(text("R_KundenNr", "R_KundenNr", Mm(138, 56, 42, 4))));
        Off(dated(Right(text("R_Rechdatum", "R_DatumDruck", Mm(138, 61, 42, 4)))));
        const MahnField customer[]
            = {{"R_KName1", "R_Kname1"}, {"R_KName2", "R_Kname2"}, {"R_KName3", "R_Kname3"},
                {"R_KStrasse", "R_KStrasse"}, {"R_KPlz", "R_KPlz"}, {"R_KOrt", "R_KOrt"}};
        // Two columns of three lines: i / 3 picks the column and i % 3 the line. R_KPlz, i = 4,
        // lands at 110 + 35 = 145 and 66 + 4 = 70. The bound 6 is the length of the array and must
        // change with it.
        for (int i = 0; i < 6; ++i)
            Off(text(
                customer[i].element, customer[i].field, Mm(110 + 35 * (i / 3), 66 + 4 * (i % 3), 35, 4)));
        const MahnField hidden[] = {{"R_Erstelldatum", "R_DatumDruck"}, {"R_Offensumme", "O_OffenSumme"},
            {"R_Zahlsumme", "O_ZahlSumme"}, {"R_Mahnungen", "O_Mahnungen"}, {"R_Bruttobetrag", "R_Brutto"},
            {"R_Briefanrede", "R_KAnrede"}, {"R_Faelligdatum", "R_FaelligDatum"}, {"R_Zahlbed", "R_ZahlBed"},
            {"R_SkontoTage1", "R_ZahlBedTage"}, {"R_Sachbearbeiter", "R_Betreuer"},
            {"R_ObjektFax", "R_Ofax"}};
        // Five elements to a line: R_Sachbearbeiter, i = 9, goes to 36 * 4 = 144 and 86 + 4 = 90.
        // R_ObjektFax, i = 10, opens the third line at 94, which the labels below share from 108
        // on, leaving room for two more entries.
        for (int i = 0; i < 11; ++i)
            Off(text(hidden[i].element, hidden[i].field, Mm(36 * (i % 5), 86 + 4 * (i / 5), 35, 4)));
        // Of the eleven elements just placed, these two hold dates and need the mask.
        dated(element(QStringLiteral("R_Erstelldatum")));
        dated(element(QStringLiteral("R_Faelligdatum")));
        Off(d.label(QStringLiteral("L_NettoTage"), QStringLiteral("Netto-Tage"), Mm(108, 94, 20, 4)));
        Off(d.label(QStringLiteral("L_Skonto1"), QStringLiteral("Skonto 1"), Mm(128, 94, 16, 4)));
        Off(d.label(QStringLiteral("L_Skonto2"), QStringLiteral("Skonto 2"), Mm(144, 94, 16, 4)));
        Off(d.label(QStringLiteral("L_SkontoTage2"), QStringLiteral("Skonto-Tage 2"), Mm(160, 94, 20, 4)));

        // The letter.
        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 20);
        // The body of the letter, as rich text over the full width of 180 mm. The single fields
        // below start at 6 mm, under its designed height of 5 mm.
        Size(d.rich(QStringLiteral("A_Anschreiben"), t, QStringLiteral("R_Text"), Mm(0, 0, 180, 5)), 10);
        const MahnField fields[]
            = {{"R_RgNr01", "R_Nr"}, {"R_KundenNr01", "R_KundenNr"}, {"R_ObjektNr01", "R_ObjektNr"},
                {"R_Kundenanrede01", "R_KAnrede"}, {"R_RechDatum01", "R_DatumDruck"},
                {"R_FaelligDatum01", "R_FaelligDatum"}, {"R_Zahlungsbed", "R_ZahlBed"},
                {"R_ZahltageSkonto1", "R_ZahlBedTage"}, {"R_ZahltageSkonto2", "R_ZahlBedTage2"},
                {"R_ZahltageNetto", "R_ZahlBedNettoTage"}, {"R_SkontoProzent1", "R_ZahlBedSkonto"},
                {"R_SkontoProzent2", "R_ZahlBedSkonto2"}, {"R_Netto01", "R_Netto"},
                {"R_Brutto01", "R_Brutto"}, {"R_Mwstges", "R_Mwst"}, {"R_Mwst16", "R_Mwst1"},
                {"R_Mwst7", "R_Mwst2"}, {"R_Gezahlt", "O_ZahlSumme"}, {"R_Offenstand", "O_OffenSumme"},
                {"R_Mahnungen01", "O_Mahnungen"}, {"R_Sachbearbeiter2", "R_Betreuer"}};
        // Six elements to a line, 30 mm apart: R_Sachbearbeiter2, i = 20, lands at 30 * 2 = 60 and
        // 6 + 4 * 3 = 18. The bound 21 must follow the length of the array.
        for (int i = 0; i < 21; ++i)
            Off(Size(text(fields[i].element, fields[i].field, Mm(30 * (i % 6), 6 + 4 * (i / 6), 29, 4)), 10));
        dated(element(QStringLiteral("R_RechDatum01")));
        dated(element(QStringLiteral("R_FaelligDatum01")));
        Off(Size(d.sysData(QStringLiteral("DatumHeute"), SysDataKind::Date, Mm(90, 14, 29, 4)), 10));
        // Takes the rest of the line that R_Sachbearbeiter2 begins, at 90, 120 and 150. RunReport
        // looks these labels up by the same L_Datum_ names, so both loops must cover the same
        // numbers.
        for (int i = 1; i <= 3; ++i)
            Off(Size(d.label(QStringLiteral("L_Datum_%1").arg(i), QStringLiteral("Heute-%1").arg(i),
                         Mm(90 + 30 * (i - 1), 18, 29, 4)),
                10));
        // Ten spare labels side by side: number 31 starts at 0 and number 40 at 18 * 9 = 162.
        for (int i = 31; i <= 40; ++i)
            Off(d.label(QStringLiteral("l_Reserve%1").arg(i), QStringLiteral("Reserve%1").arg(i),
                Mm(18 * (i - 31), 22, 17, 4)));

        PlaceLetterFooter(d, "R_Rechnungsfuss", false, "R_Berichtsfuss");
    }
};

} // namespace

// The form has no table name yet, so it can be designed but has no data until RunReport names a
// table.
std::unique_ptr<Report> CreateTQRMahnung()
{
    return std::make_unique<TQRMahnung>();
}

// The named table must exist and be filled before this call, because RunReport opens it directly.
void RunMahnungReport(const QString& tableName, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRMahnung>(layoutFile, [&](TQRMahnung& report) { report.RunReport(tableName, preview); });
}
