/*
 * Turns millimetre measurements into bands and elements of a Report, either through direct calls
 * on a FormDesigner or from FormBand and FormItem data. The designer remembers a current band:
 * band() and childBand() set it and the element methods place onto it, so a band has to exist
 * before its elements. Elements start with a common default font; the free style functions change
 * them in place and hand the same pointer back, which lets calls nest. The Place functions build
 * footers, list ends and whole data-driven designs from these pieces.
 */
#include "printforms/frame/ReportFormDesign.h"

#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportMetrics.h"

#include <cmath>
#include <memory>

// Rounds each of the four values on its own, so the right edge of one rectangle can differ by a
// pixel from the left edge of a neighbour that touches it in millimetres.
QRect Mm(double left, double top, double width, double height)
{
    auto px = [](double mm) { return int(std::lround(mm * kReportPixelsPerMm)); };
    return QRect(px(left), px(top), px(width), px(height));
}

FormDesigner::FormDesigner(Report& report)
    : report_(report)
{
    report_.font.name = QStringLiteral("Arial");
    report_.font.size = 10;
}

ReportBand* FormDesigner::band(const QString& name, BandType type, double heightMm)
{
    band_ = report_.addBand(name, type, Mm(0, 0, 0, heightMm).height());
    return band_;
}

ReportBand* FormDesigner::childBand(const QString& name, ReportBand* parent, double heightMm)
{
    band_ = report_.addChildBand(name, parent, Mm(0, 0, 0, heightMm).height());
    return band_;
}

ReportElement* FormDesigner::add(ComponentClass cls, const QString& name, const QRect& r)
{
    ReportElement* e = report_.addElement(cls, band_, name, r);
    e->font.name = QStringLiteral("Arial");
    e->font.size = 8;
    return e;
}

ReportElement* FormDesigner::label(const QString& name, const QString& caption, const QRect& r)
{
    ReportElement* e = add(ComponentClass::Label, name, r);
    e->caption = caption;
    return e;
}

// The match is case-sensitive and looks only at the end of the name: "K_KundenNr" counts as a
// number, "R_NrText" does not.
bool IsNumberField(const QString& field)
{
    return field.endsWith(QLatin1String("Nr")) || field.endsWith(QLatin1String("No"));
}

ReportElement* FormDesigner::text(const QString& name, Table* table, const QString& field, const QRect& r)
{
    ReportElement* e = add(ComponentClass::DBText, name, r);
    e->dataSet = table;
    e->dataField = field;
    e->keepWhole = IsNumberField(field);
    return e;
}

ReportElement* FormDesigner::rich(const QString& name, Table* table, const QString& field, const QRect& r)
{
    ReportElement* e = add(ComponentClass::DBRichText, name, r);
    e->dataSet = table;
    e->dataField = field;
    e->autoStretch = true;
    return e;
}

ReportElement* FormDesigner::sysData(const QString& name, SysDataKind kind, const QRect& r)
{
    ReportElement* e = add(ComponentClass::SysData, name, r);
    e->sysData = kind;
    return e;
}

ReportElement* FormDesigner::image(const QString& name, const QRect& r)
{
    ReportElement* e = add(ComponentClass::Image, name, r);
    e->stretch = true;
    return e;
}

ReportElement* FormDesigner::expression(const QString& name, const QString& expression, const QRect& r)
{
    ReportElement* e = add(ComponentClass::Expr, name, r);
    e->expression = expression;
    return e;
}

// Null while there is no data module; company texts then get a null data set.
Table* FormDesigner::companyTable()
{
    return DataModule1 ? DataModule1->TabFirmen : nullptr;
}

ReportElement* FormDesigner::companyText(const QString& name, const QString& field, const QRect& r)
{
    return Centre(Size(rich(name, companyTable(), field, r), 10));
}

PageNumberElements FormDesigner::pageNumber(const PageNumberPlace& place)
{
    // this-> is needed because the new variable label already hides the method in its own
    // initialiser.
    ReportElement* label
        = this->label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(place.left, place.top, 12, 4));
    const QString name = QString::fromLatin1(place.number);
    const QRect r = Mm(place.left + place.gap, place.top, place.width, 4);
    ReportElement* number = place.expression ? expression(name, QStringLiteral("PAGENUMBER"), r)
                                             : sysData(name, SysDataKind::PageNumber, r);
    return {label, number};
}

void FormDesigner::reserves(int from, int to, const QRect& first, bool bold, const QString& captionPrefix)
{
    QRect r = first;
    // Columns that fit into 180 mm: labels 40 mm wide give 4, so the fifth returns to first.left()
    // one label height lower. The inner qMax keeps this division from a zero divisor, the outer
    // one those in the loop.
    const int perRow = qMax(1, int(Mm(0, 0, 180, 0).width() / qMax(1, first.width())));
    for (int n = from, i = 0; n <= to; ++n, ++i) {
        r.moveTo(first.left() + (i % perRow) * first.width(), first.top() + (i / perRow) * first.height());
        ReportElement* e
            = Off(label(QStringLiteral("L_Reserve%1").arg(n), captionPrefix + QString::number(n), r));
        if (bold)
            Bold(e);
    }
}

void PlaceListEnd(FormDesigner& d)
{
    d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 10);
    d.label(QStringLiteral("L_Listend"), QStringLiteral("Ende der Liste"), Mm(0, 3, 40, 4));
    d.reserves(18, 19, Mm(60, 3, 40, 4));
}

PageNumberElements PlaceListPageFooter(FormDesigner& d, const PageNumberPlace& place)
{
    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 8);
    const PageNumberElements page = d.pageNumber(place);
    d.reserves(20, 21, Mm(0, 2, 40, 4));
    return page;
}

void PlaceLetterFooter(FormDesigner& d, const char* letterFooter, bool letterShown, const char* listFooter)
{
    d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 20);
    // The element is created in either case and only its enabled state follows letterShown, so its
    // name exists in the report regardless.
    d.companyText(QString::fromLatin1(letterFooter), QStringLiteral("F_REBrieffussRg"), Mm(0, 2, 180, 8))
        ->enabled
        = letterShown;
    Off(d.companyText(QString::fromLatin1(listFooter), QStringLiteral("F_REBrieffussKA"), Mm(0, 11, 180, 8)));
}

ReportElement* Off(ReportElement* e)
{
    if (!e)
        return e;
    e->enabled = false;
    return e;
}

ReportElement* Bold(ReportElement* e)
{
    if (!e)
        return e;
    e->font.setStyle(fsBold, true);
    return e;
}

ReportElement* Right(ReportElement* e)
{
    if (!e)
        return e;
    e->alignment = ReportAlignment::taRightJustify;
    return e;
}

ReportElement* Centre(ReportElement* e)
{
    if (!e)
        return e;
    e->alignment = ReportAlignment::taCenter;
    return e;
}

ReportElement* ShrinkToFit(ReportElement* e)
{
    if (!e)
        return e;
    constexpr int kSmallestPoints = 6;
    // The size saved in onPrint reaches afterPrint through this shared integer, as each lambda
    // holds its own copy of the pointer. Handlers already set are chained; one assigned to the
    // element after this call would replace the shrinking or the restoring.
    auto own = std::make_shared<int>(0);
    e->onPrint = [before = e->onPrint, own](ReportElement& el, QString& text) {
        // The earlier handler runs first because it may change the text, and the width must be
        // measured on the final text.
        if (before)
            before(el, text);
        *own = el.font.size;
        // Steps down one point at a time: a 12-point text that first fits at 9 is measured at 12,
        // 11, 10 and 9. At 6 points the loop stops without measuring, even if the text is still
        // too wide.
        while (el.font.size > kSmallestPoints && ReportMetrics::textWidth(text, el.font.toQFont()) > el.width)
            --el.font.size;
    };
    e->afterPrint = [after = e->afterPrint, own](ReportElement& el) {
        // The size is restored before the earlier handler runs, so that handler sees the element's
        // own size; 0 means no print has saved one yet.
        if (*own > 0)
            el.font.size = *own;
        if (after)
            after(el);
    };
    return e;
}

ReportElement* Size(ReportElement* e, int points)
{
    if (!e)
        return e;
    e->font.size = points;
    return e;
}

ReportElement* Masked(ReportElement* e, const QString& mask)
{
    if (!e)
        return e;
    e->mask = mask;
    return e;
}

ReportBand* LineBelow(ReportBand* band)
{
    band->frame.drawBottom = true;
    return band;
}

void PlaceFormItems(FormDesigner& d, Table* table, std::span<const FormItem> items)
{
    for (const FormItem& i : items) {
        const QString name = QString::fromLatin1(i.name);
        const QString text = i.text ? QString::fromUtf8(i.text) : QString();
        const QRect r = Mm(i.left, i.top, i.width, i.height);
        ReportElement* e = nullptr;
        // One kind is chosen, with the first matching flag winning: an item with both fiRich and
        // fiData becomes a rich text. The item's text is unused for a page number.
        if (i.flags & fiCompany)
            e = d.companyText(name, text, r);
        else if (i.flags & fiPageNumber)
            e = d.sysData(name, SysDataKind::PageNumber, r);
        else if (i.flags & fiRich)
            e = d.rich(name, table, text, r);
        else if (i.flags & fiData)
            e = d.text(name, table, text, r);
        else
            e = d.label(name, text, r);
        // A title the caller gives may be longer than the design's.
        if (i.flags & fiTitle)
            ShrinkToFit(Size(Bold(e), 12));
        if (i.flags & fiBold)
            Bold(e);
        if (i.flags & fiRight)
            Right(e);
        // The style flags combine freely, but an element has one mask: with fiDate and fiTime both
        // set, the time mask replaces the date mask.
        if (i.flags & fiDate)
            Masked(e, QStringLiteral("dd.mm.yyyy"));
        if (i.flags & fiTime)
            Masked(e, QStringLiteral("hh:nn"));
        if (i.flags & fiWrap) {
            e->wordWrap = true;
            e->autoStretch = true;
        }
        if (i.flags & fiOff)
            Off(e);
        if (i.flags & fiLineBelow)
            e->frame.drawBottom = true;
    }
}

void PlaceFormBands(FormDesigner& d, Table* table, std::span<const FormBand> bands)
{
    for (const FormBand& b : bands) {
        // band() makes the new band current, which is what puts the items below onto it; all bands
        // read the same table.
        ReportBand* band = d.band(QString::fromLatin1(b.name), b.type, b.height);
        if (b.lineBelow)
            LineBelow(band);
        PlaceFormItems(d, table, b.items);
    }
}
