/*
 * Describes three printed forms for payables as constant tables: an invoice list, the payments of
 * one invoice and a supplier statement. Each form has item and column tables that its
 * OpenItemFormSpec ties together, and OpenItemForm turns the spec into bands, elements and data
 * links. The Create functions build a form from its spec and the Run functions print or preview
 * it, while RegisterOerListReports makes both known to the rest of the program. Element names are
 * the link between the tables and the code that fills captions and sums, so they have to agree in
 * both places.
 */
#include "printforms/accounts/OerListReports.h"

#include "platform/report/ReportDesign.h"
#include "printforms/accounts/OpenItemForm.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/EditedReport.h"

// The forms of the open-payables window as data of OpenItemForm.

namespace
{

// 42000
const FormItem kOerListe01Title[] = {
    {"F_Listenkopf", "F_REListenkopf", 0, 0, 180, 12, fiCompany},
    {"L_Titel", "Rechnungsliste (Eingang)", 0, 14, 70, 6, fiTitle},
    {"L_Bereich", "Range", 72, 14, 50, 6, fiTitle},
    {"L_Datum", "Druckdatum:", 122, 15, 20, 4},
    {"QRDatum", "U_Date", 142, 15, 38, 4},
};
// Repeats the heading for continuation pages; the spec turns the page header off on page 1, where
// the title band stands instead. L_Titel2 and L_Bereich2 must keep their names, because
// OpenItemForm::RunReport sets them along with L_Titel and L_Bereich. The "Range" text is
// overwritten on each run, even by an empty range.
const FormItem kOerListe01PageHeader[] = {
    {"F_Listenkopf2", "F_REListenkopf", 0, 0, 180, 12, fiCompany},
    {"L_Titel2", "Rechnungsliste (Eingang)", 0, 13, 70, 6, fiTitle},
    {"L_Bereich2", "Range", 72, 13, 45, 6, fiTitle},
    {"L_Fortsetzung", "(Fortsetzung)", 120, 14, 25, 4},
    {"L_Seite2", "Seite", 150, 14, 12, 4},
    {"QRSeite2", nullptr, 162, 14, 18, 4, fiPageNumber},
};
// The title band serves the first page and the page header the later ones, so a change to the
// heading usually has to be made in both item tables.
const FormBand kOerListe01Heading[] = {
    {"TitleBand1", BandType::Title, 26, false, kOerListe01Title},
    {"PageHeaderBand1", BandType::PageHeader, 20, true, kOerListe01PageHeader},
};
// Each entry names the caption element, its text, the data element and the table field, followed
// by position and width. The last columns join without a gap: Brutto starts at 126 and is 18 wide,
// so Zahlung starts at 144, Offen at 162, and the row ends at 180, the width of the company
// heading.
const AmountColumn kOerListe01Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 20},
    {"L_LiefNr", "Lief-Nr.", "R_LiefNr", "R_KundenNr", 38, 0, 12, acRight},
    {"L_Lieferant", "Lieferant", "R_Lieferant", "R_KMatch", 52, 0, 56},
    {"L_Faelligkeit", "Fälligkeit", "R_Faelligkeit", "R_FaelligDatum", 108, 0, 18, acDate},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Zahlung", "Zahlung", "R_Zahlung", "O_ZahlSumme", 144, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 162, 0, 18, acRight},
};
// The three sum elements stand under their columns at 126, 144 and 162. Their names are the
// targets listed in kOpenItemListSums, so renaming one here breaks the link to its total.
const FormItem kOerListe01Summary[] = {
    {"L_Summen", "Summen", 108, 2, 18, 4, fiBold},
    {"L_SummeBrutto", "Brutto", 126, 2, 17, 4, fiBold | fiRight | fiLineBelow},
    {"L_SummeZahlung", "Zahlungen", 144, 2, 17, 4, fiBold | fiRight | fiLineBelow},
    {"L_SummeOffen", "Offen", 162, 2, 17, 4, fiBold | fiRight | fiLineBelow},
};
// As a List form it takes the sort order of the table in the window and needs the title and range
// elements of both headings. The other two specs do without them.
const OpenItemFormSpec kOerListe01{.reportName = "QR_OerListe1",
    .jobTitle = "Druck Rechnungsliste (ER)",
    .side = OpenItemSide::Payables,
    .body = OpenItemBody::List,
    .heading = kOerListe01Heading,
    .columnBand = "ColumnHeaderBand1",
    .summary = {"SummaryBand1", BandType::Summary, 8, false, kOerListe01Summary},
    .columns = kOerListe01Columns,
    .sums = kOpenItemListSums,
    .firstPageHeader = false};

// 43000
const FormItem kOerListe02Title[] = {
    {"L_Titel", "Zahlungen zu Rechnung", 0, 2, 55, 6, fiTitle},
    {"R_RgNr", "R_Nr", 56, 2, 30, 6, fiData | fiTitle},
    {"L_vom", "vom", 87, 2, 10, 6, fiTitle},
    {"R_RgDatum", "R_DatumDruck", 98, 2, 28, 6, fiData | fiTitle | fiDate},
    {"L_Datum", "Druckdatum:", 130, 3, 18, 4},
    {"QRDatum", "U_Date", 148, 3, 32, 4},
    {"L_Rechnungsdaten", "Rechnungsdaten:", 0, 11, 40, 4, fiBold},
    {"L_Lieferant", "Lieferant", 0, 16, 18, 4},
    {"R_LiefNr", "R_KundenNr", 18, 16, 14, 4, fiData},
    {"R_Lieferant", "R_KMatch", 33, 16, 60, 4, fiData},
    {"L_Netto", "Netto", 100, 11, 20, 4},
    {"R_Netto", "R_Netto", 120, 11, 25, 4, fiData | fiRight},
    {"L_Mwst", "Mwst", 100, 16, 20, 4},
    {"R_Mwst", "R_Mwst", 120, 16, 25, 4, fiData | fiRight},
    {"L_Brutto", "Brutto", 100, 21, 20, 4},
    {"R_Brutto", "R_Brutto", 120, 21, 25, 4, fiData | fiRight},
    {"L_Faellig", "Fällig am:", 100, 26, 20, 4},
    {"R_Faelligkeit", "R_FaelligDatum", 120, 26, 25, 4, fiData | fiRight | fiDate},
    {"L_Zahlbed", "Zahlungsbedingungen", 0, 31, 34, 4},
    {"R_Zahlbed", "R_ZahlBed", 34, 31, 146, 4, fiData},
};
// Items marked fiData in the title read the payable the window currently shows, not the payment
// rows that the detail band runs over.
const FormBand kOerListe02Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 13, false, kOpenItemCompanyHeading},
    {"TitleBand1", BandType::Title, 40, true, kOerListe02Title},
};
// No running sums are needed here: paid and open amounts are read from the shown payable's own
// fields, unlike the other two forms, which name a table of sums.
const FormItem kOerListe02Summary[] = {
    {"L_SummeZahlung", "Summe Zahlungen", 0, 2, 30, 4, fiBold},
    {"R_SummeZahlung", "O_ZahlSumme", 32, 2, 25, 4, fiData | fiBold | fiRight},
    {"L_SummeOffen", "Offenstand", 0, 6.5, 30, 4, fiBold},
    {"R_SummeOffen", "O_OffenSumme", 32, 6.5, 25, 4, fiData | fiBold | fiRight},
};
// The columns are not set because the Payments body brings its own fixed column table, and the
// rows come from the payment table linked to the shown payable.
const OpenItemFormSpec kOerListe02{.reportName = "QR_OerListe2",
    .jobTitle = "Druck Zahlungen (ER)",
    .side = OpenItemSide::Payables,
    .body = OpenItemBody::Payments,
    .heading = kOerListe02Heading,
    .columnBand = "ColumnHeaderBand1",
    .summary = {"SummaryBand1", BandType::Summary, 12, true, kOerListe02Summary}};

// 44000: the statement of the supplier of the payable the window shows, over the caller's filter.
const FormItem kOerListe03Title[] = {
    {"L_Titel", "Kontoauszug", 0, 2, 50, 6, fiTitle},
    {"L_Datum", "Druckdatum:", 122, 3, 20, 4},
    {"QRDatum", "U_Date", 142, 3, 38, 4},
    {"L_Lieferant", "Lieferant", 0, 10, 18, 4},
    {"R_LiefNr", "R_KundenNr", 18, 10, 14, 4, fiData},
    {"R_Lieferant", "R_KMatch", 33, 10, 90, 4, fiData},
};
// The supplier number and name in the title come from the payable shown in the window, while the
// rows come from the filtered table. The caller's filter therefore has to select the same
// supplier, or heading and rows would not belong together.
const FormBand kOerListe03Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 13, true, kOpenItemCompanyHeading},
    {"TitleBand1", BandType::Title, 16, false, kOerListe03Title},
};
// The data element names R_Netto, R_Mwst, R_Brutto, R_Zahlung and R_Offen are the sources that
// kOpenItemStatementSums refers to; the list form has only the last three of them.
const AmountColumn kOerListe03Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 20},
    {"L_Faelligkeit", "Fälligkeit", "R_Faelligkeit", "R_FaelligDatum", 38, 0, 17, acDate},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 56, 0, 22, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 78, 0, 20, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 98, 0, 22, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 120, 0, 22, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 142, 0, 22, acRight},
};
// Left edges and widths repeat those of the amount columns above, for example 56 and 22 for the
// net amount, so a column that moves must take its total along.
const FormItem kOerListe03Summary[] = {
    {"L_Gesamt", "Gesamtstand", 17, 2, 38, 4, fiBold},
    {"L_SummeNetto", "Netto", 56, 2, 22, 4, fiBold | fiRight},
    {"L_SummeMwst", "Mwst", 78, 2, 20, 4, fiBold | fiRight},
    {"L_SummeBrutto", "Brutto", 98, 2, 22, 4, fiBold | fiRight},
    {"L_SummeZahlung", "Zahlungen", 120, 2, 22, 4, fiBold | fiRight},
    {"L_SummeOffen", "Offenstand", 142, 2, 22, 4, fiBold | fiRight},
};
// The Statement body differs from List in the run: it keeps the table's own index order and does
// not touch title or range captions.
const OpenItemFormSpec kOerListe03{.reportName = "QR_OerListe3",
    .jobTitle = "Druck Kontoauszug (ER)",
    .side = OpenItemSide::Payables,
    .body = OpenItemBody::Statement,
    .heading = kOerListe03Heading,
    .columnBand = "ColumnHeaderBand1",
    .summary = {"SummaryBand1", BandType::Summary, 8, true, kOerListe03Summary},
    .columns = kOerListe03Columns,
    .sums = kOpenItemStatementSums};

} // namespace

std::unique_ptr<Report> CreateTQR_OerListe1()
{
    return CreateOpenItemForm(kOerListe01);
}

std::unique_ptr<Report> CreateTQR_OerListe2()
{
    return CreateOpenItemForm(kOerListe02);
}

std::unique_ptr<Report> CreateTQR_OerListe3()
{
    return CreateOpenItemForm(kOerListe03);
}

// An empty title keeps the caption from the form or its edited layout, while the range text is
// always taken over. The filter limits the payables, and an empty one prints them all.
void RunOerListe01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile)
{
    RunOpenItemForm(kOerListe01, layoutFile, preview, filter, title, rangeText);
}

// Passes no filter, since the payment rows are already limited by the link to the shown payable.
void RunOerListe02Report(bool preview, const QString& layoutFile)
{
    RunOpenItemForm(kOerListe02, layoutFile, preview);
}

// The third parameter is accepted but not used; the heading of the statement keeps its own
// caption.
void RunOerListe03Report(bool preview, const QString& filter, const QString&, const QString& layoutFile)
{
    RunOpenItemForm(kOerListe03, layoutFile, preview, filter);
}

// The names given here are those of the report classes known to the layout editor, while each hook
// starts the matching Run function. A new form needs an entry in both parts.
void RegisterOerListReports()
{
    RegisterReportForms({{"TQR_OerListe1", CreateTQR_OerListe1}, {"TQR_OerListe2", CreateTQR_OerListe2},
        {"TQR_OerListe3", CreateTQR_OerListe3}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintOerListe01Report = RunOerListe01Report;
    entries.PrintOerListe02Report = RunOerListe02Report;
    entries.PrintOerListe03Report = RunOerListe03Report;
}
