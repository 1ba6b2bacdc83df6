/*
 * Describes four open-item forms as constant data and hands them to the shared form code; nothing
 * is drawn or computed here. Item arrays are gathered into heading and summary bands, and these go
 * with the column arrays and the sums into one OpenItemFormSpec per form. The Create functions
 * pass a spec on for the layout editor and the Run functions pass the same spec on for printing,
 * so both work from one design. OpenItemForm keeps a reference to its spec and the spec holds
 * views of the arrays, so this data must outlive the forms, which constants at namespace scope do.
 */
#include "printforms/accounts/OpenItemForm.h"
#include "printforms/sales/DocumentListReports.h"

// The forms of the open-receivables window as data of OpenItemForm: the invoice list with the
// payments under each item (66000), the payments of the item the window shows (67000) and the
// account statements per customer (68000) and per object (69000), whose customer or object is
// that of the shown item; the two texts of the statements' entries are not used.

namespace
{

// 66000
const FormItem kOpListe01PageHeader[] = {
    {"F_Listenkopf2", "F_REListenkopf", 0, 0, 180, 12, fiCompany},
    {"L_Titel2", "Rechnungsliste", 0, 13, 50, 6, fiTitle},
    {"L_Bereich2", nullptr, 52, 14, 70, 4},
    {"L_Fortsetzung", "(Fortsetzung)", 122, 14, 25, 4},
    {"L_Seite2", "Seite", 150, 14, 12, 4},
    {"QRSeite2", nullptr, 162, 14, 18, 4, fiPageNumber},
    {"l_Reserve31", "Reserve31", 0, 19, 35, 4, fiOff},
    {"l_Reserve32", "Reserve32", 36, 19, 35, 4, fiOff},
    {"l_Reserve33", "Reserve33", 72, 19, 35, 4, fiOff},
    {"l_Reserve34", "Reserve34", 108, 19, 35, 4, fiOff},
    {"l_Reserve35", "Reserve35", 144, 19, 35, 4, fiOff},
};
// Page 1 shows this band in place of the page header, so company heading, title and range are
// placed a second time. The names must differ from those of the page header, such as L_Titel here
// and L_Titel2 there, because both sets of elements belong to one form.
const FormItem kOpListe01Title[] = {
    {"F_Listenkopf", "F_REListenkopf", 0, 0, 180, 12, fiCompany},
    {"L_Titel", "Rechnungsliste", 0, 14, 50, 6, fiTitle},
    {"L_Bereich", nullptr, 52, 15, 70, 4},
    {"L_Datum", "Druckdatum:", 122, 15, 20, 4},
    {"QRDruckdatum", nullptr, 142, 15, 38, 4},
    {"L_Reserve1", "Reserve 1", 0, 22, 35, 4, fiBold | fiOff},
    {"L_Reserve2", "Reserve 2", 35, 22, 35, 4, fiBold | fiOff},
    {"L_Reserve3", "Reserve 3", 70, 22, 35, 4, fiBold | fiOff},
    {"L_Reserve4", "Reserve 4", 105, 22, 35, 4, fiBold | fiOff},
    {"L_Reserve5", "Reserve 5", 140, 22, 35, 4, fiBold | fiOff},
};
const FormBand kOpListe01Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 24, true, kOpListe01PageHeader},
    {"TitleBand1", BandType::Title, 28, false, kOpListe01Title},
};
// Left edges and widths are matched by hand: Brutto 126 + 18 = 144, Offen 144 + 18 = 162,
// Zahlungen 162 + 18 = 180, which is the width of the company heading. Widening one column means
// moving those to its right. Offen stands before Zahlungen here, the reverse of the statements.
// The R_Mahnungen entry has no header label, sits 5 mm lower on a second line and is switched off.
const AmountColumn kOpListe01Columns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 17},
    {"L_KundenNr", "Kd-Nr.", "R_KundenNr", "R_KundenNr", 34, 0, 11, acRight},
    {"L_KundenName", "Kundenname", "R_KundenName", "R_KMatch", 46, 0, 30},
    {"L_ObjektNr", "Obj-Nr", "R_ObjektNr", "R_ObjektNr", 76, 0, 11, acRight},
    {"L_ObjektName", "Objektbezeichnung", "R_ObjektName", "R_OMatch", 88, 0, 38},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 144, 0, 18, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 162, 0, 18, acRight},
    {nullptr, nullptr, "R_Mahnungen", "O_Mahnungen", 0, 5, 12, acRight | acOff},
};
// The totals follow the amount columns and must be moved with them. Each ends 1 mm inside its
// column: L_SummeOffen at 144 + 17 = 161 against 162. L_SummeBrutto starts at 120, left of its
// column at 126, which gives a long total more room, and still ends at 143 against 144.
const FormItem kOpListe01Summary[] = {
    {"L_Summen", "Summen", 88, 2, 30, 4, fiBold},
    {"L_SummeBrutto", nullptr, 120, 2, 23, 4, fiBold | fiRight},
    {"L_SummeOffen", nullptr, 144, 2, 17, 4, fiBold | fiRight},
    {"L_SummeZahlung", nullptr, 162, 2, 17, 4, fiBold | fiRight},
};
// firstPageHeader is false because the title band already brings the company heading on page 1.
// dateElement has to name the title item that shows the print date; it is QRDruckdatum in this
// form, while the other three use the default QRDatum.
const OpenItemFormSpec kOpListe01{.reportName = "QR_OpListe01",
    .jobTitle = "Druck Rechnungsliste",
    .side = OpenItemSide::Receivables,
    .body = OpenItemBody::List,
    .heading = kOpListe01Heading,
    .columnBand = "QRBand1",
    .summary = {"SummaryBand1", BandType::Summary, 8, true, kOpListe01Summary},
    .columns = kOpListe01Columns,
    .sums = kOpenItemListSums,
    .firstPageHeader = false,
    .dateElement = "QRDruckdatum",
    .columnBandHeight = 11,
    .paymentsUnderItems = true};

// 67000
const FormItem kOpListe2Title[] = {
    {"L_Titel", "Zahlungseingänge zu Rechnung", 0, 2, 66, 6, fiTitle},
    {"QRLabel19", "Zahlungseingänge zu Rechnung", 0, 9, 66, 6, fiTitle | fiOff},
    {"R_Nr", "R_Nr", 67, 2, 25, 6, fiData | fiTitle},
    {"L_Vom", "vom", 93, 2, 10, 6, fiTitle},
    {"R_RgDatum", "R_DatumDruck", 104, 2, 25, 6, fiData | fiTitle | fiDate},
    {"L_Datum", "Druckdatum:", 130, 3, 18, 4},
    {"QRDatum", nullptr, 148, 3, 32, 4},
    {"L_Rechnungsdaten", "Rechnungsdaten:", 0, 11, 40, 4, fiBold},
    {"L_Kunde", "Kunde", 0, 16, 16, 4},
    {"K_KundenNr", "R_KundenNr", 16, 16, 14, 4, fiData},
    {"K_KundenName", "R_KMatch", 31, 16, 60, 4, fiData},
    {"L_Objekt", "Objekt", 0, 21, 16, 4},
    {"K_ObjektNr", "R_ObjektNr", 16, 21, 14, 4, fiData},
    {"K_Name", "R_OMatch", 31, 21, 60, 4, fiData},
    {"L_Netto", "Netto", 100, 11, 20, 4},
    {"K_Netto", "R_Netto", 120, 11, 25, 4, fiData | fiRight},
    {"L_Mwst", "Mwst", 100, 16, 20, 4},
    {"K_Mwst", "R_Mwst", 120, 16, 25, 4, fiData | fiRight},
    {"L_Brutto", "Brutto", 100, 21, 20, 4},
    {"K_Brutto", "R_Brutto", 120, 21, 25, 4, fiData | fiRight},
    {"L_FaelligAm", "Fällig am:", 100, 26, 20, 4},
    {"K_FaelligDatum", "R_FaelligDatum", 120, 26, 25, 4, fiData | fiRight | fiDate},
    {"L_ZahlBed", "Zahlungsbedingungen", 0, 31, 34, 4},
    {"R_Zahlbed", "R_ZahlBed", 34, 31, 146, 4, fiData},
};
// The company heading comes from the page header alone. The spec leaves firstPageHeader at true,
// so it also prints on page 1 and the title band can begin with the title itself.
const FormBand kOpListe2Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 13, true, kOpenItemCompanyHeading},
    {"TitleBand1", BandType::Title, 44, false, kOpListe2Title},
};
// These amounts are fields of the shown item, not totals over the printed payments; the spec of
// this form lists no sums.
const FormItem kOpListe2Summary[] = {
    {"L_SummeZahlung", "Summe Zahlungen", 0, 2, 30, 4, fiBold},
    {"K_Zahlsumme", "O_ZahlSumme", 32, 2, 25, 4, fiData | fiBold | fiRight},
    {"L_SummeOffen", "Offenstand", 0, 6.5, 30, 4, fiBold},
    {"K_OffenSumme", "O_OffenSumme", 32, 6.5, 25, 4, fiData | fiBold | fiRight},
    {"L_Mahnungen", "Mahnungen bisher", 0, 11, 30, 4, fiBold},
    {"K_Mahnungen", "O_Mahnungen", 32, 11, 25, 4, fiData | fiBold | fiRight},
};
// A payments body uses neither amount columns nor sums, so those members stay at their empty
// defaults.
const OpenItemFormSpec kOpListe2{.reportName = "QR_OpListe2",
    .jobTitle = "Druck Zahlungseingänge",
    .side = OpenItemSide::Receivables,
    .body = OpenItemBody::Payments,
    .heading = kOpListe2Heading,
    .columnBand = "QRBand1",
    .summary = {"SummaryBand1", BandType::Summary, 16, true, kOpListe2Summary}};

// 68000 and 69000: columns 3 and 4 name the object (customer statement) or the customer (object
// statement).
const FormItem kOpListe3Title[] = {
    {"L_Titel", "Kontoauszug", 0, 2, 50, 6, fiTitle},
    {"L_Datum", "Druckdatum:", 122, 3, 20, 4},
    {"QRDatum", nullptr, 142, 3, 38, 4},
    {"L_Kunde", "Kunde", 0, 10, 16, 4},
    {"R_KundenNr", "R_KundenNr", 16, 10, 14, 4, fiData},
    {"R_KundenName", "R_KMatch", 32, 10, 90, 4, fiData},
};
// Counterpart of kOpListe3Title with the object in the customer's place. R_ObjektNr and
// R_ObjektName also occur in kOpStatementObjectColumns, so this title must be paired with the
// customer columns; with the object columns one form would hold two elements of the same name.
const FormItem kOpListe4Title[] = {
    {"L_Titel", "Kontoauszug", 0, 2, 50, 6, fiTitle},
    {"L_Datum", "Druckdatum:", 122, 3, 20, 4},
    {"QRDatum", nullptr, 142, 3, 38, 4},
    {"L_Objekt", "Objekt", 0, 10, 16, 4},
    {"R_ObjektNr", "R_ObjektNr", 16, 10, 14, 4, fiData},
    {"R_ObjektName", "R_OMatch", 32, 10, 90, 4, fiData},
};
const FormBand kOpListe3Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 13, true, kOpenItemCompanyHeading},
    {"TitleBand1", BandType::Title, 16, false, kOpListe3Title},
};
const FormBand kOpListe4Heading[] = {
    {"PageHeaderBand1", BandType::PageHeader, 13, true, kOpenItemCompanyHeading},
    {"TitleBand1", BandType::Title, 16, false, kOpListe4Title},
};
// The space from 34 to 90 between invoice number and net amount is left free on purpose. The
// moreColumns of each statement fill it: 34 + 11 = 45 for the number, 46 + 44 = 90 for the name.
const AmountColumn kOpStatementColumns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 17},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 90, 0, 18, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 108, 0, 18, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 126, 0, 18, acRight},
    {"L_Zahlung", "Zahlungen", "R_Zahlung", "O_ZahlSumme", 144, 0, 18, acRight},
    {"L_Offen", "Offen", "R_Offen", "O_OffenSumme", 162, 0, 18, acRight},
    {nullptr, nullptr, "R_Mahnungen", "O_Mahnungen", 0, 5, 12, acRight | acOff},
};
const AmountColumn kOpStatementObjectColumns[] = {
    {"L_ObjektNr", "Obj-Nr", "R_ObjektNr", "R_ObjektNr", 34, 0, 11, acRight},
    {"L_ObjektName", "Objektbezeichnung", "R_ObjektName", "R_OMatch", 46, 0, 44},
};
// Keeps the positions of the object columns, since both pairs have to fit the same gap in
// kOpStatementColumns.
const AmountColumn kOpStatementCustomerColumns[] = {
    {"L_KundenNr", "Kd.Nr", "R_KundenNr", "R_KundenNr", 34, 0, 11, acRight},
    {"L_KundenName", "Kundenname", "R_KundenName", "R_KMatch", 46, 0, 44},
};
// Shared by both statements, which have the same amount columns. Each total starts at the left
// edge of its column and is 1 mm narrower, for example net 90 + 17 = 107 before VAT at 108.
const FormItem kOpStatementSummary[] = {
    {"L_Gesamt", "Gesamtstand", 46, 2, 40, 4, fiBold},
    {"L_SummeNetto", nullptr, 90, 2, 17, 4, fiBold | fiRight},
    {"L_SummeMwst", nullptr, 108, 2, 17, 4, fiBold | fiRight},
    {"L_SummeBrutto", nullptr, 126, 2, 17, 4, fiBold | fiRight},
    {"L_SummeZahlung", nullptr, 144, 2, 17, 4, fiBold | fiRight},
    {"L_SummeOffen", nullptr, 162, 2, 17, 4, fiBold | fiRight},
};
// The heading names the customer once, so the added columns name the object of each item.
const OpenItemFormSpec kOpListe3{.reportName = "QR_OpListe3",
    .jobTitle = "Druck OP-Kontoauszug Kunde",
    .side = OpenItemSide::Receivables,
    .body = OpenItemBody::Statement,
    .heading = kOpListe3Heading,
    .columnBand = "QRBand1",
    .summary = {"SummaryBand1", BandType::Summary, 8, true, kOpStatementSummary},
    .columns = kOpStatementColumns,
    .moreColumns = kOpStatementObjectColumns,
    .sums = kOpenItemStatementSums};
// The mirror image of kOpListe3: object in the heading, customer in the columns. Changes to the
// amount columns or the summary reach both forms.
const OpenItemFormSpec kOpListe4{.reportName = "QR_OpListe4",
    .jobTitle = "Druck OP-Kontoauszug Objekt",
    .side = OpenItemSide::Receivables,
    .body = OpenItemBody::Statement,
    .heading = kOpListe4Heading,
    .columnBand = "QRBand1",
    .summary = {"SummaryBand1", BandType::Summary, 8, true, kOpStatementSummary},
    .columns = kOpStatementColumns,
    .moreColumns = kOpStatementCustomerColumns,
    .sums = kOpenItemStatementSums};

} // namespace

// The four factories take no arguments, so the choice of spec for each form name is made here.
std::unique_ptr<Report> CreateTQR_OpListe01()
{
    return CreateOpenItemForm(kOpListe01);
}

std::unique_ptr<Report> CreateTQR_OpListe2()
{
    return CreateOpenItemForm(kOpListe2);
}

std::unique_ptr<Report> CreateTQR_OpListe3()
{
    return CreateOpenItemForm(kOpListe3);
}

std::unique_ptr<Report> CreateTQR_OpListe4()
{
    return CreateOpenItemForm(kOpListe4);
}

// The unnamed filter text is dropped and an empty one passed on: filter texts apply to payables,
// and this spec is on the receivables side, where the window's own filter counts. The layout file
// comes last here but second in RunOpenItemForm; as the texts share one type, swapped arguments
// would still compile.
void RunOpliste01Report(
    bool preview, const QString&, const QString& title, const QString& rangeText, const QString& layoutFile)
{
    RunOpenItemForm(kOpListe01, layoutFile, preview, QString(), title, rangeText);
}

// The body lists the payments of the item the window shows, so there is no selection to describe,
// and filter, title and range keep their empty defaults.
void RunOpliste02Report(bool preview, const QString& layoutFile)
{
    RunOpenItemForm(kOpListe2, layoutFile, preview);
}

void RunOpliste03Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunOpenItemForm(kOpListe3, layoutFile, preview);
}

void RunOpliste04Report(bool preview, const QString&, const QString&, const QString& layoutFile)
{
    RunOpenItemForm(kOpListe4, layoutFile, preview);
}
