/*
 * Shows a month's time records beside a list of objects or employees, with the totals of the
 * selected one in a panel below, and prints the list or the single sheet. The month controls, the
 * stepper and openTables all go through setYearMonth, which filters the records grid and then
 * calls showTotals. A move in the master grid calls showTotals directly. The panel and the list
 * print share the one scratch table, so busy_ keeps the panel from writing to it while a list is
 * printed, and showTotals puts the single row back afterwards.
 */
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include "accounts/costs/KostSumWindow.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "printforms/worktime/WorkTimeReports.h"
#include "worktime/WorkTimeRights.h"
#include "worktime/entry/Zeiterf.h"
#include "worktime/entry/ZeiterfParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>

namespace
{

bool IsObjects(ZeitOverviewEntity entity)
{
    return entity == ZeitOverviewEntity::Objekte;
}

} // namespace

// Members are initialised in the order of their declaration, so scratch_ has to stay declared
// ahead of sums_, which opens the table under its name. With archive set, only the records come
// from AblageDB; the master rows, the kinds and the totals stay in the working database.
TF_ZeiterfOverview::TF_ZeiterfOverview(ZeitOverviewEntity entity, bool archive, QWidget* parent)
    : QDialog(parent)
    , TabMaster(std::make_unique<Table>(kTuloDB, ZeitOverviewMasterTable(entity)))
    , TabZeiterf(std::make_unique<Table>(
          archive ? QStringLiteral("AblageDB") : kTuloDB, QStringLiteral("Zeiterf.DB")))
    , entity_(entity)
    , archive_(archive)
    , year_(QDate::currentDate().year())
    , month_(QDate::currentDate().month())
    , sums_(std::make_unique<Table>(kTuloDB, scratch_.name()))
    , kinds_(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitart.DB")))
{
    const bool objects = IsObjects(entity);
    setObjectName(objects ? QStringLiteral("F_ZeiterfO") : QStringLiteral("F_ZeiterfP"));
    setWindowTitle(
        objects ? QStringLiteral("Arbeitszeit Objekte") : QStringLiteral("Arbeitszeit Mitarbeiter"));
    TabMaster->setObjectName(QStringLiteral("TabMaster"));
    TabMaster->setReadOnly(true);
    TabMaster->setIndexName(ZeitOverviewMasterIndex(entity));
    TabZeiterf->setObjectName(QStringLiteral("TabZeiterf"));
    TabZeiterf->setReadOnly(true);
    // The records follow the current master row through this index, so it must lead with the
    // object or employee number that the master field supplies.
    TabZeiterf->setIndexName(objects ? QStringLiteral("I_ObjDatPers") : QStringLiteral("I_PersDatObj"));
    TabZeiterf->setMasterSource(TabMaster.get());
    TabZeiterf->setMasterFields(ZeitOverviewMasterKey(entity));
    kinds_->setReadOnly(true);
    TabZeiterf->addLookupField(QStringLiteral("ZeitartKurz"), ftString, 10, QStringLiteral("Z_Art"),
        kinds_.get(), QStringLiteral("ZA_Type"), QStringLiteral("ZA_Kurztext"));
    TabZeiterf->addCalculatedField(QStringLiteral("Kosten"), ftCurrency);
    TabZeiterf->onCalcFields = [](Table& t) {
        // This value is for the grid row and is not rounded here. The panel does not add up this
        // column; its totals come from ComputeShownTotals.
        t.fieldByName(QStringLiteral("Kosten"))
            ->setAsCurrency(RowValue::Float(t, "Z_Stunden") * RowValue::Float(t, "Z_EkPreis"));
    };
    sums_->setReadOnly(true);
    masterSource_ = new DataSource(TabMaster.get(), this);
    recordsSource_ = new DataSource(TabZeiterf.get(), this);
    // Gives the name of this window's totals table to the reports; the destructor withdraws it
    // before the table is dropped.
    SetWorkTimeSumsTable(scratch_.name());
    buildUi();
}

TF_ZeiterfOverview::~TF_ZeiterfOverview()
{
    SetWorkTimeSumsTable(QString());
    // The grids go before their sources and the sources before the tables, so that none of them is
    // left with a dead pointer. Left to the base class, the child widgets would be deleted after
    // the table members. Closing sums_ also has to come before scratch_ drops the table beneath
    // it.
    delete GridZeiterf;
    delete GridMaster;
    delete recordsSource_;
    delete masterSource_;
    TabZeiterf->close();
    TabMaster->close();
    kinds_->close();
    sums_->close();
}

void TF_ZeiterfOverview::buildUi()
{
    const bool objects = IsObjects(entity_);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Arbeitszeiterfassung für"), this));
    ComboMonat = NewNamed<QComboBox>("ComboMonat", this);
    // The month names are German whatever the system's language. Their position is the month minus
    // 1, on which the handler below and setYearMonth rely.
    const QLocale german(QLocale::German);
    for (int m = 1; m <= 12; ++m)
        ComboMonat->addItem(german.standaloneMonthName(m, QLocale::LongFormat));
    UpDownJahr = NewNamed<QSpinBox>("UpDownJahr", this);
    // The same limits as in setYearMonth and stepMonth; they have to be changed together, or the
    // box and year_ could show different years.
    UpDownJahr->setRange(2000, 2100);
    UpDownMonat = NewNamed<KostSumStepper>("UpDownMonat", this);
    UpDownMonat->onStep = [this](int steps) { stepMonth(steps); };
    // Both handlers are connected after the list and the range are filled. Adding the first month
    // selects it and the range lifts the year to 2000, and with the handlers in place these
    // signals would overwrite the current year and month.
    connect(ComboMonat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_ && index >= 0)
            setYearMonth(year_, index + 1);
    });
    connect(UpDownJahr, &QSpinBox::valueChanged, this, [this](int value) {
        if (!updating_)
            setYearMonth(value, month_);
    });
    top->addWidget(ComboMonat);
    top->addWidget(UpDownJahr);
    top->addWidget(UpDownMonat);
    top->addStretch(1);
    root->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    // The splitter is the parent of both grids, and the order in which they are created puts the
    // master list on the left.
    GridMaster = NewNamed<DbGrid>("GridMaster", split);
    GridMaster->setDataSource(masterSource_);
    GridMaster->setColumns(
        {{ZeitOverviewMasterKey(entity_), objects ? QStringLiteral("ObjNr.") : QStringLiteral("P-Nr."), 60},
            {objects ? QStringLiteral("O_Match") : QStringLiteral("P_Match"),
                objects ? QStringLiteral("Objektbezeichnung") : QStringLiteral("Mitarbeiter-Name"), 180}});
    GridZeiterf = NewNamed<DbGrid>("GridZeiterf", split);
    GridZeiterf->setDataSource(recordsSource_);
    GridZeiterf->setColumns({{QStringLiteral("Z_Datum"), QStringLiteral("Datum"), 80},
        objects ? DbGridColumn{QStringLiteral("Z_PersNr"), QStringLiteral("Mitarbeiter"), 70}
                : DbGridColumn{QStringLiteral("Z_ObjNr"), QStringLiteral("Objekt"), 70},
        {QStringLiteral("Z_Stunden"), QStringLiteral("Stunden"), 70},
        {QStringLiteral("ZeitartKurz"), QStringLiteral("Art"), 70},
        {QStringLiteral("Kosten"), QStringLiteral("Kosten"), 80},
        {QStringLiteral("Z_Text"), QStringLiteral("Text"), 200}});
    for (DbGrid* grid : {GridMaster, GridZeiterf}) {
        grid->setReadOnly(true);
        grid->setRowSelect(true);
        grid->setAutoSort(false);
    }
    // The keys and names stay whole; the records take what is left.
    GridMaster->setKeepAllColumnsInView(true);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    // Each change of the master row reads the month again for the new key; the records grid
    // follows by its own link to TabMaster.
    connect(masterSource_, &DataSource::currentRowChanged, this, [this] { showTotals(); });

    PanelSummen = new ZeitsumPanel(this);
    root->addWidget(PanelSummen);

    auto* bottom = new QHBoxLayout;
    // The two button parameters are references to pointers, so each call fills the members that
    // the connections below use.
    const auto group = [this, bottom](const QString& caption, const char* name, QPushButton*& print,
                           QPushButton*& preview, const char* printName, const char* previewName) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* l = new QHBoxLayout(box);
        print = new QPushButton(QStringLiteral("Druck"), box);
        print->setObjectName(QString::fromLatin1(printName));
        preview = new QPushButton(QStringLiteral("Vorsc&hau"), box);
        preview->setObjectName(QString::fromLatin1(previewName));
        for (QPushButton* b : {print, preview}) {
            b->setAutoDefault(false);
            l->addWidget(b);
        }
        bottom->addWidget(box);
    };
    group(QStringLiteral("Liste"), "GroupListe", btnListeDruck, btnListeVorschau, "btnListeDruck",
        "btnListeVorschau");
    group(objects ? QStringLiteral("Objekt") : QStringLiteral("Person"), "GroupDetail", btnDetailDruck,
        btnDetailVorschau, "btnDetailDruck", "btnDetailVorschau");
    bottom->addStretch(1);
    auto* close = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), this);
    close->setAutoDefault(false);
    bottom->addWidget(close);
    root->addLayout(bottom);
    connect(btnListeDruck, &QPushButton::clicked, this, [this] { printList(false); });
    connect(btnListeVorschau, &QPushButton::clicked, this, [this] { printList(true); });
    connect(btnDetailDruck, &QPushButton::clicked, this, [this] { printDetail(false); });
    connect(btnDetailVorschau, &QPushButton::clicked, this, [this] { printDetail(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The right decides on the two print buttons; the preview buttons stay visible without it.
    const bool printRight = CanPrint(kZeitOverviewRight);
    btnListeDruck->setVisible(printRight);
    btnDetailDruck->setVisible(printRight);

    // Ctrl+PgUp and Ctrl+PgDn step between the month, the master grid and the records grid.
    AddFocusRing(this, {ComboMonat, GridMaster, GridZeiterf});
    resize(980, 620);
}

void TF_ZeiterfOverview::openTables()
{
    // The kinds come first for the lookup column, and the master before the records that depend on
    // it. sums_ must be open before setYearMonth, because showTotals returns at once while it is
    // closed.
    kinds_->open();
    TabMaster->open();
    TabZeiterf->open();
    sums_->open();
    if (Field* f = TabZeiterf->findField(QStringLiteral("Z_Stunden")))
        f->setDisplayFormat(QStringLiteral("###0.00"));
    PanelSummen->setKindCaptions();
    // Sets the month controls to the starting month and brings the first filter and totals.
    setYearMonth(year_, month_);
}

int TF_ZeiterfOverview::currentKey() const
{
    // A closed or empty master table gives 0, which the callers take as no selection.
    return TabMaster->isActive() && !TabMaster->isEmpty()
        ? RowValue::Int(*TabMaster, ZeitOverviewMasterKey(entity_))
        : 0;
}

void TF_ZeiterfOverview::setYearMonth(int year, int month)
{
    year_ = qBound(2000, year, 2100);
    month_ = qBound(1, month, 12);
    // Setting a control to a new value fires its signal. Without the flag the handlers would call
    // this method again and repeat the filter and the totals for each changed control.
    updating_ = true;
    ComboMonat->setCurrentIndex(month_ - 1);
    UpDownJahr->setValue(year_);
    updating_ = false;
    applyMonthFilter();
}

void TF_ZeiterfOverview::stepMonth(int delta)
{
    int year = year_;
    int month = month_ + delta;
    // The loops carry over as many years as the step needs: 12/2024 plus 1 becomes 13 and then
    // 1/2025, and 3/2024 minus 14 becomes -11 and then 1/2023.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (month < 1) {
        month += 12;
        --year;
    }
    // A step beyond the limits is ignored. Passed on, 1/2101 would be cut to 1/2100 and a step
    // forward from 12/2100 would jump back eleven months.
    if (year < 2000 || year > 2100)
        return;
    setYearMonth(year, month);
}

void TF_ZeiterfOverview::applyMonthFilter()
{
    // Before openTables there is nothing to filter; setYearMonth has by then still stored the
    // month.
    if (!TabZeiterf->isActive())
        return;
    RunDbAction([this] {
        // The filter narrows the records in the grid. The totals do not depend on it, as
        // ComputeShownTotals opens the records for itself.
        TabZeiterf->setFilter(ZeitOverviewMonthFilter(year_, month_));
        TabZeiterf->setFiltered(true);
    });
    showTotals();
}

void TF_ZeiterfOverview::showTotals()
{
    // During a list print the scratch table holds the whole list, and a change of the master row
    // would otherwise replace it with a single row.
    if (busy_ || !sums_->isActive())
        return;
    const int key = currentKey();
    RunDbAction([&] {
        // The records' own database name is passed on, so an archive window also takes its totals
        // from the archive. Without a selection the scratch table keeps its last row, and the
        // panel is given no table below.
        if (key != 0)
            StoreShownTotals(scratch_.name(), key, year_, month_,
                ComputeShownTotals(entity_, key, year_, month_, TabZeiterf->databaseName()));
        // StoreShownTotals writes through a table object of its own, so sums_ has to read the rows
        // again before the panel shows them.
        sums_->refresh();
        sums_->first();
    });
    PanelSummen->show(key != 0 ? sums_.get() : nullptr);
}

void TF_ZeiterfOverview::printList(bool preview)
{
    // The selected key is kept so that the same row can be found again after the print.
    const int key = currentKey();
    // Set before the list is built, as from then on showTotals must leave the scratch table alone.
    // The disabled grids keep the user from changing the row meanwhile.
    busy_ = true;
    GridMaster->setEnabled(false);
    GridZeiterf->setEnabled(false);
    const QString title = QStringLiteral("Monat %1/%2").arg(month_).arg(year_);
    // Objects use the form family 60000 for the list and 61000 for the single sheet, employees
    // 62000 and 63000.
    const int formType = IsObjects(entity_) ? 60000 : 62000;
    RunDbAction([&] {
        // The list has to be complete before the report starts, since the report takes no rows
        // from here, just a title and a form.
        BuildZeitOverviewList(entity_, scratch_.name(), year_, month_, TabZeiterf->databaseName());
        const int id = SelectPrintForm(formType, 0, x() + 100, y() + 140);
        // This return leaves the inner function alone, so the lines after the action still release
        // busy_ and the grids when no form of the family was chosen.
        if (!SameFormFamily(id, formType))
            return;
        if (IsObjects(entity_))
            PrintZeitsumOMReport(title, preview, PrintFormPath(id));
        else
            PrintZeitsumPMReport(title, preview, PrintFormPath(id));
    });
    // busy_ has to be cleared before the last call below, which would otherwise return at once and
    // leave the list in the scratch table instead of the selected key's row.
    busy_ = false;
    RunDbAction([&] { TabMaster->locate(ZeitOverviewMasterKey(entity_), key); });
    GridMaster->setEnabled(true);
    GridZeiterf->setEnabled(true);
    showTotals();
}

void TF_ZeiterfOverview::printDetail(bool preview)
{
    const int key = currentKey();
    // Without a selected row there is no key to filter by and no name to print.
    if (key == 0)
        return;
    const bool objects = IsObjects(entity_);
    const QString title = QStringLiteral("Monat %1/%2").arg(month_).arg(year_);
    // Object 17 in February 2024 gives Z_ObjNr=17 AND Z_Datum>=01.02.2024 AND Z_Datum<=29.02.2024.
    // No list is built here; the scratch table stays as showTotals filled it for this key.
    const QString filter = ZeitOverviewKeyFieldFilter(entity_, key) + QStringLiteral(" AND ")
        + ZeitOverviewMonthFilter(year_, month_);
    const int formType = objects ? 61000 : 63000;
    const QString name = RowValue::Str(*TabMaster, objects ? "O_Match" : "P_Match");
    RunDbAction([&] {
        const int id = SelectPrintForm(formType, 0, x() + 100, y() + 140);
        if (!SameFormFamily(id, formType))
            return;
        // archive_ goes along because the filter names the key and the days but not the database
        // of the records.
        if (objects)
            PrintZeitsumODReport(
                title, filter, QString::number(key), name, archive_, preview, PrintFormPath(id));
        else
            PrintZeitSumPDReport(
                title, filter, QString::number(key), name, archive_, preview, PrintFormPath(id));
    });
}

namespace
{

void ShowOverview(ZeitOverviewEntity entity, bool archive)
{
    TF_ZeiterfOverview form(entity, archive);
    // Objects and employees have sections of their own, so each window keeps its own size and
    // column layout. placement is declared after form and is therefore destroyed first, while the
    // window and the grids it was given still exist.
    FormPlacement placement(QStringLiteral("VRPlan03.ini"),
        IsObjects(entity) ? QStringLiteral("ZeiterfO") : QStringLiteral("ZeiterfP"));
    placement.storeWindow(&form, FormPlacement::Position | FormPlacement::Size);
    placement.storeProperty(form.GridMaster, QStringLiteral("Columns"));
    placement.storeProperty(form.GridZeiterf, QStringLiteral("Columns"));
    RunZeiterfWindow(form, placement);
}

} // namespace

void ShowZeiterfO(bool archive)
{
    ShowOverview(ZeitOverviewEntity::Objekte, archive);
}

void ShowZeiterfP(bool archive)
{
    ShowOverview(ZeitOverviewEntity::Personal, archive);
}
