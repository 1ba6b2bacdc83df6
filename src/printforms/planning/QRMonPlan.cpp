/*
 * Prints a month as a grid, with a row per tour, object or activity and a column for each of 31
 * days. The three sheets share one report class, and a MonPlanKind tells its constructor which
 * labels and element names to build. An entry function turns the month and headings into captions,
 * RunMonPlan writes them into the report, and RunReport then opens the print table named by the
 * caller and starts the output. While the rows print, each day cell calls back P_DayPrint, which
 * takes its text and colour from MonPlanDayCellOf.
 */
#include "core/base/PackedDate.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/planning/MonPlanReports.h"

#include <QColor>

#include <initializer_list>
#include <utility>

// One design for the three month sheets of the tour plan; the names of their elements differ.

namespace
{

// Picks the labels in design(). In P_DayPrint it also decides how a day's value is read: as a
// character code for Services, as a plain number for the other two.
enum class MonSheet { Tours, Objects, Services };

// A month sheet: its component name, print job title and what it lists.
struct MonPlanKind {
    const char* name;
    // Read as UTF-8 by the constructor, because a title can hold an umlaut; name is read as
    // Latin-1 and has to stay within that.
    const char* title;
    MonSheet sheet;
};

const MonPlanKind kMonList{"QRMonList", "Gruppen-Monatsliste", MonSheet::Tours};
const MonPlanKind kMonObj{"QRMonObj", "Druck Monatsplan Objekte", MonSheet::Objects};
const MonPlanKind kMonTaetig{"QRMonTaetig", "Druck Monatsplan Tätigkeiten", MonSheet::Services};

// Heading and cell element of each day, in day order.
const char* const kMonDayHeadings[31] = {"L_Tag1", "QRLabel1", "QRLabel2", "QRLabel3", "QRLabel7", "QRLabel6",
    "QRLabel5", "QRLabel4", "QRLabel12", "QRLabel13", "QRLabel14", "QRLabel15", "QRLabel11", "QRLabel10",
    "QRLabel9", "QRLabel8", "QRLabel20", "QRLabel21", "QRLabel22", "QRLabel23", "QRLabel19", "QRLabel18",
    "QRLabel17", "QRLabel16", "QRLabel28", "QRLabel29", "QRLabel30", "QRLabel31", "QRLabel27", "QRLabel26",
    "QRLabel25"};
// The index is the day minus 1, but the numbers in the names do not follow the days: day 20 is
// QRDBText10, day 21 is QRDBText20 and day 31 is QRDBText22. The headings jump as well, with
// QRLabel7 for day 5 and QRLabel4 for day 8. Sorting either list would give the names to other
// days.
const char* const kMonDayCells[31] = {"P_Tag1", "QRDBText1", "QRDBText2", "QRDBText3", "QRDBText4",
    "QRDBText5", "QRDBText6", "QRDBText7", "QRDBText8", "QRDBText9", "QRDBText11", "QRDBText12", "QRDBText13",
    "QRDBText14", "QRDBText15", "QRDBText16", "QRDBText17", "QRDBText18", "QRDBText19", "QRDBText10",
    "QRDBText20", "QRDBText21", "QRDBText23", "QRDBText24", "QRDBText25", "QRDBText26", "QRDBText27",
    "QRDBText28", "QRDBText29", "QRDBText30", "QRDBText22"};

TColor MonRgb(int r, int g, int b)
{
    return QColorToColor(QColor(r, g, b));
}

class TQRMonPlan : public Report
{
public:
    explicit TQRMonPlan(const MonPlanKind& kind)
        : Report(QString::fromLatin1(kind.name))
        , TabPrint(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Print000.db")))
        , sheet_(kind.sheet)
    {
        title = QString::fromUtf8(kind.title);
        orientation = QPageLayout::Landscape;
        topMargin = bottomMargin = leftMargin = rightMargin = 20;
        // Page 1 carries its headings on the title band, so the page header is left out there;
        // otherwise the headings would stand on it twice.
        firstPageHeader = false;
        dataSet = TabPrint.get();
        SetUpFormTable(*TabPrint, {"TabPrint"});
        // Has to come last: design() asks sheet_ for the labels and binds the row elements to
        // TabPrint.
        design();
    }

    // Owned here, while dataSet and the row elements hold the bare pointer. RunReport therefore
    // points this same table at another name instead of creating a new one.
    std::unique_ptr<Table> TabPrint;

    // Sets the text of one element by name. A name that is not found is skipped without notice, so
    // the caption lists below must use the names given in design().
    void caption(const char* element, const QString& text)
    {
        if (ReportElement* e = findElement(QString::fromLatin1(element)))
            e->caption = text;
    }

    void RunReport(unsigned year, unsigned month, const QString& tableName, bool preview)
    {
        // P_DayPrint needs year and month for each cell, so both are set before the output starts.
        year_ = year;
        month_ = month;
        CloseTablesGuard closing({TabPrint.get()});
        // Name and index are changed while the table is closed. The caller's table replaces
        // Print000.db from the constructor; it needs an index named Sort and the fields P_TourNo,
        // P_TourName and P_F01 to P_F31.
        TabPrint->close();
        TabPrint->setTableName(tableName);
        TabPrint->setIndexName(QStringLiteral("Sort"));
        TabPrint->open();
        ApplyCompanyLogo(findElement(QStringLiteral("F_Logo")));
        TabPrint->first();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        // The designer puts new elements on its current band, so the order of the calls decides
        // which band an element belongs to.
        FormDesigner d(*this);
        const bool tours = sheet_ == MonSheet::Tours;
        const bool objects = sheet_ == MonSheet::Objects;
        const auto bold
            = [&d](const QString& name, const char* caption, double left, double top, double width) {
                  return Bold(Size(d.label(name, QString::fromUtf8(caption), Mm(left, top, width, 5)), 10));
              };
        const auto L = [](const char* name) { return QString::fromLatin1(name); };
        const QString listHead = QStringLiteral("F_REListenKopf");

        // The headings stand on the title band of page 1 and on the page header of the others.
        for (int page = 2; page >= 1; --page) {
            const bool header = page == 2;
            d.band(header ? QStringLiteral("PageHeaderBand1") : QStringLiteral("TitleBand1"),
                header ? BandType::PageHeader : BandType::Title, 30);
            if (!header) {
                LineBelow(d.current());
                d.image(QStringLiteral("F_Logo"), Mm(217, 0, 40, 14));
            }
            // Builds the element name for the page: L_Titel becomes L_Titel2 on the page header
            // and L_Titel1 on the title band. Names that differ in more than the digit are written
            // out below.
            const auto n = [page](const char* base) {
                return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(page);
            };
            d.companyText(tours ? n("L_Listenkopf") : n("F_Listenkopf"), listHead, Mm(0, 0, 200, 10));
            if (tours) {
                bold(n("L_Titel"), "Tourenplan für ", 0, 14, 40);
                // The spelling differs between the two bands, L_Listdatum2 against L_ListDatum1,
                // and RunTglMonReport repeats it exactly.
                bold(header ? L("L_Listdatum2") : L("L_ListDatum1"), "Monat/Jahr", 40, 14, 40);
            } else if (objects) {
                bold(n("L_Haupttitel"), "Tourenplan für ", 0, 14, 40);
                bold(n("L_MonatJahr"), "Monat/Jahr", 40, 14, 40);
                bold(n("L_Titel"), "Objektplan für Tour ", 0, 20, 40);
                // On the object sheet this pair holds the tour, and the month stands in
                // L_MonatJahr; on the other two sheets the pair of this name holds the month.
                bold(header ? L("L_Listdatum2") : L("L_ListDatum1"), "TourNr [TourName]", 40, 20, 120);
            } else {
                bold(n("L_Haupttitel"), "Tourenplan für ", 0, 14, 40);
                bold(header ? L("L_Listdatum2") : L("L_Listdatum1"), "Monat/Jahr", 40, 14, 40);
                bold(n("L_Titel"), "Tätigkeitenplan", 90, 14, 40);
                bold(n("L_Tour"), "Tour ", 0, 20, 40);
                bold(header ? L("L_TourBez2") : L("L_Tourbez1"), "TourNr [TourName]", 40, 20, 120);
                bold(n("L_Objekt"), "Objekt", 0, 25, 40);
                bold(n("L_ObjBez"), "ObjNr [ObjName]", 40, 25, 120);
            }
            d.label(header ? QStringLiteral("L_Datum2") : QStringLiteral("L_Datum"), QStringLiteral("Datum:"),
                Mm(200, 20, 14, 4));
            d.sysData(n("QR_Druckdatum"), SysDataKind::Date, Mm(215, 20, 42, 4));
            d.reserves(header ? 1 : 5, header ? 4 : 8, Mm(160, 0, 30, 4));
        }

        const char* nrLabel = tours ? "L_TourNr" : objects ? "L_ObjektNr" : "L_TaetigNr";
        const char* nrCaption = tours ? "Tour-Nr." : objects ? "Obj-Nr." : "Tätig-Nr.";
        const char* nameLabel = tours ? "L_TourName" : objects ? "L_ObjName" : "L_TaetigName";
        const char* nameCaption = tours ? "Tour-Bezeichnung"
            : objects                   ? "Objekt-Bezeichnung"
                                        : "Tätigkeits-Bezeichnung";
        const char* nrElement = tours ? "P_TourNr" : objects ? "P_ObjNr" : "P_TaetigNr";
        const char* nameElement = tours ? "P_TourName" : objects ? "P_ObjName" : "P_TaetigName";
        // Day d starts at 72 + (d - 1) * 5.8. Day 31 thus starts at 246 and, being 5.4 wide, ends
        // at 251.4, inside the 257 reached by the logo (217 + 40). The 0.4 taken off the width
        // leaves a gap between neighbouring days.
        constexpr double kDayLeft = 72;
        constexpr double kDayWidth = 5.8;

        LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        Bold(d.label(QString::fromLatin1(nrLabel), QString::fromUtf8(nrCaption), Mm(0, 1, 16, 4)));
        Bold(d.label(QString::fromLatin1(nameLabel), QString::fromUtf8(nameCaption), Mm(17, 1, 54, 4)));
        for (int day = 1; day <= 31; ++day)
            Centre(Bold(d.label(QString::fromLatin1(kMonDayHeadings[day - 1]), QString::number(day),
                Mm(kDayLeft + (day - 1) * kDayWidth, 1, kDayWidth - 0.4, 4))));

        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 5);
        // Number and name come from P_TourNo and P_TourName on all three sheets, so for objects
        // and activities the print table has to carry their number and name in these fields.
        Right(d.text(
            QString::fromLatin1(nrElement), TabPrint.get(), QStringLiteral("P_TourNo"), Mm(0, 0.5, 14, 4)));
        d.text(QString::fromLatin1(nameElement), TabPrint.get(), QStringLiteral("P_TourName"),
            Mm(17, 0.5, 54, 4));
        for (int day = 1; day <= 31; ++day) {
            // Padded to two digits, so day 7 reads P_F07. P_DayPrint gets the day back from the
            // last two characters of this name.
            const QString field = QStringLiteral("P_F%1").arg(day, 2, 10, QLatin1Char('0'));
            ReportElement* cell = Centre(d.text(QString::fromLatin1(kMonDayCells[day - 1]), TabPrint.get(),
                field, Mm(kDayLeft + (day - 1) * kDayWidth, 0, kDayWidth - 0.4, 4.6)));
            cell->onPrint = [this](ReportElement& e, QString& text) { P_DayPrint(e, text); };
        }

        PlaceListEnd(d);
        PlaceListPageFooter(d, {.number = "QR_Seite", .left = 225, .width = 20});
    }

    // Runs for a day cell just before it prints. text comes in as the value of the field and goes
    // out as what is shown.
    void P_DayPrint(ReportElement& e, QString& text)
    {
        const int day = e.dataField.right(2).toInt();
        const MonPlanDayCell cell = MonPlanDayCellOf(year_, month_, day, text, sheet_ == MonSheet::Services);
        // One element serves the same day in all rows, so its colour is set anew on each call;
        // otherwise the colour of the row above would stay.
        e.transparent = false;
        e.color = cell.background;
        text = cell.text;
    }

    MonSheet sheet_;
    // Both are 0 until RunReport sets them.
    unsigned year_ = 0;
    unsigned month_ = 0;
};

// The month gets no leading zero: 2024 and 3 give "3/2024".
QString MonthYearText(unsigned year, unsigned month)
{
    return QStringLiteral("%1/%2").arg(month).arg(year);
}

// The entry of a sheet: the captions of its heading (element, text), then the month's rows.
void RunMonPlan(const MonPlanKind& kind, unsigned year, unsigned month,
    std::initializer_list<std::pair<const char*, QString>> captions, const QString& tableName, bool preview,
    const QString& layoutFile)
{
    // The callback holds its arguments by reference, and the caption list lives just as long as
    // the caller's statement, so it must run before RunFormEntry returns. Captions go in first
    // because RunReport already produces the output.
    RunFormEntry<TQRMonPlan>(kind, layoutFile, [&](TQRMonPlan& report) {
        for (const auto& [element, text] : captions)
            report.caption(element, text);
        report.RunReport(year, month, tableName, preview);
    });
}

} // namespace

// Finds text and background of one day. The background is first set by the calendar, and a marked
// value then overrides it: a 1 on 30 February turns yellow, not grey.
MonPlanDayCell MonPlanDayCellOf(unsigned year, unsigned month, int day, const QString& value, bool letters)
{
    MonPlanDayCell cell{value, clWhite};
    // Days the month does not have, such as 31 April, turn grey. The weekend test is reached for
    // real dates alone.
    if (!IsValidPacked(MakePackedDate(day, int(month), int(year))))
        cell.background = MonRgb(160, 160, 160);
    else if (IsWeekendYMD(int(year), int(month), day))
        cell.background = MonRgb(215, 228, 253);
    // Empty text or text that is no whole number gives 0 and so counts as no entry.
    const int n = value.trimmed().toInt();
    if (!letters) {
        if (n != 0)
            cell.background = MonRgb(255, 255, 0);
        else
            cell.text = QStringLiteral("-");
        return cell;
    }
    // The value is handed back as it came, without a dash, on the background of the day.
    if (n == 0)
        return cell;
    // The number is the code of a character: 65 becomes 'A' and prints on orange, while 32 is a
    // blank and becomes a dash.
    const QChar c(n);
    if (c == QLatin1Char(' ')) {
        cell.text = QStringLiteral("-");
        return cell;
    }
    cell.text = QString(c);
    switch (c.unicode()) {
    case 'A':
        cell.background = MonRgb(255, 167, 79);
        break;
    case 'E':
        cell.background = MonRgb(0, 255, 0);
        break;
    case 'O':
    case 'V':
        cell.background = MonRgb(255, 255, 0);
        break;
    case 'R':
        cell.background = MonRgb(255, 0, 0);
        break;
    // Other characters are shown too, but keep the background of the day. The cases are capitals,
    // so 'a' (97) ends here.
    default:
        break;
    }
    return cell;
}

std::unique_ptr<Report> CreateTQRMonList()
{
    return std::make_unique<TQRMonPlan>(kMonList);
}

std::unique_ptr<Report> CreateTQRMonObj()
{
    return std::make_unique<TQRMonPlan>(kMonObj);
}

std::unique_ptr<Report> CreateTQRMonTaetig()
{
    return std::make_unique<TQRMonPlan>(kMonTaetig);
}

void RunTglMonReport(
    unsigned year, unsigned month, const QString& tableName, bool preview, const QString& layoutFile)
{
    const QString monthYear = MonthYearText(year, month);
    RunMonPlan(kMonList, year, month, {{"L_ListDatum1", monthYear}, {"L_Listdatum2", monthYear}}, tableName,
        preview, layoutFile);
}

void RunMonObjReport(unsigned year, unsigned month, const QString& tourHeading, const QString& tableName,
    bool preview, const QString& layoutFile)
{
    const QString monthYear = MonthYearText(year, month);
    // Both bands get the same texts, hence two entries for each heading.
    RunMonPlan(kMonObj, year, month,
        {{"L_MonatJahr1", monthYear}, {"L_MonatJahr2", monthYear}, {"L_ListDatum1", tourHeading},
            {"L_Listdatum2", tourHeading}},
        tableName, preview, layoutFile);
}

void RunMonTaetigReport(unsigned year, unsigned month, const QString& tourHeading,
    const QString& objektHeading, const QString& tableName, bool preview, const QString& layoutFile)
{
    const QString monthYear = MonthYearText(year, month);
    // This sheet spells it L_Listdatum1, with a small d, unlike the other two, and the tour pair
    // is L_Tourbez1 and L_TourBez2. The names match those in design().
    RunMonPlan(kMonTaetig, year, month,
        {{"L_Listdatum1", monthYear}, {"L_Listdatum2", monthYear}, {"L_Tourbez1", tourHeading},
            {"L_TourBez2", tourHeading}, {"L_ObjBez1", objektHeading}, {"L_ObjBez2", objektHeading}},
        tableName, preview, layoutFile);
}

void RegisterMonPlanReports()
{
    // The forms are registered under their class names with the leading T, whereas the reports
    // themselves are named without it in MonPlanKind.
    RegisterReportForms({{"TQRMonList", CreateTQRMonList}, {"TQRMonObj", CreateTQRMonObj},
        {"TQRMonTaetig", CreateTQRMonTaetig}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintTglMonReport = RunTglMonReport;
    entries.PrintMonObjReport = RunMonObjReport;
    entries.PrintMonTaetigReport = RunMonTaetigReport;
}
