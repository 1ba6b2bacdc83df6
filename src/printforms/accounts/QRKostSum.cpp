/*
 * Prints a two-level cost list from a head table and a detail table linked to it. A KostSumNames
 * constant supplies the indexes, fields, captions and element names, and TQRKostSum turns them
 * into tables and bands in its constructor. RunReport then sets the texts and the filter, opens
 * the head before the detail and sends the form out, so it needs a fully designed form. The Create
 * functions return the form without running it, the Run functions go through RunKostSum, and
 * RegisterCostReports makes both available to the rest of the program.
 */
#include "core/documents/KostSumFields.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/accounts/CostReports.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"

// One design for both cost-sum lists: the head rows of KostSumH.db grouped by cost type (or by
// object) with the KostSumD.db rows of the other key below each.

namespace
{

// The two names of a family member: the head's (group) and the detail's (sub-detail).
struct KostSumNames {
    const char* reportName;
    const char* title;
    const char* heading;
    const char* headIndex;
    // Used twice: the group header breaks on this field, and the same field is printed as the
    // number of the head.
    const char* groupField;
    const char* detailIndex;
    // Fields of the head row that select its detail rows, separated by semicolons. Year and month
    // belong to the link, so a head row gets the details of its own month only.
    const char* detailMasterFields;
    // Group header: number label and caption, the number and name elements and their fields.
    const char* headNrLabel;
    const char* headNrCaption;
    const char* headNameLabel;
    const char* headNameCaption;
    const char* headNr;
    const char* headName;
    const char* headNameField;
    // False places the head's name element but switches it off.
    bool headNameShown;
    // Column labels over the sub-detail and its number and name elements.
    const char* detailNrLabel;
    const char* detailNrCaption;
    const char* detailNameLabel;
    const char* detailNameCaption;
    const char* detailNr;
    const char* detailNrField;
    const char* detailName;
    const char* detailNameField;
};

// The values are positional and nearly all of them are plain strings, so two swapped entries still
// compile and show up only as a wrong caption or an unknown field. Element and field names may
// differ: the element K_KostartNr shows the field K_Kostart.
const KostSumNames kKostSumK1{"QRKostSumK1", "Druck Kostenarten-Übersicht", "Kostenarten-Übersicht", "I_JMK",
    "K_Kostart", "I_JMKO", "K_Jahr;K_Monat;K_Kostart", "L_KostartNr", "Kost-Nr.", "L_KostartName",
    "Kostenart", "K_KostartNr", "K_KostartName", "KostartName", true, "L_ObjektNr", "Objekt", "L_ObjektName",
    "Objekt-Bezeichnung", "K_ObjektNr", "K_ObjektNr", "K_ObjektName", "ObjektName"};

// The same keys the other way round: grouped by object, with the cost types below. Here K_ObjektNr
// is both the element name and the field of the head number.
const KostSumNames kKostSumO1{"QRKostSumO1", "Druck Objekt-Kosten", "Objekt-Kosten", "I_JMO", "K_ObjektNr",
    "I_JMOK", "K_Jahr;K_Monat;K_ObjektNr", "L_ObjektNr", "Obj-Nr.", "L_ObjektName", "Objekt-Bezeichnung",
    "K_ObjektNr", "K_Objektname", "ObjektName", false, "L_KostartNr", "Kost-Nr.", "L_KostartName",
    "Kostenart", "K_KostartNr", "K_Kostart", "K_KostartName", "KostartName"};

// Keeps a reference to its names, which must outlive the form; the two constants above do. TabKSD
// is declared after TabKSH and is therefore destroyed first, before the head table it is linked
// to.
class TQRKostSum : public Report
{
public:
    explicit TQRKostSum(const KostSumNames& names)
        : Report(QString::fromLatin1(names.reportName))
        , TabKSH(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("KostSumH.DB")))
        , TabKSD(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("KostSumD.DB")))
        , names_(names)
    {
        title = QString::fromUtf8(names.title);
        topMargin = bottomMargin = 20;
        // The head table drives the report; the detail rows come in through the sub-detail band
        // that design() adds.
        dataSet = TabKSH.get();
        SetUpFormTable(*TabKSH, {"TabKSH", names.headIndex});
        // Head and detail get the same set of added fields, which lets design() use one list of
        // money fields for both tables.
        AddKostSumFields(*TabKSH);
        SetUpFormTable(*TabKSD, {"TabKSD", names.detailIndex, TabKSH.get(), names.detailMasterFields});
        AddKostSumFields(*TabKSD);
        design();
    }

    std::unique_ptr<Table> TabKSH;
    std::unique_ptr<Table> TabKSD;

    void RunReport(const QString& filter, const QString& dateText, const QString& periodText, bool preview)
    {
        // design() switches L_Zeitbereich off, so the period text is set on every run but prints
        // only if the element has been switched on.
        element(QStringLiteral("L_Zeitbereich"))->caption = periodText;
        element(QStringLiteral("U_Date"))->caption = dateText;
        // Created before the tables are opened, so its destructor runs however this method is
        // left, even when an open throws.
        CloseTablesGuard closing({TabKSD.get(), TabKSH.get()});
        // Closed first so that the open below reads with the filter of this run and not with that
        // of an earlier one.
        TabKSH->close();
        TabKSH->setFilter(filter);
        TabKSH->setFiltered(true);
        TabKSH->open();
        // Opened after the head because its rows depend on the current head row. It needs no
        // filter of its own, as the link to the filtered head limits it.
        TabKSD->open();
        TabKSH->first();
        TabKSD->first();
        OutputReportForm(*this, preview);
    }

private:
    // Items land in the current band, which is the one started last with d.band(), so the order of
    // the calls decides where each element goes.
    void design()
    {
        FormDesigner d(*this);
        const auto name = [](const char* n) { return QString::fromLatin1(n); };
        const auto text = [](const char* t) { return QString::fromUtf8(t); };

        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 26);
        d.companyText(QStringLiteral("R_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 20));
        // The reserve numbers run on through the bands: 1 to 4 here, then 5 to 8, 9 to 13 and 14
        // to 17. A new block must not reuse a number.
        d.reserves(1, 4, Mm(0, 21, 40, 4));

        LineBelow(d.band(QStringLiteral("TitleBand1"), BandType::Title, 16));
        Bold(Size(d.label(QStringLiteral("QRLabel1"), text(names_.heading), Mm(0, 1, 90, 7)), 14));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(140, 2, 14, 4));
        d.label(QStringLiteral("U_Date"), QStringLiteral("U_Date"), Mm(155, 2, 25, 4));
        Off(d.label(QStringLiteral("L_Zeitbereich"), QStringLiteral("L_Zeitbereich"), Mm(92, 2, 46, 4)));
        d.reserves(5, 8, Mm(0, 10, 40, 4));

        d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 5);
        d.reserves(9, 13, Mm(0, 0, 36, 4));

        // addGroupHeader takes the height in report units, so Mm() converts the 16 mm. The band is
        // created by the report and not by the designer, which is why it has to be made current by
        // hand before items are placed.
        ReportBand* group = addGroupHeader(
            QStringLiteral("QRGroup1"), QString::fromLatin1(names_.groupField), Mm(0, 0, 0, 16).height());
        LineBelow(group);
        d.setCurrent(group);
        // One amount column at both levels. captionG labels the head value and the detail value
        // alike, and field is read from both tables.
        struct Money {
            const char* labelG;
            const char* captionG;
            const char* valueG;
            const char* label;
            const char* value;
            const char* field;
            double left;
            bool shownG; // the head's value
            bool labelShown; // the labels over both
        };
        // The columns start 18 mm apart and are 17 mm wide, so the last one ends at 162 + 17 =
        // 179. The two flags work separately: for Periode the head value is shown while its labels
        // are off, and for Bestand both are off.
        const Money money[] = {
            {"L_ZugangG", "Zugang", "K_ZugangG", "L_Zugang", "K_Zugang", "K_Zugang", 90, true, true},
            {"L_BestandG", "Bestand", "K_BestandG", "L_Bestand", "K_Bestand", "K_Bestand", 108, false, false},
            {"L_PeriodeG", "Kosten Periode", "K_PeriodeG", "L_Periode", "K_Periode", "Diff", 126, true,
                false},
            {"L_ErloeseG", "Erlöse", "K_ErloeseG", "L_Erloese", "K_Erloese", "K_Erloes", 144, true, false},
            {"L_SaldoG", "Saldo", "K_SaldoG", "L_Saldo", "K_Saldo", "Saldo", 162, true, false},
        };
        Bold(d.label(name(names_.headNrLabel), text(names_.headNrCaption), Mm(0, 1, 18, 4)));
        Bold(d.label(name(names_.headNameLabel), text(names_.headNameCaption), Mm(18, 1, 70, 4)));
        Bold(d.text(name(names_.headNr), TabKSH.get(), name(names_.groupField), Mm(0, 6, 16, 4)));
        ReportElement* headName
            = Bold(d.text(name(names_.headName), TabKSH.get(), name(names_.headNameField), Mm(18, 6, 70, 4)));
        if (!names_.headNameShown)
            Off(headName);
        Bold(d.label(name(names_.detailNrLabel), text(names_.detailNrCaption), Mm(18, 11, 18, 4)));
        Bold(d.label(name(names_.detailNameLabel), text(names_.detailNameCaption), Mm(36, 11, 52, 4)));
        // Fills three lines of the group header: labels at 1 mm, head values at 6 mm and the
        // labels for the detail rows at 11 mm.
        for (const Money& m : money) {
            ReportElement* lg = Bold(Right(d.label(name(m.labelG), text(m.captionG), Mm(m.left, 1, 17, 4))));
            ReportElement* vg
                = Bold(Right(d.text(name(m.valueG), TabKSH.get(), name(m.field), Mm(m.left, 6, 17, 4))));
            ReportElement* l = Bold(Right(d.label(name(m.label), text(m.captionG), Mm(m.left, 11, 17, 4))));
            if (!m.labelShown) {
                Off(lg);
                Off(l);
            }
            if (!m.shownG)
                Off(vg);
        }
        d.reserves(14, 17, Mm(0, 11, 4, 4));

        ReportBand* rows
            = addSubDetail(QStringLiteral("QRSubDetail1"), TabKSD.get(), Mm(0, 0, 0, 4.5).height());
        d.setCurrent(rows);
        Right(d.text(name(names_.detailNr), TabKSD.get(), name(names_.detailNrField), Mm(18, 0, 14, 4)));
        // The name is switched off here, as are the amounts in the loop below whatever shownG
        // says, since that flag covers the head value. As designed, a detail row therefore shows
        // just its number.
        Off(d.text(name(names_.detailName), TabKSD.get(), name(names_.detailNameField), Mm(36, 0, 52, 4)));
        for (const Money& m : money)
            Off(Right(d.text(name(m.value), TabKSD.get(), name(m.field), Mm(m.left, 0, 17, 4))));

        PlaceListEnd(d);
        PlaceListPageFooter(d, {.number = "QRExpr1", .expression = true});
    }

    const KostSumNames& names_;
};

// Common path of both print entries, which differ in nothing but the names they pass.
void RunKostSum(const KostSumNames& names, const QString& filter, const QString& dateText,
    const QString& periodText, bool preview, const QString& layoutFile)
{
    RunFormEntry<TQRKostSum>(names, layoutFile,
        [&](TQRKostSum& report) { report.RunReport(filter, dateText, periodText, preview); });
}

} // namespace

// The form comes back designed but without filter, date or period text, which are set by
// RunReport.
std::unique_ptr<Report> CreateTQRKostSumK1()
{
    return std::make_unique<TQRKostSum>(kKostSumK1);
}

std::unique_ptr<Report> CreateTQRKostSumO1()
{
    return std::make_unique<TQRKostSum>(kKostSumO1);
}

void RunKostsumK1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile)
{
    RunKostSum(kKostSumK1, filter, dateText, periodText, preview, layoutFile);
}

void RunKostSumO1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile)
{
    RunKostSum(kKostSumO1, filter, dateText, periodText, preview, layoutFile);
}

// Call this before a cost report is printed through ReportEntries(), since the three hooks receive
// their functions here. The names in the form list are text keys, so renaming a class does not
// change them.
void RegisterCostReports()
{
    RegisterReportForms({{"TQRKostSumK1", CreateTQRKostSumK1}, {"TQRKostSumO1", CreateTQRKostSumO1},
        {"TQRRgInterv", CreateTQRRgInterv}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintKostsumK1Report = RunKostsumK1Report;
    entries.PrintKostSumO1Report = RunKostSumO1Report;
    entries.PrintRgintervReport = RunRgintervReport;
}
