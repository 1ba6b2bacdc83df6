/*
 * Creates the document's bands and elements in the order they stand on paper, from the
 * continuation header to the letter footer. Each band becomes the current one, takes the elements
 * that follow and then those the form adds through addElements(). Elements read the header, the
 * lines, an address table or the company data; the less common ones are created switched off, so
 * that a spec or layout can turn them on. Several captions are only placeholders that the code run
 * at print time fills with the document's values.
 */
#include "platform/db/table/Table.h"
#include "printforms/frame/DocDesigner.h"
#include "printforms/frame/DocumentForm.h"
#include "printforms/frame/ReportFormDesign.h"

// The bands and elements of the business documents with their default places; the names are
// those the layout files use. Each form renames or leaves out some of the invoice's elements.

void DocumentForm::design()
{
    // Two designers work on the same report: base takes names as they are and creates the bands,
    // while d passes each invoice name through nameOf() first, so renames and removals take effect
    // without a test at each element.
    FormDesigner base(*this);
    DocDesigner d(base, [this](const QString& name) { return nameOf(name); });
    Table* kopf = TabRgKopf.get();
    Table* satz = TabRgSatz.get();

    // Continuation header of pages 2 and following.
    LineBelow(base.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 12));
    Bold(d.label(QStringLiteral("L_RechNr2"), QStringLiteral("RgNo."), Mm(0, 2, 14, 4)));
    // Element and field names are separate: R_RgNr2 shows the header's R_Nr. connectEvents() finds
    // the element by its name to mask the number.
    Right(d.text(QStringLiteral("R_RgNr2"), kopf, QStringLiteral("R_Nr"), Mm(14, 2, 24, 4)));
    d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
    d.sysData(QStringLiteral("QRSeiten_Nr"), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    Bold(d.label(QStringLiteral("L_ObjektSuch2"), QStringLiteral("Objekt:"), Mm(44, 2, 14, 4)));
    d.text(QStringLiteral("R_Suchbegriff2"), kopf, QStringLiteral("R_OMatch"), Mm(58, 2, 80, 4));
    // Covers the space of the row above, so a layout that turns it on has to make room.
    Off(d.companyText(QStringLiteral("R_Firmenkopf2"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 6)));
    Off(Bold(Size(d.label(QStringLiteral("L_Titel2"), spec().docTitle, Mm(0, 7, 60, 6)), 14)));
    Off(d.label(QStringLiteral("L_Uebertrag"), QStringLiteral("Übertrag"), Mm(115, 7, 25, 4)));
    // Has no caption because connectEvents() writes the running net sum into it at print time.
    Off(Right(d.label(QStringLiteral("lb_Uebertrag"), QString(), Mm(140, 7, 40, 4))));
    Off(d.companyText(QStringLiteral("R_Listenkopf2"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 6)));
    // This row starts at 13 while the band is 12 high, so it lies outside the default band until a
    // layout makes room for it.
    Off(d.text(QStringLiteral("R_Memo2"), kopf, QStringLiteral("R_Memo"), Mm(0, 13, 60, 4)));
    Off(d.text(QStringLiteral("R_ObjektNr2"), kopf, QStringLiteral("R_ObjektNr"), Mm(60, 13, 20, 4)));
    Off(d.text(QStringLiteral("R_Sachbearbeiter2"), kopf, QStringLiteral("R_Betreuer"), Mm(80, 13, 50, 4)));
    Off(d.text(
        QStringLiteral("R_Beschreibung2"), kopf, QStringLiteral("R_Beschreibung"), Mm(130, 13, 50, 4)));
    // The reserve numbers do not overlap between bands: 1 to 10 here, 11 to 17 and 41 to 46 in the
    // title, 20 to 23 in the column header, 30 to 33 on the lines and 26 to 29 in the totals.
    d.reserves(1, 10, Mm(0, 18, 36, 4));

    // Has to come before the next band is created, because the added elements go into the current
    // one. The same holds for the later calls, each of which closes the band above it.
    addElements(QStringLiteral("PageHeader"), base);

    // Page 1: letterhead, address window, document data.
    base.band(QStringLiteral("TitleBand1"), BandType::Title, 100);
    PlaceDocumentHead(d, kopf, spec().docTitle);
    // Each pair is the element name and then the header field it reads. The loop below runs to a
    // fixed 14, so a new pair needs the count raised too.
    const char* const hidden[][2] = {{"R_Erstelldatum", "R_DatumErstell"}, {"R_Plandatum", "R_PlanDatum"},
        {"R_KFibukonto", "R_FKontoNr"}, {"R_Fibukonto2", "R_FibuKonto2"}, {"R_Rechnungsjahr", "R_Jahr"},
        {"R_Rechnungsmonat", "R_Monat"}, {"R_Positionen2", "R_Anzpos"}, {"R_Ausdrucke", "R_Drucke"},
        {"R_RgDatumLang", "R_DatumDruck"}, {"R_Sachbearbeiter", "R_Betreuer"}, {"R_Auiftragsnummer", "R_ANr"},
        {"R_Beschreibung", "R_Beschreibung"}, {"R_Buchungstext", "R_Buchtext"}, {"R_Memo", "R_Memo"}};
    // Five elements to a row: i = 7 is column 2 of row 1 and stands at 72 across and 104 down.
    for (int i = 0; i < 14; ++i)
        Off(d.text(QString::fromLatin1(hidden[i][0]), kopf, QString::fromLatin1(hidden[i][1]),
            Mm(36 * (i % 5), 100 + 4 * (i / 5), 35, 4)));
    Masked(d.el("R_Erstelldatum"), QStringLiteral("dd.mm.yyyy"));
    Masked(d.el("R_Plandatum"), QStringLiteral("dd.mm.yyyy"));
    // This format is also what the R_RgDatumLang handler parses again to print the month by name,
    // so the mask must stay readable as a date.
    Masked(d.el("R_RgDatumLang"), QStringLiteral("dd.mm.yyyy"));
    Off(Size(d.rich(QStringLiteral("R_Vorspann"), kopf, QStringLiteral("R_VorspannText"), Mm(0, 113, 180, 5)),
        10));
    Off(d.companyText(QStringLiteral("R_Listenkopf"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 130, 6)));
    Off(ShrinkToFit(d.text(QStringLiteral("R_Absenderzeile2"), FormDesigner::companyTable(),
        QStringLiteral("F_AbsenderZeileMahn"), Mm(0, 31, 85, 4))));
    Off(d.label(QStringLiteral("L_Seite_Titel"), QStringLiteral("Seite"), Mm(150, 28, 12, 4)));
    Off(d.sysData(QStringLiteral("QR_Seite_Titel"), SysDataKind::PageNumber, Mm(162, 28, 18, 4)));
    // Element names carry the block number where the # stands.
    const char* const adrFields[][2] = {{"A_Nr#", "A_Nr"}, {"A_Match#", "A_Match"}, {"A_Name#1", "A_Name1"},
        {"A_Name#2", "A_Name2"}, {"A_Name#3", "A_Name3"}, {"A_Strasse#", "A_Strasse"}, {"A_Plz#", "A_Plz"},
        {"A_Ort#", "A_Ort"}, {"A_Telefon#", "A_Telefon"}, {"A_Fax#", "A_Fax"}, {"A_Handy#", "A_Handy"},
        {"A_Email#", "A_Email"}, {"A_WebSite#", "A_Website"}, {"A_Sachbearbeiter#", "A_Sachbearbeiter"}};
    // These tables are opened for a run only if an enabled element reads them. As the elements
    // below start switched off, the addresses are not read unless a spec or layout shows one.
    Table* refs[] = {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get()};
    // Names count blocks from 1 and tables from 0. For block 1, A_Name#1 becomes A_Name21, reads
    // A_Name1 from TabAdrRef1 and stands at 60 across and 129 down (120 + 4.5 * 2).
    for (int block = 0; block < 3; ++block)
        for (int i = 0; i < 14; ++i)
            Off(Size(d.text(QString::fromLatin1(adrFields[i][0])
                                .replace(QLatin1Char('#'), QString::number(block + 1)),
                         refs[block], QString::fromLatin1(adrFields[i][1]),
                         Mm(60 * block, 120 + 4.5 * i, 59, 4.5)),
                10));
    // Headings above the three address columns. They are created empty and take their text from
    // R_AdrZweck0 to R_AdrZweck2 at print time.
    for (int i = 1; i <= 3; ++i)
        Off(d.label(QStringLiteral("A_AdressZweck%1").arg(i), QString(), Mm(60 * (i - 1), 116, 59, 4)));
    d.reserves(11, 17, Mm(0, 186, 25, 4));
    d.reserves(41, 46, Mm(0, 191, 30, 4));

    // Column headings.
    addElements(QStringLiteral("Title"), base);

    // connectEvents() looks this band up by name to leave it out once no lines remain.
    LineBelow(base.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
    Bold(d.label(QStringLiteral("L_Pos"), QStringLiteral("Pos."), Mm(0, 1, 12, 4)));
    Right(Bold(d.label(QStringLiteral("L_Menge"), QStringLiteral("Menge"), Mm(12, 1, 16, 4))));
    Centre(Bold(d.label(QStringLiteral("L_MgEinh"), QStringLiteral("Einheit"), Mm(29, 1, 14, 4))));
    Bold(d.label(QStringLiteral("L_Bezeich"), QStringLiteral("Bezeichnung"), Mm(44, 1, 80, 4)));
    Right(Bold(d.label(QStringLiteral("L_Epreis"), QStringLiteral("Einzelpreis"), Mm(125, 1, 25, 4))));
    Right(Bold(d.label(QStringLiteral("L_Gpreis"), QStringLiteral("Gesamtpreis"), Mm(151, 1, 29, 4))));
    // The rates in this caption and the next are placeholders; setVatCaptions() replaces them with
    // the rates of the document.
    Off(Bold(d.label(QStringLiteral("L_Mwst8"), QStringLiteral("Mwst 7%"), Mm(44, 6, 20, 4))));
    Off(Bold(d.label(QStringLiteral("L_Mwst16"), QStringLiteral("Mwst 16%"), Mm(64, 6, 20, 4))));
    Off(Bold(d.label(QStringLiteral("L_ProvisID"), QStringLiteral("ProvisID"), Mm(84, 6, 20, 4))));
    Off(Bold(d.label(QStringLiteral("L_ProvisName"), QStringLiteral("ProvisName"), Mm(104, 6, 25, 4))));
    Off(Bold(d.label(QStringLiteral("L_ProvisDatum"), QStringLiteral("ProvisDatum"), Mm(129, 6, 25, 4))));
    d.reserves(20, 23, Mm(0, 11, 30, 4));

    // One band per line: the first row shown, the second and third for the layout editor.
    addElements(QStringLiteral("ColumnHeader"), base);

    // base.band() takes the height in millimetres, while addSubDetail() wants report units, so the
    // height goes through Mm(). Both ways give a band of 4.5 mm, and setCurrent() makes the new
    // band take the elements below.
    if (spec().linesInSubDetail)
        base.setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), satz, Mm(0, 0, 0, 4.5).height()));
    else
        base.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
    d.text(QStringLiteral("S_Pos"), satz, QStringLiteral("S_PosNr"), Mm(0, 0, 12, 4));
    Right(Masked(d.text(QStringLiteral("S_Menge"), satz, QStringLiteral("S_Menge"), Mm(12, 0, 16, 4)),
        QStringLiteral("####0.00")));
    Centre(d.text(QStringLiteral("S_Mgeinh"), satz, QStringLiteral("S_MengBez"), Mm(29, 0, 14, 4)));
    // A rich text element, because the stored line text carries its own formatting; the onRichText
    // handler then evens out font and size.
    d.rich(QStringLiteral("S_Bezeichnung"), satz, QStringLiteral("S_Text"), Mm(44, 0, 80, 4));
    Right(d.text(QStringLiteral("S_Epreis"), satz, QStringLiteral("S_EPreis"), Mm(125, 0, 25, 4)));
    Right(d.text(QStringLiteral("S_Netto"), satz, QStringLiteral("S_Netto"), Mm(151, 0, 29, 4)));
    // S_MwstBetrag, S_MwstBetrag8 and S_MwstBetrag16 read the same field. The line rules decide
    // which of the last two shows it, by the line's VAT key. S_Art reads a look-up field the
    // constructor adds to the lines.
    const char* const row2[][2]
        = {{"S_MwstKz", "S_MwstKz"}, {"S_MwstSatz", "S_Mwst"}, {"S_MwstBetrag", "S_MwstBetrag"},
            {"S_Brutto", "S_Brutto"}, {"S_MwstBetrag8", "S_MwstBetrag"}, {"S_MwstBetrag16", "S_MwstBetrag"},
            {"S_Art", "PosartText"}, {"PosartKz", "S_PosArt"}, {"S_Kurztext", "S_Kurztext"}};
    const double row2x[] = {44, 52, 66, 86, 106, 126, 146, 166, 44};
    // The first eight share the second row. The ninth, S_Kurztext, goes to the third row at 10, 60
    // wide from 44 to 104, which leaves the space from 106 on for the elements of row3.
    for (int i = 0; i < 9; ++i)
        Off(d.text(QString::fromLatin1(row2[i][0]), satz, QString::fromLatin1(row2[i][1]),
            Mm(row2x[i], i < 8 ? 5 : 10, i < 8 ? 19 : 60, 4)));
    Masked(d.el("S_MwstSatz"), QStringLiteral("####0.00"));
    Centre(d.el("S_MwstBetrag"));
    const char* const row3[][2] = {{"S_ProvisID", "S_ProvisID"}, {"S_ProvisName", "ProvisName"},
        {"S_ErfassDatum", "S_ProvisDate"}, {"S_Kostenart", "S_ErloesKonto"}, {"S_ArtLeistNr", "S_SrcNr"}};
    // Steps of 15 with a width of 14 leave a gap of 1; the last element starts at 166 and ends at
    // 180, the right edge of the other columns.
    for (int i = 0; i < 5; ++i)
        Off(d.text(QString::fromLatin1(row3[i][0]), satz, QString::fromLatin1(row3[i][1]),
            Mm(106 + 15 * i, 10, 14, 4)));
    Masked(d.el("S_ErfassDatum"), QStringLiteral("dd.mm.yyyy"));
    d.reserves(30, 33, Mm(0, 15, 30, 4));

    // Totals, payment terms, foot text.
    addElements(QStringLiteral("Lines"), base);

    // With a sub-detail the totals band has another name, which layout files for such forms must
    // use. The band is 43 high, so the switched-off elements from 44 down lie outside it by
    // default.
    base.band(spec().linesInSubDetail ? QStringLiteral("QRBand2") : QStringLiteral("SummaryBand1"),
        BandType::Summary, 43);
    // Net sum; one line per VAT key in use (rate, net amount, tax: full rate, reduced rate, tax
    // free), the VAT of all lines where more than one rate is in use, gross sum.
    d.label(QStringLiteral("L_SummeNetto"), QStringLiteral("Nettosumme:"), Mm(100, 2, 45, 4));
    Right(d.text(QStringLiteral("R_SummeNetto"), kopf, QStringLiteral("R_Netto"), Mm(145, 2, 35, 4)));
    // The order on paper differs from the key numbers: key 1 stands at 7, key 2 at 12 and key 0 at
    // 17. Names and fields use the key, only the position uses the row.
    const int keyLines[] = {1, 2, 0};
    for (int row = 0; row < 3; ++row) {
        const int key = keyLines[row];
        const double top = 7 + 5 * row;
        // The rate of the key takes the place of "#".
        d.label(
            QStringLiteral("L_MwstSatz%1").arg(key), QStringLiteral("zzgl. # Mwst auf"), Mm(80, top, 40, 4));
        Right(d.text(QStringLiteral("R_Netto%1").arg(key), kopf, QStringLiteral("R_Netto%1").arg(key),
            Mm(120, top, 25, 4)));
        Right(d.text(QStringLiteral("R_Mwst%1").arg(key), kopf, QStringLiteral("R_Mwst%1").arg(key),
            Mm(145, top, 35, 4)));
    }
    // The rate is a placeholder. setVatCaptions() puts in the rates found on the lines, unless the
    // spec gives a fixed caption.
    d.label(QStringLiteral("L_SummeMwst"), QStringLiteral("zzgl. 16 % Mwst"), Mm(100, 22, 45, 4));
    Right(d.text(QStringLiteral("R_SummeMwst"), kopf, QStringLiteral("R_Mwst"), Mm(145, 22, 35, 4)));
    d.label(QStringLiteral("L_SummeBrutto"), QStringLiteral("Bruttosumme:"), Mm(100, 27, 45, 4));
    Right(d.text(QStringLiteral("R_SummeBrutto"), kopf, QStringLiteral("R_Brutto"), Mm(145, 27, 35, 4)));
    // The members are set directly, so the result is tested first: a form may leave this element
    // out.
    if (ReportElement* terms
        = d.text(QStringLiteral("R_Zahlungsbed"), kopf, QStringLiteral("R_ZahlBed"), Mm(0, 33, 180, 4))) {
        // The terms may be longer than one row once they are expanded, so the text wraps and the
        // element grows with it.
        terms->wordWrap = true;
        terms->autoStretch = true;
    }
    Size(d.rich(QStringLiteral("R_Fusszeile"), kopf, QStringLiteral("R_FussText"), Mm(0, 38, 180, 5)), 10);
    // Room up to the rate lines for a caption with its rate ("Summe Mwst 19,0%").
    Off(d.label(QStringLiteral("L_Mwst8Summe"), QStringLiteral("Mwst 8 Summe"), Mm(46, 12, 33, 4)));
    // Stands level with the line of key 1 and the element above level with key 2, matching the
    // rates setVatCaptions() gives them. Both end at 79, just before the rate lines begin at 80.
    Off(d.label(QStringLiteral("L_Mwst16Summe"), QStringLiteral("Mwst 16 Summe"), Mm(46, 7, 33, 4)));
    Off(d.label(QStringLiteral("L_Mwst8_2"), QStringLiteral("Mwst 8%"), Mm(0, 12, 20, 4)));
    Off(d.label(QStringLiteral("L_Mwst16_2"), QStringLiteral("Mwst 16%"), Mm(0, 7, 20, 4)));
    // Single values of the payment terms, for layouts that build their own wording instead of
    // printing R_Zahlungsbed.
    const char* const terms2[][2] = {{"R_SkontoTage1", "R_ZahlBedTage"}, {"R_SkontoProz1", "R_ZahlBedSkonto"},
        {"R_SkontoTage2", "R_ZahlBedTage2"}, {"R_SkontoProz2", "R_ZahlBedSkonto2"},
        {"R_NettoZahltage", "R_ZahlBedNettoTage"}, {"R_Faelligdatum", "R_FaelligDatum"},
        {"R_Positionen1", "R_Anzpos"}};
    for (int i = 0; i < 7; ++i)
        Off(d.text(QString::fromLatin1(terms2[i][0]), kopf, QString::fromLatin1(terms2[i][1]),
            Mm(25 * i, 44, 24, 4)));
    Masked(d.el("R_Faelligdatum"), QStringLiteral("dd.mm.yyyy"));
    Off(Size(
        d.rich(QStringLiteral("R_Nachspann"), kopf, QStringLiteral("R_NachspannText"), Mm(0, 49, 180, 5)),
        10));
    Off(d.label(QStringLiteral("L_Seite_Fuss"), QStringLiteral("Seite"), Mm(150, 55, 12, 4)));
    Off(d.sysData(QStringLiteral("QR_Seite_Fuss"), SysDataKind::PageNumber, Mm(162, 55, 18, 4)));
    d.reserves(26, 29, Mm(0, 55, 30, 4));

    // Letter footer on every page.
    addElements(QStringLiteral("Summary"), base);

    base.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 20);
    d.companyText(QStringLiteral("R_Firmenfuss"), QStringLiteral("F_REBrieffussRg"), Mm(0, 6, 180, 14));
    // Takes the same rectangle as R_Firmenfuss, so a layout should show only one of the two, or
    // they print over each other.
    Off(d.companyText(QStringLiteral("R_Listenfuss"), QStringLiteral("F_REBrieffussKA"), Mm(0, 6, 180, 14)));
    Off(d.label(QStringLiteral("L_Uebertrag0"), QStringLiteral("Übertrag"), Mm(115, 1, 25, 4)));
    // Shows the same running sum as lb_Uebertrag. If the lines printed so far come to 150.35 when
    // a page ends, that amount stands at its foot and again at the head of the next page, since no
    // line prints in between.
    Off(Right(d.label(QStringLiteral("lb_Uebertrag0"), QString(), Mm(140, 1, 40, 4))));
    addElements(QStringLiteral("PageFooter"), base);
}
