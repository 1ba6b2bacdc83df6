/*
 * Places the common parts of business documents under names that each form chooses itself.
 * DocDesigner translates an invoice name through names_ and hands the call to FormDesigner; an
 * empty translation places nothing and gives nullptr. PlaceDocumentHead builds the first page's
 * head on top of that and passes the results straight into styling helpers, so those have to
 * accept nullptr. Elements land on the band that is current in the FormDesigner, which the caller
 * selects beforehand.
 */
#include "printforms/frame/DocDesigner.h"

#include "platform/db/table/Table.h"
#include "printforms/frame/ReportFormDesign.h"

// The designer is held by reference and has to outlive this object.
DocDesigner::DocDesigner(FormDesigner& d, DocNames names)
    : d_(d)
    , names_(std::move(names))
{
}

ReportElement* DocDesigner::label(const QString& name, const QString& caption, const QRect& r)
{
    // The translated name is what the element is called in the report; the invoice name serves
    // only for the lookup, here and in the methods below.
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.label(n, caption, r);
}

ReportElement* DocDesigner::text(const QString& name, Table* table, const QString& field, const QRect& r)
{
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.text(n, table, field, r);
}

ReportElement* DocDesigner::rich(const QString& name, Table* table, const QString& field, const QRect& r)
{
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.rich(n, table, field, r);
}

ReportElement* DocDesigner::companyText(const QString& name, const QString& field, const QRect& r)
{
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.companyText(n, field, r);
}

ReportElement* DocDesigner::sysData(const QString& name, SysDataKind kind, const QRect& r)
{
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.sysData(n, kind, r);
}

ReportElement* DocDesigner::image(const QString& name, const QRect& r)
{
    const QString n = names_(name);
    return n.isEmpty() ? nullptr : d_.image(n, r);
}

void DocDesigner::reserves(int from, int to, const QRect& first)
{
    // As many labels as fit into 180 mm side by side. The inner qMax avoids a division by zero for
    // an empty rectangle, the outer one keeps one label per row when the first is wider than the
    // page area.
    const int perRow = qMax(1, int(Mm(0, 0, 180, 0).width() / qMax(1, first.width())));
    for (int n = from, i = 0; n <= to; ++n, ++i) {
        QRect r = first;
        // With 4 per row, the sixth label (i = 5) goes to column 1 of row 1, one width right and
        // one height down from the first. A label the form leaves out still uses up its place, so
        // the others do not move.
        r.moveTo(first.left() + (i % perRow) * first.width(), first.top() + (i / perRow) * first.height());
        // The translation only decides whether the label is placed; FormDesigner receives the
        // number, not the translated name.
        if (!names_(QStringLiteral("L_Reserve%1").arg(n)).isEmpty())
            d_.reserves(n, n, r);
    }
}

ReportElement* DocDesigner::el(const char* name) const
{
    // Expects the invoice name, as it is translated here; a form's own name would be translated a
    // second time. Only elements placed before the call can be found.
    return d_.report().findElement(names_(QString::fromLatin1(name)));
}

void PlaceDocumentHead(DocDesigner& d, Table* kopf, const QString& docTitle)
{
    d.companyText(QStringLiteral("R_Firmenkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 130, 25));
    d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 25));
    ShrinkToFit(d.text(QStringLiteral("R_Absenderzeile"), FormDesigner::companyTable(),
        QStringLiteral("F_AbsenderZeileRg"), Mm(0, 35, 85, 4)));
    // Pairs of invoice name and field. The numbering differs: R_Name, without a digit, is the
    // second line and shows R_OName2.
    const char* const address[][2] = {{"R_Name1", "R_OName1"}, {"R_Name", "R_OName2"},
        {"R_Name3", "R_OName3"}, {"R_Strasse", "R_OStrasse"}};
    // Lines start at 41, 46, 51 and 56 mm, so the last ends at 61 and the postcode and town at 63
    // stand slightly apart.
    for (int i = 0; i < 4; ++i)
        ShrinkToFit(Size(d.text(QString::fromLatin1(address[i][0]), kopf, QString::fromLatin1(address[i][1]),
                             Mm(0, 41 + 5 * i, 85, 5)),
            10));
    Size(d.text(QStringLiteral("R_Plz"), kopf, QStringLiteral("R_OPlz"), Mm(0, 63, 14, 5)), 10);
    ShrinkToFit(Size(d.text(QStringLiteral("R_Ort"), kopf, QStringLiteral("R_OOrt"), Mm(15, 63, 70, 5)), 10));
    // The negative left edge puts the mark 15 mm out into the left margin, beside the text area.
    d.label(QStringLiteral("L_Falzmarke"), QStringLiteral("_"), Mm(-15, 85, 4, 4));
    Bold(Size(d.label(QStringLiteral("L_Titel"), docTitle, Mm(0, 78, 60, 7)), 14));
    // Placed but switched off, to the right of the title, which ends at 60 mm.
    Off(Bold(Size(d.label(QStringLiteral("L_Kopie"), QStringLiteral("Kopie"), Mm(62, 78, 40, 7)), 14)));
    struct InfoRow {
        const char* label;
        const char* caption;
        const char* element;
        const char* field;
        bool bold;
    };
    const InfoRow info[] = {
        {"L_RechNr1", "RgNr:", "R_RgNr1", "R_Nr", false},
        {"L_KundenNr", "Kunden-Nr.", "R_KundenNr", "R_KundenNr", false},
        {"L_ObjektNr1", "Objekt-Nr.", "R_ObjektNr", "R_ObjektNr", false},
        {"L_ObjekSuch1", "Objekt:", "R_Suchbegriff1", "R_OMatch", true},
        {"L_DruckDatum", "Datum:", "R_Druckdatum", "R_DatumDruck", false},
    };
    for (int i = 0; i < 5; ++i) {
        const QString element = QString::fromLatin1(info[i].element);
        // The object's name (a supplier's on the incoming invoice) takes the line's room beside its
        // short label, from its start; smaller where it needs it, rather than cut.
        const bool name = element == QLatin1String("R_Suchbegriff1");
        // Both layouts end at 180 mm: a name has a 16 mm label and 54 mm from 126, the other
        // values a 28 mm label and 42 mm from 138. The rows lie 5 mm apart from 41 to 61.
        ReportElement* l = d.label(QString::fromLatin1(info[i].label), QString::fromUtf8(info[i].caption),
            Mm(110, 41 + 5 * i, name ? 16 : 28, 4));
        if (info[i].bold)
            Bold(l);
        ReportElement* value = d.text(element, kopf, QString::fromLatin1(info[i].field),
            name ? Mm(126, 41 + 5 * i, 54, 4) : Mm(138, 41 + 5 * i, 42, 4));
        if (name)
            ShrinkToFit(value);
        else
            Right(value);
    }
    // Has to follow the loop, because el() looks the element up in the report and the date is
    // placed there.
    Masked(d.el("R_Druckdatum"), QStringLiteral("dd.mm.yyyy"));
    Bold(d.label(QStringLiteral("L_Zeitraum"), QStringLiteral("Zeitraum:"), Mm(0, 88, 18, 4)));
    d.text(QStringLiteral("R_Zeitraumtext"), kopf, QStringLiteral("R_ZeitraumTxt"), Mm(18, 88, 162, 4));
    Size(d.rich(QStringLiteral("R_Kopfzeile"), kopf, QStringLiteral("R_KopfText"), Mm(0, 94, 180, 5)), 10);
    const char* const customer[][2] = {{"R_KName1", "R_Kname1"}, {"R_KName2", "R_Kname2"},
        {"R_KName3", "R_Kname3"}, {"R_KStrasse", "R_KStrasse"}, {"R_KPlz", "R_KPlz"}, {"R_KOrt", "R_KOrt"}};
    // Fills two columns of three, downwards first: i = 4, the postcode, goes to the second column
    // and second row, at 145 and 74 mm.
    for (int i = 0; i < 6; ++i)
        Off(d.text(QString::fromLatin1(customer[i][0]), kopf, QString::fromLatin1(customer[i][1]),
            Mm(110 + 35 * (i / 3), 70 + 4 * (i % 3), 35, 4)));
}
