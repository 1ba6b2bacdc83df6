/*
 * Prints working-time lists in two shapes: monthly lists that add up the rows of a totals table,
 * and detail lists of time records whose closing sums are read from that totals table. One class
 * serves each shape, and a constant set of names turns it into the object or the personnel
 * variant. A call passes from a public Run function through RunZeitSumM or RunZeitSumD to the
 * class's RunReport, which sets captions, opens tables and outputs. The totals table's name is
 * shared state read during construction, so SetWorkTimeSumsTable must be called before a report is
 * created.
 */
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/worktime/WorkTimeReports.h"

#include <array>
#include <memory>

// The four working-time forms over the totals table and the time records.

namespace
{

// Returns a reference to a function-local static, so the setter can assign through it and the
// default exists from the first call on. Both report constructors read the name when they build
// their table.
QString& SumsTableName()
{
    static QString name = QStringLiteral("ZeitsumO.DB");
    return name;
}

// One time kind's column: caption label, the field suffix, the detail element names.
struct ZeitKindColumn {
    // Serves as column heading in both report classes, and is the name by which
    // SetTimeKindCaptions finds the heading to replace.
    const char* label;
    const char* caption;
    // Appended to ZS_Std for the hours field and to ZS_Ek for the amount field: Ueb1 gives
    // ZS_StdUeb1 and ZS_EkUeb1. It must therefore match the field names of the totals table
    // exactly.
    const char* suffix;
    const char* stdElement;
    const char* ekElement;
    // The four sum names are used by the monthly lists alone; the detail lists reuse stdElement
    // and ekElement in their summary. The captions are placeholders that the print callbacks
    // overwrite.
    const char* sumStd;
    const char* sumStdCaption;
    const char* sumEk;
    const char* sumEkCaption;
};

// Kinds 1..8 and the total, in column order.
const std::array<ZeitKindColumn, 9> kZeitColumns{{
    {"L_Normal", "Normal", "Normal", "K_StdNormal", "K_WNormal", "L_SummeNormal", "SummeNormal",
        "L_SummeNormalW", "SummeNormalW"},
    {"L_Ueb1", "Überstd 25%", "Ueb1", "K_StdUeb1", "K_EkUeb1", "L_SummeUeb1", "SummeUeb1W", "L_SummeUeb1W",
        "SummeUeb1W"},
    {"L_Ueb2", "Überstd 50%", "Ueb2", "K_StdUeb2", "K_WUeb2", "L_SummeUeb2", "SummeUeb2", "L_SummeUeb2W",
        "SummeUeb2W"},
    {"L_Ueb3", "Überstd 100%", "Ueb3", "K_StdUeb3", "K_WUeb3", "L_SummeUeb3", "SummeUeb3", "L_SummeUeb3W",
        "SummeUeb3W"},
    {"L_Krank", "Krankheit", "Krank", "K_StdKrank", "K_WKrank", "L_SummeKrank", "SummeKrank", "L_SummeKrankW",
        "SummeKrankW"},
    {"L_Urlaub", "Urlaub", "Urlaub", "K_StdUrlaub", "K_WUrlaub", "L_SummeUrlaub", "SummeUrlaub",
        "L_SummeUrlaubW", "SummeUrlaubW"},
    {"L_Leerlauf", "Leerlauf", "Leerlauf", "K_StdLeer", "K_WLeer", "L_SummeLeer", "SummeLeerlauf",
        "L_SummeLeerW", "SummeLeerlaufW"},
    {"L_Freizeit", "Freizeit", "Freizeit", "K_StdFrei", "K_WFrei", "L_SummeFrei", "SummeFreizeit",
        "L_SummeFreiW", "SummeFreizeitW"},
    {"L_Gesamt", "Gesamt", "Gesamt", "K_StdGesamt", "K_WGesamt", "L_SummeGesamt", "SummeGesamtStd",
        "L_SummeGesamtW", "SummeGesamtW"},
}};

// Applies to hours bound to a table field. The monthly sums are plain labels, so their callback
// appends the unit itself.
const QString kHoursMask = QStringLiteral("###0.00 Std");

// For element, field and table names, which are plain ASCII here. Visible wording goes through
// Text instead.
QString Name(const char* n)
{
    return QString::fromLatin1(n);
}

// Decodes UTF-8, which captions such as "Überstd 25%" need; Name would turn the two bytes of the Ü
// into two wrong characters.
QString Text(const char* t)
{
    return QString::fromUtf8(t);
}

// Takes label and number together so that the two parts of the page footer cannot differ in
// weight.
void BoldIf(bool bold, const PageNumberElements& page)
{
    if (bold) {
        Bold(page.label);
        Bold(page.number);
    }
}

// The short texts of kinds 1..8 over the matching captions; a kind without a row keeps its caption.
void SetTimeKindCaptions(Report& report)
{
    // Uses a table object of its own, so it depends on neither report's lookup tables and can run
    // before they are opened.
    Table kinds(QStringLiteral("TuloDB"), QStringLiteral("Zeitart.DB"));
    kinds.setReadOnly(true);
    kinds.open();
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        // Kinds count from 1 and the column array from 0: kind 1 goes to index 0, L_Normal, and
        // kind 8 to index 7, L_Freizeit. Index 8 is the total and keeps its fixed caption. The
        // order of kZeitColumns must therefore follow the kind numbers.
        const int kind = RowValue::Int(kinds, "ZA_Type");
        // Guards the array access below; rows with other kind numbers are passed over.
        if (kind < 1 || kind > 8)
            continue;
        // The null check lets a report without this label pass. If two rows carry the same kind,
        // the later one wins.
        if (ReportElement* label = report.findElement(Name(kZeitColumns[kind - 1].label)))
            label->caption = RowValue::Str(kinds, "ZA_Kurztext");
    }
}

// What differs between the two monthly lists.
struct ZeitSumMNames {
    const char* reportName;
    const char* reportTitle;
    const char* heading; // L_Kopf2 and L_Titel
    const char* numberCaption;
    const char* nameCaption;
    // Element names differ between the variants although the bound number field is the same,
    // ZS_ObjektNo.
    const char* numberElement;
    const char* nameElement;
    // These four describe the name column: the row of lookupTable whose lookupKey equals
    // ZS_ObjektNo supplies lookupResult, which appears in the list as the field lookupName.
    const char* lookupTable;
    const char* lookupKey;
    const char* lookupResult;
    const char* lookupName;
    bool boldFooter;
};

// The report keeps a reference to this set, which works because it is a constant with static
// lifetime.
const ZeitSumMNames kZeitSumOM{"QRZeitSumOM", "Druck Objekt-Zeiten Monat", "Objekt-Zeiten", "ObjNr.",
    "Objektbezeichnung", "K_PosNr", "K_Einheit", "Objekte.DB", "O_Nr", "O_Match", "ObjektName", true};
// Here ZS_ObjektNo is matched against P_Nr in Personal.DB, so despite its name the field carries a
// personnel number in this variant.
const ZeitSumMNames kZeitSumPM{"QRZeitSumPM", "Druck Personalzeiten Monat", "Personal-Zeiten", "PersNr.",
    "Mitarbeiter", "K_PersNr", "K_PersName", "Personal.DB", "P_Nr", "P_Match", "PersName", false};

// Monthly list with one two-line entry per row of the totals table, hours above amounts, and grand
// totals that the class adds up itself while printing.
class TQRZeitSumM : public Report
{
public:
    explicit TQRZeitSumM(const ZeitSumMNames& names)
        : Report(Name(names.reportName))
        , TabList(std::make_unique<Table>(QStringLiteral("TuloDB"), SumsTableName()))
        , lookup_(std::make_unique<Table>(QStringLiteral("TuloDB"), Name(names.lookupTable)))
        , names_(names)
    {
        title = Text(names.reportTitle);
        orientation = QPageLayout::Landscape;
        rightMargin = 15;
        // The first page has the title band with its own company text and heading. The page header
        // repeats these in a smaller form for the following pages.
        firstPageHeader = false;
        dataSet = TabList.get();
        SetUpFormTable(*TabList, {"TabList", "I_JMO"});
        SetUpFormTable(*lookup_, {});
        // Has to exist before design runs, because the name column is bound to this field.
        TabList->addLookupField(Name(names.lookupName), ftString, 40, QStringLiteral("ZS_ObjektNo"),
            lookup_.get(), Name(names.lookupKey), Name(names.lookupResult));
        // Clears the sums at the start of a run; without this, printing the same object a second
        // time would add to the totals of the first run.
        beforePrint = [this](Report&) { sums_ = {}; };
        // Needs the tables, the lookup field and names_ in place, so it closes the constructor.
        design();
    }

    std::unique_ptr<Table> TabList;

    void RunReport(const QString& titleText, bool preview)
    {
        // The same text goes to two labels: L_Titel2 stands in the title band, L_Titel3 in the
        // page header.
        element(QStringLiteral("L_Titel2"))->caption = titleText;
        element(QStringLiteral("L_Titel3"))->caption = titleText;
        SetTimeKindCaptions(*this);
        CloseTablesGuard closing({TabList.get(), lookup_.get()});
        // Opened ahead of TabList, whose name field draws on it.
        lookup_->open();
        TabList->open();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        // Column i starts at 62 plus i times 21 and is 20 wide, leaving a gap of 1. The ninth
        // starts at 230 and ends at 250, inside the 262 used by the company text.
        const double first = 62;
        const double width = 21;

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 18));
        d.companyText(QStringLiteral("F_Listenkopf2"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 262, 8));
        Bold(d.label(QStringLiteral("L_Kopf2"), Text(names_.heading), Mm(0, 10, 60, 5)));
        d.label(QStringLiteral("L_Titel3"), QStringLiteral("L_Titel3"), Mm(70, 10, 100, 5));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 26);
        d.companyText(QStringLiteral("F_Listenkopf1"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 262, 8));
        Bold(Size(d.label(QStringLiteral("L_Titel"), Text(names_.heading), Mm(0, 10, 90, 7)), 14));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(215, 11, 15, 5));
        // The caption is a placeholder; the callback supplies the current date at print time.
        d.label(QStringLiteral("U_Date"), QStringLiteral("U_Date"), Mm(231, 11, 31, 5))->onPrint
            = [](ReportElement&, QString& text) { text = TodayText(); };
        Bold(d.label(QStringLiteral("L_Titel2"), QStringLiteral("L_Titel2"), Mm(0, 19, 120, 5)));

        LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        Bold(d.label(QStringLiteral("L_ObjNr"), Text(names_.numberCaption), Mm(0, 1, 14, 4)));
        Bold(d.label(QStringLiteral("L_ObjektName"), Text(names_.nameCaption), Mm(15, 1, 45, 4)));
        for (int i = 0; i < 9; ++i)
            Bold(Right(d.label(Name(kZeitColumns[i].label), Text(kZeitColumns[i].caption),
                Mm(first + i * width, 1, width - 1, 4))));

        ReportBand* detail = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 9.5);
        Right(d.text(
            Name(names_.numberElement), TabList.get(), QStringLiteral("ZS_ObjektNo"), Mm(0, 0, 12, 4)));
        d.text(Name(names_.nameElement), TabList.get(), Name(names_.lookupName), Mm(15, 0, 45, 4));
        // Hours and amount share the left edge. The second line starts at 4.5 and ends at 8.5,
        // which fits the band height of 9.5.
        for (int i = 0; i < 9; ++i) {
            const ZeitKindColumn& c = kZeitColumns[i];
            const double left = first + i * width;
            Masked(Right(d.text(Name(c.stdElement), TabList.get(), QStringLiteral("ZS_Std") + Name(c.suffix),
                       Mm(left, 0, width - 1, 4))),
                kHoursMask);
            Right(d.text(Name(c.ekElement), TabList.get(), QStringLiteral("ZS_Ek") + Name(c.suffix),
                Mm(left, 4.5, width - 1, 4)));
        }
        // The sums follow the printed lines, whatever elements a layout shows.
        detail->afterPrint = [this](ReportBand&, bool printed) {
            // A line that was not printed must not count, or the totals would disagree with the
            // paper.
            if (!printed)
                return;
            // Reads the fields from the current row of TabList rather than from the printed
            // elements, so the row must not have moved on yet. Index 8 adds up the stored total
            // field; it is not computed from the other eight columns.
            for (int i = 0; i < 9; ++i) {
                sums_.std[i]
                    += RowValue::Float(*TabList, QStringLiteral("ZS_Std") + Name(kZeitColumns[i].suffix));
                sums_.ek[i]
                    += RowValue::Float(*TabList, QStringLiteral("ZS_Ek") + Name(kZeitColumns[i].suffix));
            }
        };

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 12));
        Bold(d.label(QStringLiteral("L_Summen"), QStringLiteral("Gesamtsummen"), Mm(0, 2, 40, 4)));
        for (int i = 0; i < 9; ++i) {
            const ZeitKindColumn& c = kZeitColumns[i];
            const double left = first + i * width;
            // The callback fetches the sum when the summary prints, after the lines have been
            // added; a caption set in design could not know it. The index i is captured by value
            // because the loop variable is gone by then.
            Bold(Right(d.label(Name(c.sumStd), Name(c.sumStdCaption), Mm(left, 2, width - 1, 4))))->onPrint
                = [this, i](ReportElement&, QString& text) {
                      text = FloatToStrWidth(10, 2, sums_.std[i]) + QStringLiteral(" Std");
                  };
            // Amounts are added unrounded and rounded once here, so rounding differences of single
            // lines do not pile up.
            Bold(Right(d.label(Name(c.sumEk), Name(c.sumEkCaption), Mm(left, 6.5, width - 1, 4))))->onPrint
                = [this, i](ReportElement&, QString& text) { text = MoneyToStr(1, RoundMoney(sums_.ek[i])); };
        }

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        BoldIf(names_.boldFooter, d.pageNumber({.number = "QR_Seite", .left = 220, .width = 20, .gap = 13}));
    }

    std::unique_ptr<Table> lookup_;
    // A reference, not a copy: the name set passed to the constructor must outlive the report.
    const ZeitSumMNames& names_;
    // Both arrays use the index of kZeitColumns. Their empty initialisers are zeros, which is what
    // beforePrint relies on when it assigns an empty value.
    struct Sums {
        std::array<double, 9> std{};
        std::array<double, 9> ek{};
    } sums_;
};

// What differs between the two detail lists.
struct ZeitSumDNames {
    const char* reportName;
    const char* reportTitle;
    // Selects the index given to the record table and thereby the order of the lines.
    const char* index;
    const char* title;
    const char* hiddenNumber; // hidden title labels taking number and name
    const char* hiddenNumberCaption;
    const char* hiddenName;
    const char* hiddenNameCaption;
    // Heading and element names of the two leading columns, which show the opposite side of the
    // list: persons in an object's list, objects in a person's list.
    const char* numberLabel;
    const char* numberCaption;
    const char* nameLabel;
    const char* nameCaption;
    const char* numberElement;
    // Used twice, as the printed number and as the key by which the name is looked up.
    const char* numberField;
    const char* nameElement;
    const char* lookupTable;
    const char* lookupKey;
    const char* lookupResult;
    const char* lookupName;
    // When false, design switches these three elements off but still creates them, so they can be
    // found by name in both variants.
    bool costTypeNames; // L_KostartBez, L_KostartNr and Z_KostartBez shown
    bool boldFooter;
    const char* reserve1;
};

// Record list for an object: the lines show persons, looked up in Personal.DB, while the hidden
// title labels take the object's number and name.
const ZeitSumDNames kZeitSumOD{"QRZeitSumOD", "Druck Objekt-Zeiten Detail", "I_ObjDatPers",
    "Objekt-Arbeitszeiten", "L_ObjNr", "O-Nr", "L_ObjBez", "Objektbezeichnung", "L_PersNr", "Pers-Nr.",
    "L_PersName", "Mitarbeiter", "Z_PersNr", "Z_PersNr", "Z_PersName", "Personal.DB", "P_Nr", "P_Match",
    "PersonalName", true, true, "Reserve 1"};
// The mirror image: the lines show objects, and L_PersNr and L_PersName, column headings in the
// object variant, become the hidden title labels.
const ZeitSumDNames kZeitSumPD{"QRZeitSumPD", "Druck Personalzeiten Detail", "I_PersDatObj",
    "PersonalArbeitszeiten", "L_PersNr", "PersNr", "L_PersName", "L_PersName", "L_ObjNr", "ObjNr.",
    "L_ObjektBez", "Objektbezeichnung", "Z_ObjNr", "Z_ObjNr", "Z_ObjektBezeich", "Objekte.DB", "O_Nr",
    "O_Match", "ObjektName", false, false, "Personal-Arbeitszeiten"};

// Detail list with one line per time record. Unlike the monthly list it adds nothing up; its
// closing sums come from the current row of TabSummen.
class TQRZeitSumD : public Report
{
public:
    explicit TQRZeitSumD(const ZeitSumDNames& names)
        : Report(Name(names.reportName))
        , TabList(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Zeiterf.DB")))
        , TabSummen(std::make_unique<Table>(QStringLiteral("TuloDB"), SumsTableName()))
        , names_(names)
    {
        title = Text(names.reportTitle);
        leftMargin = 10;
        firstPageHeader = false;
        dataSet = TabList.get();
        SetUpFormTable(*TabList, {"TabList", names.index});
        SetUpFormTable(*TabSummen, {"TabSummen"});
        // The order fixes the positions in lookups_: 0 is the person or object table, 1 the time
        // kinds, 2 the cost types. The lookup fields below and RunReport address them by these
        // numbers.
        for (const char* table : {names.lookupTable, "Zeitart.DB", "Kostart.DB"}) {
            lookups_.push_back(std::make_unique<Table>(QStringLiteral("TuloDB"), Name(table)));
            SetUpFormTable(*lookups_.back(), {});
        }
        TabList->addLookupField(Name(names.lookupName), ftString, 40, Name(names.numberField),
            lookups_[0].get(), Name(names.lookupKey), Name(names.lookupResult));
        // Translates the kind number of a record into its short text. The result field is called
        // Zeitart, like the table, and the detail band binds to that name.
        TabList->addLookupField(QStringLiteral("Zeitart"), ftString, 10, QStringLiteral("Z_Art"),
            lookups_[1].get(), QStringLiteral("ZA_Type"), QStringLiteral("ZA_Kurztext"));
        TabList->addLookupField(QStringLiteral("KostartBez"), ftString, 40, QStringLiteral("Z_Kostart"),
            lookups_[2].get(), QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
        design();
    }

    std::unique_ptr<Table> TabList;
    std::unique_ptr<Table> TabSummen;

    void RunReport(const QString& monthText, const QString& filter, const QString& numberText,
        const QString& name, bool archive, bool preview)
    {
        // The records may come from the archive; names, kinds and cost types stay in the working data.
        if (archive)
            TabList->setDatabaseName(QStringLiteral("AblageDB"));
        // The labels are found by name and used without a null check, so the names must stay in
        // step with design.
        element(QStringLiteral("L_Monat"))->caption = monthText;
        // With "Mai", "17" and "Lager" this gives "Mai [ 17 Lager ]".
        element(QStringLiteral("L_Titel2"))->caption
            = monthText + QStringLiteral(" [ ") + numberText + QLatin1Char(' ') + name + QStringLiteral(" ]");
        // Filled even though design switches them off, so that a layout which shows them finds the
        // right values.
        element(Name(names_.hiddenNumber))->caption = numberText;
        element(Name(names_.hiddenName))->caption = name;
        SetTimeKindCaptions(*this);
        // Covers the record table, the sums table and the three lookup tables; a table added to
        // the report belongs in this list too.
        CloseTablesGuard closing(
            {TabSummen.get(), TabList.get(), lookups_[0].get(), lookups_[1].get(), lookups_[2].get()});
        for (auto& lookup : lookups_)
            lookup->open();
        // The filter is set while the table is closed, so the open that follows already works with
        // it.
        TabList->close();
        TabList->setFilter(filter);
        TabList->setFiltered(true);
        TabList->open();
        TabSummen->open();
        // The summary prints the row on which this lands, and nothing in the class moves TabSummen
        // further. The caller must therefore see to it that the first row holds the sums for the
        // chosen person or object.
        TabSummen->first();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 14);
        d.companyText(QStringLiteral("F_Listenkopf2"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 190, 8));
        // Switched off by default, though RunReport still gives it the combined month, number and
        // name.
        Off(d.label(QStringLiteral("L_Titel2"), QStringLiteral("Titel2"), Mm(0, 9, 120, 4)));
        ReportElement* r1
            = Off(d.label(QStringLiteral("L_Reserve1"), Text(names_.reserve1), Mm(120, 9, 60, 4)));
        Q_UNUSED(r1);
        Off(d.label(QStringLiteral("L_Reserve3"), QStringLiteral("Reserve 3"), Mm(0, 9, 30, 4)));
        Off(d.label(QStringLiteral("L_Reserve4"), QStringLiteral("Reserve 4"), Mm(32, 9, 30, 4)));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 30);
        d.companyText(QStringLiteral("F_Listenkopf1"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 190, 8));
        Bold(Size(d.label(QStringLiteral("L_Titel"), Text(names_.title), Mm(0, 10, 100, 7)), 14));
        d.label(QStringLiteral("L_DruckDatum"), QStringLiteral("Datum:"), Mm(145, 11, 15, 5));
        d.label(QStringLiteral("QRDruckdatum"), QStringLiteral("U_Date"), Mm(161, 11, 29, 5))->onPrint
            = [](ReportElement&, QString& text) { text = TodayText(); };
        Bold(Size(d.label(QStringLiteral("L_Monat"), QStringLiteral("Monat "), Mm(0, 19, 100, 6)), 12));
        // Element names come from the variant, since L_PersNr is a hidden label in one and a
        // column heading in the other.
        Off(d.label(Name(names_.hiddenNumber), Text(names_.hiddenNumberCaption), Mm(100, 19, 20, 5)));
        Off(d.label(Name(names_.hiddenName), Text(names_.hiddenNameCaption), Mm(122, 19, 60, 5)));
        d.reserves(5, 8, Mm(0, 25, 40, 4));

        LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        Bold(d.label(Name(names_.numberLabel), Text(names_.numberCaption), Mm(0, 1, 16, 4)));
        Bold(d.label(Name(names_.nameLabel), Text(names_.nameCaption), Mm(17, 1, 38, 4)));
        Bold(d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum"), Mm(56, 1, 18, 4)));
        Bold(Right(d.label(QStringLiteral("L_Stunden"), QStringLiteral("Stunden"), Mm(75, 1, 20, 4))));
        Bold(d.label(QStringLiteral("L_Stundenart"), QStringLiteral("Stundenart"), Mm(97, 1, 18, 4)));
        Bold(d.label(QStringLiteral("L_Kommentar"), QStringLiteral("Kommentar"), Mm(116, 1, 40, 4)));
        ReportElement* kostNrLabel
            = Bold(Right(d.label(QStringLiteral("L_KostartNr"), QStringLiteral("K-Nr."), Mm(157, 1, 10, 4))));
        ReportElement* kostLabel
            = Bold(d.label(QStringLiteral("L_KostartBez"), QStringLiteral("Kostenart"), Mm(168, 1, 22, 4)));
        // Both headings are kept in variables for this step, since the choice depends on the
        // variant.
        if (!names_.costTypeNames) {
            Off(kostNrLabel);
            Off(kostLabel);
        }
        d.reserves(9, 17, Mm(0, 1, 4, 4));

        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 4.5);
        Right(d.text(Name(names_.numberElement), TabList.get(), Name(names_.numberField), Mm(0, 0, 14, 4)));
        d.text(Name(names_.nameElement), TabList.get(), Name(names_.lookupName), Mm(17, 0, 38, 4));
        d.text(QStringLiteral("Z_Datum"), TabList.get(), QStringLiteral("Z_Datum"), Mm(56, 0, 18, 4));
        Masked(Right(d.text(QStringLiteral("Z_Stunden"), TabList.get(), QStringLiteral("Z_Stunden"),
                   Mm(75, 0, 20, 4))),
            kHoursMask);
        // Bound to the lookup field, so the line shows the short text and not the kind number.
        d.text(QStringLiteral("Z_Stdart"), TabList.get(), QStringLiteral("Zeitart"), Mm(97, 0, 18, 4));
        d.text(QStringLiteral("Z_Kommentar"), TabList.get(), QStringLiteral("Z_Text"), Mm(116, 0, 40, 4));
        Right(d.text(
            QStringLiteral("Z_KostartNr"), TabList.get(), QStringLiteral("Z_Kostart"), Mm(157, 0, 10, 4)));
        ReportElement* kostName = d.text(
            QStringLiteral("Z_KostartBez"), TabList.get(), QStringLiteral("KostartBez"), Mm(168, 0, 22, 4));
        if (!names_.costTypeNames)
            Off(kostName);

        LineBelow(d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 24));
        d.label(QStringLiteral("L_Listenende"), QStringLiteral("Ende der Liste"), Mm(0, 2, 40, 4));
        // Nine columns of 21 need 189 of the 190 available. In contrast to the monthly list they
        // start at 0, because no name column stands before them.
        const double width = 21;
        for (int i = 0; i < 9; ++i) {
            const ZeitKindColumn& c = kZeitColumns[i];
            const double left = i * width;
            Bold(Right(d.label(Name(c.label), Text(c.caption), Mm(left, 8, width - 1, 4))));
            // Bound to TabSummen rather than to the list's own table. The filter on the records
            // has no influence on these figures.
            Masked(Right(d.text(Name(c.stdElement), TabSummen.get(),
                       QStringLiteral("ZS_Std") + Name(c.suffix), Mm(left, 13, width - 1, 4))),
                kHoursMask);
            Right(d.text(Name(c.ekElement), TabSummen.get(), QStringLiteral("ZS_Ek") + Name(c.suffix),
                Mm(left, 18, width - 1, 4)));
        }
        d.reserves(18, 19, Mm(60, 2, 40, 4));

        BoldIf(names_.boldFooter, PlaceListPageFooter(d, {.number = "QRSeiten_Nr"}));
    }

    const ZeitSumDNames& names_;
    // Declared after TabList, and filled in the constructor in an order that the rest of the class
    // depends on.
    std::vector<std::unique_ptr<Table>> lookups_;
};

// Shared path of the two monthly entries; the name set alone decides which list appears.
void RunZeitSumM(const ZeitSumMNames& names, const QString& title, bool preview, const QString& layoutFile)
{
    RunFormEntry<TQRZeitSumM>(
        names, layoutFile, [&](TQRZeitSumM& report) { report.RunReport(title, preview); });
}

// Counterpart for the detail lists. The callback captures the arguments by reference, so it may be
// used only while this call lasts.
void RunZeitSumD(const ZeitSumDNames& names, const QString& monthText, const QString& filter,
    const QString& numberText, const QString& name, bool archive, bool preview, const QString& layoutFile)
{
    RunFormEntry<TQRZeitSumD>(names, layoutFile, [&](TQRZeitSumD& report) {
        report.RunReport(monthText, filter, numberText, name, archive, preview);
    });
}

} // namespace

// Returns a copy, so callers can change the shared name through the setter alone.
QString WorkTimeSumsTable()
{
    return SumsTableName();
}

// An empty name restores the default table. Reports that already exist were built with the earlier
// name, so the call has to come before creation.
void SetWorkTimeSumsTable(const QString& tableName)
{
    SumsTableName() = tableName.isEmpty() ? QStringLiteral("ZeitsumO.DB") : tableName;
}

// The four creators return a designed report that has not been run: its tables are unopened and
// its captions still hold the design texts.
std::unique_ptr<Report> CreateTQRZeitSumOM()
{
    return std::make_unique<TQRZeitSumM>(kZeitSumOM);
}

std::unique_ptr<Report> CreateTQRZeitSumPM()
{
    return std::make_unique<TQRZeitSumM>(kZeitSumPM);
}

std::unique_ptr<Report> CreateTQRZeitSumOD()
{
    return std::make_unique<TQRZeitSumD>(kZeitSumOD);
}

std::unique_ptr<Report> CreateTQRZeitSumPD()
{
    return std::make_unique<TQRZeitSumD>(kZeitSumPD);
}

void RunZeitsumOMReport(const QString& title, bool preview, const QString& layoutFile)
{
    RunZeitSumM(kZeitSumOM, title, preview, layoutFile);
}

void RunZeitsumPMReport(const QString& title, bool preview, const QString& layoutFile)
{
    RunZeitSumM(kZeitSumPM, title, preview, layoutFile);
}

// The filter goes unchanged to the record table, while number and name serve as heading text
// alone. They do not select records, so the caller has to keep the three consistent.
void RunZeitsumODReport(const QString& monthText, const QString& filter, const QString& numberText,
    const QString& name, bool archive, bool preview, const QString& layoutFile)
{
    RunZeitSumD(kZeitSumOD, monthText, filter, numberText, name, archive, preview, layoutFile);
}

void RunZeitSumPDReport(const QString& monthText, const QString& filter, const QString& numberText,
    const QString& name, bool archive, bool preview, const QString& layoutFile)
{
    RunZeitSumD(kZeitSumPD, monthText, filter, numberText, name, archive, preview, layoutFile);
}

// Makes the forms known by name and fills the entry hooks, including those of the time-kind list,
// which is implemented outside this unit.
void RegisterWorkTimeReports()
{
    RegisterReportForms({{"TQRZeitSumOM", CreateTQRZeitSumOM}, {"TQRZeitSumPM", CreateTQRZeitSumPM},
        {"TQRZeitSumOD", CreateTQRZeitSumOD}, {"TQRZeitSumPD", CreateTQRZeitSumPD},
        {"TQRZeitart01", CreateTQRZeitart01}});
    // Must be a reference; assignments to a copy would never reach the shared hooks.
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintZeitsumOMReport = RunZeitsumOMReport;
    entries.PrintZeitsumPMReport = RunZeitsumPMReport;
    entries.PrintZeitsumODReport = RunZeitsumODReport;
    entries.PrintZeitSumPDReport = RunZeitSumPDReport;
    entries.PrintZeitart01Report = RunZeitart01Report;
}
