/*
 * Lays out a single company record as a page of caption and value pairs and prints it with the
 * company logo. The constructor places the elements band by band, driven by two constant tables:
 * the printed pairs, and the fields that are placed but switched off. RunReport then puts the
 * company table on its first record, prepares the logo and starts the output. Elements are found
 * again by name, so a name used in the constructor must match the one looked up later.
 */
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"

#include <vector>

// The company record on one page (form type 38000), read straight from the data module.

namespace
{

// One row of the data band. A null label means the value continues the row of the pair before it,
// as F_Ort does beside F_Plz; a null text means a heading without a value, such as
// "Basisnummern:".
struct Pair {
    const char* label;
    // Read as UTF-8 because captions such as "Straße" hold letters outside ASCII; the element and
    // field names are plain ASCII and are read as Latin-1.
    const char* caption;
    const char* text;
    const char* field;
};

// The printed pairs of the data band, in reading order.
const Pair kShown[] = {
    {"QRLabel4", "Telefon", "QRDBText14", "F_Telefon1"},
    {"QRLabel9", "Telefax", "QRDBText16", "F_Fax"},
    {"QRLabel8", "Handy", "QRDBText15", "F_Handy"},
    {"QRLabel10", "E-Mail", "QRDBText17", "F_Email"},
    {"QRLabel15", "Straße", "QRDBText18", "F_Strasse"},
    {"QRLabel17", "Internet", "QRDBText20", "F_Internet"},
    {"QRLabel16", "Plz / Ort", "QRDBText19", "F_Plz"},
    {nullptr, nullptr, "QRDBText1", "F_Ort"},
    {"QRLabel18", "Bank", "QRDBText2", "F_BankName"},
    {"QRLabel20", "Bankleitzahl", "QRDBText21", "F_Blz"},
    {"QRLabel19", "Konto-Nr.", "QRDBText3", "F_KontoNr"},
    {"QRLabel21", "Zahlart", "QRDBText6", "F_Zahlart"},
    {"QRLabel3", "Absenderzeilen:", nullptr, nullptr},
    {"QRlbAbsRg", "Rechnungen", "QRDBText7", "F_AbsenderZeileRg"},
    {"QRlbAbsKa", "Kontrolldrucke", "QRDBText8", "F_AbsenderZeileKA"},
    {"QRlbAbsMahn", "Mahnungen", "QRDBText9", "F_AbsenderZeileMahn"},
    {"QRLabel11", "Listenkopf", "QRDBRichText1", "F_REListenKopf"},
    {"QRLabel12", "Briefkopf", "QRDBRichText3", "F_REBriefkopf"},
    {"QRLabel22", "Aufschlag 1", "QRDBText22", "F_Aufschlag1"},
    {"QRLabel33", "OP-Übernahme bis", "QRDBText32", "F_RG2OPBis"},
    {"QRLabel34", "Nächste Rg.-Nr", "QRDBText31", "F_NextNrRg"},
    {"QRLabel25", "Basisnummern:", nullptr, nullptr},
    {"QRLabel26", "Kunden", "QRDBText25", "F_MinNrKunden"},
    {"QRLabel29", "Personal", "QRDBText30", "F_MinNrPersonal"},
    {"QRLabel13", "Kostenarten", "QRDBText12", "F_MinNrKostart"},
    {"QRLabel28", "Artikel", "QRDBText27", "F_MinNrArtikel"},
    {"QRLabel31", "Objekte", "QRDBText29", "F_MinNrObjekt"},
};

// Switched-off elements the user can show through the layout editor.
const char* const kHiddenFields[] = {"F_MinNrTaetig", "F_MinNrTour", "F_MinNrProjekt", "F_MinNrNotdienst",
    "F_MinNrAdress", "F_Telefon2", "F_NextNr02", "F_NextNr03", "F_NextNr04", "F_NextNr05", "F_NextNr06",
    "F_NextNr07", "F_NextNr08", "F_FormatNrRg", "F_FormatNr02", "F_FormatNr03", "F_FormatNr04",
    "F_FormatNr05", "F_FormatNr06", "F_FormatNr07", "F_FormatNr08", "F_PlanWochen", "F_PlanungBis",
    "F_Jahreslohn", "F_VWL", "F_Sozialleistungen", "F_Lohnkosten", "F_Sozialabgaben", "F_ZVK",
    "F_Freileistungen", "F_LNebenkosten", "F_Miete", "F_GWG", "F_Abschreibung", "F_Versicherung",
    "F_Gebuehren", "F_KfzKosten", "F_Reisekosten", "F_Fremdkosten", "F_Steuerberatung", "F_Bewirtung",
    "F_Verbrauchsmat", "F_PortoTelefon", "F_Steuern", "F_Zinsen", "F_Gehaelter", "F_Werbung", "F_Reparaturen",
    "F_SonstigeKosten", "F_Gemeinkosten", "F_GesamtKosten"};

// Binds its elements directly to the company table and sets no dataSet of its own, so the record
// that table stands on is the one printed.
class TQRFirma01 : public Report
{
public:
    TQRFirma01()
        : Report(QStringLiteral("QRFirma01"))
    {
        title = QStringLiteral("Druck Firmendaten");
        FormDesigner d(*this);
        Table* firmen = FormDesigner::companyTable();

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
        d.companyText(QStringLiteral("QRDBRichText2"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 15));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 40);
        d.image(QStringLiteral("QRImage1"), Mm(135, 0, 45, 25));
        Bold(Size(d.label(QStringLiteral("QRLabel1"), QStringLiteral("Firmendaten "), Mm(0, 2, 40, 6)), 12));
        Bold(Size(
            d.text(QStringLiteral("QRDBText4"), firmen, QStringLiteral("F_NameIntern"), Mm(40, 2, 90, 6)),
            12));
        const char* const names[][3] = {{"QRLabel2", "QRDBText5", "F_Name1"},
            {"QRLabel7", "QRDBText10", "F_Name2"}, {"QRLabel5", "QRDBText11", "F_Name3"}};
        // Three rows 6 mm apart, at 12, 18 and 24 mm, captioned "Name 1" to "Name 3" from i + 1.
        for (int i = 0; i < 3; ++i) {
            d.label(QString::fromLatin1(names[i][0]), QStringLiteral("Name %1").arg(i + 1),
                Mm(0, 12 + 6 * i, 30, 5));
            Size(d.text(QString::fromLatin1(names[i][1]), firmen, QString::fromLatin1(names[i][2]),
                     Mm(30, 12 + 6 * i, 100, 5)),
                10);
        }

        d.band(QStringLiteral("QRBand1"), BandType::Detail, 150);
        double y = 0;
        for (const Pair& p : kShown) {
            // The element name decides the kind of element: a name starting with QRDBRich becomes
            // a rich text, and renaming it would turn it into a plain one.
            const bool rich = p.text && QByteArray(p.text).startsWith("QRDBRich");
            const bool sameRow = p.label == nullptr;
            // Takes back the step made after the previous pair. F_Plz stands at 30 mm and leaves y
            // at 35, so F_Ort returns to 30 and the bank row still starts at 35. The first pair
            // therefore needs a label, or the band would begin at -5.
            if (sameRow)
                y -= 5;
            if (p.label)
                Bold(d.label(QString::fromLatin1(p.label), QString::fromUtf8(p.caption), Mm(0, y, 40, 4)));
            if (p.text) {
                const QRect r = sameRow ? Mm(62, y, 60, 4) : Mm(42, y, rich ? 138 : (p.label ? 138 : 60), 4);
                if (rich)
                    d.rich(QString::fromLatin1(p.text), firmen, QString::fromLatin1(p.field), r);
                else
                    d.text(QString::fromLatin1(p.text), firmen, QString::fromLatin1(p.field), r);
            }
            // At the usual 138 mm the postcode would run from 42 to 180 mm, across the town that
            // starts at 62. Cut to 18 mm it ends at 60. The element exists by now because the text
            // was placed just above.
            if (QByteArray(p.field ? p.field : "") == "F_Plz")
                element(QString::fromLatin1(p.text))->width = Mm(0, 0, 18, 0).width();
            y += 5;
        }
        // The further fields, switched off, below the printed ones.
        std::vector<int> hiddenTexts = {13, 23, 24, 26, 28};
        // The five numbers above and the 46 from 33 to 78 make 51, the length of kHiddenFields.
        // The two lists are paired by position: 13 takes F_MinNrTaetig, 33 takes F_Telefon2 and 78
        // takes F_GesamtKosten. A field added to one list needs a number in the other, at the same
        // place.
        for (int n = 33; n <= 78; ++n)
            hiddenTexts.push_back(n);
        int i = 0;
        for (const int n : hiddenTexts) {
            // Fills four columns row by row: index 5 lands in the second column of the second row,
            // at 45 mm and y + 5.
            Off(d.text(QStringLiteral("QRDBText%1").arg(n), firmen, QString::fromLatin1(kHiddenFields[i]),
                Mm(45 * (i % 4), y + 5 * (i / 4), 44, 4)));
            ++i;
        }
        // Rounds up to whole rows, so that a part-filled last row counts too: 51 fields give 54 /
        // 4 = 13 rows, or 65 mm.
        y += 5 * ((i + 3) / 4);
        i = 0;
        for (int n : {14, 23, 24, 27, 30, 32})
            Off(d.label(QStringLiteral("QRLabel%1").arg(n), QStringLiteral("QRLabel%1").arg(n),
                Mm(30 * (i++ % 6), y, 29, 4)));
        i = 0;
        for (int n = 35; n <= 74; ++n)
            if (!findComponent(QStringLiteral("QRLabel%1").arg(n)))
                Off(d.label(QStringLiteral("QRLabel%1").arg(n), QStringLiteral("QRLabel%1").arg(n),
                    Mm(30 * (i % 6), y + 5 + 5 * (i / 6), 29, 4))),
                    ++i;

        d.band(QStringLiteral("QRBand3"), BandType::PageFooter, 7);
        d.label(QStringLiteral("QRLabel6"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
        d.expression(QStringLiteral("QRExpr1"), QStringLiteral("PAGENUMBER"), Mm(162, 2, 18, 4));
    }

    void RunReport(bool preview)
    {
        Table* firmen = FormDesigner::companyTable();
        // Has to come before the output, since it decides which record the bound elements show.
        firmen->first();
        ReportElement* logo = element(QStringLiteral("QRImage1"));
        // Switches the logo on whatever state it had before, and does so ahead of
        // ApplyCompanyLogo, which gets the last word on the element before output.
        logo->enabled = true;
        ApplyCompanyLogo(logo);
        OutputReportForm(*this, preview);
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRFirma01()
{
    return std::make_unique<TQRFirma01>();
}

void PrintFirma01Report(bool preview, const QString& layoutFile)
{
    // The callback takes the concrete class because RunReport is declared there; preview is
    // captured by reference, so it has to run before this function returns.
    RunReportEntry<TQRFirma01>(layoutFile, [&](TQRFirma01& report) { report.RunReport(preview); });
}
