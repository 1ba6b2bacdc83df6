/*
 * Prints the lines of one quotation in two layouts through a single class, TQRKalk, whose KalkKind
 * picks the layout. The constructor prepares the line table, creates the elements and attaches the
 * handlers; RunReport() then filters the table to the quotation and prints. During printing the
 * detail band notes the kind of the current line in CurrentPosArt, and the element handlers use it
 * to blank, style or add up values. The totals therefore grow as lines print, and the summary band
 * reads them at the end.
 */
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/sales/CalcReports.h"

#include <QDateTime>

#include <cmath>
#include <optional>

// The calculation sheet (39000, landscape) and the bill of quantities (39500, portrait) of one
// quotation. Both share the element names; the bill of quantities switches the execution, price
// and time columns off. Sums come from the stored line values, never from printed text, and
// printing writes nothing to the lines.

namespace
{

// The values 0 and 1 also serve as index into the busy flags in RunKalk(), so a further kind needs
// a larger array there.
enum class KalkKind { Sheet, BillOfQuantities };

// Rounds to the nearest minute, halves away from zero: 12.5 gives 13.
int WholeMinutes(double minutes)
{
    return int(std::lround(minutes));
}

// What a sum element does, in the order of the old designs' tags.
enum class SumRole { PerExecution, PerInterval, TotalExecution, TotalInterval, PlainTime };

class TQRKalk : public Report
{
public:
    // Works without a data module too: the look-up fields are then not added and the header
    // elements get no table. The look-ups must be added before design(), which binds columns to
    // IntervallText and PosartText, and design() must run before connectEvents(), which finds
    // elements by name.
    explicit TQRKalk(KalkKind kind)
        : Report(kind == KalkKind::Sheet ? QStringLiteral("QRKalk01") : QStringLiteral("QRKalk02"))
        , TabList(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("AngSatz.DB")))
        , kind_(kind)
    {
        title = kind == KalkKind::Sheet ? QStringLiteral("Druck Kalkulationsblatt quer")
                                        : QStringLiteral("Druck Leistungsverzeichnis");
        orientation = kind == KalkKind::Sheet ? QPageLayout::Landscape : QPageLayout::Portrait;
        dataSet = TabList.get();
        SetUpFormTable(*TabList, {"TabList", "S_IRef"});
        if (DataModule1) {
            TabList->addLookupField(QStringLiteral("IntervallText"), ftString, 40,
                QStringLiteral("S_Intervall"), DataModule1->TabCalcIV, QStringLiteral("CI_ID"),
                QStringLiteral("CI_Text"));
            TabList->addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
                DataModule1->TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
        }
        design();
        connectEvents();
    }

    std::unique_ptr<Table> TabList;

    // Per pass: the minute and price totals of the normal lines, the kind of the current line.
    int MinutesExecution = 0;
    // Sum of S_IntervallZeit, as MinutesExecution is of S_Gesamtzeit, both from values rounded to
    // whole minutes.
    int MinutesInterval = 0;
    // Sum of S_GesamtPreis, each value passed through RoundMoney before it is added.
    double PriceExecution = 0;
    double PriceInterval = 0;
    // Set by the detail band before its elements print. The handlers rely on it and do not read
    // S_PosArt themselves.
    int CurrentPosArt = 0;

    // Only the lines are selected here, by S_Ref equal to rId. Surcharge, instalments and duration
    // come from the current record of DataModule1->TabAngKopf, which this method does not move, so
    // the caller must have it on the same quotation.
    void RunReport(int rId, const QString& titleText, const QString& numberText, bool preview)
    {
        CloseTablesGuard closing({TabList.get()});
        resetTotals();
        TabList->setFilter(QStringLiteral("S_Ref=") + QString::number(rId));
        TabList->setFiltered(true);
        // The look-ups read the data module's interval and position-kind tables.
        if (DataModule1) {
            // Tables already open are left as they are. Those opened here stay open afterwards,
            // since the guard above covers TabList alone.
            for (Table* t : {DataModule1->TabCalcIV, DataModule1->TabPosArt})
                if (!t->isActive())
                    t->open();
        }
        TabList->open();
        element(QStringLiteral("L_Titel2"))->caption = titleText;
        element(QStringLiteral("L_Kalkulation"))->caption
            = QStringLiteral("Kalkulation ") + QString::number(rId);
        element(QStringLiteral("L_Angebot"))->caption = QStringLiteral("Angebot ") + numberText;
        OutputReportForm(*this, preview);
    }

private:
    // Called from RunReport() and again at the start of each pass, so both begin with the same
    // state.
    void resetTotals()
    {
        MinutesExecution = MinutesInterval = 0;
        PriceExecution = PriceInterval = 0;
        CurrentPosArt = 0;
    }

    bool sheet() const { return kind_ == KalkKind::Sheet; }

    // Kinds whose lines carry no quantities or units of their own: text, subtotal and page break.
    // unitRule() empties its elements on them.
    bool blankKind() const
    {
        return CurrentPosArt == PosArtText || CurrentPosArt == PosArtZwischensumme
            || CurrentPosArt == PosArtNeueSeite;
    }

    // Sets the style in both directions. The element's font persists from line to line, so without
    // the false case every line after an alternative one would stay italic.
    void setLineFontStyle(ReportElement& e) const
    {
        e.font.setStyle(fsItalic, CurrentPosArt == PosArtAlternativ || CurrentPosArt == PosArtBedarf);
    }

    // Reads from the current line, with 0 as the fallback value.
    double lineValue(const QString& field) const { return FieldAsFloatDef(TabList.get(), field, 0); }

    // Reads from the quotation header; gives 0 when there is no data module.
    static double headerValue(const QString& field)
    {
        return DataModule1 ? FieldAsFloatDef(DataModule1->TabAngKopf, field, 0) : 0.0;
    }

    // A sum element's value: the line's field, counted into its total on a normal line, or a total;
    // none on a text line, which prints only its text (the totals print whatever the last line was).
    template <typename T>
    std::optional<T> sumValue(SumRole role, const QString& executionField, const QString& intervalField,
        T (*read)(double), T& executionTotal, T& intervalTotal)
    {
        // The two Per... roles read a field of the current line, the two Total... roles read what
        // has been collected so far.
        const bool line = role == SumRole::PerExecution || role == SumRole::PerInterval;
        // Leaves before any total is touched. An empty optional differs from 0: the handlers print
        // nothing for it, whereas 0 would print as an amount.
        if (line && CurrentPosArt == PosArtText)
            return std::nullopt;
        const bool execution = role == SumRole::PerExecution || role == SumRole::TotalExecution;
        T& total = execution ? executionTotal : intervalTotal;
        // The total goes through read() as well, which brings it to type T and, for prices, rounds
        // off what repeated floating-point addition leaves behind.
        if (!line)
            return read(total);
        // Rounding comes before adding, so the total matches the printed lines: 12.5 and 7.5
        // minutes print as 13 and 8 and add up to 21, not 20.
        const T value = read(lineValue(execution ? executionField : intervalField));
        // Alternative and on-demand lines print their value without being counted. As the adding
        // happens while an element prints, each total may have only one element with a Per...
        // role; a second one would count every line twice.
        if (CurrentPosArt == PosArtNormal)
            total += value;
        return value;
    }

    void design();
    void connectEvents();
    void unitRule(const QString& name);
    void timeRule(const QString& name, SumRole role);
    void priceRule(const QString& name, SumRole role);

    KalkKind kind_;
};

void TQRKalk::design()
{
    FormDesigner d(*this);
    Table* list = TabList.get();
    // Null without a data module; the header elements are then created without a table so that
    // their names still exist.
    Table* kopf = DataModule1 ? DataModule1->TabAngKopf : nullptr;
    const bool wide = sheet();
    // Width in mm between the margins. On the sheet it equals the right edge of the last column,
    // 253 + 14 = 267.
    const double pageWidth = wide ? 267 : 180;

    if (wide) {
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16);
        Centre(Size(d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"),
                        Mm(0, 0, pageWidth, 15)),
            13));
    } else {
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 26);
        d.companyText(
            QStringLiteral("F_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, pageWidth, 25));
    }

    d.band(QStringLiteral("TitleBand1"), BandType::Title, 24);
    Bold(Size(d.label(QStringLiteral("L_Titel"),
                  wide ? QStringLiteral("Kalkulationsblatt") : QStringLiteral("Leistungsverzeichnis"),
                  Mm(0, 1, 70, 6)),
        12));
    d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(pageWidth - 60, 2, 14, 4));
    d.label(QStringLiteral("U_Date"), QString(), Mm(pageWidth - 46, 2, 46, 4));
    d.label(QStringLiteral("L_Titel2"), QString(), Mm(0, 8, 120, 4));
    d.label(QStringLiteral("L_Kalkulation"), QString(), Mm(0, 13, 50, 4));
    d.label(QStringLiteral("L_Angebot"), QString(), Mm(0, 18, 50, 4));
    // Left edge of the header block. Labels take 40 mm and values the next 25, so values end at
    // 215 mm on the sheet and at 165 mm on the bill, inside both page widths.
    const double x = wide ? 150 : 100;
    d.label(QStringLiteral("L_Aufschlag"), QStringLiteral("Kalkulationsaufschlag"), Mm(x, 8, 40, 4));
    Right(Masked(
        d.text(QStringLiteral("K_Aufschlag"), kopf, QStringLiteral("R_CalcAufschlag"), Mm(x + 40, 8, 25, 4)),
        QStringLiteral("###0.00 %")));
    d.label(QStringLiteral("L_Raten"), QStringLiteral("Raten"), Mm(x, 13, 40, 4));
    Right(
        Masked(d.text(QStringLiteral("K_Raten"), kopf, QStringLiteral("R_CalcRaten"), Mm(x + 40, 13, 25, 4)),
            QStringLiteral("##0")));
    d.label(QStringLiteral("L_Einsatzdauer"), QStringLiteral("Einsatzdauer"), Mm(x, 18, 40, 4));
    Right(d.text(
        QStringLiteral("K_Einsatzdauer"), kopf, QStringLiteral("R_CalczeitEinsatz"), Mm(x + 40, 18, 25, 4)));

    // Columns: heading, its caption, line element, field, landscape place, right-aligned, shown where.
    struct Column {
        const char* label;
        const char* caption;
        const char* text;
        const char* field;
        double left;
        double width;
        bool right;
        bool onSheet;
        bool onBill;
    };
    // The order counts: the n-th entry takes the n-th row of billPlaces on the bill. Both arrays
    // have 14 entries, and a column added to or moved in one must be added or moved in the other.
    // L_Kurztext, the last, thus lands at 25 mm with a width of 30, just before the quotation text
    // at 56 mm.
    const Column sheetColumns[] = {
        {"L_PosNr", "Pos.Nr.", "K_PosNr", "S_PosNr", 0, 12, false, true, true},
        {"L_PosArt", "Pos-Art", "S_PosArt", "PosartText", 12, 16, false, true, true},
        {"L_AngebotText", "Angebotstext", "K_AngebotText", "S_Text", 29, 56, false, true, true},
        {"L_Einheit", "Einheit", "K_Einheit", "S_MengBez", 86, 13, false, true, true},
        {"L_EinhPreis", "EUR/Einheit", "K_EinhPreis", "S_BasisVkpreis", 100, 18, true, true, true},
        {"L_EinhZeit", "Zeit/Einheit", "K_EinhZeit", "S_BasisMinuten", 119, 18, true, true, true},
        {"L_Menge", "Menge", "K_Menge", "S_Menge", 138, 15, true, true, true},
        {"L_Intervall", "Intervall", "K_Intervalltext", "IntervallText", 154, 28, false, true, true},
        {"L_Einsaetze", "Einsätze", "K_Einsaetze", "S_Einsaetze", 183, 12, true, true, false},
        {"L_Einsatzpreis", "Einsatzpreis", "K_Gesamtpreis", "S_GesamtPreis", 196, 20, true, true, false},
        {"L_Intervallpreis", "Intervallpreis", "K_Intervallpreis", "S_IntervallPreis", 217, 20, true, true,
            false},
        {"L_Einsatzzeit", "Eins.-Zeit", "K_Gesamtzeit", "S_Gesamtzeit", 238, 14, true, true, false},
        {"L_Intervallzeit", "Interv.-Zeit", "K_Intervallzeit", "S_IntervallZeit", 253, 14, true, true, false},
        {"L_Kurztext", "Kurztext", "K_Kurztext", "S_Kurztext", 0, 40, false, false, true},
    };
    // Portrait places of the same columns; those the bill switches off go to the second row.
    const double billPlaces[][2] = {{0, 10}, {10, 14}, {56, 50}, {107, 11}, {119, 15}, {135, 17}, {153, 11},
        {165, 15}, {0, 20}, {20, 20}, {40, 20}, {60, 20}, {80, 20}, {25, 30}};

    ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
    ReportBand* detail = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
    int i = 0;
    for (const Column& c : sheetColumns) {
        double left = c.left;
        double width = c.width;
        double top = 0;
        // A column not meant for this layout is still created, only switched off. Handlers and
        // later lines look elements up by name in both layouts, so none may be missing.
        const bool shown = wide ? c.onSheet : c.onBill;
        if (!wide) {
            left = billPlaces[i][0];
            width = billPlaces[i][1];
        }
        // Puts the switched-off columns in a second row, below the 4.5 mm high line, where they do
        // not cover the others. On the sheet that is the short text alone, on the bill the five
        // columns from L_Einsaetze to L_Intervallzeit.
        if (!shown)
            top = 6;
        ++i;
        d.setCurrent(header);
        // A caption wider than the bill's narrower column prints smaller rather than cut.
        ReportElement* l = ShrinkToFit(Bold(d.label(
            QString::fromLatin1(c.label), QString::fromUtf8(c.caption), Mm(left, 1 + top, width, 4))));
        d.setCurrent(detail);
        // Converting to QByteArray makes this a comparison of characters; two plain char pointers
        // would be compared by address. The quotation text is the one column created as rich text.
        ReportElement* e = QByteArray(c.text) == "K_AngebotText"
            ? d.rich(QString::fromLatin1(c.text), list, QString::fromLatin1(c.field), Mm(left, top, width, 4))
            : d.text(
                QString::fromLatin1(c.text), list, QString::fromLatin1(c.field), Mm(left, top, width, 4));
        if (c.right) {
            Right(l);
            Right(e);
        }
        if (!shown) {
            Off(l);
            Off(e);
        }
    }
    if (!wide)
        element(QStringLiteral("L_EinhPreis"))->caption = QStringLiteral("Preis/Einheit");
    // The longer position kinds ("Zwischensumme") print smaller rather than cut off.
    ShrinkToFit(element(QStringLiteral("S_PosArt")));
    Masked(element(QStringLiteral("K_EinhPreis")), QStringLiteral("0.000"));
    Masked(element(QStringLiteral("K_EinhZeit")), QStringLiteral("###0.00 Min."));
    Masked(element(QStringLiteral("K_Menge")), QStringLiteral("###0.00"));
    Masked(element(QStringLiteral("K_Einsaetze")), QStringLiteral("##0"));
    d.setCurrent(detail);
    Off(d.text(QStringLiteral("S_ArtLeistNr"), list, QStringLiteral("S_SrcNr"), Mm(100, 6, 20, 4)));

    d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 7);
    const QString sumNames[] = {QStringLiteral("L_Summen"), QStringLiteral("QR_SummePreis"),
        QStringLiteral("QRSummePreisInt"), QStringLiteral("QRSummeZeit"), QStringLiteral("QRSummeZeitInt")};
    // Left edges of the label and of the four price and time columns on the sheet, in the order of
    // sumNames. They repeat the values of sheetColumns (196, 217, 238, 253), so each total stands
    // under its column.
    const double sumPlaces[] = {150, 196, 217, 238, 253};
    for (int s = 0; s < 5; ++s) {
        const double left = wide ? sumPlaces[s] : 20.0 * s;
        // The label gets 40 mm, the prices 20 and the times 14, like the columns above them. The
        // bill ignores this and sets five boxes of 20 mm side by side, all switched off.
        const double width = s == 0 ? 40 : (s >= 3 ? 14 : 20);
        ReportElement* e = d.label(sumNames[s], s == 0 ? QStringLiteral("Gesamtsummen") : QString(),
            Mm(left, 2, wide ? width : 20, 4));
        Bold(e);
        if (s > 0)
            Right(e);
        if (!wide)
            Off(e);
    }

    // The bill's footer is higher because it also holds the company's foot text, from 6 to 6 + 14
    // = 20 mm.
    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, wide ? 7 : 20);
    d.pageNumber({.number = "QR_Seite", .left = pageWidth - 30, .top = 1});
    if (!wide)
        d.companyText(
            QStringLiteral("F_Firmenfuss"), QStringLiteral("F_REBrieffussRg"), Mm(0, 6, pageWidth, 14));
}

// Handler for the plain line values: empties them on the blank kinds and otherwise keeps the
// formatted text, except that the position number goes through PosNrDisplayText().
void TQRKalk::unitRule(const QString& name)
{
    const bool posNr = name == QStringLiteral("K_PosNr");
    // posNr is worked out beforehand and captured by value, because name is a reference that need
    // not exist any more when the handler runs.
    element(name)->onPrint = [this, posNr](ReportElement& e, QString& text) {
        if (blankKind())
            text.clear();
        else if (posNr)
            text = PosNrDisplayText(text);
        setLineFontStyle(e);
    };
}

// Handler for durations. PlainTime takes the header's R_CalczeitEinsatz and ignores the line kind,
// so it can stand in the title, before any line has been read; the other roles go through
// sumValue() and the minute totals.
void TQRKalk::timeRule(const QString& name, SumRole role)
{
    element(name)->onPrint = [this, role](ReportElement& e, QString& text) {
        const std::optional<int> minutes = role == SumRole::PlainTime
            ? WholeMinutes(headerValue(QStringLiteral("R_CalczeitEinsatz")))
            : sumValue<int>(role, QStringLiteral("S_Gesamtzeit"), QStringLiteral("S_IntervallZeit"),
                WholeMinutes, MinutesExecution, MinutesInterval);
        if (!minutes) {
            text.clear();
            return;
        }
        text = MinutesToText(*minutes, 1) + QStringLiteral(" Std");
        // The header's duration belongs to no line, so its font is left alone.
        if (role != SumRole::PlainTime)
            setLineFontStyle(e);
    };
}

// Counterpart of timeRule() for amounts. PlainTime must not be passed here: sumValue() would take
// it for the interval total.
void TQRKalk::priceRule(const QString& name, SumRole role)
{
    element(name)->onPrint = [this, role](ReportElement& e, QString& text) {
        const std::optional<double> amount = sumValue<double>(role, QStringLiteral("S_GesamtPreis"),
            QStringLiteral("S_IntervallPreis"), RoundMoney, PriceExecution, PriceInterval);
        if (!amount) {
            text.clear();
            return;
        }
        text = MoneyToStr(1, *amount);
        setLineFontStyle(e);
    };
}

void TQRKalk::connectEvents()
{
    // Clears the totals at the start of each pass. Without it a second pass over the same lines
    // would add to the first, and a total of 100 would print as 200.
    beforePrint = [this](Report&) { resetTotals(); };

    ReportBand* detail = band(QStringLiteral("DetailBand1"));
    // Runs before the elements of the line and decides whether it prints at all. The kind must be
    // read here, as every handler of the line depends on it.
    detail->beforePrint = [this](ReportBand&, bool& print) {
        if (TabList->isEmpty()) {
            print = false;
            return;
        }
        CurrentPosArt = FieldAsIntDef(TabList.get(), QStringLiteral("S_PosArt"), 0);
        // A page-break line has nothing to print: it starts a new page and its band is skipped.
        if (CurrentPosArt == PosArtNeueSeite) {
            print = false;
            newPage();
            return;
        }
        // A subtotal line is worth printing only where the price column is on. design() switches
        // K_Gesamtpreis off on the bill, so subtotal lines drop out there.
        if (CurrentPosArt == PosArtZwischensumme)
            print = element(QStringLiteral("K_Gesamtpreis"))->enabled;
    };
    // "@" in a line text prints as two blanks; the stored text stays as it is.
    element(QStringLiteral("K_AngebotText"))->onPrint
        = [](ReportElement&, QString& text) { text = AtSignsToBlanks(text); };
    element(QStringLiteral("K_Kurztext"))->onPrint
        = [this](ReportElement& e, QString&) { setLineFontStyle(e); };

    // Evaluated when the element prints, so it gives the time of printing and not that of building
    // the report.
    element(QStringLiteral("U_Date"))->onPrint = [](ReportElement&, QString& text) {
        text = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy   hh:mm"))
            + QStringLiteral(" Uhr");
    };

    for (const char* name : {"K_Einheit", "K_EinhPreis", "K_EinhZeit", "K_Menge", "K_Intervalltext",
             "K_Einsaetze", "K_PosNr", "S_PosArt"})
        unitRule(QString::fromLatin1(name));
    // These handlers do the adding up, and only the sheet gets them. On the bill the same four
    // line elements have the plain rule, so its totals stay at 0 and its sum elements are switched
    // off.
    if (sheet()) {
        timeRule(QStringLiteral("K_Gesamtzeit"), SumRole::PerExecution);
        timeRule(QStringLiteral("K_Intervallzeit"), SumRole::PerInterval);
        timeRule(QStringLiteral("K_Einsatzdauer"), SumRole::PlainTime);
        priceRule(QStringLiteral("K_Gesamtpreis"), SumRole::PerExecution);
        priceRule(QStringLiteral("K_Intervallpreis"), SumRole::PerInterval);
    } else {
        for (const char* name : {"K_Gesamtzeit", "K_Intervallzeit", "K_Gesamtpreis", "K_Intervallpreis"})
            unitRule(QString::fromLatin1(name));
        // The bill prints the stored minutes as a number.
        element(QStringLiteral("K_Einsatzdauer"))->onPrint = [](ReportElement&, QString& text) {
            text = QString::number(WholeMinutes(headerValue(QStringLiteral("R_CalczeitEinsatz"))));
        };
    }
    // Connected for both kinds, since design() creates the sum elements in either layout.
    timeRule(QStringLiteral("QRSummeZeit"), SumRole::TotalExecution);
    timeRule(QStringLiteral("QRSummeZeitInt"), SumRole::TotalInterval);
    priceRule(QStringLiteral("QR_SummePreis"), SumRole::TotalExecution);
    priceRule(QStringLiteral("QRSummePreisInt"), SumRole::TotalInterval);
}

void RunKalk(KalkKind kind, int rId, const QString& titleText, const QString& numberText, bool preview,
    const QString& layoutFile)
{
    // Kept between calls, with one flag per kind, so a running calculation sheet does not mark the
    // bill of quantities as busy.
    static bool busy[2] = {};
    RunReportEntryOf(
        busy[int(kind)], layoutFile, [kind] { return std::make_unique<TQRKalk>(kind); },
        [&](TQRKalk& report) { report.RunReport(rId, titleText, numberText, preview); });
}

} // namespace

// Builds the report without opening the line table; the caller owns it.
std::unique_ptr<Report> CreateTQRKalk01()
{
    return std::make_unique<TQRKalk>(KalkKind::Sheet);
}

std::unique_ptr<Report> CreateTQRKalk02()
{
    return std::make_unique<TQRKalk>(KalkKind::BillOfQuantities);
}

void RunKalk01Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile)
{
    RunKalk(KalkKind::Sheet, rId, title, numberText, preview, layoutFile);
}

void RunKalk02Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile)
{
    RunKalk(KalkKind::BillOfQuantities, rId, title, numberText, preview, layoutFile);
}

// Makes both designs available by class name and fills the two print hooks. It has to run before
// anything prints through those hooks.
void RegisterCalcReports()
{
    RegisterReportForms({{"TQRKalk01", CreateTQRKalk01}, {"TQRKalk02", CreateTQRKalk02}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintKalk01Report = RunKalk01Report;
    entries.PrintKalk02Report = RunKalk02Report;
}
