/*
 * Prints one purchase order: RunReport() locates its header by R_ID in TabBestKopf, and the report
 * then walks the linked lines in TabBestSatz. The constructor works in a fixed order, first the
 * tables, then design(), then connectEvents(), because the elements need the tables and the
 * handlers are attached to bands and elements found by name. Captions that depend on the order's
 * date are filled in by setVatCaptions() once the header is located. The event handlers blank or
 * rewrite single values while the lines print.
 */
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/MwstLookup.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "printforms/sales/DocumentListReports.h"

#include <QDate>

#include <cmath>

// The purchase order to a supplier (form type 76000), laid out as the invoice: letterhead and
// supplier address on page 1, the lines, the totals and the letter footer.

namespace
{

bool BestellZero(double v)
{
    // The tolerance absorbs rounding residue of either sign: 0.0004 and -0.0004 count as zero,
    // while 0.01 does not.
    return std::fabs(v) < 0.001;
}

struct BestellField {
    const char* element;
    const char* field;
};

class TQR_Bestell01 : public Report
{
public:
    TQR_Bestell01()
        : Report(QStringLiteral("QR_Bestell01"))
        , TabBestKopf(std::make_unique<Table>(QString(), QStringLiteral("Bestkopf.DB")))
        , TabBestSatz(std::make_unique<Table>(QString(), QStringLiteral("BestSatz.DB")))
    {
        title = QStringLiteral("Bestellformular");
        firstPageHeader = false;
        // The lines drive the report. Header fields come from the one TabBestKopf record that
        // RunReport() has located, so that record must stay current during output.
        dataSet = TabBestSatz.get();
        SetUpFormTable(*TabBestKopf, {"TabBestKopf"});
        // The link compares the line's S_IRef with the header's R_ID, which restricts the lines to
        // the located order.
        SetUpFormTable(*TabBestSatz, {"TabBestSatz", "S_IRef", TabBestKopf.get(), "R_ID"});
        design();
        connectEvents();
    }

    // The header table is declared first and therefore destroyed last, after the line table that
    // is linked to it.
    std::unique_ptr<Table> TabBestKopf;
    std::unique_ptr<Table> TabBestSatz;

    void RunReport(int rId, bool preview)
    {
        // The guard is created before anything is opened, so it also covers the early return for
        // an order that is not found.
        CloseTablesGuard closing({TabBestSatz.get(), TabBestKopf.get()});
        TabBestSatz->close();
        TabBestKopf->close();
        // The constructor names no database. Both tables get the current ReportDatabaseName on
        // each run, while they are closed, so a change between runs takes effect.
        TabBestKopf->setDatabaseName(ReportDatabaseName);
        TabBestSatz->setDatabaseName(ReportDatabaseName);
        TabBestKopf->open();
        TabBestSatz->open();
        // Without a matching header nothing is output. The call also positions the header for the
        // linked lines and for the date that setVatCaptions() reads, so it has to come before
        // both.
        if (!TabBestKopf->locate(QStringLiteral("R_ID"), rId))
            return;
        ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
        setVatCaptions();
        OutputReportForm(*this, preview);
        // Reset after output, so that a copy count used for this run does not carry over to the
        // next one on the same object.
        copies = 1;
    }

private:
    double lineValue(const char* field) const
    {
        return FieldAsFloatDef(TabBestSatz.get(), QString::fromLatin1(field), 0);
    }

    // Rates with a decimal point whatever the locale: the captions are the form's own texts.
    void setVatCaptions()
    {
        // The rates are those valid on the order's print date, so reprinting an old order shows
        // its old rates. An order without that date uses today's.
        TDateTime date = FieldAsDateDef(TabBestKopf.get(), QStringLiteral("R_DatumDruck"), NoDate);
        if (date == NoDate)
            date = DateValueFromDate(QDate::currentDate());
        double full = 0;
        double reduced = 0;
        // LookupMwst() also fills these two texts. They are not used here, and the second call
        // reuses them.
        QString kurz;
        QString lang;
        // The default key supplies the full rate and key 2 the reduced one.
        LookupMwst(DefaultMwstKz, full, kurz, lang, date);
        LookupMwst(2, reduced, kurz, lang, date);
        const QString fullText = FloatToStrWidth(1, 1, full).trimmed();
        const QString reducedText = FloatToStrWidth(1, 1, reduced).trimmed();
        // The 8 and 16 in the element names are not the printed rates: names with 8 get the
        // reduced rate, names with 16 the full rate. In the pattern only %1 is replaced, and the
        // last percent sign prints as it is.
        for (const char* name : {"L_Mwst8", "L_Mwst8_2"})
            element(QString::fromLatin1(name))->caption = QStringLiteral("Mwst %1%").arg(reducedText);
        for (const char* name : {"L_Mwst16", "L_Mwst16_2"})
            element(QString::fromLatin1(name))->caption = QStringLiteral("Mwst %1%").arg(fullText);
        element(QStringLiteral("L_Mwst8Summe"))->caption = QStringLiteral("Summe Mwst %1%").arg(reducedText);
        element(QStringLiteral("L_Mwst16Summe"))->caption = QStringLiteral("Summe Mwst %1%").arg(fullText);
    }

    void connectEvents()
    {
        // The column headings print only while lines remain.
        band(QStringLiteral("QRBand1"))->beforePrint
            = [this](ReportBand&, bool& print) { print = !TabBestSatz->eof(); };
        // An order without lines would otherwise still print one empty line band.
        band(QStringLiteral("QRSubDetail1"))->beforePrint
            = [this](ReportBand&, bool& print) { print = !TabBestSatz->isEmpty(); };
        const BestellField amounts[] = {{"S_Menge", "S_Menge"}, {"S_Epreis", "S_EPreis"},
            {"S_Netto", "S_Netto"}, {"S_Brutto", "S_Brutto"}};
        for (const BestellField& a : amounts) {
            // The handler runs long after this loop has ended, so it captures a copy of the
            // pointer. The string literal it points to lives as long as the program, unlike the
            // local array.
            const char* field = a.field;
            element(QString::fromLatin1(a.element))->onPrint = [this, field](ReportElement&, QString& text) {
                // The test uses the field's number and not the formatted text, so it does not
                // depend on the mask. A value that falls back to 0 in lineValue() prints blank
                // too.
                if (BestellZero(lineValue(field)))
                    text.clear();
            };
        }
        // Returns a handler that keeps the text only when the line's key matches the wanted side:
        // byKey(true) keeps lines with DefaultMwstKz, byKey(false) keeps lines with any other key.
        const auto byKey = [this](bool defaultKey) {
            return [this, defaultKey](ReportElement&, QString& text) {
                const bool isDefault
                    = FieldAsIntDef(TabBestSatz.get(), QStringLiteral("S_MwstKz"), 0) == DefaultMwstKz;
                if (isDefault != defaultKey)
                    text.clear();
            };
        };
        // Both elements read the same field S_MwstBetrag, and the handlers sort it into two
        // columns. A line with DefaultMwstKz shows its amount in S_MwstBetrag16 and leaves
        // S_MwstBetrag8 blank.
        element(QStringLiteral("S_MwstBetrag8"))->onPrint = byKey(false);
        element(QStringLiteral("S_MwstBetrag16"))->onPrint = byKey(true);
        element(QStringLiteral("S_MwstBetrag"))->onPrint = byKey(true);
        element(QStringLiteral("S_PosNr"))->onPrint
            = [](ReportElement&, QString& text) { text = PosNrDisplayText(text); };
        element(QStringLiteral("R_Zahlungsbed"))->onPrint = [this](ReportElement&, QString& text) {
            // The hook is optional. While it is not set, the stored text of R_ZahlBed stays as it
            // is.
            if (!PrintFormShell().ExpandZahlBedText.isSet())
                return;
            Table* k = TabBestKopf.get();
            text = PrintFormShell().ExpandZahlBedText(text,
                FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage"), 0),
                FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage2"), 0),
                FieldAsDateDef(k, QStringLiteral("R_DatumDruck"), NoDate),
                FieldAsFloatDef(k, QStringLiteral("R_Brutto"), 0),
                FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto"), 0),
                FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto2"), 0));
        };
    }

    void design()
    {
        FormDesigner d(*this);
        Table* kopf = TabBestKopf.get();
        Table* satz = TabBestSatz.get();
        // Both helpers take the element name first and the field name second. The two often
        // differ, as in R_BestellNr2 for the field R_Nr.
        const auto head = [&](const char* name, const char* field, const QRect& r) {
            return d.text(QString::fromLatin1(name), kopf, QString::fromLatin1(field), r);
        };
        const auto line = [&](const char* name, const char* field, const QRect& r) {
            return d.text(QString::fromLatin1(name), satz, QString::fromLatin1(field), r);
        };
        // Returns the element, as the other helpers do, so the calls can be nested.
        const auto dated = [](ReportElement* e) { return Masked(e, QStringLiteral("dd.mm.yyyy")); };

        // Continuation header of pages 2 and following.
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 12));
        Bold(d.label(QStringLiteral("L_BestellNr2"), QStringLiteral("Bestellung Nr.:"), Mm(0, 2, 26, 4)));
        head("R_BestellNr2", "R_Nr", Mm(26, 2, 24, 4));
        Bold(d.label(
            QStringLiteral("L_EigeneKdNr2"), QStringLiteral("Unsere Kunden-Nummer:"), Mm(54, 2, 38, 4)));
        head("R_EigeneKdNr2", "R_EigeneKdNr", Mm(92, 2, 24, 4));
        d.pageNumber({.number = "QRSeiten_Nr"});
        // This row and the other elements wrapped in Off() stay in the design by name but are
        // switched off.
        Off(d.label(QStringLiteral("L_LieferantenNr2"), QStringLiteral("Lieferant"), Mm(0, 7, 20, 4)));
        Off(head("R_LieferantenNr2", "R_LiefNr", Mm(20, 7, 20, 4)));
        Off(d.companyText(QStringLiteral("R_Briefkopf2"), QStringLiteral("F_REBriefkopf"), Mm(40, 7, 90, 4)));
        Off(head("R_Betreuer2", "R_Betreuer", Mm(130, 7, 50, 4)));

        // Page 1: letterhead, supplier address, order data, head text.
        d.band(QStringLiteral("TitleBand1"), BandType::Title, 100);
        d.companyText(QStringLiteral("F_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 130, 25));
        d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 25));
        ShrinkToFit(d.text(QStringLiteral("R_Absenderzeile"), FormDesigner::companyTable(),
            QStringLiteral("F_AbsenderZeileRg"), Mm(0, 35, 85, 4)));
        const BestellField address[] = {{"R_Name1", "R_Lname1"}, {"R_Name", "R_Lname2"},
            {"R_Name3", "R_Lname3"}, {"R_Strasse", "R_LStrasse"}};
        // The four rows start at 41, 46, 51 and 56 mm. The last ends at 61 mm, just above the
        // postcode and town at 63 mm.
        for (int i = 0; i < 4; ++i)
            ShrinkToFit(Size(head(address[i].element, address[i].field, Mm(0, 41 + 5 * i, 85, 5)), 10));
        Size(head("R_Plz", "R_LPlz", Mm(0, 63, 14, 5)), 10);
        ShrinkToFit(Size(head("R_Ort", "R_LOrt", Mm(15, 63, 70, 5)), 10));
        // The negative left edge puts the mark 15 mm to the left of the text area, in the page
        // margin.
        d.label(QStringLiteral("L_Falzmarke"), QStringLiteral("_"), Mm(-15, 85, 4, 4));
        Right(Bold(
            Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Bestellung"), Mm(110, 30, 70, 7)), 12)));
        const char* const info[][4] = {{"L_BestellNr", "Bestellung Nr.", "R_BestellNr", "R_Nr"},
            {"L_BestellDatum", "Bestelldatum", "R_Bestelldatum", "R_DatumDruck"},
            {"L_EigeneKdNr", "Unsere Kunden-Nummer:", "R_EigeneKdNr", "R_EigeneKdNr"},
            {"L_LieferanentNr", "Lieferanten-Nr.", "R_LieferantenNr", "R_LiefNr"}};
        // These rows use the same 5 mm steps from 41 mm as the address, so both blocks line up.
        for (int i = 0; i < 4; ++i) {
            d.label(
                QString::fromLatin1(info[i][0]), QString::fromUtf8(info[i][1]), Mm(105, 41 + 5 * i, 38, 4));
            Right(head(info[i][2], info[i][3], Mm(143, 41 + 5 * i, 37, 4)));
        }
        // The loop above treats its four values alike, so the date mask is added afterwards by
        // name.
        dated(element(QStringLiteral("R_Bestelldatum")));
        Size(
            d.rich(QStringLiteral("R_Kopfzeile"), kopf, QStringLiteral("R_KopfText"), Mm(0, 92, 180, 5)), 10);
        Off(head("R_Bestelljahr", "R_Jahr", Mm(105, 62, 20, 4)));
        Off(head("R_Bestellmonat", "R_Monat", Mm(125, 62, 15, 4)));
        Off(head("R_Positionen2", "R_Anzpos", Mm(140, 62, 15, 4)));
        Off(d.label(QStringLiteral("L_ErstellDatum"), QStringLiteral("Erstelldatum"), Mm(105, 66, 38, 4)));
        Off(dated(Right(head("R_Erstelldatum", "R_DatumErstell", Mm(143, 66, 37, 4)))));
        Off(head("R_Betreuer", "R_Betreuer", Mm(105, 70, 75, 4)));
        d.reserves(11, 17, Mm(0, 75, 25, 4));

        // Column headings, then one band per line.
        LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        const char* const captions[][3] = {{"L_Menge", "Menge", "r"}, {"L_Einheit", "Einheit", ""},
            {"L_Bezeich", "Bezeichnung", ""}, {"L_Bestellnummer", "Bestellnummer", ""},
            {"L_Epreis", "Einzelpreis", "r"}, {"L_Netto", "Netto", "r"}, {"L_Brutto", "Brutto", "r"}};
        // Headings and line fields share these two arrays by index. Each column starts 1 mm after
        // the previous one ends, for example 18 + 13 = 31 and then 32, and the last ends at 162 +
        // 18 = 180 mm. A change to one width therefore means moving the columns after it.
        const double left[] = {0, 18, 32, 100, 124, 143, 162};
        const double width[] = {17, 13, 67, 23, 18, 18, 18};
        for (int i = 0; i < 7; ++i) {
            ReportElement* l = Bold(d.label(QString::fromLatin1(captions[i][0]),
                QString::fromLatin1(captions[i][1]), Mm(left[i], 1, width[i], 4)));
            if (*captions[i][2])
                Right(l);
        }
        Off(Bold(d.label(QStringLiteral("L_Pos"), QStringLiteral("Pos."), Mm(0, 6, 12, 4))));
        // The rates in these captions are placeholders that setVatCaptions() replaces before
        // output.
        Off(Bold(d.label(QStringLiteral("L_Mwst8"), QStringLiteral("Mwst 7%"), Mm(124, 6, 18, 4))));
        Off(Bold(d.label(QStringLiteral("L_Mwst16"), QStringLiteral("Mwst 16%"), Mm(143, 6, 18, 4))));

        d.setCurrent(addBand(QStringLiteral("QRSubDetail1"), BandType::Detail, Mm(0, 0, 0, 4.5).height()));
        // The order must follow captions, left and width, since one index addresses all four
        // arrays.
        const BestellField lines[] = {{"S_Menge", "S_Menge"}, {"S_Einheit", "S_MengBez"},
            {"S_Bezeichnung", "S_Text"}, {"S_Bestellnummer", "S_LArtNr"}, {"S_Epreis", "S_EPreis"},
            {"S_Netto", "S_Netto"}, {"S_Brutto", "S_Brutto"}};
        for (int i = 0; i < 7; ++i) {
            const QRect r = Mm(left[i], 0, width[i], 4);
            // The description is a rich text element and is created separately. Its entry in lines
            // is not read but keeps the later entries at their index.
            ReportElement* e = i == 2
                ? d.rich(QStringLiteral("S_Bezeichnung"), satz, QStringLiteral("S_Text"), r)
                : line(lines[i].element, lines[i].field, r);
            if (*captions[i][2])
                Right(e);
        }
        Masked(element(QStringLiteral("S_Menge")), QStringLiteral("###0.00"));
        const BestellField hiddenLines[] = {{"S_PosNr", "S_PosNr"}, {"S_MwstKz", "S_MwstKz"},
            {"S_MwstBetrag8", "S_MwstBetrag"}, {"S_MwstBetrag16", "S_MwstBetrag"},
            {"S_MwstBetrag", "S_MwstBetrag"}, {"S_Kurztext", "S_Kurztext"}};
        // These fields start at 5 mm, below the 4.5 mm height of the band, and sit 30 mm apart:
        // the last spans 150 to 179 mm.
        for (int i = 0; i < 6; ++i)
            Off(Right(line(hiddenLines[i].element, hiddenLines[i].field, Mm(30 * i, 5, 29, 4))));

        // Totals and foot text.
        LineBelow(d.band(QStringLiteral("QRBand2"), BandType::Summary, 40));
        const char* const totals[][3] = {{"L_SummeNetto", "Nettosumme:", "R_SummeNetto"},
            {"L_SummeMwst", "zzgl. gesetzl. Mwst", "R_SummeMwst"},
            {"L_SummeBrutto", "Bruttosumme:", "R_SummeBrutto"}};
        const char* const totalFields[] = {"R_Netto", "R_Mwst", "R_Brutto"};
        // The rows start at 2, 7 and 12 mm. Each label ends at 145 mm, exactly where its amount
        // begins.
        for (int i = 0; i < 3; ++i) {
            d.label(QString::fromLatin1(totals[i][0]), QString::fromLatin1(totals[i][1]),
                Mm(100, 2 + 5 * i, 45, 4));
            Right(head(totals[i][2], totalFields[i], Mm(145, 2 + 5 * i, 35, 4)));
        }
        Bold(element(QStringLiteral("R_SummeBrutto")));
        Size(
            d.rich(QStringLiteral("R_Fusszeile"), kopf, QStringLiteral("R_FussText"), Mm(0, 18, 180, 5)), 10);
        const BestellField hiddenTotals[]
            = {{"R_Zahlungsbed", "R_ZahlBed"}, {"R_Mwst1", "R_Mwst1"}, {"R_Mwst2", "R_Mwst2"},
                {"R_SkontoProz1", "R_ZahlBedSkonto"}, {"R_SkontoProz2", "R_ZahlBedSkonto2"},
                {"R_SkontoTage1", "R_ZahlBedTage"}, {"R_SkontoTage2", "R_ZahlBedTage2"},
                {"R_NettoTage", "R_ZahlBedNettoTage"}, {"R_Positionen1", "R_Anzpos"}};
        // Five fields fit in a row: index 4 lands at 144 mm in the first row, while index 7 gives
        // 36 * 2 = 72 mm in the second row at 29 mm.
        for (int i = 0; i < 9; ++i)
            Off(head(
                hiddenTotals[i].element, hiddenTotals[i].field, Mm(36 * (i % 5), 25 + 4 * (i / 5), 35, 4)));
        Off(d.label(QStringLiteral("L_Mwst8Summe"), QStringLiteral("Summe Mwst 7%"), Mm(0, 34, 35, 4)));
        Off(d.label(QStringLiteral("L_Mwst16Summe"), QStringLiteral("Summe Mwst 16%"), Mm(36, 34, 35, 4)));
        Off(d.label(QStringLiteral("L_Mwst8_2"), QStringLiteral("Mwst 7%"), Mm(72, 34, 35, 4)));
        Off(d.label(QStringLiteral("L_Mwst16_2"), QStringLiteral("Mwst 16%"), Mm(108, 34, 35, 4)));

        PlaceLetterFooter(d, "R_Brieffuss", true, "R_Listenfuss");
    }
};

} // namespace

std::unique_ptr<Report> CreateTQR_Bestell01()
{
    // The report comes back designed and with its handlers attached, but its tables are still
    // closed and no order is chosen; RunReport() does that part.
    return std::make_unique<TQR_Bestell01>();
}

void RunBestellReport(int rId, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_Bestell01>(layoutFile, [&](TQR_Bestell01& report) { report.RunReport(rId, preview); });
}
