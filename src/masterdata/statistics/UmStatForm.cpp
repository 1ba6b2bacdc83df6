/*
 * Shows turnover statistics in a modal dialog, grouped by object, customer or supplier, or as one
 * total list. FillUmStatTable writes the rows of the chosen date range and record kinds into the
 * window's own result table and the matching figures into totals_; the grid reads the table, while
 * the sum and the chart read totals_. A new date range or a ticked kind refills the table through
 * FillStatList, which closes TabList, fills and reopens it. Moving in the master list only changes
 * key_ and refreshes sum and chart. During setup ready_ holds back refills until the record kinds
 * are complete.
 */
#include "masterdata/statistics/UmStatForm.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/Kalender.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace
{

constexpr int kUmStatFormType = 47000;

// Text colour of a list row by its kind: credit notes red; in the total window incoming
// invoices lime green.
class UmStatRowColours : public QStyledItemDelegate
{
public:
    // The parent owns the delegate, since a Qt view does not take ownership of it. The table is
    // only borrowed and must outlive the grid, which the window's destructor ensures by deleting
    // the grid first.
    UmStatRowColours(Table* list, UmStatGrouping grouping, QObject* parent)
        : QStyledItemDelegate(parent)
        , list_(list)
        , grouping_(grouping)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The supplier window counts a single kind, so colours would tell nothing there. A closed
        // list has no values to read.
        if (grouping_ == UmStatGrouping::Lieferanten || !list_->isActive())
            return;
        const Field* kindField = list_->findField(QStringLiteral("R_Satzart"));
        if (!kindField)
            return;
        // Reads the value by row number, so painting a row does not have to move the table's
        // current record.
        const int kind
            = list_->valueAt(index.row(), list_->fields().indexOf(const_cast<Field*>(kindField))).toInt();
        // A default QColor is invalid, which here means that the row keeps the colour set by the
        // base class.
        QColor colour;
        if (kind == kUmStatGutschrift)
            colour = QColor(255, 0, 0);
        else if (kind == kUmStatEingang && grouping_ == UmStatGrouping::Gesamt)
            colour = QColor(0, 255, 0);
        if (colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    Table* list_;
    UmStatGrouping grouping_;
};

// The columns leave out what the master list already tells. The total window names both object and
// customer, the customer window adds just the object number, and the object and supplier windows
// show neither. The amount comes last in each list.
QVector<DbGridColumn> UmStatListColumns(UmStatGrouping grouping)
{
    const auto col = [](const char* field, const char* title, int width, Qt::Alignment align = {}) {
        DbGridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.alignment = align;
        return c;
    };
    const DbGridColumn betrag = col("R_Brutto", "Betrag", 100, Qt::AlignRight | Qt::AlignVCenter);
    if (grouping == UmStatGrouping::Gesamt)
        return {col("R_Nr", "Nummer", 90), col("Artname", "Art", 40), col("R_DatumDruck", "Datum", 80),
            col("R_ObjektNr", "Obj-Nr", 60), col("R_OMatch", "Objektbezeichnung", 180),
            col("R_KundenNr", "Kd-Nr.", 60), col("R_KMatch", "Kundenbezeichnung", 180),
            col("R_Buchtext", "Buchungstext", 220), betrag};
    QVector<DbGridColumn> columns;
    if (grouping == UmStatGrouping::Kunden)
        columns << col("R_ObjektNr", "Obj-Nr.", 60);
    columns << col("R_Nr", "Nummer", 90) << col("Artname", "Art", 40) << col("R_DatumDruck", "Datum", 80)
            << col("R_Buchtext", "Buchungstext", 200) << betrag;
    return columns;
}

QDate UmStatFirstOfMonth(const QDate& d)
{
    return {d.year(), d.month(), 1};
}

} // namespace

// There is no default label, so a compiler can warn when a new grouping lacks its case. The total
// window takes the return after the switch.
QString UmStatFormName(UmStatGrouping grouping)
{
    switch (grouping) {
    case UmStatGrouping::Objekte:
        return QStringLiteral("TF_UmStatObj");
    case UmStatGrouping::Kunden:
        return QStringLiteral("TF_UmStatKund");
    case UmStatGrouping::Lieferanten:
        return QStringLiteral("TF_UmStatLief");
    case UmStatGrouping::Gesamt:
        break;
    }
    return QStringLiteral("TF_UmStatGesamt");
}

QString UmStatFormCaption(UmStatGrouping grouping)
{
    switch (grouping) {
    case UmStatGrouping::Objekte:
        return QStringLiteral("Umsatzstatistik Objekte");
    case UmStatGrouping::Kunden:
        return QStringLiteral("Umsatzstatistik Kunden");
    case UmStatGrouping::Lieferanten:
        return QStringLiteral("Umsatzstatistik Lieferanten");
    case UmStatGrouping::Gesamt:
        break;
    }
    return QStringLiteral("Umsatzstatistik gesamt");
}

// list_ is opened on the name of result_, so result_ must stay declared before list_ in the class:
// members are initialised in the order of declaration, not in the order written here.
TF_UmStat::TF_UmStat(UmStatGrouping grouping, QWidget* parent)
    : QDialog(parent)
    , grouping_(grouping)
    , result_(std::make_unique<UmStatResultTable>())
    , list_(std::make_unique<Table>(kTuloDB, result_->name()))
{
    setObjectName(UmStatFormName(grouping));
    setWindowTitle(UmStatFormCaption(grouping));
    TabList = list_.get();
    TabList->setObjectName(QStringLiteral("TabList"));
    if (grouping != UmStatGrouping::Gesamt) {
        // The customer and supplier tables use the same K_ field names, which is why the later
        // code only has to tell objects from the rest.
        master_ = std::make_unique<Table>(kTuloDB,
            grouping == UmStatGrouping::Objekte      ? QStringLiteral("Objekte.DB")
                : grouping == UmStatGrouping::Kunden ? QStringLiteral("Kunden.DB")
                                                     : QStringLiteral("Liefrnt.DB"));
        TabMaster = master_.get();
        TabMaster->setObjectName(
            grouping == UmStatGrouping::Objekte ? QStringLiteral("TabObjekt") : QStringLiteral("TabKunden"));
    }

    // The current month.
    const QDate today = QDate::currentDate();
    // Going one month on and one day back finds the last day without a table of month lengths: in
    // February 2024 the range is 1 February, then 1 March less a day, so 29 February.
    from_ = UmStatFirstOfMonth(today);
    to_ = from_.addMonths(1).addDays(-1);

    // The order is fixed: buildUi creates the grids and check boxes the next steps use, and
    // configureMaster sets key_ before any sum is shown.
    buildUi();
    configureList();
    configureMaster();
    ShowStatRange();
    InitStatKinds();
    // In the object and customer windows the first fill has already happened inside InitStatKinds.
    // The other two leave ready_ false there and are filled here, so each window fills once during
    // setup.
    if (grouping_ == UmStatGrouping::Lieferanten || grouping_ == UmStatGrouping::Gesamt) {
        ready_ = true;
        FillStatList();
    }
    ShowStatSum();
    fitToColumns();
}

void TF_UmStat::fitToColumns()
{
    // Numbers and names of the first rows whole where the screen has room for them.
    WidenToContent(*DBGridK);
    if (GridObjekt)
        WidenToContent(*GridObjekt);
    const int room = GridRoomOnScreen(*this);
    // The width of the master side includes the splitter handle; in the total window there is no
    // master list and it stays 0.
    int master = GridObjekt ? GridObjekt->allColumnsWidth() + lists_->handleWidth() : 0;
    // Where the screen is too narrow for both lists, the master list keeps a third of it and the
    // list's texts give way to the amount at its end.
    if (GridObjekt && master + DBGridK->allColumnsWidth() > room) {
        // With room for 1200 pixels, a master side of 500 and a list of 900, the sum of 1400 does
        // not fit. The master side is cut to 400, a third of the room, and the list then has to
        // share the remaining 800.
        master = std::min(master, room / 3);
        ShareColumnsByContent(*GridObjekt, master - lists_->handleWidth());
    }
    if (DBGridK->allColumnsWidth() > room - master)
        ShareColumnsByContent(*DBGridK, room - master);
    // Measured anew, because the sharing above may have changed the column widths.
    const int list = DBGridK->allColumnsWidth();
    const QMargins margins = layout()->contentsMargins();
    const int wanted = margins.left() + master + list + margins.right();
    // Never wider than the screen: the columns were shared for its room.
    resize(std::min(std::max(width(), wanted), screen()->availableGeometry().width()), height());
    if (GridObjekt) {
        const int split = width() - margins.left() - margins.right() - lists_->handleWidth();
        // The two sizes always add up to split, and the master list gets at least a third. With
        // 1000 pixels, a list of 500 leaves 500 for the master, while a list of 800 is held to 667
        // and the master gets 333.
        lists_->setSizes({std::max(split - list, split / 3), std::min(list, split - split / 3)});
        GiveFreeRoomToCutTextsAlways(*GridObjekt);
    }
    // A range or a master row chosen later fills the list anew.
    GiveFreeRoomToCutTextsAlways(*DBGridK);
}

TF_UmStat::~TF_UmStat()
{
    // The grids and sources go before the tables they show, the cursors before their table.
    delete DBGridK;
    // In the total window this pointer and masterSource_ are null, and deleting them does nothing.
    delete GridObjekt;
    delete listSource_;
    delete masterSource_;
    TabList->close();
    if (TabMaster)
        TabMaster->close();
}

const QString& TF_UmStat::resultTableName() const
{
    return result_->name();
}

void TF_UmStat::buildUi()
{
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* dates = new QGroupBox(QStringLiteral("Zeitraum"), this);
    auto* dateRow = new QHBoxLayout(dates);
    EditVonDate = NewNamed<QLineEdit>("EditVonDate", dates);
    EditBisDate = NewNamed<QLineEdit>("EditBisDate", dates);
    for (QLineEdit* e : {EditVonDate, EditBisDate}) {
        // Dates change only through the calendar, so the texts cannot drift away from from_ and
        // to_, which the queries use.
        e->setReadOnly(true);
        e->setFixedWidth(90);
        e->setToolTip(QStringLiteral("Doppelklick: Kalender"));
        // A read-only edit still receives double clicks; the filter sends them to eventFilter of
        // this window.
        e->installEventFilter(this);
    }
    dateRow->addWidget(new QLabel(QStringLiteral("vom"), dates));
    dateRow->addWidget(EditVonDate);
    dateRow->addWidget(new QLabel(QStringLiteral("bis"), dates));
    dateRow->addWidget(EditBisDate);
    top->addWidget(dates);

    GroupKinds = NewNamed<QGroupBox>("GroupBox1", QStringLiteral("Satzarten einbeziehen"), this);
    auto* kindRow = new QHBoxLayout(GroupKinds);
    const auto kindBox = [this, kindRow](const char* name, const char* text) {
        auto* box = new QCheckBox(QString::fromUtf8(text), GroupKinds);
        box->setObjectName(QString::fromLatin1(name));
        kindRow->addWidget(box);
        // toggled also fires when code ticks the box, and InitStatKinds relies on that to fill
        // kinds_. The Tag is set after this connection but before the first tick.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
        return box;
    };
    CheckBox1 = kindBox("CheckBox1", "Ausgangsrechnungen");
    CheckBox1->setProperty("Tag", kUmStatAusgang);
    CheckBox2 = kindBox("CheckBox2", "Gutschriften");
    CheckBox2->setProperty("Tag", kUmStatGutschrift);
    // CheckBox3 exists in the total window alone, so code that touches it must check the grouping
    // first.
    if (grouping_ == UmStatGrouping::Gesamt) {
        CheckBox3 = kindBox("CheckBox3", "Eingangsrechnungen");
        CheckBox3->setProperty("Tag", kUmStatEingang);
    }
    // The supplier window counts incoming invoices only: nothing to choose.
    GroupKinds->setVisible(grouping_ != UmStatGrouping::Lieferanten);
    top->addWidget(GroupKinds);
    top->addStretch(1);

    // Two rows of two buttons: the window fits a screen of 1024 pixels.
    auto* buttons = new QGridLayout;
    top->addLayout(buttons);
    const auto button = [this, buttons](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, push buttons are auto-default, and Enter could press one of them unasked.
        b->setAutoDefault(false);
        // The count before adding gives the place: the third button has n = 2 and lands in row 1,
        // column 0. The order of the calls below therefore decides the layout.
        const int n = buttons->count();
        buttons->addWidget(b, n / 2, n % 2);
        return b;
    };
    sbtnPrint = button("sbtnPrint", "Druck");
    sbtnPreview = button("sbtnPreview", "Vorsc&hau");
    SpeedButton1 = button("SpeedButton1", "&?Info?");
    btnClose = button("btnClose", "S&chließen");
    connect(sbtnPrint, &QPushButton::clicked, this, [this] { sbtnPrintPrevClick(false); });
    connect(sbtnPreview, &QPushButton::clicked, this, [this] { sbtnPrintPrevClick(true); });
    connect(
        SpeedButton1, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("statistiken.html")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    root->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    lists_ = split;
    if (master_) {
        GridObjekt = NewNamed<DbGrid>("GridObjekt", split);
        GridObjekt->setReadOnly(true);
        GridObjekt->setRowSelect(true);
        masterSource_ = new DataSource(TabMaster, this);
        GridObjekt->setDataSource(masterSource_);
        split->addWidget(GridObjekt);
    }
    DBGridK = NewNamed<DbGrid>("DBGridK", split);
    DBGridK->setReadOnly(true);
    DBGridK->setRowSelect(true);
    // The rows keep the order of the table index chosen in configureList.
    DBGridK->setAutoSort(false);
    DBGridK->setItemDelegate(new UmStatRowColours(TabList, grouping_, DBGridK));
    listSource_ = new DataSource(TabList, this);
    DBGridK->setDataSource(listSource_);
    split->addWidget(DBGridK);
    if (GridObjekt) {
        // The two lists start at a ratio of 2 to 3; fitToColumns later sets sizes from the real
        // column widths.
        split->setStretchFactor(0, 2);
        split->setStretchFactor(1, 3);
    }

    auto* chart = new QChart;
    chart->legend()->hide();
    // Axis amounts as the grid shows them: 10.000, not 10000.
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    chart->setLocalizeNumbers(true);
    chart->setMargins(QMargins(4, 4, 4, 4));
    ChartUmsatz = NewNamed<QChartView>("ChartUmsatz", chart, this);
    ChartUmsatz->setRenderHint(QPainter::Antialiasing);
    ChartUmsatz->setMinimumHeight(200);

    auto* vertical = new QSplitter(Qt::Vertical, this);
    vertical->addWidget(split);
    vertical->addWidget(ChartUmsatz);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    root->addWidget(vertical, 1);

    auto* sumRow = new QHBoxLayout;
    sumRow->addStretch(1);
    sumRow->addWidget(new QLabel(QStringLiteral("Summe"), this));
    EditSumme = NewNamed<QLineEdit>("EditSumme", this);
    EditSumme->setReadOnly(true);
    EditSumme->setAlignment(Qt::AlignRight);
    EditSumme->setFixedWidth(140);
    sumRow->addWidget(EditSumme);
    root->addLayout(sumRow);

    resize(grouping_ == UmStatGrouping::Gesamt ? 1150 : 980, 680);
}

void TF_UmStat::configureList()
{
    // The same index name is passed to the printed report, so grid and printout go by the same
    // index.
    TabList->setIndexName(UmStatIndexName(grouping_));
    TabList->setReadOnly(true);
    // Artname is calculated for each row from R_Satzart by the handler below. It has to be added
    // while the table is still closed, and so before the first fill opens it.
    TabList->addCalculatedField(QStringLiteral("Artname"), ftString, 5);
    TabList->onCalcFields = [this](Table& t) {
        t.fieldByName(QStringLiteral("Artname"))
            ->setAsString(UmStatKindName(grouping_, RowValue::Int(t, "R_Satzart")));
    };
    if (TabMaster) {
        // Links the list to the master row: only result rows whose key field matches the current
        // object, customer or supplier appear. The total window has no link and shows every row.
        TabList->setMasterSource(TabMaster);
        TabList->setMasterFields(UmStatMasterKeyField(grouping_));
    }
    DBGridK->setColumns(UmStatListColumns(grouping_));
}

void TF_UmStat::configureMaster()
{
    if (!TabMaster)
        return;
    const bool objects = grouping_ == UmStatGrouping::Objekte;
    TabMaster->setIndexName(objects ? QStringLiteral("O_INr") : QStringLiteral("K_INr"));
    TabMaster->setReadOnly(true);
    if (objects) {
        // Inactive objects are left out of the master list, so their turnover cannot be selected
        // in this window.
        TabMaster->setFilter(QStringLiteral("O_Aktiv = true"));
        TabMaster->setFiltered(true);
    }
    TabMaster->open();
    // Connected after open, so opening the table does not yet call masterScrolled.
    connect(TabMaster, &Table::currentChanged, this, [this] { masterScrolled(); });
    DbGridColumn nr;
    nr.fieldName = objects ? QStringLiteral("O_Nr") : QStringLiteral("K_Nr");
    nr.title = objects ? QStringLiteral("Objekt-Nr.") : QStringLiteral("Kunden-Nr.");
    nr.width = 80;
    DbGridColumn match;
    match.fieldName = objects ? QStringLiteral("O_Match") : QStringLiteral("K_Match");
    match.title = objects ? QStringLiteral("Objektbezeichnung") : QStringLiteral("Kundenbezeichnung");
    match.width = 240;
    GridObjekt->setColumns({nr, match});
    TabMaster->first();
    // Set directly, so key_ is right even if first() reports no change of row.
    key_ = RowValue::Int(TabMaster, nr.fieldName.toLatin1().constData());
}

// Ticks the boxes so that their toggled handlers fill kinds_, with ready_ false to keep each tick
// from filling the list. For objects and customers ready_ turns true just before the last tick,
// which then causes one single fill with both kinds. The total window returns with ready_ still
// false, and the constructor does the fill.
void TF_UmStat::InitStatKinds()
{
    ready_ = false;
    kinds_.clear();
    if (grouping_ == UmStatGrouping::Lieferanten) {
        // The boxes are hidden in the supplier window and stay unticked, so the kind is entered by
        // hand.
        kinds_ << kUmStatEingang;
        return;
    }
    CheckBox1->setChecked(true);
    if (grouping_ == UmStatGrouping::Gesamt) {
        CheckBox2->setChecked(true);
        CheckBox3->setChecked(true);
        return;
    }
    ready_ = true;
    CheckBox2->setChecked(true);
}

void TF_UmStat::ShowStatRange()
{
    EditVonDate->setText(DateToText(DateValueFromDate(from_)));
    EditBisDate->setText(DateToText(DateValueFromDate(to_)));
}

// date is overwritten before it is checked, so the caller may use it only after a true result;
// eventFilter passes a copy for that reason. On a cancelled pick it stays unchanged.
bool TF_UmStat::PickStatDate(QDate& date, int dx, int dy)
{
    TDateTime value = DateValueFromDate(date);
    if (!PickDate(value, dx, dy))
        return false;
    date = DateFromDateValue(value);
    return date.isValid();
}

void TF_UmStat::setStatRange(const QDate& from, const QDate& to)
{
    // Cleared before the new range is tested: if the start lies after the end, FillStatList only
    // reports it and returns, and rows of the old range must not remain under the new dates.
    ClearStatList();
    from_ = from;
    to_ = to;
    ShowStatRange();
    FillStatList();
}

void TF_UmStat::ClearStatList()
{
    TabList->close();
    // Uses the filling function itself, with null dates and no kinds, so that result table and
    // totals_ are reset in one step.
    FillUmStatTable(result_->name(), grouping_, QDate(), QDate(), {}, &totals_);
    TabList->open();
}

void TF_UmStat::FillStatList()
{
    if (!ready_)
        return;
    // A range of one day, with both dates equal, is valid; only a start after the end is refused.
    if (from_ > to_) {
        ShowErrorBox(QStringLiteral("Datumsbereich ist leer!"));
        return;
    }
    // The table is closed while it is refilled and then opened again, so the grid shows the new
    // rows.
    TabList->close();
    FillUmStatTable(result_->name(), grouping_, from_, to_, kinds_, &totals_);
    TabList->open();
    ShowStatSum();
}

void TF_UmStat::ShowStatSum()
{
    if (!TabList->isActive())
        return;
    // Key 0 stands for all rows, which is what the total window needs. The grouped windows pass
    // the key of their current master row.
    const double sum = shownTotals().sum(TabMaster ? key_ : 0);
    EditSumme->setText(PadLeft(MoneyToStr(1, sum), 16));
    updateChart();
}

const UmStatTotals& TF_UmStat::shownTotals() const
{
    // Without a master row there is no key: rows without object or customer are not its rows.
    static const UmStatTotals none;
    // The empty totals are static, so the returned reference stays valid after the call.
    return TabMaster && TabMaster->isEmpty() ? none : totals_;
}

void TF_UmStat::updateChart()
{
    QChart* chart = ChartUmsatz->chart();
    // This also deletes the old series together with their bar sets, because the chart owns them.
    chart->removeAllSeries();
    // A removed axis is handed back to us: without the delete every update leaked the old pair.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const QVector<UmStatMonth> months = shownTotals().months(TabMaster ? key_ : 0, from_, to_);
    if (months.isEmpty())
        return;
    auto* set = new QBarSet(QStringLiteral("Umsatz"));
    set->setColor(QColor(0, 102, 170));
    QStringList categories;
    // Both limits start at 0, so the axis always includes the zero line. Months of 500 and -200
    // give a range from -200 to 500, and months of 300 and 500 give 0 to 500.
    double low = 0;
    double high = 0;
    for (const UmStatMonth& m : months) {
        *set << m.sum;
        // Month and year are padded to two digits: March 2005 becomes "03/05".
        categories << QStringLiteral("%1/%2")
                          .arg(m.month, 2, 10, QLatin1Char('0'))
                          .arg(m.year % 100, 2, 10, QLatin1Char('0'));
        low = std::min(low, m.sum);
        high = std::max(high, m.sum);
    }
    // Months without turnover: no bars, and no scale of made-up steps.
    if (high - low < 0.005) {
        // The set has no owner until a series takes it, so it has to be deleted by hand on this
        // early return.
        delete set;
        return;
    }
    auto* series = new QBarSeries;
    // Ownership moves on step by step: the series takes the set, then the chart takes the series
    // and both axes.
    series->append(set);
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    // An axis can be attached only after both it and the series have been added to the chart.
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setRange(low, high > low ? high : low + 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    // Widens the range to round values, so the labels, which show no decimals, fall on even steps.
    axisY->applyNiceNumbers();
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
}

// No refill is needed on a new master row: totals_ already covers all keys, and the list follows
// through its master link. Only the key, the sum and the chart change.
void TF_UmStat::masterScrolled()
{
    if (!TabMaster || !TabMaster->isActive())
        return;
    key_ = RowValue::Int(TabMaster, grouping_ == UmStatGrouping::Objekte ? "O_Nr" : "K_Nr");
    ShowStatSum();
}

// Keeps kinds_ equal to the ticked boxes and refills at once. Unticking credit notes in the total
// window leaves outgoing and incoming invoices. During setup FillStatList returns early, so only
// the set is updated.
void TF_UmStat::CheckBoxClick(QCheckBox* box)
{
    const int tag = box->property("Tag").toInt();
    if (tag != kUmStatAusgang && tag != kUmStatGutschrift && tag != kUmStatEingang)
        return;
    if (box->isChecked())
        kinds_.insert(tag);
    else
        kinds_.remove(tag);
    FillStatList();
}

QString TF_UmStat::printNumberText() const
{
    // The empty text tells the report that there is no single number to print for, as in the total
    // window.
    return TabMaster ? QString::number(key_) : QString();
}

QString TF_UmStat::printDescription() const
{
    if (!TabMaster)
        return QStringLiteral("Alle Kunden/Objekte");
    return RowValue::Str(TabMaster, grouping_ == UmStatGrouping::Objekte ? "O_Match" : "K_Match");
}

void TF_UmStat::sbtnPrintPrevClick(bool preview)
{
    // Without a master row the list is empty; key 0 would print every row of the table.
    if (TabMaster && TabMaster->isEmpty())
        return;
    const int id = SelectPrintForm(kUmStatFormType, 0, x() + 100, y() + 140);
    // An id outside this form family ends here, before a form path is built from it.
    if (!SameFormFamily(id, kUmStatFormType))
        return;
    // The report receives the name of the result table rather than the rows, so it prints what the
    // last fill left there. The dates go along as the texts on display.
    PrintUmsatzStatReport(result_->name(), UmStatIndexName(grouping_), printNumberText(), printDescription(),
        EditVonDate->text(), EditBisDate->text(), PrintFormPath(id), grouping_ == UmStatGrouping::Lieferanten,
        preview);
}

bool TF_UmStat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == EditVonDate || watched == EditBisDate)) {
        const bool fromField = watched == EditVonDate;
        // Works on a copy, so a cancelled or invalid pick leaves the range as it was. The date
        // that was not picked is passed on unchanged.
        QDate date = fromField ? from_ : to_;
        if (PickStatDate(date, 122, 128))
            setStatRange(fromField ? date : from_, fromField ? to_ : date);
        // The double click counts as handled even when nothing was picked, so the edit does not
        // select text on it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_UmStat::changeEvent(QEvent* event)
{
    // The range check below also prevents a loop: closing the error box would activate the window
    // again, and an empty range would then bring up the same box without end. Returning from the
    // calendar is an activation too.
    QDialog::changeEvent(event);
    // Incoming invoices may have been entered meanwhile: the supplier list follows on every
    // activation, but an empty range is only reported where the user picked it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && grouping_ == UmStatGrouping::Lieferanten && from_ <= to_)
        FillStatList();
}

void ShowUmStatForm(UmStatGrouping grouping)
{
    // Declared before the form, so it is released only after the form and its tables are gone.
    // exec blocks until the dialog closes, which is why the form can live on the stack.
    AutoRefreshGuard noRefresh;
    TF_UmStat form(grouping, FindMainForm());
    PlaceBelowMainForm(&form, 0, 0);
    form.exec();
}

void ShowUmStatObjForm()
{
    ShowUmStatForm(UmStatGrouping::Objekte);
}

void ShowUmStatKundForm()
{
    ShowUmStatForm(UmStatGrouping::Kunden);
}

void ShowUmStatLiefForm()
{
    ShowUmStatForm(UmStatGrouping::Lieferanten);
}

void ShowUmStatGesamtForm()
{
    ShowUmStatForm(UmStatGrouping::Gesamt);
}
