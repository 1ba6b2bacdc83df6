/*
 * Prints or previews one invoice with its lines, totals and payment terms. PrintRechnungReport
 * sets the run flags and calls RunReport, which opens the header and line tables of the chosen
 * source, finds the header by its R_ID, sets the captions and then outputs the form. The
 * constructor links the lines and the three address tables to the header table, so locating the
 * header selects their rows too. While lines print, the detail band keeps the kind of the current
 * line in CurrentPosArt, and the element handlers read it to decide what to blank, replace or
 * emphasise.
 */
#include "printforms/QRRechnung.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaTexts.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Globals.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "printforms/PrintFormShellHooks.h"
#include "printforms/ReportFormDesign.h"
#include "printforms/ReportFormFrame.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace
{

bool RechnungBusy = false;

const QString kMask = QStringLiteral("*****");

// Compares against a small margin because the amounts are doubles: 0.0004 and -0.0004 count as
// zero, one cent (0.01) does not.
bool IsZero(double v)
{
    return std::fabs(v) < 0.001;
}

QString RateCaption(double rate)
{
    return FloatToStrLocal(1, 1, rate) + QStringLiteral(" %");
}

} // namespace

// Order matters here: the tables are linked and get their lookup fields first, then design()
// builds the form, and connectEvents() comes last because it looks up bands and elements by name.
TQR_Rechnung::TQR_Rechnung()
    : Report(QStringLiteral("QR_Rechnung"))
    , TabRgKopf(std::make_unique<Table>())
    , TabRgSatz(std::make_unique<Table>())
    , TabAdrRef0(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
    , TabAdrRef1(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
    , TabAdrRef2(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
{
    title = QStringLiteral("Druck Rechnungen");
    leftMargin = 20;
    topMargin = 10;
    rightMargin = 10;
    bottomMargin = 10;
    firstPageHeader = false;
    lastPageFooter = true;
    dataSet = TabRgSatz.get();

    TabRgKopf->setObjectName(QStringLiteral("TabRgKopf"));
    TabRgSatz->setObjectName(QStringLiteral("TabRgSatz"));
    TabRgSatz->setIndexName(QStringLiteral("S_IRef"));
    TabRgSatz->setMasterFields(QStringLiteral("R_ID"));
    // With this link the line table holds only the lines of the current header, so no code here
    // filters the lines by invoice.
    TabRgSatz->setMasterSource(TabRgKopf.get());
    int n = 0;
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get()}) {
        t->setObjectName(QStringLiteral("TabAdrRef%1").arg(n));
        t->setReadOnly(true);
        // The counter goes up only here, after the object name has used it, so table and field
        // share one number: TabAdrRef0 follows R_AnrID0 and TabAdrRef2 follows R_AnrID2.
        t->setMasterFields(QStringLiteral("R_AnrID%1").arg(n++));
        t->setMasterSource(TabRgKopf.get());
    }
    // Without a data module the form is still built, just without the two lookup fields.
    if (DataModule1) {
        TabRgSatz->addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
            DataModule1->TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
        TabRgSatz->addLookupField(QStringLiteral("ProvisName"), ftString, 40, QStringLiteral("S_ProvisID"),
            DataModule1->TabPersonal, QStringLiteral("P_ID"), QStringLiteral("P_Match"));
    }
    design();
    connectEvents();
}

TQR_Rechnung::~TQR_Rechnung() = default;

// Reads the row the line table stands on, with 0 for a missing kind. The print handlers use the
// copy in CurrentPosArt instead; only code that walks the table itself calls this directly.
int TQR_Rechnung::lineKind() const
{
    return FieldAsIntDef(TabRgSatz.get(), QStringLiteral("S_PosArt"), 0);
}

double TQR_Rechnung::lineValue(const char* field) const
{
    return FieldAsFloatDef(TabRgSatz.get(), QString::fromLatin1(field), 0);
}

// Sets both styles on each call, on or off, because the element and its font are reused from line
// to line. A handler that left this out would let a bold subtotal make the next line bold too.
void TQR_Rechnung::setLineFontStyle(ReportElement& e) const
{
    e.font.setStyle(fsBold, CurrentPosArt == PosArtZwischensumme);
    e.font.setStyle(fsItalic, CurrentPosArt == PosArtAlternativ || CurrentPosArt == PosArtBedarf);
}

void TQR_Rechnung::connectEvents()
{
    // Starts each pass from zero, so that a second pass over the same form does not add to the
    // carry-over of the first.
    beforePrint = [this](Report&) {
        PageCounter = 0;
        CarryOverSum = 0;
        CurrentPosArt = 0;
    };
    onEndPage = [this](Report&) { ++PageCounter; };

    // A last page that holds only the totals has no column headings.
    band(QStringLiteral("QRBand1"))->beforePrint
        = [this](ReportBand&, bool& print) { print = !TabRgSatz->eof(); };

    ReportBand* detail = band(QStringLiteral("DetailBand1"));
    detail->beforePrint = [this](ReportBand&, bool& print) {
        if (TabRgSatz->isEmpty()) {
            print = false;
            return;
        }
        // Has to be set before the elements of the band print, since their handlers test this
        // member and not the table. It also stays valid for afterPrint below.
        CurrentPosArt = lineKind();
        // A subtotal line has nothing to show when the layout hides both the net and the gross
        // column, so it is dropped as a whole. Other kinds keep the print value they came with.
        if (CurrentPosArt == PosArtZwischensumme)
            print
                = element(QStringLiteral("S_Netto"))->enabled || element(QStringLiteral("S_Brutto"))->enabled;
    };
    // The carry-over adds the stored net amounts of the normal lines, whatever the layout shows.
    detail->afterPrint = [this](ReportBand&, bool printed) {
        // A line that was held back must neither count in the carry-over nor force a page break.
        if (!printed)
            return;
        // Rounding after each addition keeps binary remainders from building up over a long
        // invoice. Normal lines of 100.10 and 50.25 give 150.35; a subtotal or alternative line
        // between them leaves the sum as it is.
        if (CurrentPosArt == PosArtNormal)
            CarryOverSum = RoundMoney(CarryOverSum + lineValue("S_Netto"));
        // The break is made after the line itself has printed, so the following line is the first
        // one on the new page.
        if (CurrentPosArt == PosArtNeueSeite)
            newPage();
    };

    // Shared by the columns that mean nothing on text, subtotal and page-break lines. The style is
    // set even when the text is cleared, so that the font does not keep the state of an earlier
    // line.
    auto blankFor345 = [this](ReportElement& e, QString& text) {
        if (CurrentPosArt == PosArtText || CurrentPosArt == PosArtZwischensumme
            || CurrentPosArt == PosArtNeueSeite)
            text.clear();
        setLineFontStyle(e);
    };
    for (const char* name : {"S_Mgeinh", "S_MwstKz", "S_MwstSatz", "S_Art", "S_ProvisID", "S_ProvisName",
             "S_ErfassDatum", "S_Kostenart", "S_ArtLeistNr"})
        element(QString::fromLatin1(name))->onPrint = blankFor345;
    element(QStringLiteral("S_Pos"))->onPrint = [this](ReportElement& e, QString& text) {
        if (CurrentPosArt == PosArtText || CurrentPosArt == PosArtZwischensumme
            || CurrentPosArt == PosArtNeueSeite)
            text.clear();
        else
            text = PosNrDisplayText(text);
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_Menge"))->onPrint = [this](ReportElement& e, QString& text) {
        // A zero quantity is left blank on any kind of line; the three kinds without a quantity
        // stay blank even if the row holds a number.
        if (IsZero(lineValue("S_Menge")) || CurrentPosArt == PosArtText
            || CurrentPosArt == PosArtZwischensumme || CurrentPosArt == PosArtNeueSeite)
            text.clear();
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_Epreis"))->onPrint = [this](ReportElement& e, QString& text) {
        if (IsZero(lineValue("S_EPreis")))
            text.clear();
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_Netto"))->onPrint = [this](ReportElement& e, QString& text) {
        // SuppressNet does not reach subtotals: with the flag set, the single amounts vanish but
        // the subtotal still shows its sum. The gross and VAT columns follow the same rule with
        // their own flags.
        if (IsZero(lineValue("S_Netto")) || (SuppressNet && CurrentPosArt != PosArtZwischensumme))
            text.clear();
        // These replacements come after the blanking on purpose, so an alternative or on-demand
        // line shows its configured text even when its amount is zero or suppressed. If no text is
        // configured, the result of the blanking stands.
        if (CurrentPosArt == PosArtAlternativ && !PartoptTexts[6].isEmpty())
            text = PartoptTexts[6];
        if (CurrentPosArt == PosArtBedarf && !PartoptTexts[5].isEmpty())
            text = PartoptTexts[5];
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_Brutto"))->onPrint = [this](ReportElement& e, QString& text) {
        if (IsZero(lineValue("S_Brutto")) || (SuppressGross && CurrentPosArt != PosArtZwischensumme))
            text.clear();
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_MwstBetrag"))->onPrint = [this](ReportElement& e, QString& text) {
        if (IsZero(lineValue("S_MwstBetrag")) || (SuppressVat && CurrentPosArt != PosArtZwischensumme))
            text.clear();
        setLineFontStyle(e);
    };
    // The VAT amount in the column of its key: full rate (the default key) or reduced rate.
    auto vatColumn = [this](bool defaultKey) {
        return [this, defaultKey](ReportElement& e, QString& text) {
            // The line belongs to this column when "has the default key" equals defaultKey. With
            // the default key the comparison gives true for the first column and false for the
            // second; every other key, including a missing one read as 0, gives the reverse unless
            // it equals the default.
            const bool ownKey
                = (FieldAsIntDef(TabRgSatz.get(), QStringLiteral("S_MwstKz"), 0) == DefaultMwstKz)
                == defaultKey;
            if (!ownKey || CurrentPosArt == PosArtText || CurrentPosArt == PosArtNeueSeite
                || IsZero(lineValue("S_MwstBetrag")) || (SuppressVat && CurrentPosArt != PosArtZwischensumme))
                text.clear();
            setLineFontStyle(e);
        };
    };
    element(QStringLiteral("S_MwstBetrag16"))->onPrint = vatColumn(true);
    element(QStringLiteral("S_MwstBetrag8"))->onPrint = vatColumn(false);
    element(QStringLiteral("PosartKz"))->onPrint = [this](ReportElement& e, QString& text) {
        // The range check guards the array index: kinds 0 to 4 have a short text here, any other
        // kind prints nothing. Entries 5 and 6 of the same array serve the net column above.
        text = CurrentPosArt >= 0 && CurrentPosArt <= 4 ? PartoptTexts[size_t(CurrentPosArt)] : QString();
        setLineFontStyle(e);
    };
    element(QStringLiteral("S_Kurztext"))->onPrint
        = [this](ReportElement& e, QString&) { setLineFontStyle(e); };
    // "@" in a line text prints as two blanks; the stored text stays as it is.
    element(QStringLiteral("S_Bezeichnung"))->onPrint
        = [](ReportElement&, QString& text) { text = AtSignsToBlanks(text); };

    for (const char* name : {"R_RgNr1", "R_RgNr2", "R_Rechnungsjahr"})
        element(QString::fromLatin1(name))->onPrint = [this](ReportElement&, QString& text) {
            if (MaskDocNumber)
                text = kMask;
        };
    auto carryOver = [this](ReportElement&, QString& text) {
        // The amount is read while the element prints, so it covers the lines printed up to that
        // moment. Once the end of the data is reached there is nothing left to carry, and amount
        // and label both stay empty.
        text = reachedEnd() ? QString() : MoneyToStr(1, CarryOverSum);
    };
    element(QStringLiteral("lb_Uebertrag"))->onPrint = carryOver;
    element(QStringLiteral("lb_Uebertrag0"))->onPrint = carryOver;
    element(QStringLiteral("L_Uebertrag0"))->onPrint = [this](ReportElement&, QString& text) {
        if (reachedEnd())
            text.clear();
    };
    element(QStringLiteral("R_Zahlungsbed"))->onPrint = [this](ReportElement&, QString& text) {
        // The expansion is optional; when no hook is set, the stored payment terms print
        // unchanged.
        if (!PrintFormShell().ExpandZahlBedText.isSet())
            return;
        Table* k = TabRgKopf.get();
        text = PrintFormShell().ExpandZahlBedText(text, FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage"), 0),
            FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage2"), 0),
            FieldAsDateDef(k, QStringLiteral("R_DatumDruck"), NoDate),
            FieldAsFloatDef(k, QStringLiteral("R_Brutto"), 0),
            FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto"), 0),
            FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto2"), 0));
    };
    element(QStringLiteral("R_RgDatumLang"))->onPrint = [](ReportElement&, QString& text) {
        // Turns the short date into one with the German month name, whatever the system language:
        // 5 March 2024 becomes "05.März.2024". Text that gives no valid date is left as it is.
        const QDate date = DateFromDateValue(TextToDate(text));
        if (date.isValid())
            text = QStringLiteral("%1.%2.%3")
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(QLocale(QLocale::German).monthName(date.month()))
                       .arg(date.year());
    };
    for (int i = 1; i <= 3; ++i)
        element(QStringLiteral("A_AdressZweck%1").arg(i))->onPrint
            = [this, i](ReportElement&, QString& text) {
                  // The elements count from 1 but the header fields from 0, so A_AdressZweck1
                  // shows R_AdrZweck0. The index is captured by value because the handler runs
                  // long after the loop has ended.
                  text = FieldAsStrDef(TabRgKopf.get(), QStringLiteral("R_AdrZweck%1").arg(i - 1), QString());
              };
}

// Bands are skipped before the cast, as only the remaining components are treated as
// ReportElement. Elements the layout has switched off do not count, so a hidden address field does
// not cause its table to be opened.
bool TQR_Rechnung::anyShownElementOn(const Table* table) const
{
    for (const ReportComponent* c : components())
        if (!c->isBand() && c->enabled && static_cast<const ReportElement*>(c)->dataSet == table)
            return true;
    return false;
}

void TQR_Rechnung::openDocumentTables()
{
    // Everything is closed before the database and table names change, the dependent tables ahead
    // of the header they are linked to.
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get(), TabRgSatz.get(), TabRgKopf.get()})
        t->close();
    TabRgKopf->setDatabaseName(ReportDatabaseName);
    TabRgSatz->setDatabaseName(ReportDatabaseName);
    // Header and lines must come from the same source, so each case sets both names. An unlisted
    // kind falls back to the ordinary invoice tables.
    switch (ReportSourceKind) {
    case ReportSourceOpenItems:
        TabRgKopf->setTableName(DataModule1->TabOposten->tableName());
        TabRgSatz->setTableName(DataModule1->TabOPSatz->tableName());
        break;
    case ReportSourceTemplates:
        TabRgKopf->setTableName(QStringLiteral("Rgvkopf.db"));
        TabRgSatz->setTableName(QStringLiteral("Rgvsatz.db"));
        break;
    default:
        TabRgKopf->setTableName(DataModule1->TabRechKopf->tableName());
        TabRgSatz->setTableName(DataModule1->TabRechSatz->tableName());
        break;
    }
    TabRgKopf->open();
    TabRgSatz->open();
    // The extra addresses are read only when the layout shows one of their fields.
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get()})
        if (anyShownElementOn(t))
            t->open();
    // Takes the suppress flags from the layout file, replacing the false values the entry has set.
    // It has to happen before output, because the column handlers read the flags for each line.
    ReadSuppressFlags(ReportLayoutFile, SuppressNet, SuppressGross, SuppressVat);
}

void TQR_Rechnung::setVatCaptions()
{
    double rate0 = 0;
    double rate1 = 0;
    double rate2 = 0;
    // Needs the header table to stand on the invoice already. The 8 and 16 in the element names
    // are only names; the captions show the rates returned for this document.
    GetDocMwstRates(*TabRgKopf, rate0, rate1, rate2);
    for (const char* name : {"L_Mwst8", "L_Mwst8_2", "L_Mwst8Summe"})
        element(QString::fromLatin1(name))->caption = RateCaption(rate2);
    for (const char* name : {"L_Mwst16", "L_Mwst16_2", "L_Mwst16Summe"})
        element(QString::fromLatin1(name))->caption = RateCaption(rate1);

    // The total's caption names the rates the lines were charged with, not a fixed rate.
    QList<double> rates;
    for (TabRgSatz->first(); !TabRgSatz->eof(); TabRgSatz->next()) {
        if (lineKind() != PosArtNormal || IsZero(lineValue("S_MwstBetrag")))
            continue;
        // Rounding to two decimals makes nearly equal rates count as one: 19.004 becomes 1900.4,
        // then 1900, then 19. Lines with rates 19, 7 and 19 thus give the list 19, 7, which
        // sorting turns into 7, 19.
        const double rate = std::round(lineValue("S_Mwst") * 100) / 100;
        if (!rates.contains(rate))
            rates << rate;
    }
    std::sort(rates.begin(), rates.end());
    QStringList captions;
    for (const double r : rates)
        captions << RateCaption(r);
    // If no normal line carries VAT, the caption names a rate of zero instead of leaving a gap.
    element(QStringLiteral("L_SummeMwst"))->caption
        = QStringLiteral("zzgl. %1 Mwst")
              .arg(captions.isEmpty() ? RateCaption(0) : captions.join(QStringLiteral(" / ")));
}

void TQR_Rechnung::applyCopyMark()
{
    ReportElement* kopie = element(QStringLiteral("L_Kopie"));
    // The mark can only be switched off here, never on against the layout. It also needs the
    // global switch and a print count above 0, so a first print with R_Drucke at 0 or missing
    // carries no mark.
    kopie->enabled = kopie->enabled && CopyMarkSwitchOn()
        && FieldAsIntDef(TabRgKopf.get(), QStringLiteral("R_Drucke"), 0) > 0;
}

void TQR_Rechnung::RunReport(int rId, bool preview)
{
    // Created before the tables are opened, so that it also covers the early return for an unknown
    // invoice.
    CloseTablesGuard closing(
        {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get(), TabRgKopf.get(), TabRgSatz.get()});
    openDocumentTables();
    if (!TabRgKopf->locate(QStringLiteral("R_ID"), rId))
        return;
    ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
    // Runs only after the header has been located, because the lines and their rates depend on the
    // current header row.
    setVatCaptions();
    applyCopyMark();
    CarryOverSum = 0;
    PageCounter = 0;
    OutputReportForm(*this, preview);
}

void PrintRechnungReport(int rId, bool maskNumber, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_Rechnung>(RechnungBusy, layoutFile, [&](TQR_Rechnung& report) {
        // The flags are set before RunReport because the handlers read them during output. The
        // mask affects the printed text only, not the stored number.
        report.MaskDocNumber = maskNumber;
        report.SuppressNet = false;
        report.SuppressGross = false;
        report.SuppressVat = false;
        report.ReportLayoutFile = layoutFile;
        report.RunReport(rId, preview);
    });
}
