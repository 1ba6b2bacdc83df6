/*
 * Prints two reports about one tour on one day: a list of its objects with their activities, and
 * work reports that start a new page for each object. Both are driven by the object table, which
 * hangs below the tour and has the activities below it, so a filter on the tour alone selects the
 * data. RunDayList is the common way in: it writes the carer's name into a label and calls
 * RunReport. That opens the tables, sets the logos and starts the output. The second report also
 * moves a table of its own to the object being printed.
 */
#include "core/data/CommonDB.h"
#include "core/data/LookedUpRecord.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/planning/DayListReports.h"

#include <QApplication>
#include <QDate>

// The day list of one tour and day (form type 25000): its objects with their activities below
// each; and the work reports of the same tour and day (35000), one page per object.

namespace
{

// The tour day of the date text ("dd.mm.yyyy") and tour number text; no row for texts that are
// no date or no number.
QString TourDayFilter(const QString& dateText, const QString& tourNrText)
{
    // In Qt's format MM is the month and mm would be minutes, unlike the print masks further down,
    // which write the month as mm. A day that does not exist, such as 31.04.2024, gives an invalid
    // date.
    const QDate date = QDate::fromString(dateText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    bool ok = false;
    const int tourNr = tourNrText.trimmed().toInt(&ok);
    // Either text being unusable is enough to select nothing, so "12a" as tour number does not
    // fall back to all tours of the day.
    if (!date.isValid() || !ok)
        return FilterNoRow(QStringLiteral("A_TourNr"));
    // Both conditions must hold: "05.03.2024" with "12" selects tour 12 of 5 March 2024.
    return FilterEquals(QStringLiteral("A_Date"), ftDate, date) + QStringLiteral(" AND ")
        + FilterEquals(QStringLiteral("A_TourNr"), ftInteger, tourNr);
}

// Tour, objects and activities of one day, chained as master and details.
struct DayListTables {
    std::unique_ptr<Table> tour
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("TglTour.DB"));
    std::unique_ptr<Table> obj
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("TglObj.DB"));
    std::unique_ptr<Table> taetig
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("TglTaet.DB"));
    // Source of the address and name fields that are added to obj below; it is not part of the
    // master and detail chain.
    std::unique_ptr<Table> luObjekt
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    std::unique_ptr<Table> lsKopf
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("LSkopf.DB"));

    // withLs adds the field LsNummer to obj. A design that prints this field has to pass true, as
    // TQRTagList01 does.
    explicit DayListTables(bool withLs)
    {
        SetUpFormTable(*tour, {"TabTagTour"});
        // Linked to the tour by A_TourID. The activities are linked by A_TourID and A_ObjektNr
        // together, because the same object number can occur in other tours as well.
        SetUpFormTable(*obj, {"TabTagObj", "I_TourID", tour.get(), "A_TourID"});
        SetUpFormTable(*taetig, {"TabTagTaetig", "I_TourObjTaetig", obj.get(), "A_TourID;A_ObjektNr"});
        SetUpFormTable(*luObjekt, {});
        SetUpFormTable(*lsKopf, {});
        const struct {
            const char* name;
            const char* result;
        } lookups[] = {{"ObjektStrasse", "O_Strasse"}, {"ObjektPlz", "O_Plz"}, {"ObjektOrt", "O_Ort"},
            {"ObjektName1", "O_Name1"}, {"ObjektTelefon", "O_Telefon"}, {"ObjektPlaninfo", "O_Planinfo"}};
        // Each of these fields takes A_ObjektNr of the current obj row, finds the object with that
        // O_Nr and returns the named column. The designs below use them like real fields of obj,
        // so the names must agree.
        for (const auto& l : lookups)
            obj->addLookupField(QString::fromLatin1(l.name), ftString, 80, QStringLiteral("A_ObjektNr"),
                luObjekt.get(), QStringLiteral("O_Nr"), QString::fromLatin1(l.result));
        // Goes from A_LsID through R_ID to the number in R_Nr.
        if (withLs)
            obj->addLookupField(QStringLiteral("LsNummer"), ftString, 20, QStringLiteral("A_LsID"),
                lsKopf.get(), QStringLiteral("R_ID"), QStringLiteral("R_Nr"));
    }

    // Selects the tour and opens all five tables. The filter is set while tour is closed, the
    // lookup tables open before obj, which reads through them, and masters open before their
    // details.
    void open(const QString& dateText, const QString& tourNrText)
    {
        tour->close();
        tour->setFilter(TourDayFilter(dateText, tourNrText));
        tour->setFiltered(true);
        luObjekt->open();
        lsKopf->open();
        tour->open();
        obj->open();
        taetig->open();
        // Positioned from the top of the chain down, since moving a master changes which detail
        // rows belong to it.
        tour->first();
        obj->first();
        taetig->first();
    }

    // Names the tables from the innermost detail up to the tour, then the lookup tables. RunReport
    // takes the guard before it calls open() and holds it until the output has returned.
    CloseTablesGuard closing()
    {
        return CloseTablesGuard({taetig.get(), obj.get(), tour.get(), luObjekt.get(), lsKopf.get()});
    }
};

// A box to tick or sign in.
void Boxed(ReportElement* e)
{
    // Returns nothing, unlike the other styling helpers, so it has to be the outermost call around
    // an element.
    e->frame.drawTop = e->frame.drawBottom = e->frame.drawLeft = e->frame.drawRight = true;
}

// "[value]" of an activity field, for the bracketed columns.
void Bracketed(ReportElement* e, Table* t, const QString& field)
{
    // Replaces the text of the element when it prints, so the expression given in the design is
    // not what appears. A value 2 gives "[2]"; a missing field or an empty table gives "[]". The
    // field name is captured by value because the callback runs long after this call has ended.
    e->onPrint = [t, field](ReportElement&, QString& text) {
        const Field* f = t->findField(field);
        text = QLatin1Char('[') + (f && !t->isEmpty() ? f->asString() : QString()) + QLatin1Char(']');
    };
}

// The day list. Its rows are the objects; a group header shows the object and a sub-detail band
// its activities.
class TQRTagList01 : public Report
{
public:
    TQRTagList01()
        : Report(QStringLiteral("QRTagList01"))
        , tables(true)
    {
        title = QStringLiteral("Druck Tageslisten");
        topMargin = bottomMargin = 20;
        // The report steps through the objects, not the tours; the tour fields in the headings
        // come from the single tour row that the filter leaves.
        dataSet = tables.obj.get();
        design();
    }

    DayListTables tables;

    void RunReport(const QString& dateText, const QString& tourNrText, bool preview)
    {
        auto closing = tables.closing();
        // The tables have to be open and positioned before the output reads them.
        tables.open(dateText, tourNrText);
        ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        Table* tour = tables.tour.get();
        Table* obj = tables.obj.get();
        Table* taetig = tables.taetig.get();
        FormDesigner d(*this);
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 24);
        d.companyText(QStringLiteral("R_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 180, 18));
        d.reserves(1, 4, Mm(0, 19, 40, 4));

        LineBelow(d.band(QStringLiteral("TitleBand1"), BandType::Title, 16));
        Bold(Size(
            d.label(QStringLiteral("L_Betreuer"), QStringLiteral("Betreuer: Herr/Frau"), Mm(0, 2, 40, 5)),
            10));
        // The caption is a placeholder; RunDayList replaces it with the carer's name and finds the
        // label by this name.
        Bold(Size(
            d.label(QStringLiteral("QRLbPersname"), QStringLiteral("[Betreuer]"), Mm(40, 2, 80, 5)), 10));
        d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 14));
        d.reserves(5, 8, Mm(0, 8, 30, 4));

        d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 9);
        Bold(Size(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Tagesliste für den"), Mm(0, 1, 38, 5)), 10));
        Bold(Size(Masked(d.text(QStringLiteral("A_Datum"), tour, QStringLiteral("A_Date"), Mm(38, 1, 24, 5)),
                      QStringLiteral("dd.mm.yyyy")),
            10));
        Bold(Size(d.label(QStringLiteral("L_Tour"), QStringLiteral("Tour:"), Mm(66, 1, 12, 5)), 10));
        Bold(
            Size(d.text(QStringLiteral("A_TourNr"), tour, QStringLiteral("A_TourNr"), Mm(78, 1, 12, 5)), 10));
        Bold(Size(d.text(QStringLiteral("A_Tourbezeichnung"), tour, QStringLiteral("A_Bezeichnung"),
                      Mm(92, 1, 88, 5)),
            10));
        d.reserves(9, 13, Mm(0, 6, 30, 3));

        // The group starts anew when A_ObjektNr changes. Mm takes left, top, width and height, so
        // with three zeros it serves to convert the height of 14.
        ReportBand* group = addGroupHeader(
            QStringLiteral("QRGroup1"), QStringLiteral("A_ObjektNr"), Mm(0, 0, 0, 14).height());
        // The group comes from the report and not from the designer, so it must be made current;
        // otherwise its elements would land on the column header.
        d.setCurrent(group);
        auto bold8 = [](ReportElement* e) { return Size(Bold(e), 8); };
        // This mask writes minutes as nn, because mm is the month, as in the date mask above.
        bold8(Masked(d.text(QStringLiteral("A_VonUhr"), obj, QStringLiteral("A_VonUhr"), Mm(0, 1, 10, 4)),
            QStringLiteral("hh:nn")));
        bold8(d.label(QStringLiteral("L_Strich"), QStringLiteral("-"), Mm(10, 1, 3, 4)));
        bold8(Masked(d.text(QStringLiteral("A_BisUhr"), obj, QStringLiteral("A_BisUhr"), Mm(13, 1, 10, 4)),
            QStringLiteral("hh:nn")));
        bold8(d.label(QStringLiteral("L_ObjektNr"), QStringLiteral("Uhr    Objekt-Nr"), Mm(24, 1, 26, 4)));
        bold8(d.text(QStringLiteral("A_ObjektNr"), obj, QStringLiteral("A_ObjektNr"), Mm(50, 1, 14, 4)));
        bold8(d.label(QStringLiteral("L_Strich2"), QStringLiteral("--"), Mm(64, 1, 5, 4)));
        bold8(d.text(QStringLiteral("A_Objektname"), obj, QStringLiteral("A_ObjektBez"), Mm(69, 1, 111, 4)));
        bold8(d.label(QStringLiteral("L_TaetigNr"), QStringLiteral("Tätigkeits-Nr."), Mm(0, 8, 22, 4)));
        bold8(d.label(
            QStringLiteral("L_TaetigText"), QStringLiteral("Beschreibung der Tätigkeit"), Mm(24, 8, 80, 4)));
        bold8(d.label(QStringLiteral("L_Rueckstand"), QStringLiteral("R"), Mm(106, 8, 8, 4)));
        bold8(d.label(QStringLiteral("L_Dienst"), QStringLiteral("D"), Mm(116, 8, 8, 4)));
        bold8(d.label(
            QStringLiteral("L_Erledigung"), QStringLiteral("Erledigungs-Vermerk"), Mm(140, 8, 40, 4)));
        // Elements that are built switched off but already bound to their fields. Those starting
        // with Objekt, and LsNummer, are the lookup fields added in DayListTables.
        const struct {
            const char* name;
            const char* field;
        } hidden[] = {{"T_KundenNr", "A_Kunde"}, {"A_ObjektStrasse", "ObjektStrasse"},
            {"A_ObjektPlz", "ObjektPlz"}, {"A_ObjektOrt", "ObjektOrt"}, {"A_Objektname1", "ObjektName1"},
            {"A_ObjektTelefon", "ObjektTelefon"}, {"A_ObjektLSNo", "LsNummer"},
            {"A_Planinfo", "ObjektPlaninfo"}};
        double left = 0;
        for (const auto& h : hidden) {
            Off(d.text(QString::fromLatin1(h.name), obj, QString::fromLatin1(h.field), Mm(left, 5, 20, 3)));
            // Elements are 20 wide with a gap of 2. The eighth starts at 154 and ends at 174,
            // within the width of 180 used by the list.
            left += 22;
        }
        Off(d.label(QStringLiteral("L_Zusatztext"), QStringLiteral("Zusatztext"), Mm(80, 8, 24, 4)));
        d.reserves(14, 17, Mm(0, 12, 30, 2));

        // Prints the activities of the current object, as taetig follows obj through its master
        // link. It too has to be made current by hand.
        d.setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), taetig, Mm(0, 0, 0, 6).height()));
        d.text(QStringLiteral("T_TaetigNr"), taetig, QStringLiteral("A_TaetigNr"), Mm(0, 0, 22, 4));
        d.rich(QStringLiteral("R_TourText"), taetig, QStringLiteral("A_TourText"), Mm(24, 0, 80, 5));
        // The bracketed text leaves room for a handwritten mark beside the value. The same two
        // fields stand further down without brackets, switched off.
        Bracketed(d.expression(QStringLiteral("QRExpr4"), QStringLiteral("'['+TabTagTaetig.A_Rueckstand+']'"),
                      Mm(106, 0, 8, 4)),
            taetig, QStringLiteral("A_Rueckstand"));
        Bracketed(d.expression(QStringLiteral("QRExpr2"), QStringLiteral("'['+TabTagTaetig.A_ServiceID+']'"),
                      Mm(116, 0, 8, 4)),
            taetig, QStringLiteral("A_ServiceID"));
        Boxed(d.label(QStringLiteral("L_Kasten"), QStringLiteral("  "), Mm(140, 0, 40, 5)));
        Off(d.rich(
            QStringLiteral("R_BerichtsText"), taetig, QStringLiteral("A_KontrollText"), Mm(24, 5, 80, 1)));
        Off(d.text(QStringLiteral("T_Rueckstand"), taetig, QStringLiteral("A_Rueckstand"), Mm(126, 0, 6, 4)));
        Off(d.text(QStringLiteral("T_Dienst"), taetig, QStringLiteral("A_ServiceID"), Mm(132, 0, 6, 4)));
        Off(d.text(QStringLiteral("T_Parameter"), taetig, QStringLiteral("A_Param"), Mm(24, 5, 40, 1)));
        Off(d.text(QStringLiteral("T_Kurztext"), taetig, QStringLiteral("A_ZusatzText"), Mm(66, 5, 40, 1)));

        PlaceListEnd(d);
        PlaceListPageFooter(d, {.number = "QRExpr1", .expression = true});
    }
};

// The work reports. Unlike the day list, this one has a second table on the object file, whose
// position it controls itself.
class TQRTagList2 : public Report
{
public:
    // Works without LsNummer, so the design must not bind an element to that field.
    TQRTagList2()
        : Report(QStringLiteral("QRTagList2"))
        , tables(false)
        , TabObjekt(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
    {
        title = QStringLiteral("Druck Arbeitsberichte");
        topMargin = bottomMargin = 20;
        dataSet = tables.obj.get();
        SetUpFormTable(*TabObjekt, {"TabObjekt"});
        // Needs TabObjekt, whose fields it binds, and has to precede the two hooks below, which
        // look up their bands by name.
        design();
        // The object fields show the object of the page.
        auto follow = [this](ReportBand&, bool&) { locateObjekt(); };
        // The elements bound to TabObjekt stand on the column header, so the table must be moved
        // before that band prints. The start of a group moves it again. The flag passed in is left
        // as it is.
        band(QStringLiteral("ColumnHeaderBand1"))->beforePrint = follow;
        band(QStringLiteral("QRGroup1"))->beforePrint = follow;
    }

    DayListTables tables;
    // Opened on the same file as tables.luObjekt but kept apart: that one serves the lookup
    // fields, while this one stays on the object located for the page.
    std::unique_ptr<Table> TabObjekt;

    void RunReport(const QString& dateText, const QString& tourNrText, bool preview)
    {
        auto closing = tables.closing();
        CloseTablesGuard objekte({TabObjekt.get()});
        tables.open(dateText, tourNrText);
        TabObjekt->open();
        ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
        ApplyCompanyLogo(element(QStringLiteral("F_Logo2")));
        // The description prints only when the first object of the list is found.
        ReportElement* description = element(QStringLiteral("A_ObjektBeschreibung"));
        // Called on its own line and not inside the condition, so that TabObjekt is positioned
        // even if the description is switched off.
        const bool found = locateObjekt();
        // This can switch the description off but not on: one that is off in the design stays off.
        // It is decided once, before the output, and not again for later objects.
        description->enabled = description->enabled && found;
        OutputReportForm(*this, preview);
    }

private:
    // Moves TabObjekt to the object of the current obj row and tells whether it was found. Without
    // an obj row it searches for a null value and does not touch the field. The band hooks ignore
    // the result; RunReport uses it.
    bool locateObjekt()
    {
        Table* obj = tables.obj.get();
        return LocateOrEmpty(*TabObjekt, QStringLiteral("O_Nr"),
            obj->isEmpty() ? QVariant() : obj->fieldByName(QStringLiteral("A_ObjektNr"))->value());
    }

    void design()
    {
        Table* tour = tables.tour.get();
        Table* obj = tables.obj.get();
        Table* taetig = tables.taetig.get();
        Table* objekt = TabObjekt.get();
        FormDesigner d(*this);
        d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 24);
        d.companyText(QStringLiteral("R_Listenkopf2"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 180, 14));
        Off(d.image(QStringLiteral("F_Logo2"), Mm(135, 0, 45, 14)));
        Off(d.companyText(QStringLiteral("R_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 15, 180, 4)));
        // Two rows of four: the division is a whole-number one, so label 6 stands at left 45 and
        // top 21.5.
        for (int i = 1; i <= 8; ++i)
            Off(Bold(d.label(QStringLiteral("L_Reserve0%1").arg(i), QStringLiteral("Reserve 0%1").arg(i),
                Mm(((i - 1) % 4) * 45, 19 + ((i - 1) / 4) * 2.5, 40, 2))));

        d.band(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 30);
        Bold(Size(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Arbeitsbericht für den"), Mm(0, 1, 44, 5)),
            10));
        Bold(Size(Masked(d.text(QStringLiteral("A_Datum"), tour, QStringLiteral("A_Date"), Mm(44, 1, 24, 5)),
                      QStringLiteral("dd.mm.yyyy")),
            10));
        d.label(QStringLiteral("L_Tour"), QStringLiteral("Tour:"), Mm(72, 1, 10, 5));
        d.text(QStringLiteral("A_TourNr"), tour, QStringLiteral("A_TourNr"), Mm(82, 1, 10, 5));
        d.text(QStringLiteral("A_Tourbezeichnung"), tour, QStringLiteral("A_Bezeichnung"), Mm(94, 1, 40, 5));
        d.image(QStringLiteral("F_Logo"), Mm(140, 0, 40, 14));
        d.label(QStringLiteral("L_Betreuer"), QStringLiteral("Betreuer: Herr/Frau"), Mm(0, 8, 30, 4));
        d.label(QStringLiteral("L_BetreuerName"), QStringLiteral("[Betreuer]"), Mm(30, 8, 80, 4));
        d.label(QStringLiteral("L_ObjektNr"), QStringLiteral("Objekt-Nr"), Mm(0, 14, 18, 4));
        d.text(QStringLiteral("A_ObjektNr"), obj, QStringLiteral("A_ObjektNr"), Mm(18, 14, 14, 4));
        d.label(QStringLiteral("L_Strich"), QStringLiteral("--"), Mm(32, 14, 5, 4));
        d.text(QStringLiteral("a_Objektname"), obj, QStringLiteral("A_ObjektBez"), Mm(37, 14, 100, 4));
        // The table is part of the entry because two sources are mixed: values from obj, including
        // its lookup fields, and columns of TabObjekt that have no lookup field. The latter depend
        // on locateObjekt().
        const struct {
            const char* name;
            Table* table;
            const char* field;
        } hidden[] = {{"A_ObjektVonUhr", obj, "A_VonUhr"}, {"A_ObjektBisUhr", obj, "A_BisUhr"},
            {"A_KundenNr", obj, "A_Kunde"}, {"A_ObjektName1", obj, "ObjektName1"},
            {"A_ObjektStrasse", obj, "ObjektStrasse"}, {"A_ObjektPlz", obj, "ObjektPlz"},
            {"A_ObjektOrt", obj, "ObjektOrt"}, {"A_ObjektTelefon", obj, "ObjektTelefon"},
            {"A_ObjektNotizen", objekt, "O_Notizen"}, {"R_ObjektSelektion", objekt, "O_Selektion"},
            {"R_ObjektTermin", objekt, "O_Termin"}, {"R_ObjektGrund", objekt, "O_Grund"},
            {"R_ObjektName2", objekt, "O_Name2"}, {"R_ObjektName3", objekt, "O_Name3"},
            {"O_Planinfo", obj, "ObjektPlaninfo"}};
        int i = 0;
        for (const auto& h : hidden) {
            // Six to a row: entry 8, A_ObjektNotizen, stands at left 60 and top 22. The last,
            // number 14, stands at top 25, so the three rows end at 28 in a band of 30.
            Off(d.text(QString::fromLatin1(h.name), h.table, QString::fromLatin1(h.field),
                Mm((i % 6) * 30, 19 + (i / 6) * 3, 28, 3)));
            ++i;
        }
        // Switched on or off as a whole by RunReport, which finds it by this name.
        Off(d.rich(QStringLiteral("A_ObjektBeschreibung"), objekt, QStringLiteral("O_Beschreibung"),
            Mm(0, 26, 180, 3)));
        Off(d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(140, 8, 12, 4)));
        Off(d.sysData(QStringLiteral("QR_DatumDruck"), SysDataKind::Date, Mm(152, 8, 28, 4)));
        d.reserves(1, 8, Mm(0, 29, 20, 1));

        ReportBand* group = addGroupHeader(
            QStringLiteral("QRGroup1"), QStringLiteral("A_ObjektNr"), Mm(0, 0, 0, 8).height());
        // Gives each object group its own page; the day list leaves this out and lets the objects
        // follow one another.
        group->forceNewPage = true;
        d.setCurrent(group);
        Bold(d.label(QStringLiteral("L_TaetigNr"), QStringLiteral("Tätigkeits-Nr."), Mm(0, 2, 22, 4)));
        Bold(d.label(
            QStringLiteral("L_Taetigkeit"), QStringLiteral("Beschreibung der Tätigkeit"), Mm(24, 2, 80, 4)));
        Bold(d.label(
            QStringLiteral("L_Erledigung"), QStringLiteral("Erledigungs-Vermerk"), Mm(140, 2, 40, 4)));
        Off(d.label(QStringLiteral("L_Zusatztext"), QStringLiteral("Zusatztext"), Mm(106, 2, 30, 4)));
        d.reserves(9, 12, Mm(0, 6, 30, 2));

        // Twice as high as in the day list, since the report text stands below the tour text here,
        // and the box beside them covers both lines.
        d.setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), taetig, Mm(0, 0, 0, 12).height()));
        d.text(QStringLiteral("A_TaetigNr"), taetig, QStringLiteral("A_TaetigNr"), Mm(0, 0, 14, 4));
        d.text(QStringLiteral("A_Rueckstand"), taetig, QStringLiteral("A_Rueckstand"), Mm(14, 0, 5, 4));
        d.text(QStringLiteral("A_Dienst"), taetig, QStringLiteral("A_ServiceID"), Mm(19, 0, 4, 4));
        d.rich(QStringLiteral("R_Tourtext"), taetig, QStringLiteral("A_TourText"), Mm(24, 0, 112, 5));
        d.rich(QStringLiteral("R_BerichtsText"), taetig, QStringLiteral("A_KontrollText"), Mm(24, 6, 112, 5));
        Boxed(d.label(QStringLiteral("L_Rahmen"), QStringLiteral("  "), Mm(140, 0, 40, 11)));
        Off(d.text(QStringLiteral("A_Zusatztext"), taetig, QStringLiteral("A_Param"), Mm(106, 0, 30, 4)));

        d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8);
        d.pageNumber({.number = "QRSeiten_Nr"});
        for (int n : {15, 16, 20, 21})
            Off(Bold(d.label(QStringLiteral("L_Reserve%1").arg(n), QStringLiteral("Reserve %1").arg(n),
                Mm((n % 4) * 30, 2, 28, 4))));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 12);
        Off(d.companyText(
            QStringLiteral("R_Listenfuss"), QStringLiteral("F_REBrieffussKA"), Mm(0, 0, 180, 5)));
        Off(d.companyText(
            QStringLiteral("R_Brieffuss"), QStringLiteral("F_REBrieffussRg"), Mm(0, 5, 180, 5)));
        d.reserves(31, 35, Mm(0, 10, 30, 2));
    }
};

// The entry of both forms: the carer's name into its label, then the tour's day.
template <typename R>
void RunDayList(const char* staffLabel, const QString& dateText, const QString& tourNrText,
    const QString& staffName, bool preview, const QString& layoutFile)
{
    // R has to offer element() and a RunReport with these three arguments. The label is used
    // without a null check, so staffLabel must be a name from the design of R. The name is written
    // first, because RunReport already produces the output.
    RunReportEntry<R>(layoutFile, [&](R& report) {
        report.element(QString::fromLatin1(staffLabel))->caption = staffName;
        report.RunReport(dateText, tourNrText, preview);
    });
    // Lets Qt handle the events that piled up during the report before control goes back to the
    // caller.
    QApplication::processEvents();
}

} // namespace

// Builds the report with its design and linked tables; the data is opened later, by RunReport,
// which needs the date and the tour.
std::unique_ptr<Report> CreateTQRTagList01()
{
    return std::make_unique<TQRTagList01>();
}

std::unique_ptr<Report> CreateTQRTagList2()
{
    return std::make_unique<TQRTagList2>();
}

void RunTagListReport(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile)
{
    // The label for the carer has a different name in each form, so this name goes with this
    // report class; swapping them would ask for an element that the design lacks.
    RunDayList<TQRTagList01>("QRLbPersname", dateText, tourNrText, staffName, preview, layoutFile);
}

void RunTaglist02Report(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile)
{
    RunDayList<TQRTagList2>("L_BetreuerName", dateText, tourNrText, staffName, preview, layoutFile);
}
