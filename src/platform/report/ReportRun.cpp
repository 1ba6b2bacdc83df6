/*
 * Lays out a report in one pass, turning its bands and their elements into pages of draw items.
 * execute() sorts the bands by role, opens a page, walks the rows and closes with the summary and
 * the last footer. Bands go through printBand(), which measures, breaks the page if needed,
 * renders at y_ and moves y_ down. A break prints the footer and the new page's headers through
 * printBand() again, so that method is re-entered in the middle of a flow band. Rendering
 * evaluates a band's elements before it emits any item, because the band's height depends on them.
 */
#include "platform/report/ReportRun.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFieldText.h"
#include "platform/report/ReportMetrics.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QSet>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

// What one element shows in this printing, after its field has been read and onPrint has run. The
// kind tells which of text, doc and image counts; height is the final one in report pixels,
// stretching included.
struct ReportRun::Content {
    enum class Kind { None, Text, Rich, Picture, Shape };
    Kind kind = Kind::None;
    QString text;
    std::shared_ptr<QTextDocument> doc;
    QImage image;
    double height = 0;
};

namespace
{

bool HasRows(Table* t)
{
    return t && t->isActive() && t->rowCount() > 0;
}

// Only the horizontal part; emitElement() adds the top alignment for text.
int AlignmentFlags(ReportAlignment a)
{
    switch (a) {
    case ReportAlignment::taRightJustify:
        return Qt::AlignRight;
    case ReportAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

Qt::PenStyle PenStyle(FrameStyle s)
{
    switch (s) {
    case FrameStyle::psDash:
        return Qt::DashLine;
    case FrameStyle::psDot:
        return Qt::DotLine;
    case FrameStyle::psDashDot:
        return Qt::DashDotLine;
    case FrameStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case FrameStyle::psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Returns null when there is no table, it is closed or it has no rows, and the element then prints
// empty. A field missing from a table with rows throws and ends the whole pass, so a wrong name
// shows up only once there is data.
const Field* BoundField(const ReportElement* e)
{
    Table* t = e->dataSet;
    if (!t || !t->isActive() || t->rowCount() == 0)
        return nullptr;
    const Field* f = t->findField(e->dataField);
    if (!f)
        throw ReportError(QStringLiteral("Das Feld \"%1\" fehlt in der Tabelle %2 (Element %3).")
                              .arg(e->dataField, t->tableName(), e->name()));
    return f;
}

// The page and detail numbers are those at the moment of evaluation. renderBand() evaluates after
// a possible page break, so a band moved to the next page shows that page's number.
QString SysDataText(const ReportElement* e, const Report& report)
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (e->sysData) {
    case SysDataKind::PageNumber:
        return QString::number(report.pageNumber());
    case SysDataKind::Date:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), now);
    case SysDataKind::Time:
        return FormatDateTime(QStringLiteral("hh:nn"), now);
    case SysDataKind::DateTime:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), now);
    case SysDataKind::ReportTitle:
        return report.title;
    case SysDataKind::DetailNo:
        return QString::number(report.detailNumber());
    case SysDataKind::DetailCount:
        return QString::number(
            report.dataSet && report.dataSet->isActive() ? report.dataSet->recordCount() : 0);
    }
    return {};
}

// The text of the item whole in its width: a point smaller at a time down to six points, on the
// baseline of its neighbours, then drawn narrower.
void FitWhole(ReportDrawItem& item, double width)
{
    constexpr double kSmallestPoints = 6;
    // Measured on the reference device and divided back to report pixels, the unit of the item's
    // rectangle.
    const auto ascent = [&item] {
        return QFontMetricsF(item.font, ReportMetrics::referenceDevice()).ascent()
            / ReportMetrics::referenceScale();
    };
    const double baseline = ascent();
    double wide = ReportMetrics::textWidth(item.text, item.font);
    // From 7.5 points the steps are 6.5 and then 6, the maximum stopping it from going below. A
    // font designed at 6 points or less is left as it is.
    while (wide > width && item.font.pointSizeF() > kSmallestPoints) {
        item.font.setPointSizeF(std::max(kSmallestPoints, item.font.pointSizeF() - 1));
        wide = ReportMetrics::textWidth(item.text, item.font);
    }
    // Text is aligned to the top, and a smaller font has a smaller ascent. If it falls from 12 to
    // 9, moving down by 3 keeps the baseline in place.
    item.rect.translate(0, baseline - ascent());
    // Text still 100 wide for a place of 80 is drawn at 0.8. A place without width is left out, as
    // the painter could not divide by a share of 0.
    if (wide > width && width > 0)
        item.narrowed = width / wide;
}

} // namespace

ReportRun::ReportRun(Report& report, bool forPreview)
    : report_(report)
    , forPreview_(forPreview)
{
}

ReportRun::~ReportRun() = default;

// One object serves one pass: collectBands() appends to its lists and the pages are moved out at
// the end.
std::vector<ReportPage> ReportRun::execute()
{
    // Makes this run the report's current one for as long as execute() lasts. The destructor also
    // clears the pointer when a ReportError leaves the pass, so the report never keeps a pointer
    // to a run that is gone.
    struct Active {
        Report& r;
        Active(Report& report, ReportRun* run)
            : r(report)
        {
            r.run_ = run;
        }
        ~Active() { r.run_ = nullptr; }
    } active(report_, this);

    collectBands();
    // The roles of the bands are settled by now, but enabled is read at printing, so the callback
    // can still switch bands off. Tables it opens or fills count for the check that follows.
    if (report_.beforePrint)
        report_.beforePrint(report_);
    // Gives no pages at all, not even a title, though afterPrint still runs. A report without a
    // table does not count as empty.
    if (!report_.printIfEmpty && report_.dataSet && !HasRows(report_.dataSet)) {
        if (report_.afterPrint)
            report_.afterPrint(report_);
        return {};
    }
    rewindDataSets();
    startPage();
    runData();
    printSummary();
    endPage(true);
    if (report_.afterPrint)
        report_.afterPrint(report_);
    return std::move(pages_);
}

void ReportRun::rewindDataSets()
{
    // A run leaves the rows it walked at their end; the next run of the same report (a print
    // from the preview, a second copy) starts where this one did, so its headings and bands see
    // the first row again.
    if (HasRows(report_.dataSet))
        report_.dataSet->first();
    for (ReportBand* sd : subDetails_)
        if (sd->enabled && HasRows(sd->dataSet))
            sd->dataSet->first();
}

// Gives each band its role. Bands that another one refers to as child, header or footer are set
// aside first, as they print along with that band and would otherwise appear twice.
void ReportRun::collectBands()
{
    const QList<ReportBand*> bands = report_.bands();
    QSet<ReportBand*> owned; // printed through another band
    for (ReportBand* b : bands) {
        for (ReportBand* o : {b->childBand, b->groupFooter, b->headerBand, b->footerBand})
            if (o)
                owned.insert(o);
    }
    for (ReportBand* b : bands) {
        if (owned.contains(b))
            continue;
        switch (b->componentClass()) {
        case ComponentClass::GroupBand:
            // The order in the report's list is the nesting: the first group is the outermost.
            groups_.append(b);
            continue;
        case ComponentClass::SubDetailBand:
            subDetails_.append(b);
            continue;
        // A child band that no other band refers to is not printed.
        case ComponentClass::ChildBand:
            continue;
        default:
            break;
        }
        ReportBand** slot = nullptr;
        switch (b->bandType()) {
        case BandType::PageHeader:
            slot = &pageHeader_;
            break;
        case BandType::Title:
            slot = &title_;
            break;
        case BandType::ColumnHeader:
            slot = &columnHeader_;
            break;
        case BandType::Detail:
            slot = &detail_;
            break;
        case BandType::Summary:
            slot = &summary_;
            break;
        case BandType::PageFooter:
            slot = &pageFooter_;
            break;
        default:
            break;
        }
        // The first band of a type takes the role; further ones of the same type are ignored.
        if (slot && !*slot)
            *slot = b;
    }
}

// Prints the detail band per row with group bands around it. Without a table the detail prints
// once; with an empty table it does not print, but titles, headers and summary still do.
void ReportRun::runData()
{
    Table* ds = report_.dataSet;
    if (!ds) {
        printDetailRow();
        return;
    }
    if (!HasRows(ds))
        return;
    ds->first();
    bool firstRow = true;
    while (!ds->eof()) {
        // Once a group changes, the groups inside it open again even if their own value is the
        // same: from (A, 1) to (B, 1) both group bands print. On the first row this starts as
        // true, so all groups open.
        bool changed = firstRow;
        for (ReportBand* g : groups_) {
            const QVariant v = groupValue(g);
            if (changed || v != groupValues_.value(g)) {
                changed = true;
                groupValues_[g] = v;
                printBand(g, Place::Flow);
            }
        }
        printDetailRow();
        // The end of a group can be seen only from the next row, so the table moves on before the
        // footers print.
        ds->next();
        const bool atEnd = ds->eof();
        int firstChanged = -1;
        for (int i = 0; i < groups_.size(); ++i) {
            if (atEnd || groupValue(groups_[i]) != groupValues_.value(groups_[i])) {
                firstChanged = i;
                break;
            }
        }
        // Footers close from the inside out, back to the outermost group that changed. With
        // country and city, a new country prints the city footer and then the country footer, a
        // new city only its own; at the end of the table all groups close.
        if (firstChanged >= 0)
            for (int j = int(groups_.size()) - 1; j >= firstChanged; --j)
                printBand(groups_[j]->groupFooter, Place::Flow);
        firstRow = false;
    }
}

void ReportRun::printDetailRow()
{
    // Counted before printing, so the first detail is number 1. The count goes up even if the band
    // is disabled or its beforePrint declines.
    ++detailNumber_;
    printBand(detail_, Place::Flow);
    printSubDetails();
}

// Runs through each sub-detail table for the current row, framed by its header and footer bands.
// With printIfEmpty a table without rows still prints the band once, its bound elements empty.
void ReportRun::printSubDetails()
{
    for (ReportBand* sd : subDetails_) {
        if (!sd->enabled)
            continue;
        Table* rows = sd->dataSet;
        const bool has = HasRows(rows);
        if (!has && !sd->printIfEmpty)
            continue;
        printBand(sd->headerBand, Place::Flow);
        if (has) {
            // The round for the previous detail row left this table at its end.
            rows->first();
            while (!rows->eof()) {
                printBand(sd, Place::Flow);
                rows->next();
            }
        } else {
            printBand(sd, Place::Flow);
        }
        printBand(sd->footerBand, Place::Flow);
    }
}

void ReportRun::printSummary()
{
    // The flag is set inside printBand() after a possible page break, so a footer printed by that
    // break still finds it false.
    printBand(summary_, Place::Flow, true);
    // Covers a summary that is missing, disabled or declined by its beforePrint.
    reachedEnd_ = true;
}

// Opens a page and prints its header, then the title on the first page only, then the column
// header. These use Place::Header, which never breaks a page, so opening a page cannot start
// another.
void ReportRun::startPage()
{
    pages_.emplace_back();
    pages_.back().size = report_.pageSizePixels();
    ++pageNumber_;
    const QRectF area = report_.printableRectPixels();
    y_ = area.top();
    // The footer prints last but its height is needed from the start, so that flow bands stop
    // above it.
    footerReserve_ = pageFooter_ && pageFooter_->enabled ? measureBand(pageFooter_) : 0;
    if (report_.onStartPage)
        report_.onStartPage(report_);
    if (pageNumber_ > 1 || report_.firstPageHeader)
        printBand(pageHeader_, Place::Header);
    if (!titlePrinted_) {
        titlePrinted_ = true;
        printBand(title_, Place::Header);
    }
    printBand(columnHeader_, Place::Header);
    // Marks where the flow starts. While y_ is still here the page counts as empty, and
    // printBand() does not break for lack of room.
    flowTop_ = y_;
}

void ReportRun::endPage(bool last)
{
    if (!last || report_.lastPageFooter)
        printBand(pageFooter_, Place::Footer);
    if (report_.onEndPage)
        report_.onEndPage(report_);
}

void ReportRun::breakPage()
{
    // Cleared first, so one request leads to one break.
    newPageRequested_ = false;
    endPage(false);
    startPage();
}

// With a printable area ending at 1000 and a footer of 80, flow bands must end by 920.
double ReportRun::flowBottom() const
{
    return report_.printableRectPixels().bottom() - footerReserve_;
}

// Prints one band and then its child band, and tells whether the band itself was printed.
// beforePrint comes first because it may change what is measured or decline the band, in which
// case the child is left out too. A null or disabled band does nothing, so callers pass optional
// bands unchecked.
bool ReportRun::printBand(ReportBand* band, Place place, bool endBeforeRender)
{
    if (!band || !band->enabled)
        return false;
    bool print = true;
    if (band->beforePrint)
        band->beforePrint(*band, print);
    if (!print) {
        // renderBand(), which normally empties the cache, is not reached on this path.
        measured_.clear();
        if (band->afterPrint)
            band->afterPrint(*band, false);
        return false;
    }
    double top = y_;
    if (place == Place::Flow) {
        // A band that forces a new page does not leave an empty one behind when it already stands
        // at the top of the flow.
        if (band->forceNewPage && y_ > flowTop_)
            newPageRequested_ = true;
        const double need = measureBand(band);
        // With y_ at 900, a need of 50 and the bottom at 920, the band moves to the next page. A
        // band taller than a whole page prints at the top and runs over, since breaking again
        // would never make room.
        if (newPageRequested_ || (y_ + need > flowBottom() && y_ > flowTop_))
            breakPage();
        // The break has moved y_ below the headers of the new page.
        top = y_;
    } else if (place == Place::Footer) {
        // A footer hangs from the bottom edge by its own height and does not move y_.
        top = report_.printableRectPixels().bottom() - measureBand(band);
    }
    if (endBeforeRender)
        reachedEnd_ = true;
    const double h = renderBand(band, top);
    if (place != Place::Footer)
        y_ = top + h;
    if (band->afterPrint)
        band->afterPrint(*band, true);
    if (band->childBand && place != Place::Footer)
        printBand(band->childBand, place);
    return true;
}

// Finds the height a band needs before it is placed. It works from the stored texts and does not
// call onPrint, so changes made there count only in renderBand(). Stretching only adds: an element
// never gets lower than its designed height.
double ReportRun::measureBand(ReportBand* band)
{
    double h = band->height;
    for (ReportElement* e : elementsOf(band)) {
        if (!e->enabled)
            continue;
        double eh = e->height;
        if (e->autoStretch) {
            switch (e->componentClass()) {
            case ComponentClass::DBRichText:
            case ComponentClass::RichText: {
                QString stored = e->caption;
                if (e->componentClass() == ComponentClass::DBRichText) {
                    const Field* f = BoundField(e);
                    stored = f ? f->asString() : QString();
                }
                eh = qMax(eh, ReportMetrics::documentHeight(*richDocument(e, stored)));
                break;
            }
            case ComponentClass::DBText: {
                const Field* f = BoundField(e);
                const QString text = f ? FieldPrintText(*f, e->mask) : QString();
                eh = qMax(eh, ReportMetrics::textHeight(text, e->font.toQFont(), e->width, e->wordWrap));
                break;
            }
            case ComponentClass::Label:
            case ComponentClass::Memo:
                eh = qMax(eh,
                    ReportMetrics::textHeight(e->caption, e->font.toQFont(), e->width,
                        e->wordWrap || e->componentClass() == ComponentClass::Memo));
                break;
            default:
                break;
            }
        }
        // A stretching band reaches down to its lowest element: a top of 20 and a height of 60
        // make a band designed at 50 grow to 80. Other bands keep their designed height.
        if (band->autoStretch)
            h = qMax(h, double(e->top) + eh);
    }
    return h;
}

// Builds the document of a rich text, or takes the one laid out while measuring if the text is
// still the same. Text changed by onPrint leads to a new layout. onRichText runs only when a
// document is built, which can happen twice for one printing, as the bands printed by a page break
// empty the cache.
std::shared_ptr<QTextDocument> ReportRun::richDocument(ReportElement* e, const QString& stored)
{
    auto it = measured_.constFind(e);
    if (it != measured_.constEnd() && it->first == stored)
        return it->second;
    auto doc = ReportMetrics::makeDocument(e->width, [&](QTextDocument& d) {
        d.setDefaultFont(e->font.toQFont());
        // Plain text takes the element's alignment; rich text keeps its own per paragraph.
        d.setDefaultTextOption(QTextOption(Qt::Alignment(AlignmentFlags(e->alignment))));
        // Without a loader the stored string is shown as it is, markup included.
        if (GetRichTextLoader())
            GetRichTextLoader()(stored, d);
        else
            d.setPlainText(stored);
        if (e->onRichText)
            e->onRichText(*e, d);
    });
    measured_.insert(e, {stored, doc});
    return doc;
}

// Collects what an element prints in a fixed order: text from its source, then onPrint, then
// document and height. The callback must come before the last two, because both depend on the text
// it may change.
ReportRun::Content ReportRun::evaluate(ReportElement* e)
{
    Content c;
    QString text;
    switch (e->componentClass()) {
    case ComponentClass::Label:
    case ComponentClass::Memo:
        c.kind = Content::Kind::Text;
        text = e->caption;
        break;
    case ComponentClass::DBText: {
        c.kind = Content::Kind::Text;
        if (const Field* f = BoundField(e))
            text = FieldPrintText(*f, e->mask);
        break;
    }
    case ComponentClass::SysData:
        c.kind = Content::Kind::Text;
        text = e->sysDataText + SysDataText(e, report_);
        break;
    case ComponentClass::Expr:
        c.kind = Content::Kind::Text;
        text = EvaluateReportExpression(e->expression, report_);
        break;
    case ComponentClass::DBRichText:
        c.kind = Content::Kind::Rich;
        if (const Field* f = BoundField(e))
            text = f->asString();
        break;
    case ComponentClass::RichText:
        c.kind = Content::Kind::Rich;
        text = e->caption;
        break;
    case ComponentClass::Image:
        c.kind = Content::Kind::Picture;
        if (e->dataSet) {
            // Bytes that are no readable image give a null image, for which emitElement() draws
            // nothing.
            if (const Field* f = BoundField(e))
                c.image = QImage::fromData(f->asBytes());
        } else {
            c.image = e->picture;
        }
        break;
    case ComponentClass::Shape:
        c.kind = Content::Kind::Shape;
        break;
    default:
        break;
    }
    if (e->onPrint)
        e->onPrint(*e, text);
    if (c.kind == Content::Kind::Rich)
        c.doc = richDocument(e, text);
    else
        c.text = text;
    // Only grows: text needing 30 in an element 40 high leaves it at 40.
    c.height = e->autoStretch ? qMax(double(e->height), contentHeight(e, c)) : e->height;
    return c;
}

double ReportRun::contentHeight(ReportElement* e, const Content& c) const
{
    switch (c.kind) {
    case Content::Kind::Text:
        return ReportMetrics::textHeight(
            c.text, e->font.toQFont(), e->width, e->wordWrap || e->componentClass() == ComponentClass::Memo);
    case Content::Kind::Rich:
        return ReportMetrics::documentHeight(*c.doc);
    default:
        return e->height;
    }
}

// Draws a band at the given top and returns its height. All elements are evaluated first, since
// the background and the frame need the final height. The items then go out from back to front:
// background, elements, band frame.
double ReportRun::renderBand(ReportBand* band, double top)
{
    const QRectF area = report_.printableRectPixels();
    std::vector<std::pair<ReportElement*, Content>> contents;
    double h = band->height;
    for (ReportElement* e : elementsOf(band)) {
        if (!e->enabled)
            continue;
        Content c = evaluate(e);
        if (band->autoStretch)
            h = qMax(h, e->top + c.height);
        contents.emplace_back(e, std::move(c));
    }
    const QRectF bandRect(area.left(), top, area.width(), h);
    if (band->color != clNone) {
        ReportDrawItem fill;
        fill.kind = ReportDrawItem::Kind::Fill;
        fill.rect = bandRect;
        fill.brush = ColorToQColor(band->color);
        pages_.back().items.push_back(std::move(fill));
    }
    for (auto& [e, c] : contents)
        emitElement(e, c, QRectF(area.left() + e->left, top + e->top, e->width, c.height));
    emitFrame(band->frame, bandRect);
    // Ends the use of these documents for measuring. Those on the page live on, as their draw
    // items share ownership.
    measured_.clear();
    for (auto& [e, c] : contents)
        if (e->afterPrint)
            e->afterPrint(*e);
    return h;
}

void ReportRun::emitElement(ReportElement* e, const Content& c, const QRectF& rect)
{
    std::vector<ReportDrawItem>& items = pages_.back().items;
    // A shape is left out here because it brings its fill in its own item.
    if (!e->transparent && e->color != clNone && c.kind != Content::Kind::Shape) {
        ReportDrawItem fill;
        fill.kind = ReportDrawItem::Kind::Fill;
        fill.rect = rect;
        fill.brush = ColorToQColor(e->color);
        items.push_back(std::move(fill));
    }
    switch (c.kind) {
    case Content::Kind::Text:
        if (!c.text.isEmpty()) {
            ReportDrawItem item;
            item.kind = ReportDrawItem::Kind::Text;
            item.rect = rect;
            item.text = c.text;
            item.font = e->font.toQFont();
            item.color = ColorToQColor(e->font.color);
            const bool wrap = e->wordWrap || e->componentClass() == ComponentClass::Memo;
            int align = AlignmentFlags(e->alignment);
            // A line longer than its place keeps its start, whatever its alignment: a name is
            // read from its start, so it is cut at its end. A number is no use in part: it
            // prints whole, smaller and then narrower.
            if (!wrap && e->keepWhole && !c.text.contains(u'\n')) {
                FitWhole(item, rect.width());
            } else if (!wrap && !c.text.contains(u'\n')) {
                // Text with line breaks is neither fitted nor cut, so it goes out unchanged.
                item.text = ReportMetrics::fittingStart(c.text, item.font, rect.width());
                // Right-aligned or centred text that had to be cut is set to the left, so its
                // start sits at the edge of its place.
                if (item.text.size() < c.text.size())
                    align = Qt::AlignLeft;
            }
            item.flags = align | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
            items.push_back(std::move(item));
        }
        break;
    case Content::Kind::Rich:
        if (c.doc && !c.doc->isEmpty()) {
            ReportDrawItem item;
            item.kind = ReportDrawItem::Kind::RichText;
            item.rect = rect;
            item.document = c.doc;
            items.push_back(std::move(item));
        }
        break;
    case Content::Kind::Picture:
        if (!c.image.isNull()) {
            ReportDrawItem item;
            item.kind = ReportDrawItem::Kind::Picture;
            item.rect = rect;
            item.image = c.image;
            item.center = e->center;
            item.stretch = e->stretch;
            items.push_back(std::move(item));
        }
        break;
    case Content::Kind::Shape: {
        ReportDrawItem item;
        item.color = ColorToQColor(e->frame.color);
        // A width of 0 would give Qt's hairline, one device pixel at any scale; the minimum is one
        // report pixel.
        item.penWidth = qMax(1, e->frame.lineWidth);
        item.penStyle = PenStyle(e->frame.style);
        item.brush = ColorToQColor(e->brushColor);
        item.rect = rect;
        switch (e->shape) {
        case ShapeKind::Rectangle:
        case ShapeKind::Circle:
            item.kind
                = e->shape == ShapeKind::Circle ? ReportDrawItem::Kind::Ellipse : ReportDrawItem::Kind::Rect;
            items.push_back(item);
            break;
        case ShapeKind::HorLine:
            item.kind = ReportDrawItem::Kind::Line;
            item.line = QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y());
            items.push_back(item);
            break;
        case ShapeKind::VertLine:
            item.kind = ReportDrawItem::Kind::Line;
            item.line = QLineF(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
            items.push_back(item);
            break;
        case ShapeKind::TopAndBottom:
            item.kind = ReportDrawItem::Kind::Line;
            // The same item is pushed twice with another line each time, so it is copied here and
            // not moved.
            item.line = QLineF(rect.topLeft(), rect.topRight());
            items.push_back(item);
            item.line = QLineF(rect.bottomLeft(), rect.bottomRight());
            items.push_back(item);
            break;
        case ShapeKind::LeftAndRight:
            item.kind = ReportDrawItem::Kind::Line;
            item.line = QLineF(rect.topLeft(), rect.bottomLeft());
            items.push_back(item);
            item.line = QLineF(rect.topRight(), rect.bottomRight());
            items.push_back(item);
            break;
        }
        // The frame settings have already served as the shape's pen, so no frame is drawn around
        // it.
        return;
    }
    case Content::Kind::None:
        break;
    }
    emitFrame(e->frame, rect);
}

// Adds one line per side that is switched on. It comes after the content, so the lines lie over
// it.
void ReportRun::emitFrame(const ReportFrame& frame, const QRectF& rect)
{
    if (!frame.any() || frame.style == FrameStyle::psClear)
        return;
    ReportDrawItem item;
    item.kind = ReportDrawItem::Kind::Line;
    item.color = ColorToQColor(frame.color);
    item.penWidth = qMax(1, frame.lineWidth);
    item.penStyle = PenStyle(frame.style);
    std::vector<ReportDrawItem>& items = pages_.back().items;
    auto add = [&](const QLineF& l) {
        item.line = l;
        items.push_back(item);
    };
    if (frame.drawTop)
        add(QLineF(rect.topLeft(), rect.topRight()));
    if (frame.drawBottom)
        add(QLineF(rect.bottomLeft(), rect.bottomRight()));
    if (frame.drawLeft)
        add(QLineF(rect.topLeft(), rect.bottomLeft()));
    if (frame.drawRight)
        add(QLineF(rect.topRight(), rect.bottomRight()));
}

// Asks each band for its elements once per run, as measuring and rendering go through the list for
// every row. Elements added to a band after its first use are not seen in this run.
const QList<ReportElement*>& ReportRun::elementsOf(ReportBand* band)
{
    auto it = elements_.find(band);
    if (it == elements_.end())
        it = elements_.insert(band, band->elements());
    return *it;
}

// An unknown field gives the same empty value for each row, so such a group does not change by
// itself and opens only on the first row or with a group outside it.
QVariant ReportRun::groupValue(ReportBand* group) const
{
    Table* ds = report_.dataSet;
    if (!ds || ds->eof())
        return {};
    const Field* f = ds->findField(group->groupField);
    return f ? f->value() : QVariant();
}
