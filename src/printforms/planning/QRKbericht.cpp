/*
 * Builds and prints three variants of a control report from one class, with a table of names
 * choosing element names, title and extra column. The constructor sets up five tables and the
 * bands. RunReport then opens the report tables, finds the head row for object and date, moves to
 * the object and its customer, and sends the form out with one detail line per row of TabList.
 * Address handlers decide at print time whose address appears, so the object must be found before
 * output starts. The factories at the end deliver the bare designs, the registered hooks do the
 * printing.
 */
#include "core/base/DateValue.h"
#include "core/data/LookedUpRecord.h"
#include "core/data/RowValues.h"
#include "core/documents/ReportSource.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/planning/KberichtReports.h"

#include <QDate>

// One design for the three control-report forms: the head of the object and report date with the
// company letterhead, the object's (or its customer's) address and the report texts, one detail
// line per report line; the forms differ in one extra column.

namespace
{

// Decides whether a column stands between service number and text, and with it where the text
// begins.
enum class KberichtExtra { None, Count, Date };

// The names that differ between the three forms.
struct KberichtNames {
    // These strings become the report's and elements' names, and the forms differ even in upper
    // and lower case, as in L_Taetigbezeich and L_TaetigBezeich. Change one form's spelling
    // without assuming it holds for the others.
    const char* reportName;
    const char* title;
    const char* letterhead;
    const char* objectName;
    const char* headText;
    const char* columnLabel;
    const char* detailText;
    const char* footText;
    const char* footer;
    KberichtExtra extra;
};

// The reports and hooks keep references to these three constants instead of copies, which works
// because they live as long as the program.
const KberichtNames kKbericht01{"QRKbericht01", "Druck Kontrollbericht summarisch", "R_Briefkopf",
    "O_ObjektName", "R_Kopftext", "L_Taetigbezeich", "R_TaetigBez", "R_Fusstext", "R_Brieffuss",
    KberichtExtra::None};
const KberichtNames kKbericht02{"QRKbericht2", "Druck Kontrollbericht gezählt", "F_Briefkopf", "O_Objektname",
    "F_Kopftext", "L_Taetigbezeich", "O_Taetigbezeich", "F_Fusstext", "F_Brieffuss", KberichtExtra::Count};
const KberichtNames kKbericht03{"QRKbericht03", "Druck Kontrollbericht ausführlich", "F_Briefkopf",
    "O_Objektname", "F_Kopftext", "L_TaetigBezeich", "O_TaetigBezeich", "F_FussText", "F_Brieffuss",
    KberichtExtra::Date};

class TQRKbericht : public Report
{
public:
    // Keeps a reference to names, so a temporary must not be passed.
    explicit TQRKbericht(const KberichtNames& names)
        : Report(QString::fromLatin1(names.reportName))
        , TabHead(std::make_unique<Table>())
        , TabList(std::make_unique<Table>())
        , TabObjekt(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
        , TabKunde(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB")))
        , TabBerText(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("BerText.db")))
        , names_(names)
    {
        title = QString::fromUtf8(names.title);
        // Head and line table get no database here; RunReport sets it before opening them. The
        // other three belong to TuloDB from the start.
        TabHead->setTableName(QStringLiteral("BerKopf.DB"));
        SetUpFormTable(*TabHead, {"TabHead"});
        TabList->setTableName(QStringLiteral("BerSatz.DB"));
        SetUpFormTable(*TabList, {"TabList", "B_IObjekt"});
        for (Table* t : {TabObjekt.get(), TabKunde.get(), TabBerText.get()})
            SetUpFormTable(*t, {});
        dataSet = TabList.get();
        // Comes last because the bands bind to the tables and names set up above.
        design();
    }

    std::unique_ptr<Table> TabHead;
    std::unique_ptr<Table> TabList;
    std::unique_ptr<Table> TabObjekt;
    std::unique_ptr<Table> TabKunde;
    std::unique_ptr<Table> TabBerText;

    // Prints one object's report for one date. If there is no matching head row it returns without
    // any output or message.
    void RunReport(
        int objektNr, int copiesWanted, const QString& lineFilter, TDateTime reportDate, bool preview)
    {
        // Guards all five tables from here on, so the early return below needs no closing of its
        // own.
        CloseTablesGuard closing(
            {TabList.get(), TabHead.get(), TabObjekt.get(), TabKunde.get(), TabBerText.get()});
        TabHead->close();
        TabList->close();
        TabHead->setDatabaseName(ReportDatabaseName);
        TabList->setDatabaseName(ReportDatabaseName);
        // The filter is in place before the table opens, so the first row read already obeys it.
        TabList->setFilter(lineFilter);
        TabList->setFiltered(true);
        TabHead->open();
        TabList->open();
        TabBerText->open();
        // Head and foot text of the report both come from the first row of BerText.db.
        TabBerText->first();
        if (!TabHead->locate(
                QStringLiteral("B_ObjektNr;B_DruckDatum"), {objektNr, DateFromDateValue(reportDate)}))
            return;
        // A deleted object or customer prints empty, never another firm's name.
        LocateOrEmpty(*TabObjekt, QStringLiteral("O_Nr"), objektNr);
        // The customer number is read from the object row just found, so these two searches cannot
        // change places.
        LocateOrEmpty(*TabKunde, QStringLiteral("K_Nr"), RowValue::Int(*TabObjekt, "O_Kunde"));
        // Read once per run, after the object is found; the address handlers look at it when they
        // print.
        recipient_ = RowValue::Bool(*TabObjekt, "O_UseKundenAdresseKb");
        ApplyCompanyLogo(element(QStringLiteral("Logo")));
        TabList->first();
        // Puts copies back to 1 on leaving the function, also when output throws, so a later run
        // does not inherit the number.
        struct CopiesBack {
            int& copies;
            ~CopiesBack() { copies = 1; }
        } back{copies};
        // A preview counts as one copy. For printing, 3 stays 3, while 0 or a negative number
        // becomes 1.
        copies = preview ? 1 : qMax(1, copiesWanted);
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        FormDesigner d(*this);
        const auto name = [](const char* n) { return QString::fromLatin1(n); };
        Table* head = TabHead.get();
        Table* list = TabList.get();
        Table* objekt = TabObjekt.get();

        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 26);
        d.companyText(name(names_.letterhead), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 24));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 64);
        ShrinkToFit(d.text(QStringLiteral("F_Absenderzeile"), FormDesigner::companyTable(),
            QStringLiteral("F_AbsenderZeileRg"), Mm(0, 2, 85, 4)));
        // Each entry gives the element name, the object's field and the customer's field that can
        // replace it.
        const char* const address[][3]
            = {{"O_Name1", "O_Name1", "K_Name1"}, {"O_Name2", "O_Name2", "K_Name2"},
                {"O_Name3", "O_Name3", "K_Name3"}, {"O_Strasse", "O_Strasse", "K_Strasse"}};
        // The four lines stand at 8, 13, 18 and 23; the last ends at 28, above postcode and town
        // at 30.
        for (int i = 0; i < 4; ++i)
            addressLine(d, address[i][0], address[i][1], address[i][2], Mm(0, 8 + 5 * i, 85, 5));
        addressLine(d, "O_Plz", "O_Plz", "K_Plz", Mm(0, 30, 14, 5));
        addressLine(d, "O_Ort", "O_Ort", "K_Ort", Mm(15, 30, 70, 5));
        d.image(QStringLiteral("Logo"), Mm(135, 0, 45, 20));
        Bold(Size(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Kontrollbericht"), Mm(0, 44, 80, 7)), 14));
        struct Info {
            const char* label;
            const char* caption;
            const char* element;
            Table* table;
            const char* field;
        };
        // An entry without a table becomes an empty label that a handler fills, as U_Date does;
        // the others are bound to a field of the object or head row.
        const Info info[] = {
            {"L_Objekt", "Objekt:", names_.objectName, objekt, "O_Match"},
            {"L_ObjektNr", "Objekt-Nr.", "O_ObjektNr", head, "B_ObjektNr"},
            {"L_KundenNr", "Kunden-Nr.", "O_KundenNr", objekt, "O_Kunde"},
            {"L_Datum", "Datum:", "U_Date", nullptr, nullptr},
            {"L_Berichtstermin", "Berichtstermin:", "H_Drucktermin", head, "B_DruckDatum"},
        };
        for (int i = 0; i < 5; ++i) {
            const QRect value = Mm(128, 22 + 5 * i, 52, 4);
            d.label(name(info[i].label), QString::fromUtf8(info[i].caption), Mm(100, 22 + 5 * i, 28, 4));
            ReportElement* e = info[i].table
                ? d.text(name(info[i].element), info[i].table, name(info[i].field), value)
                : d.label(name(info[i].element), QString(), value);
            Right(e);
        }
        // The element exists only after the loop above has created it under this name.
        Masked(element(QStringLiteral("H_Drucktermin")), QStringLiteral("dd.mm.yyyy"));
        element(QStringLiteral("U_Date"))->onPrint = [](ReportElement&, QString& text) {
            text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        };
        Size(
            d.rich(name(names_.headText), TabBerText.get(), QStringLiteral("E_Head"), Mm(0, 52, 180, 5)), 10);
        d.reserves(1, 6, Mm(0, 58, 30, 4));

        ReportBand* header
            = LineBelow(d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 6));
        Q_UNUSED(header);
        Bold(d.label(QStringLiteral("L_TaetigNr"), QStringLiteral("Tät.-Nr."), Mm(0, 1, 18, 4)));
        // The extra column begins at 20 and is up to 24 wide, so the text moves from 20 to 45 to
        // clear it.
        const double textLeft = names_.extra == KberichtExtra::None ? 20 : 45;
        Bold(d.label(
            name(names_.columnLabel), QStringLiteral("Bezeichnung derTätigkeit"), Mm(textLeft, 1, 100, 4)));
        if (names_.extra == KberichtExtra::Count)
            Bold(Right(d.label(QStringLiteral("L_Anzahl"), QStringLiteral("Anzahl"), Mm(20, 1, 20, 4))));
        if (names_.extra == KberichtExtra::Date)
            Bold(d.label(QStringLiteral("L_AusfDatum"), QStringLiteral("Ausf.-Datum"), Mm(20, 1, 24, 4)));

        d.band(QStringLiteral("DetailBand1"), BandType::Detail, 5);
        Right(d.text(QStringLiteral("O_TaetigNr"), list, QStringLiteral("B_TaetigNr"), Mm(0, 0, 14, 4)));
        if (names_.extra == KberichtExtra::Count)
            Right(d.text(QStringLiteral("O_Anzahl"), list, QStringLiteral("B_WieOft"), Mm(20, 0, 20, 4)));
        if (names_.extra == KberichtExtra::Date)
            Masked(
                d.text(QStringLiteral("O_AusfDatum"), list, QStringLiteral("B_TourDatum"), Mm(20, 0, 24, 4)),
                QStringLiteral("dd.mm.yyyy"));
        // The text takes the rest of the 180: 160 without an extra column, 135 with one. It uses
        // the same left edge as its heading.
        d.rich(name(names_.detailText), list, QStringLiteral("B_KontrollText"),
            Mm(textLeft, 0, 180 - textLeft, 4.5));

        d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 10);
        Size(d.rich(name(names_.footText), TabBerText.get(), QStringLiteral("E_Foot"), Mm(0, 3, 180, 5)), 10);

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 20);
        d.companyText(name(names_.footer), QStringLiteral("F_REBrieffussKA"), Mm(0, 4, 180, 14));
    }

    // An address line of the object; while the customer receives the report, the customer's.
    void addressLine(FormDesigner& d, const char* elementName, const char* objektField,
        const char* kundeField, const QRect& r)
    {
        ReportElement* e = Size(
            d.text(QString::fromLatin1(elementName), TabObjekt.get(), QString::fromLatin1(objektField), r),
            10);
        const QString field = QString::fromLatin1(kundeField);
        const bool plz = field == QLatin1String("K_Plz");
        // The handler runs long after design() has returned, so field and plz are captured by
        // value; recipient_ is read through this and shows the state of the current run.
        e->onPrint = [this, field, plz](ReportElement&, QString& text) {
            // Leaving text untouched prints the object's own field, to which the element is bound.
            if (!recipient_)
                return;
            text = RowValue::Str(*TabKunde, field);
            // Cuts the customer's postcode to six characters: 12345 stays whole, 1234567 becomes
            // 123456. The object's postcode is not cut here.
            if (plz)
                text = text.left(6);
        };
        ShrinkToFit(e);
    }

    const KberichtNames& names_;
    // While no run has set it, the address lines show the object's fields.
    bool recipient_ = false;
};

// The hook of a form's entry.
auto KberichtEntry(const KberichtNames& names)
{
    // The returned hook is called later and refers to the constant passed in, so names has to be
    // one of the lasting constants. The inner lambda may capture everything by reference, as it
    // uses the arguments during the call.
    return [&names](int objektNr, int copies, const QString& lineFilter, TDateTime reportDate, bool preview,
               const QString& layoutFile) {
        RunFormEntry<TQRKbericht>(names, layoutFile, [&](TQRKbericht& report) {
            report.RunReport(objektNr, copies, lineFilter, reportDate, preview);
        });
    };
}

} // namespace

// Returns the design with TabHead and TabList not yet given a database, since that happens in
// RunReport.
std::unique_ptr<Report> CreateTQRKbericht01()
{
    return std::make_unique<TQRKbericht>(kKbericht01);
}

std::unique_ptr<Report> CreateTQRKbericht2()
{
    return std::make_unique<TQRKbericht>(kKbericht02);
}

std::unique_ptr<Report> CreateTQRKbericht03()
{
    return std::make_unique<TQRKbericht>(kKbericht03);
}

// Registers each form under its own name, the second one without a leading zero, and pairs each
// print hook with the same constant its factory uses. Hook and factory have to keep matching
// constants, or the edited design and the printed form would differ.
void RegisterKberichtReports()
{
    RegisterReportForms({{"TQRKbericht01", CreateTQRKbericht01}, {"TQRKbericht2", CreateTQRKbericht2},
        {"TQRKbericht03", CreateTQRKbericht03}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintKbericht01Report = KberichtEntry(kKbericht01);
    entries.PrintKBericht02Report = KberichtEntry(kKbericht02);
    entries.PrintKBericht03Report = KberichtEntry(kKbericht03);
}
