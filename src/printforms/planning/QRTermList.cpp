/*
 * Designs, fills and prints the appointment lists and the work sheet, and enters them in the
 * program's report registry and print hooks. A run function creates the report, sets its texts and
 * calls its RunReport, which opens the tables and starts the output. The constructors only design
 * the form and attach print handlers; these read the report's members while it prints, so the
 * texts must be set before RunReport. Each report owns its tables through TermTables, whose list
 * supplies the rows in both kinds of form.
 */
#include "core/data/CommonDB.h"
#include "core/data/LookedUpRecord.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/planning/DayListReports.h"

#include <QDate>
#include <QDateTime>

// The appointment lists in four column layouts (form types 31000 to 34000) and the work sheets of
// appointments (41000), both over TermObj.DB in date and object order.

namespace
{

// Shared by the four list layouts, since RunTermlistReport hands it over with each run; the work
// sheet runs without it.
bool TermListBusy = false;

// One column of an appointment list: caption and field element side by side.
struct TermColumn {
    const char* label;
    const char* caption;
    const char* element;
    const char* field;
    // Distance to the next column, in the units of Mm; the elements themselves are made 1
    // narrower, which leaves a gap.
    double width;
    // Selects a rich text element instead of a plain one; the default lets the plain columns omit
    // it.
    bool rich = false;
};

const TermColumn kTermDatum{"L_TerminDatum", "Datum", "T_TerminDatum", "T_Date", 18};
const TermColumn kTermObjNr{"L_ObjNr", "ObjNr.", "T_ObjNr", "T_Objekt", 12};
// Only the caption differs from kTermObjNr; element names, field and width are the same.
const TermColumn kTermObjNr01{"L_ObjNr", "Obj-Nr.", "T_ObjNr", "T_Objekt", 12};
const TermColumn kTermObjBez{
    "L_Objektbezeichnung", "Objektbezeichnung", "T_Objektbezeichnung", "T_ObjName", 32};
// Differs from kTermObjBez in width and in the capital B of the label's name, so code that looks
// up the label must use the spelling of its layout.
const TermColumn kTermObjBez01{
    "L_ObjektBezeichnung", "Objektbezeichnung", "T_Objektbezeichnung", "T_ObjName", 36};
const TermColumn kTermKurz{"L_Kurztext", "Kurztext", "T_Kurztext", "T_Kurztext", 30};
// LsNummer is not stored in TermObj.DB: it is the lookup field that TermTables adds to the list.
const TermColumn kTermLs{"L_Lieferschein", "Lieferschein", "T_LsNummer", "LsNummer", 18};
const TermColumn kTermBetrag{"L_Lieferbetrag", "Lieferbetrag", "T_Lieferbetrag", "T_GPreis", 18};
const TermColumn kTermText{
    "L_Arbeitsanweisung", "Arbeitsanweisung", "T_Arbeitsanweisung", "T_Text", 40, true};
const TermColumn kTermBetreuer{"L_Betreuer", "Betreuer", "T_Betreuer", "T_Betreuer", 22};

// Works on a copy, so the shared column constants keep their own widths.
TermColumn Widened(TermColumn c, double width)
{
    c.width = width;
    return c;
}

// Picks the columns from left to right. In each layout the widths add up to 190, the width of the
// page header text, for example 18 + 40 + 18 + 18 + 70 + 26 in layout 2. Whoever widens one column
// must take the same amount from others.
std::vector<TermColumn> TermColumnsOf(int layout)
{
    switch (layout) {
    case 1:
        return {kTermObjNr01, kTermObjBez01, Widened(kTermKurz, 34), kTermLs, kTermBetrag,
            Widened(kTermText, 48), Widened(kTermBetreuer, 24)};
    case 2:
        return {kTermDatum, Widened(kTermKurz, 40), kTermLs, kTermBetrag, Widened(kTermText, 70),
            Widened(kTermBetreuer, 26)};
    case 3: {
        // A local copy: the new caption stays within layout 3, while element name and field remain
        // those of the Betreuer column.
        TermColumn staff = Widened(kTermBetreuer, 29);
        staff.caption = "Mitarbeiter";
        return {Widened(kTermKurz, 45), kTermLs, kTermBetrag, Widened(kTermText, 80), staff};
    }
    // Layout 0 and any number without a case of its own get the full set of columns.
    default:
        return {
            kTermDatum, kTermObjNr, kTermObjBez, kTermKurz, kTermLs, kTermBetrag, kTermText, kTermBetreuer};
    }
}

QString PrintTimeText()
{
    // The word Uhr is appended after formatting because its h would be read as an hour inside the
    // format: at nine o'clock it would come out as U9r.
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral(" Uhr");
}

// TermObj.DB in date and object order with the delivery-note number beside each appointment.
struct TermTables {
    std::unique_ptr<Table> list
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("TermObj.DB"));
    std::unique_ptr<Table> lsKopf
        = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("LSkopf.DB"));

    TermTables()
    {
        SetUpFormTable(*list, {"TabList", "M_IDateObj"});
        SetUpFormTable(*lsKopf, {});
        // For each appointment T_LsID is searched as R_ID in LSkopf.DB, and the R_Nr found there
        // appears as LsNummer. The field is added here, before the first opening and before any
        // element is bound to it.
        list->addLookupField(QStringLiteral("LsNummer"), ftString, 20, QStringLiteral("T_LsID"), lsKopf.get(),
            QStringLiteral("R_ID"), QStringLiteral("R_Nr"));
    }

    // Can be called again with another filter, since it closes the list first and ends on the
    // first row.
    void open(const QString& filter)
    {
        list->close();
        list->setFilter(filter);
        // A filter that is empty or only blanks switches filtering off, so all appointments are
        // listed.
        list->setFiltered(!filter.trimmed().isEmpty());
        // Opened before the list, whose LsNummer lookup reads from it.
        lsKopf->open();
        list->open();
        list->first();
    }
};

class TQRTermEditList : public Report
{
public:
    // The layout number becomes the last digit of the report name, so layout 2 gives
    // QRTermEditList02. This fits single digits only.
    explicit TQRTermEditList(int layout)
        : Report(QStringLiteral("QRTermEditList0%1").arg(layout))
    {
        title = QStringLiteral("Druck Terminliste");
        leftMargin = 10;
        dataSet = tables.list.get();
        // Must come before the element calls below, which fetch elements that design creates.
        design(layout);
        // The handler holds this and reads heading at print time, so it can be set after
        // construction. With an empty heading the designed text stays.
        element(QStringLiteral("L_Titel2"))->onPrint = [this](ReportElement&, QString& text) {
            if (!heading.isEmpty())
                text = heading;
        };
        // Asks for the time while printing, so the sheet shows when it was printed and not when
        // the report object was made.
        element(QStringLiteral("U_Date"))->onPrint
            = [](ReportElement&, QString& text) { text = PrintTimeText(); };
    }

    TermTables tables;
    QString heading;

    void RunReport(const QString& filter, bool preview)
    {
        // Set up before the tables are opened, so that leaving this function early, even from
        // within the opening, also ends the guard's scope.
        CloseTablesGuard closing({tables.list.get(), tables.lsKopf.get()});
        tables.open(filter);
        OutputReportForm(*this, preview);
    }

private:
    void design(int layout)
    {
        Table* list = tables.list.get();
        FormDesigner d(*this);
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 190, 14));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 16);
        Bold(Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Terminliste"), Mm(0, 2, 40, 6)), 12));
        d.label(QStringLiteral("L_Titel2"), QStringLiteral("zur Tagesliste vom"), Mm(0, 9, 140, 5));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(140, 3, 12, 4));
        d.label(QStringLiteral("U_Date"), QStringLiteral("U_Date"), Mm(152, 3, 38, 4));

        // Both bands are created before the loop, which then switches between them to place each
        // caption and its field at the same left edge.
        ReportBand* header = LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 6));
        ReportBand* rows = d.band(QStringLiteral("DetailBand1"), BandType::Detail, 5);
        // Running left edge of the columns; in layout 3 it takes the values 0, 45, 63, 81 and 161.
        double left = 0;
        for (const TermColumn& c : TermColumnsOf(layout)) {
            d.setCurrent(header);
            Bold(d.label(
                QString::fromLatin1(c.label), QString::fromUtf8(c.caption), Mm(left, 1, c.width - 1, 4)));
            d.setCurrent(rows);
            const QRect r = Mm(left, 0.5, c.width - 1, 4);
            ReportElement* e = c.rich
                ? d.rich(QString::fromLatin1(c.element), list, QString::fromLatin1(c.field), r)
                : d.text(QString::fromLatin1(c.element), list, QString::fromLatin1(c.field), r);
            // Formatting depends on the field name, not on the layout, so a date or price column
            // looks the same wherever it is used. In these masks mm means month and nn minute,
            // unlike the Qt formats, where they are MM and mm.
            if (QLatin1String(c.field) == QLatin1String("T_Date"))
                Masked(e, QStringLiteral("dd.mm.yyyy"));
            else if (QLatin1String(c.field) == QLatin1String("T_GPreis"))
                Right(e);
            left += c.width;
        }
        d.setCurrent(header);
        // The time caption and its field below are created but switched off. At 170 they share the
        // space of the last column, which starts at 168 in layout 0, so showing them means making
        // room first.
        Off(Bold(d.label(QStringLiteral("L_Uhrzeit"), QStringLiteral("Uhrzeit"), Mm(170, 1, 20, 4))));
        d.setCurrent(rows);
        Off(Masked(d.text(QStringLiteral("R_Uhrzeit"), list, QStringLiteral("T_Time"), Mm(170, 0.5, 20, 4)),
            QStringLiteral("hh:nn")));

        d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 8);
        d.label(QStringLiteral("L_Listenende"), QStringLiteral("Ende der Liste"), Mm(0, 2, 40, 4));

        d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
        d.pageNumber({.number = "QRSeite", .left = 160});
    }
};

// Sets no dataSet, unlike the lists: the appointments come from the sub detail band, while the
// title block shows the one record on which TabObjekt stands.
class TQRArbeitsSchein01 : public Report
{
public:
    // Opens two handles on Objekte.DB. TabObjekt is positioned on one object for the title block,
    // and TabLUObjekt only serves the phone lookup of the list, so the two uses do not share a
    // record position.
    TQRArbeitsSchein01()
        : Report(QStringLiteral("QRArbeitsSchein01"))
        , TabObjekt(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
        , TabLUObjekt(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
    {
        title = QStringLiteral("Druck Arbeitsscheine");
        leftMargin = 10;
        SetUpFormTable(*TabObjekt, {"TabObjekt"});
        SetUpFormTable(*TabLUObjekt, {});
        tables.list->addLookupField(QStringLiteral("ObjektTelefon"), ftString, 30, QStringLiteral("T_Objekt"),
            TabLUObjekt.get(), QStringLiteral("O_Nr"), QStringLiteral("O_Telefon"));
        design();
        // These handlers have no fallback as the list heading has: a text left empty prints as
        // empty, and the sample text of the design never remains.
        element(QStringLiteral("L_TglDatum"))->onPrint
            = [this](ReportElement&, QString& text) { text = dateText; };
        element(QStringLiteral("R_Objekt"))->onPrint
            = [this](ReportElement&, QString& text) { text = objectText; };
        element(QStringLiteral("R_Adresse"))->onPrint
            = [this](ReportElement&, QString& text) { text = addressText; };
        element(QStringLiteral("QR_DatumDruck"))->onPrint = [](ReportElement&, QString& text) {
            text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        };
        element(QStringLiteral("L_LieferscheinNr"))->onPrint
            = [this](ReportElement&, QString& text) { text = lsNumber; };
    }

    TermTables tables;
    std::unique_ptr<Table> TabObjekt;
    std::unique_ptr<Table> TabLUObjekt;
    QString dateText;
    QString objectText;
    QString addressText;
    // Worked out by RunReport from the first appointment; the other three texts come from the
    // caller.
    QString lsNumber;

    // Opens the tables, takes object and delivery note from the first appointment, adjusts the
    // title elements to them and then prints.
    void RunReport(const QString& filter, bool preview)
    {
        CloseTablesGuard closing(
            {tables.list.get(), tables.lsKopf.get(), TabObjekt.get(), TabLUObjekt.get()});
        // Has to be open before the list, which has a lookup field reading from it.
        TabLUObjekt->open();
        tables.open(filter);
        TabObjekt->open();
        Table* list = tables.list.get();
        // With no appointment under the filter there is no row to read, so each field access below
        // depends on this flag.
        const bool any = !list->isEmpty();
        const bool objectFound = LocateOrEmpty(*TabObjekt, QStringLiteral("O_Nr"),
            any ? list->fieldByName(QStringLiteral("T_Objekt"))->value() : QVariant());
        // The object block shows the first appointment's object only, and only when it exists.
        for (const char* name :
            {"R_ObjektBeschreibung", "R_ObjektSelektion", "R_ObjektGrund", "R_ObjektTermin"}) {
            ReportElement* e = element(QString::fromLatin1(name));
            // Can only switch off: an element that is already disabled stays so even when the
            // object is found, and nothing here enables it again.
            e->enabled = e->enabled && objectFound;
        }
        // 0 stands for no delivery note, whether the list is empty, the field has no value or 0 is
        // stored. The label is then disabled and the number left empty; with a T_LsID of 17 the
        // label keeps its state and the number comes from the LsNummer lookup.
        const int lsId = any ? FieldAsIntDef(list, QStringLiteral("T_LsID"), 0) : 0;
        ReportElement* lsLabel = element(QStringLiteral("L_Lieferschein"));
        lsLabel->enabled = lsLabel->enabled && lsId != 0;
        lsNumber = lsId != 0 ? FieldAsStrDef(list, QStringLiteral("LsNummer"), QString()) : QString();
        ApplyCompanyLogo(element(QStringLiteral("F_Logo")));
        ApplyCompanyLogo(element(QStringLiteral("F_Logo2")));
        // Output starts at the first appointment, wherever the steps above left the list.
        list->first();
        OutputReportForm(*this, preview);
    }

private:
    void design()
    {
        Table* list = tables.list.get();
        Table* objekt = TabObjekt.get();
        FormDesigner d(*this);
        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 20));
        d.companyText(QStringLiteral("F_Listenkopf"), QStringLiteral("F_REListenkopf"), Mm(0, 0, 190, 14));
        Off(d.image(QStringLiteral("F_Logo2"), Mm(150, 0, 40, 14)));
        Off(d.companyText(QStringLiteral("R_Briefkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 14, 190, 3)));
        d.reserves(20, 29, Mm(0, 17, 18, 2));

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 46);
        Bold(
            Size(d.label(QStringLiteral("L_Titel"), QStringLiteral("Arbeitsschein für den"), Mm(0, 2, 52, 6)),
                12));
        // Sample text only; the handler attached in the constructor replaces it with dateText. The
        // values for object, address, print date and delivery note work the same way, so their
        // element names must match those in the constructor.
        Bold(Size(d.label(QStringLiteral("L_TglDatum"), QStringLiteral("tt.mm.jjjj"), Mm(52, 2, 30, 6)), 12));
        d.label(QStringLiteral("L_Datum"), QStringLiteral("Datum:"), Mm(140, 3, 12, 4));
        d.label(QStringLiteral("QR_DatumDruck"), QStringLiteral("U_Date"), Mm(152, 3, 38, 4));
        d.label(QStringLiteral("L_Objekt"), QStringLiteral("Objekt :"), Mm(0, 10, 18, 4));
        d.label(
            QStringLiteral("R_Objekt"), QStringLiteral("ObjektNr, Aobjektbezeichnung"), Mm(18, 10, 120, 4));
        d.label(QStringLiteral("L_Adresse"), QStringLiteral("Adresse:"), Mm(0, 15, 18, 4));
        d.label(QStringLiteral("R_Adresse"), QStringLiteral("Straße, Plz Ort"), Mm(18, 15, 120, 4));
        d.label(QStringLiteral("L_Lieferschein"), QStringLiteral("Lieferschein"), Mm(140, 10, 22, 4));
        d.label(QStringLiteral("L_LieferscheinNr"), QStringLiteral("QRLbLiefscheinNr"), Mm(162, 10, 28, 4));
        // Bound to TabObjekt and not to the list, so it shows the object located by RunReport for
        // the whole sheet.
        d.rich(QStringLiteral("R_ObjektBeschreibung"), objekt, QStringLiteral("O_Beschreibung"),
            Mm(0, 21, 190, 5));
        d.rich(QStringLiteral("A_ObjektNotizen"), objekt, QStringLiteral("O_Notizen"), Mm(0, 27, 190, 5));
        // Object fields that are designed but switched off. RunReport fetches three of them by
        // name (R_ObjektSelektion, R_ObjektTermin, R_ObjektGrund), so a renaming must be made
        // there too.
        const struct {
            const char* name;
            const char* field;
        } hidden[] = {{"R_ObjektTelefon", "O_Telefon"}, {"R_ObjektSelektion", "O_Selektion"},
            {"R_ObjektTermin", "O_Termin"}, {"R_ObjektGrund", "O_Grund"}, {"R_ObjektName3", "O_Name3"},
            {"R_ObjektName2", "O_Name2"}, {"R_ObjektName1", "O_Name1"}, {"O_Planinfo", "O_Planinfo"}};
        int i = 0;
        for (const auto& h : hidden) {
            // Lays the fields out four to a row, using whole-number division: i = 5 gives column 1
            // and row 1, so left is 47 and top is 33 + 4 = 37.
            Off(d.text(QString::fromLatin1(h.name), objekt, QString::fromLatin1(h.field),
                Mm((i % 4) * 47, 33 + (i / 4) * 4, 45, 4)));
            ++i;
        }
        Off(d.image(QStringLiteral("F_Logo"), Mm(150, 16, 40, 4)));
        d.reserves(1, 5, Mm(0, 42, 36, 3));

        LineBelow(d.band(QStringLiteral("QRBand1"), BandType::ColumnHeader, 7));
        Bold(d.label(
            QStringLiteral("L_Arbeitsanweisung"), QStringLiteral("Arbeitsanweisung"), Mm(0, 1, 90, 4)));
        Bold(
            d.label(QStringLiteral("L_Erledigung"), QStringLiteral("Erledigungs-Vermerk"), Mm(92, 1, 50, 4)));
        Bold(d.label(QStringLiteral("L_Betreuer"), QStringLiteral("Betreuer / Uhrzeit"), Mm(144, 1, 46, 4)));
        for (int n : {9, 10, 14})
            Off(Bold(d.label(
                QStringLiteral("L_Reserve%1").arg(n), QStringLiteral("Reserve %1").arg(n), Mm(0, 5, 20, 2))));

        // addSubDetail gets its height in report units, so a rectangle made by Mm converts the 14
        // first.
        ReportBand* sub
            = LineBelow(addSubDetail(QStringLiteral("QRSubDetail1"), list, Mm(0, 0, 0, 14).height()));
        // The band was added through the report and not through the designer, so the designer must
        // be told to place the next elements in it.
        d.setCurrent(sub);
        d.rich(QStringLiteral("R_Arbeitsanweisung"), list, QStringLiteral("T_Text"), Mm(0, 1, 90, 5));
        d.text(QStringLiteral("R_Betreuer"), list, QStringLiteral("T_Betreuer"), Mm(144, 1, 46, 4));
        ReportElement* box
            = d.label(QStringLiteral("R_Erledigung"), QStringLiteral("R_Erledigung"), Mm(92, 1, 50, 12));
        // Draws a closed box from 1 to 13 within the 14 high band, which leaves a gap of 2 between
        // the boxes of consecutive appointments.
        box->frame.drawTop = box->frame.drawBottom = box->frame.drawLeft = box->frame.drawRight = true;
        Off(Masked(d.text(QStringLiteral("R_Uhrzeit"), list, QStringLiteral("T_Time"), Mm(144, 6, 20, 4)),
            QStringLiteral("hh:nn")));
        Off(d.label(QStringLiteral("L_Reseve13"), QStringLiteral("Reserve 13"), Mm(166, 6, 24, 4)));
        Off(d.text(QStringLiteral("R_Kurztext"), list, QStringLiteral("T_Kurztext"), Mm(0, 7, 90, 4)));
        d.reserves(11, 12, Mm(0, 11, 30, 2));

        ReportBand* summary = d.band(QStringLiteral("QRBand2"), BandType::Summary, 10);
        summary->frame.drawTop = true;
        d.label(QStringLiteral("L_Listenende"), QStringLiteral("Ende der Liste"), Mm(0, 3, 40, 4));
        // Two rows of five: n = 38 gives column 2 and row 1, so left is 45 + 58 = 103 and top is
        // 5. The last column ends at 188, inside the 190 width. These names start with a small l.
        for (int n = 31; n <= 40; ++n)
            Off(d.label(QStringLiteral("l_Reserve%1").arg(n), QStringLiteral("Reserve %1").arg(n),
                Mm(45 + ((n - 31) % 5) * 29, 1 + ((n - 31) / 5) * 4, 27, 4)));

        ReportBand* footer = d.band(QStringLiteral("QRBand3"), BandType::PageFooter, 14);
        footer->frame.drawTop = true;
        d.pageNumber({.number = "QR_Seite", .left = 160});
        Off(d.companyText(
            QStringLiteral("R_Listenfuss"), QStringLiteral("F_REBrieffussKA"), Mm(0, 6, 190, 4)));
        Off(d.companyText(
            QStringLiteral("R_Brieffuss"), QStringLiteral("F_REBrieffussRg"), Mm(0, 10, 190, 4)));
    }
};

} // namespace

// Like the other factories here, returns a report that is designed but has closed tables and no
// texts; RunReport opens the tables.
std::unique_ptr<Report> CreateTQRTermEditList00()
{
    return std::make_unique<TQRTermEditList>(0);
}

std::unique_ptr<Report> CreateTQRTermEditList01()
{
    return std::make_unique<TQRTermEditList>(1);
}

std::unique_ptr<Report> CreateTQRTermEditList02()
{
    return std::make_unique<TQRTermEditList>(2);
}

std::unique_ptr<Report> CreateTQRTermEditList03()
{
    return std::make_unique<TQRTermEditList>(3);
}

std::unique_ptr<Report> CreateTQRArbeitsSchein01()
{
    return std::make_unique<TQRArbeitsSchein01>();
}

// Prints one list layout. The comma is added even when both headings are empty, so on this way the
// heading always replaces the designed text; "A" and "B" give "A, B".
void RunTermlistReport(int layout, bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile)
{
    const QString heading = heading1 + QStringLiteral(", ") + heading2;
    auto run = [&](TQRTermEditList& report) {
        report.heading = heading;
        report.RunReport(filter, preview);
    };
    // Numbers outside 1 to 3 fall back to layout 0, so 7 prints the full list.
    const int shown = layout >= 1 && layout <= 3 ? layout : 0;
    RunReportEntryOf(
        TermListBusy, layoutFile, [shown] { return std::make_unique<TQRTermEditList>(shown); }, run);
}

// Passes the three texts on before RunReport, because the print handlers read them during output.
void RunArbeitsschein01Report(bool preview, const QString& filter, const QString& dateText,
    const QString& objectText, const QString& addressText, const QString& layoutFile)
{
    RunReportEntry<TQRArbeitsSchein01>(layoutFile, [&](TQRArbeitsSchein01& report) {
        report.dateText = dateText;
        report.objectText = objectText;
        report.addressText = addressText;
        report.RunReport(filter, preview);
    });
}

void RegisterDayListReports()
{
    // The registered names carry a leading T, which the names given to the Report constructor
    // lack.
    RegisterReportForms({{"TQRTagList01", CreateTQRTagList01}, {"TQRTagList2", CreateTQRTagList2},
        {"TQRTermEditList00", CreateTQRTermEditList00}, {"TQRTermEditList01", CreateTQRTermEditList01},
        {"TQRTermEditList02", CreateTQRTermEditList02}, {"TQRTermEditList03", CreateTQRTermEditList03},
        {"TQRArbeitsSchein01", CreateTQRArbeitsSchein01}});
    ReportEntryHooks& entries = ReportEntries();
    entries.PrintTagListReport = RunTagListReport;
    entries.PrintTaglist02Report = RunTaglist02Report;
    const auto layoutEntry = [](int layout) {
        // The inner function copies layout, because the hook is called long after layoutEntry has
        // returned. It also bridges the argument order: the hooks start with preview,
        // RunTermlistReport with the layout.
        return [layout](bool preview, const QString& filter, const QString& h1, const QString& h2,
                   const QString& layoutFile) {
            RunTermlistReport(layout, preview, filter, h1, h2, layoutFile);
        };
    };
    entries.PrintTermlist00Report = layoutEntry(0);
    entries.PrintTermlist01Report = layoutEntry(1);
    entries.PrintTermlist02Report = layoutEntry(2);
    entries.PrintTermlist03Report = layoutEntry(3);
    entries.PrintArbeitsschein01Report = RunArbeitsschein01Report;
}
