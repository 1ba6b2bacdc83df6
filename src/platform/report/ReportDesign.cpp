/*
 * Builds and searches the object model of a print form and leaves the layout of its pages to a
 * run. The add functions construct a band or element and pass it through own(), which refuses a
 * repeated name and records creation order, before they fill in links and sizes. Lookups, the band
 * list and a band's elements walk that one order. Questions about the current pass go to run_ and
 * get 0 or false while there is none. The rich-text loader and the money formatter are shared by
 * the whole process, not kept per report.
 */
#include "platform/report/ReportDesign.h"

#include "platform/report/ReportRun.h"

#include <QFont>
#include <QTextDocument>

#include <stdexcept>

QFont ReportFont::toQFont() const
{
    QFont f(name);
    // Qt accepts only point sizes above zero, so a size of 0 or less becomes 10 points.
    f.setPointSizeF(size > 0 ? size : 10);
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    return f;
}

ReportComponent::ReportComponent(Report* report, const QString& name, ComponentClass cls)
    : report_(report)
    , name_(name)
    , class_(cls)
{
}

ReportComponent::~ReportComponent() = default;

// The downcasts between components, bands and elements rest on this answer. A new band class must
// be added to the switch, or its objects would be cast to ReportElement.
bool ReportComponent::isBand() const
{
    switch (class_) {
    case ComponentClass::Band:
    case ComponentClass::ChildBand:
    case ComponentClass::GroupBand:
    case ComponentClass::SubDetailBand:
        return true;
    default:
        return false;
    }
}

void ReportComponent::setGeometry(const QRect& r)
{
    left = r.left();
    top = r.top();
    width = r.width();
    height = r.height();
}

ReportBand::ReportBand(Report* report, const QString& name, ComponentClass cls, BandType type)
    : ReportComponent(report, name, cls)
    , type_(type)
{
}

// A band keeps no list of its own: the element's band pointer is the only link, and each call
// scans all components of the report. Moving an element to another band therefore means changing
// that pointer and nothing else.
QList<ReportElement*> ReportBand::elements() const
{
    QList<ReportElement*> list;
    for (ReportComponent* c : report()->components()) {
        if (c->isBand())
            continue;
        auto* e = static_cast<ReportElement*>(c);
        if (e->band == this)
            list.append(e);
    }
    return list;
}

ReportElement::ReportElement(Report* report, const QString& name, ComponentClass cls)
    : ReportComponent(report, name, cls)
{
}

namespace
{

// Created on first use, so the loader can be set even while other static objects are being
// initialised. It starts as an empty function, which callers must test for before calling.
RichTextLoader& RichTextLoaderSlot()
{
    static RichTextLoader loader;
    return loader;
}

MoneyFormatter& MoneyFormatterSlot()
{
    static MoneyFormatter formatter;
    return formatter;
}

} // namespace

void SetRichTextLoader(RichTextLoader loader)
{
    RichTextLoaderSlot() = std::move(loader);
}

const RichTextLoader& GetRichTextLoader()
{
    return RichTextLoaderSlot();
}

void SetMoneyFormatter(MoneyFormatter formatter)
{
    MoneyFormatterSlot() = std::move(formatter);
}

const MoneyFormatter& GetMoneyFormatter()
{
    return MoneyFormatterSlot();
}

Report::Report(const QString& name)
    : name_(name)
{
    font.size = 10;
}

Report::~Report() = default;

// The name is checked before anything is stored, so a clash throws with both lists untouched and
// the new component destroyed. The check ignores case: "Total" and "TOTAL" collide, since a lookup
// by name could only find the first of them. The returned pointer stays valid as the lists grow,
// because only the owning pointers move, not the component.
template <typename T> T* Report::own(std::unique_ptr<T> c)
{
    if (findComponent(c->name()))
        throw std::logic_error("report component named twice: " + c->name().toStdString());
    T* raw = c.get();
    order_.push_back(raw);
    owned_.push_back(std::move(c));
    return raw;
}

ReportBand* Report::addBand(const QString& name, BandType type, int height)
{
    // The constructor is private and open to Report as a friend; std::make_unique could not call
    // it.
    auto* b = own(std::unique_ptr<ReportBand>(new ReportBand(this, name, ComponentClass::Band, type)));
    b->height = height;
    // The width is fixed from the page set-up at this moment: A4 portrait with the default margins
    // gives (210 - 20 - 10) * 3.8 = 684. Paper, orientation and margins have to be set before
    // bands are added, as later changes do not resize them.
    b->width = qRound(printableRectPixels().width());
    return b;
}

ReportBand* Report::addChildBand(const QString& name, ReportBand* parent, int height)
{
    auto* b = own(
        std::unique_ptr<ReportBand>(new ReportBand(this, name, ComponentClass::ChildBand, BandType::Child)));
    b->height = height;
    b->width = qRound(printableRectPixels().width());
    b->parentBand = parent;
    // The link is kept in both directions and parent must not be null. A band holds one child
    // link, so a further call with the same parent points it to the newer band.
    parent->childBand = b;
    return b;
}

ReportBand* Report::addGroupHeader(const QString& name, const QString& groupField, int height)
{
    auto* b = own(std::unique_ptr<ReportBand>(
        new ReportBand(this, name, ComponentClass::GroupBand, BandType::GroupHeader)));
    b->height = height;
    b->width = qRound(printableRectPixels().width());
    b->groupField = groupField;
    return b;
}

ReportBand* Report::addSubDetail(const QString& name, Table* rows, int height)
{
    auto* b = own(std::unique_ptr<ReportBand>(
        new ReportBand(this, name, ComponentClass::SubDetailBand, BandType::SubDetail)));
    b->height = height;
    b->width = qRound(printableRectPixels().width());
    b->dataSet = rows;
    return b;
}

ReportElement* Report::addElement(
    ComponentClass cls, ReportBand* band, const QString& name, const QRect& geometry)
{
    auto* e = own(std::unique_ptr<ReportElement>(new ReportElement(this, name, cls)));
    e->band = band;
    e->setGeometry(geometry);
    // The element gets a copy of the report's font as it is now; changing the report's font later
    // affects only elements added afterwards.
    e->font = font;
    return e;
}

ReportElement* Report::addLabel(
    ReportBand* band, const QString& name, const QString& caption, const QRect& geometry)
{
    ReportElement* e = addElement(ComponentClass::Label, band, name, geometry);
    e->caption = caption;
    return e;
}

ReportElement* Report::addDBText(
    ReportBand* band, const QString& name, Table* table, const QString& field, const QRect& geometry)
{
    ReportElement* e = addElement(ComponentClass::DBText, band, name, geometry);
    e->dataSet = table;
    e->dataField = field;
    return e;
}

QList<ReportBand*> Report::bands() const
{
    QList<ReportBand*> list;
    for (ReportComponent* c : order_)
        if (c->isBand())
            list.append(static_cast<ReportBand*>(c));
    return list;
}

ReportComponent* Report::findComponent(const QString& name) const
{
    for (ReportComponent* c : order_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

ReportBand* Report::findBand(const QString& name) const
{
    ReportComponent* c = findComponent(name);
    // Bands and elements share one set of names, so the kind is checked before the cast. The name
    // of an element gives nullptr here, and band() then throws for it as for a missing name.
    return c && c->isBand() ? static_cast<ReportBand*>(c) : nullptr;
}

ReportElement* Report::findElement(const QString& name) const
{
    ReportComponent* c = findComponent(name);
    return c && !c->isBand() ? static_cast<ReportElement*>(c) : nullptr;
}

ReportElement* Report::element(const QString& name) const
{
    ReportElement* e = findElement(name);
    if (!e)
        throw std::logic_error("report has no element " + name.toStdString());
    return e;
}

ReportBand* Report::band(const QString& name) const
{
    ReportBand* b = findBand(name);
    if (!b)
        throw std::logic_error("report has no band " + name.toStdString());
    return b;
}

QSizeF Report::pageSizePixels() const
{
    QSizeF mm = QPageSize(paperSize).size(QPageSize::Millimeter);
    // QPageSize describes A4 upright, so landscape swaps the sides: 798 x 1128.6 report pixels
    // become 1128.6 x 798.
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return mm * kReportPixelsPerMm;
}

QRectF Report::printableRectPixels() const
{
    const QSizeF page = pageSizePixels();
    const double l = leftMargin * kReportPixelsPerMm;
    const double t = topMargin * kReportPixelsPerMm;
    const double r = rightMargin * kReportPixelsPerMm;
    const double b = bottomMargin * kReportPixelsPerMm;
    // Margins wider than the paper give an empty area instead of a negative size.
    return QRectF(l, t, qMax(0.0, page.width() - l - r), qMax(0.0, page.height() - t - b));
}

int Report::pageNumber() const
{
    return run_ ? run_->pageNumber() : 0;
}

int Report::detailNumber() const
{
    return run_ ? run_->detailNumber() : 0;
}

bool Report::isPreviewing() const
{
    return run_ && run_->forPreview();
}

bool Report::reachedEnd() const
{
    return run_ && run_->reachedEnd();
}

void Report::newPage()
{
    if (run_)
        run_->requestNewPage();
}

int Report::prepare(bool forPreview)
{
    ReportRun run(*this, forPreview);
    // The kept pages are replaced as a whole once execute() has returned; references into the
    // former pages must not be used after that.
    pages_ = run.execute();
    return int(pages_.size());
}

const std::vector<ReportPage>& Report::pages() const
{
    return pages_;
}
