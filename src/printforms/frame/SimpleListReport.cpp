#include "printforms/frame/SimpleListReport.h"

#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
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
    QRect place(double width)
    {
        if (x_ > 0 && x_ + width > kPrintableWidth + 0.01)
            newRow();
        // A small gap keeps right-aligned numbers off the next column.
        const QRect r = Mm(x_, top_, width - kColumnGap, 4);
        x_ += width;
        return r;
    }
    void newRow()
    {
        x_ = 0;
        top_ += kRowHeight;
    }
    double next() const { return x_ > 0 ? top_ + kRowHeight : top_; }

private:
    double x_ = 0;
    double top_;
};

} // namespace

SimpleListReport::SimpleListReport(const ListFormSpec& spec, const std::vector<ListColumn>& columns)
    : Report(QString::fromLatin1(spec.reportName))
    , TabList(std::make_unique<Table>())
    , dateText_(spec.dateText)
    , designer_(std::make_unique<FormDesigner>(*this))
{
    title = QString::fromUtf8(spec.reportTitle);
    leftMargin = 20;
    topMargin = 10;
    rightMargin = 10;
    bottomMargin = 10;
    firstPageHeader = true;
    lastPageFooter = true;
    dataSet = TabList.get();
    TabList->setObjectName(QStringLiteral("TabList"));
    TabList->setDatabaseName(QStringLiteral("TuloDB"));
    if (spec.tableName)
        TabList->setTableName(QString::fromLatin1(spec.tableName));
    if (spec.indexName)
        TabList->setIndexName(QString::fromLatin1(spec.indexName));
    design(spec, columns);
}

SimpleListReport::~SimpleListReport() = default;

void SimpleListReport::design(const ListFormSpec& spec, const std::vector<ListColumn>& columns)
{
    FormDesigner& d = *designer_;
    auto name = [](const char* s) { return QString::fromLatin1(s); };

    pageHeader_ = LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 16));
    d.companyText(name(spec.heading), QStringLiteral("F_REListenKopf"), Mm(0, 0, 180, 15));
    if (spec.reserves)
        d.reserves(1, 4, Mm(0, 17, 45, 4), true, QStringLiteral("Reserve"));

    titleBand_ = d.band(QStringLiteral("TitleBand1"), BandType::Title, 12);
    Bold(Size(d.label(name(spec.titleLabel), QString::fromUtf8(spec.title), Mm(0, 2, 110, 6)), 12));
    d.label(name(spec.dateLabel), QStringLiteral("Datum:"), Mm(120, 3, 14, 4));
    ReportElement* date = d.label(name(spec.dateElement), QString(), Mm(134, 3, 46, 4));
    date->onPrint = [this](ReportElement&, QString& text) { text = printDateText(); };
    if (spec.timeElement) {
        ReportElement* time = Off(d.label(name(spec.timeElement), QString(), Mm(134, 7, 46, 4)));
        time->onPrint = [](ReportElement&, QString& text) {
            text = FormatDateTime(QStringLiteral("hh:nn"), QDateTime::currentDateTime())
                + QStringLiteral(" Uhr");
        };
    }
    if (spec.reserves)
        d.reserves(5, 8, Mm(0, 12, 45, 4), true, QStringLiteral("Reserve"));

    // Printed columns in the first rows, the switched-off fields below them.
    RowCursor shown(1);
    std::vector<QRect> places(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (c.flags & lcOff)
            continue;
        if (c.flags & lcNewRow)
            shown.newRow();
        places[i] = shown.place(c.width);
    }
    RowCursor hidden(shown.next() + 1);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].flags & lcOff)
            places[i] = hidden.place(columns[i].width);

    if (spec.columnBand) {
        columnHeader_ = LineBelow(d.band(name(spec.columnBand), BandType::ColumnHeader, 6));
        for (size_t i = 0; i < columns.size(); ++i) {
            const ListColumn& c = columns[i];
            if (!c.label)
                continue;
            ReportElement* l = Bold(d.label(name(c.label), QString::fromUtf8(c.caption), places[i]));
            if (c.flags & lcRight)
                Right(l);
            const bool textOff = c.flags & lcOff;
            l->enabled = !(c.flags & lcCaptionOff) && (!textOff || (c.flags & lcCaptionOn));
        }
        if (spec.reserves)
            d.reserves(9, 17, Mm(0, hidden.next() + 1, 36, 4), true, QStringLiteral("Reserve"));
    }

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
        e->enabled = !(c.flags & lcOff);
    }

    summary_ = d.band(QStringLiteral("SummaryBand1"), BandType::Summary, 7);
    Right(d.label(name(spec.endLabel), QStringLiteral("Ende der Liste"), Mm(100, 2, 80, 4)));
    if (spec.reserves)
        d.reserves(18, 19, Mm(0, 7, 45, 4), true, QStringLiteral("Reserve"));

    pageFooter_ = d.band(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 7);
    d.label(QStringLiteral("L_Seite"), QStringLiteral("Seite"), Mm(150, 2, 12, 4));
    ReportElement* page = d.sysData(name(spec.pageElement), SysDataKind::PageNumber, Mm(162, 2, 18, 4));
    Q_UNUSED(page);
    if (spec.reserves)
        d.reserves(20, 21, Mm(0, 7, 45, 4), true, QStringLiteral("Reserve"));
}

Table* SimpleListReport::addTable(const QString& tableName)
{
    tables_.push_back(std::make_unique<Table>(QStringLiteral("TuloDB"), tableName));
    return tables_.back().get();
}

void SimpleListReport::addLookup(const QString& name, const QString& field, const QString& lookupTableName,
    const QString& keyField, const QString& resultField, int size)
{
    Table* lookup = addTable(lookupTableName);
    lookup->setReadOnly(true);
    TabList->addLookupField(name, ftString, size, field, lookup, keyField, resultField);
}

Table* SimpleListReport::addLinkedRows(
    const QString& tableName, const QString& index, const QString& masterFields, double heightMm)
{
    Table* rows = addTable(tableName);
    rows->setReadOnly(true);
    rows->setIndexName(index);
    rows->setMasterFields(masterFields);
    rows->setMasterSource(TabList.get());
    designer_->setCurrent(addSubDetail(QStringLiteral("QRSubDetail1"), rows, Mm(0, 0, 0, heightMm).height()));
    return rows;
}

void SimpleListReport::addListFooter(bool shown)
{
    designer_->setCurrent(pageFooter_);
    designer_
        ->companyText(QStringLiteral("REBerichtsfuss"), QStringLiteral("F_REBrieffussKA"), Mm(0, 7, 180, 10))
        ->enabled
        = shown;
}

void SimpleListReport::addCaptionBesideTitle(
    Table* source, TitleField number, const char* separator, TitleField name)
{
    FormDesigner& d = *designer_;
    d.setCurrent(titleBand_);
    // The title keeps its place; the texts follow it.
    ReportElement* titleLabel = titleBand_->elements().value(0);
    const double titleWidth
        = std::ceil(
              ReportMetrics::textWidth(titleLabel->caption, titleLabel->font.toQFont()) / kReportPixelsPerMm)
        + 1;
    titleLabel->width = Mm(0, 0, titleWidth, 0).width();
    double x = titleWidth;
    Bold(Size(d.text(QString::fromLatin1(number.element), source, QString::fromLatin1(number.field),
                  Mm(x, 2, 14, 6)),
        12));
    x += 14;
    if (separator) {
        Bold(Size(d.label(QString::fromLatin1(separator), QStringLiteral("--"), Mm(x, 2, 5, 6)), 12));
        x += 5;
    }
    Bold(Size(d.text(QString::fromLatin1(name.element), source, QString::fromLatin1(name.field),
                  Mm(x, 2, 119 - x, 6)),
        12));
}

void SimpleListReport::runDesigned(bool preview)
{
    TabList->close();
    TabList->setDatabaseName(QStringLiteral("TuloDB"));
    TabList->open();
    runList(preview);
}

void SimpleListReport::runInOrderOf(const Table* shown, bool withSelection, bool withTable, bool preview)
{
    TabList->close();
    if (withTable) {
        TabList->setDatabaseName(shown->databaseName());
        TabList->setTableName(shown->tableName());
    }
    TakeOrderOf(*TabList, shown, withSelection);
    TabList->open();
    runList(preview);
}

void SimpleListReport::runFiltered(const QString& filter, bool preview)
{
    TabList->close();
    TabList->setDatabaseName(QStringLiteral("TuloDB"));
    TabList->setFilter(filter);
    TabList->setFiltered(true);
    TabList->open();
    runList(preview);
}

QString SimpleListReport::printDateText() const
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (dateText_) {
    case ListFormSpec::DateText::DateOnly:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), now);
    case ListFormSpec::DateText::DateWideTime:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy   hh:nn"), now) + QStringLiteral(" Uhr");
    default:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), now) + QStringLiteral(" Uhr");
    }
}

void SimpleListReport::runList(bool preview)
{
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

void RunDesignedList(bool& busy, const ListFormSpec& spec, const std::vector<ListColumn>& columns,
    bool preview, const QString& layoutFile)
{
    if (busy)
        return;
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } guard{busy};
    busy = true;
    SimpleListReport report(spec, columns);
    PrepareReportForm(report, layoutFile);
    report.runDesigned(preview);
}

void TakeOrderOf(Table& target, const Table* source, bool withFilter)
{
    if (!source)
        return;
    if (!source->indexFieldNames().isEmpty())
        target.setIndexFieldNames(source->indexFieldNames());
    else
        target.setIndexName(source->indexName());
    if (withFilter) {
        target.setFilter(source->filter());
        target.setFiltered(source->isFiltered());
    }
}
