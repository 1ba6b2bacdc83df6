/*
 * Builds a list report from a ListForm and runs it. The constructor lays out bands and columns in
 * design(), then addExtras() adds or moves what the form asks for beyond them, relying on the
 * bands and elements design() has left behind. run() settles table, order and filter of TabList
 * and opens it; runList() then opens the further tables, hands the report to the output and closes
 * them all. TabList is the master of the joined and linked tables, so it is opened before them.
 * The report keeps only a reference to its form, which must outlive it.
 */
#include "printforms/frame/SimpleListReport.h"

#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportMetrics.h"
#include "printforms/frame/ReportFormFrame.h"

#include <QDateTime>

#include <cmath>

namespace
{

constexpr double kRowHeight = 4.5;
constexpr double kPrintableWidth = 180;
constexpr double kColumnGap = 1.5;

// Places fields from left to right, a new row when the width is used up.
class RowCursor
{
public:
    explicit RowCursor(double top)
        : top_(top)
    {
    }
    // A small gap keeps right-aligned numbers off the next column and a text off the next one's
    // start; a text before right-aligned numbers prints on to their column's edge (gap false).
    QRect place(double width, bool gap = true)
    {
        // The 0.01 absorbs rounding in the sum of widths, so columns adding up to exactly 180 stay
        // on one row. With widths of 25 the seventh ends at 175 and the eighth, reaching 200,
        // starts a new row. With x_ at 0 even an overwide column is placed, which avoids an empty
        // row above it.
        if (x_ > 0 && x_ + width > kPrintableWidth + 0.01)
            newRow();
        const QRect r = Mm(x_, top_, width - (gap ? kColumnGap : 0), 4);
        x_ += width;
        return r;
    }
    void newRow()
    {
        x_ = 0;
        top_ += kRowHeight;
    }
    // Top of the first row still free: the current one while nothing stands in it, else the one
    // below. After a single row starting at 1 this is 5.5.
    double next() const { return x_ > 0 ? top_ + kRowHeight : top_; }

private:
    double x_ = 0;
    double top_;
};

// The element names of the styles, in the order of ListStyle.
struct ListStyleNames {
    const char* titleLabel;
    const char* heading;
    const char* dateLabel;
    const char* dateElement;
    const char* columnBand;
    const char* endLabel;
    const char* pageElement;
    bool reserves; // L_Reserve1 .. L_Reserve21
};
// design() indexes this with the enum's value, so a new ListStyle needs its row here.
const ListStyleNames kListStyles[] = {
    {"L_Titel", "R_Firmenkopf", "L_Datum", "QRDruckdatum", "QRBand1", "L_Listenende", "QRSeiten_Nr", true},
    {"L_Titel", "F_Listenkopf", "L_Datum", "U_Datum", "ColumnHeaderBand1", "L_Listenende", "QR_Seite", false},
};

} // namespace

SimpleListReport::SimpleListReport(const ListForm& form)
    : Report(QString::fromLatin1(form.spec.reportName))
    , TabList(std::make_unique<Table>())
    , form_(form)
    , designer_(std::make_unique<FormDesigner>(*this))
{
    title = QString::fromUtf8(form.spec.reportTitle);
    dataSet = TabList.get();
    TabList->setObjectName(QStringLiteral("TabList"));
    TabList->setDatabaseName(QStringLiteral("TuloDB"));
    if (form.spec.tableName)
        TabList->setTableName(QString::fromLatin1(form.spec.tableName));
    if (form.spec.indexName)
        TabList->setIndexName(QString::fromLatin1(form.spec.indexName));
    design();
    addExtras();
}

SimpleListReport::~SimpleListReport() = default;

void SimpleListReport::design()
{
    const ListFormSpec& spec = form_.spec;
    const ListFrame& frame = form_.frame;
    const std::vector<ListColumn>& columns = form_.columns;
    const ListStyleNames& style = kListStyles[int(frame.style)];
    FormDesigner& d = *designer_;
    auto name = [](const char* s) { return QString::fromLatin1(s); };
    // The member's own name of an element, else the style's.
    auto own = [](const char* s, const char* styleName) { return QString::fromLatin1(s ? s : styleName); };

    LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
    d.companyText(own(frame.heading, style.heading), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 15));
    if (style.reserves)
        d.reserves(1, 4, Mm(0, 17, 45, 4), true, QStringLiteral("Reserve"));

    titleBand_ = d.band(QStringLiteral("TitleBand1"), BandType::Title, 12);
    // Must stay the first element of the title band: addCaptionBesideTitle() finds it by position
    // 0.
    Bold(Size(
        d.label(own(frame.titleLabel, style.titleLabel), QString::fromUtf8(spec.title), Mm(0, 2, 110, 6)),
        12));
    d.label(own(frame.dateLabel, style.dateLabel), QStringLiteral("Datum:"), Mm(120, 3, 14, 4));
    ReportElement* date = d.label(own(frame.dateElement, style.dateElement), QString(), Mm(134, 3, 46, 4));
    // Filled in while printing, so a report built earlier still shows the time of its printing.
    date->onPrint = [this](ReportElement&, QString& text) { text = printDateText(); };
    if (frame.timeElement) {
        ReportElement* time = Off(d.label(name(frame.timeElement), QString(), Mm(134, 7, 46, 4)));
        time->onPrint = [](ReportElement&, QString& text) {
            text = FormatDateTime(QStringLiteral("hh:nn"), QDateTime::currentDateTime())
                + QStringLiteral(" Uhr");
        };
    }
    if (style.reserves)
        d.reserves(5, 8, Mm(0, 12, 45, 4), true, QStringLiteral("Reserve"));

    // Printed columns in the first rows, the switched-off fields below them.
    RowCursor shown(1);
    // Indexed like columns and used for caption and text alike, which keeps the two in line.
    std::vector<QRect> places(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (c.flags & lcOff)
            continue;
        if (c.flags & lcNewRow)
            shown.newRow();
        // Switched-off fields take no room in the printed rows, so the neighbour that matters is
        // the next printed column. A text of width 25, followed by an off field and then a
        // right-aligned number, keeps its 25 instead of 23.5. A number that starts a new row is no
        // neighbour.
        size_t next = i + 1;
        while (next < columns.size() && (columns[next].flags & lcOff))
            ++next;
        const bool beforeNumbers = !(c.flags & lcRight) && next < columns.size()
            && (columns[next].flags & lcRight) && !(columns[next].flags & lcNewRow);
        places[i] = shown.place(c.width, !beforeNumbers);
    }
    // One millimetre below the last printed row: with one printed row from 1 to 5.5 the
    // switched-off fields start at 6.5.
    RowCursor hidden(shown.next() + 1);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].flags & lcOff)
            places[i] = hidden.place(columns[i].width);

    if (!frame.noColumnBand) {
        LineBelow(d.band(own(frame.columnBand, style.columnBand), BandType::ColumnHeader, 6));
        for (size_t i = 0; i < columns.size(); ++i) {
            const ListColumn& c = columns[i];
            if (!c.label)
                continue;
            ReportElement* l = Bold(d.label(name(c.label), QString::fromUtf8(c.caption), places[i]));
            if (c.flags & lcRight)
                Right(l);
            const bool textOff = c.flags & lcOff;
            // lcCaptionOff wins over the other flags; otherwise the caption goes with its text.
            // lcOff alone hides both, lcOff with lcCaptionOn leaves the caption, lcCaptionOff
            // alone leaves the text.
            l->enabled = !(c.flags & lcCaptionOff) && (!textOff || (c.flags & lcCaptionOn));
        }
        if (style.reserves)
            d.reserves(9, 17, Mm(0, hidden.next() + 1, 36, 4), true, QStringLiteral("Reserve"));
    }

    // One row high however many rows the columns fill; a form that needs more sets detailHeight,
    // which addExtras() applies.
    detail_ = d.band(QStringLiteral("DetailBand1"), BandType::Detail, kRowHeight);
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (!c.text)
            continue;
        ReportElement* e = (c.flags & lcRich) ? d.rich(name(c.text), TabList.get(), name(c.field), places[i])
                                              : d.text(name(c.text), TabList.get(), name(c.field), places[i]);
        if (c.flags & lcRight)
            Right(e);
        if (c.mask)
            Masked(e, QString::fromLatin1(c.mask));
        if (c.flags & lcWrap) {
            e->wordWrap = true;
            e->autoStretch = true;
        }
        if (c.flags & lcYesNo) {
            // Pointer and field name are captured by value, since the handler runs long after this
            // loop. It reads TabList's current row at that moment.
            Table* table = TabList.get();
            const QString field = name(c.field);
            e->onPrint = [table, field](ReportElement&, QString& text) {
                text = table->fieldByName(field)->asBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nein");
            };
        }
        e->enabled = !(c.flags & lcOff);
    }

    d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 7);
    Right(d.label(own(frame.endLabel, style.endLabel), QStringLiteral("Ende der Liste"), Mm(100, 2, 80, 4)));
    if (style.reserves)
        d.reserves(18, 19, Mm(0, 7, 45, 4), true, QStringLiteral("Reserve"));

    pageFooter_ = d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 7);
    d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
    d.sysData(own(frame.pageElement, style.pageElement), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    if (style.reserves)
        d.reserves(20, 21, Mm(0, 7, 45, 4), true, QStringLiteral("Reserve"));
}

void SimpleListReport::addExtras()
{
    FormDesigner& d = *designer_;
    if (form_.detailHeight > 0)
        detail_->height = Mm(0, 0, 0, form_.detailHeight).height();
    // New elements go into the designer's current band, which after design() is the page footer.
    d.setCurrent(detail_);
    PlaceFormItems(d, TabList.get(), form_.detailItems);
    addLookups(TabList.get(), form_.lookups);
    if (form_.join.table) {
        Table* joined = addTable(QString::fromLatin1(form_.join.table));
        SetUpFormTable(*joined, {nullptr, form_.join.index, TabList.get(), form_.join.masterFields});
        for (const ListColumn& c : form_.columns)
            if (c.text && (c.flags & lcJoined))
                element(QString::fromLatin1(c.text))->dataSet = joined;
    }
    // Runs in list order, so an entry may build on one before it. With "to" at 100 and 50 wide,
    // After gives a left of 150 and Left gives 100. The columns and detail items exist by now, the
    // title items do not yet.
    for (const ListAlign& a : form_.aligns) {
        ReportElement* e = element(QString::fromLatin1(a.element));
        const ReportElement* to = element(QString::fromLatin1(a.to));
        if (a.kind == ListAlign::Place)
            e->setGeometry(to->geometry());
        else
            e->left = a.kind == ListAlign::After ? to->left + to->width : to->left;
    }
    if (form_.beside.source)
        addCaptionBesideTitle();
    d.setCurrent(titleBand_);
    PlaceFormItems(d, TabList.get(), form_.titleItems);
    // Has to follow the title items: it pushes down just the elements it finds in the band, and it
    // adds the heading to the current band, still the title band here.
    if (form_.headingInTitle)
        moveHeadingIntoTitle();
    if (form_.linked.table)
        addLinkedRows();
    // Hidden creates the element too, but switched off; None leaves it out of the design.
    if (form_.footer != ListFooter::None) {
        d.setCurrent(pageFooter_);
        d.companyText(QStringLiteral("REBerichtsfuss"), QStringLiteral("F_REBrieffussKA"), Mm(0, 7, 180, 10))
            ->enabled
            = form_.footer == ListFooter::Shown;
    }
}

// The pointer stays valid while tables_ grows, since the vector holds unique_ptrs. The report owns
// the table; runList() opens and closes it.
Table* SimpleListReport::addTable(const QString& tableName)
{
    tables_.push_back(std::make_unique<Table>(QStringLiteral("TuloDB"), tableName));
    return tables_.back().get();
}

void SimpleListReport::addLookups(Table* target, const std::vector<ListLookup>& lookups)
{
    for (const ListLookup& l : lookups) {
        Table* lookup = addTable(QString::fromLatin1(l.table));
        SetUpFormTable(*lookup, {});
        target->addLookupField(QString::fromLatin1(l.name), ftString, 40, QString::fromLatin1(l.field),
            lookup, QString::fromLatin1(l.keyField), QString::fromLatin1(l.resultField));
    }
}

void SimpleListReport::addCaptionBesideTitle()
{
    const ListTitleCaption& beside = form_.beside;
    // This table belongs to the data module and is not in tables_, so runList() neither opens nor
    // closes it.
    Table* source = DataModule1 ? DataModule1->*beside.source : nullptr;
    FormDesigner& d = *designer_;
    d.setCurrent(titleBand_);
    // The title keeps its place; the texts follow it.
    ReportElement* titleLabel = titleBand_->elements().value(0);
    // Measured in the label's own font, rounded up and given 1 mm more. A caption 42.3 wide gives
    // 44: the number stands at 44, the separator at 58, and the name runs from 63 to 119, just
    // short of the date label at 120. Without a separator the name starts at 58.
    const double titleWidth
        = std::ceil(
              ReportMetrics::textWidth(titleLabel->caption, titleLabel->font.toQFont()) / kReportPixelsPerMm)
        + 1;
    titleLabel->width = Mm(0, 0, titleWidth, 0).width();
    double x = titleWidth;
    Bold(Size(d.text(QString::fromLatin1(beside.numberElement), source,
                  QString::fromLatin1(beside.numberField), Mm(x, 2, 14, 6)),
        12));
    x += 14;
    if (beside.separator) {
        Bold(Size(d.label(QString::fromLatin1(beside.separator), QStringLiteral("--"), Mm(x, 2, 5, 6)), 12));
        x += 5;
    }
    Bold(Size(d.text(QString::fromLatin1(beside.nameElement), source, QString::fromLatin1(beside.nameField),
                  Mm(x, 2, 119 - x, 6)),
        12));
}

void SimpleListReport::moveHeadingIntoTitle()
{
    firstPageHeader = false;
    // 16 is the height of the page header band in design(); the title band grows from 12 to 28.
    titleBand_->height += Mm(0, 0, 0, 16).height();
    for (ReportElement* e : titleBand_->elements())
        e->top += Mm(0, 0, 0, 16).height();
    // Added after the shift, or it would move down with the rest.
    designer_->companyText(
        QStringLiteral("R_Firmenkopf_Titel"), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 15));
}

void SimpleListReport::addLinkedRows()
{
    const ListLinkedRows& linked = form_.linked;
    Table* rows = addTable(QString::fromLatin1(linked.table));
    SetUpFormTable(*rows, {nullptr, linked.index, TabList.get(), linked.masterFields});
    // The items below go into this band and read from rows, which follows TabList's current row
    // through the link set above.
    designer_->setCurrent(
        addSubDetail(QStringLiteral("QRSubDetail1"), rows, Mm(0, 0, 0, linked.height).height()));
    PlaceFormItems(*designer_, rows, linked.items);
    addLookups(rows, linked.lookups);
}

QString SimpleListReport::printDateText() const
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (form_.frame.dateText) {
    case ListFrame::DateText::DateOnly:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), now);
    case ListFrame::DateText::DateWideTime:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy   hh:nn"), now) + QStringLiteral(" Uhr");
    default:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), now) + QStringLiteral(" Uhr");
    }
}

void SimpleListReport::run(const ListRun& run, bool preview)
{
    if (form_.runCaption)
        element(QString::fromLatin1(form_.runCaption))->caption = run.caption;
    TabList->close();
    if (!run.tableName.isEmpty())
        TabList->setTableName(run.tableName);
    const Table* shown = run.shown;
    if (!shown && form_.shown && DataModule1)
        shown = DataModule1->*form_.shown;
    // A filter goes before a shown table: the order stays the design's. With "Nr = %1" and a key
    // of 17 the list is filtered by "Nr = 17".
    if (form_.filter) {
        TabList->setDatabaseName(QStringLiteral("TuloDB"));
        TabList->setFilter(QString::fromLatin1(form_.filter).arg(run.key));
        TabList->setFiltered(true);
    } else if (shown) {
        // Comes after run.tableName was set, so withTable replaces that name too.
        if (form_.withTable) {
            TabList->setDatabaseName(shown->databaseName());
            TabList->setTableName(shown->tableName());
        }
        // A value in the run counts even when it is false; only an unset one falls back to the
        // form's.
        TakeOrderOf(*TabList, shown, run.withSelection.value_or(form_.withSelection));
    } else {
        TabList->setDatabaseName(QStringLiteral("TuloDB"));
    }
    TabList->open();
    runList(preview);
}

void SimpleListReport::runList(bool preview)
{
    // Declared before the tables are opened, so its destructor closes them on return and also when
    // an open or the output throws. The last added closes first and TabList, their master, last.
    // Tables that were already open are closed as well.
    struct Closing {
        SimpleListReport& r;
        ~Closing()
        {
            for (auto it = r.tables_.rbegin(); it != r.tables_.rend(); ++it)
                (*it)->close();
            r.TabList->close();
        }
    } closing{*this};
    for (auto& t : tables_)
        if (!t->isActive())
            t->open();
    OutputReportForm(*this, preview);
}

std::unique_ptr<Report> CreateListForm(const ListForm& form)
{
    return std::make_unique<SimpleListReport>(form);
}

void RunListForm(const ListForm& form, bool preview, const QString& layoutFile, const ListRun& run)
{
    RunFormEntry<SimpleListReport>(
        form, layoutFile, [&](SimpleListReport& report) { report.run(run, preview); });
}

void TakeOrderOf(Table& target, const Table* source, bool withFilter)
{
    if (!source)
        return;
    // Only one of the two is taken over: the field names if the source has them, else its index
    // name, even an empty one.
    if (!source->indexFieldNames().isEmpty())
        target.setIndexFieldNames(source->indexFieldNames());
    else
        target.setIndexName(source->indexName());
    // Text and state go together, so a filter switched off in the source stays off in the target.
    if (withFilter) {
        target.setFilter(source->filter());
        target.setFiltered(source->isFiltered());
    }
}
