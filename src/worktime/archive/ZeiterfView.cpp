/*
 * Lets the user browse archived working-time records day by day without changing them.
 * ShowZeiterfView checks that the archive has a record table, builds the dialog and hands it to
 * RunZeiterfWindow. openTables opens the tables and ends in setDay, which filters the records to
 * the chosen day and then calls showSums. A change of the current row in the shared staff table
 * refreshes the totals through showSums. Both filters use day_, so it is set before either runs.
 */
#include "worktime/archive/ZeiterfView.h"

#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "worktime/entry/Zeiterf.h"
#include "worktime/entry/ZeiterfParts.h"
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace
{

// The records come from this database; totals, kinds and objects are read from the working one
// (kTuloDB).
const QString kViewArchiveDB = QStringLiteral("AblageDB");

} // namespace

TF_Zeiterf1::TF_Zeiterf1(QWidget* parent)
    : QDialog(parent)
    , TabZeiterf(std::make_unique<Table>(kViewArchiveDB, QStringLiteral("Zeiterf.DB")))
    , TabZeitsumme(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitsum.DB")))
    , zeitarten_(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitart.DB")))
    , objekte_(std::make_unique<Table>(kTuloDB, QStringLiteral("Objekte.DB")))
{
    setObjectName(QStringLiteral("F_Zeiterf1"));
    setWindowTitle(QStringLiteral("Arbeitszeit erfassen (Ablage)"));
    // Set before openTables runs, so each of the dialog's own tables is opened read-only.
    for (Table* t : {TabZeiterf.get(), TabZeitsumme.get(), zeitarten_.get(), objekte_.get()})
        t->setReadOnly(true);
    SetUpZeiterfRecords(*TabZeiterf, *zeitarten_, *objekte_);
    source_ = new DataSource(TabZeiterf.get(), this);

    // The totals and the buttons stand below both lists, so that a small screen shows them whole.
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    GridPersonal = CreateZeiterfStaffGrid(this);
    auto* main = new QVBoxLayout;
    lists->addWidget(GridPersonal);
    lists->addLayout(main, 1);
    root->addLayout(lists, 1);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Zeiterfassung für"), this);
    DateTimePicker1 = CreateZeiterfDayPicker(this);
    label->setBuddy(DateTimePicker1);
    // setDay stores day_ before it touches the picker, so a change that setDay itself caused stops
    // at this comparison.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != day_)
            setDay(d);
    });
    top->addWidget(label);
    top->addWidget(DateTimePicker1);
    top->addStretch(1);
    main->addLayout(top);
    GridZeiterf = NewNamed<DbGrid>("GridZeiterf", this);
    GridZeiterf->setDataSource(source_);
    GridZeiterf->setColumns(ZeiterfRecordColumns());
    GridZeiterf->setReadOnly(true);
    GridZeiterf->setAutoSort(false);
    main->addWidget(GridZeiterf, 1);
    PanelSummen = new ZeitsumPanel(this);
    root->addWidget(PanelSummen);
    auto* bottom = new QHBoxLayout;
    auto* overview = NewNamed<QGroupBox>("GroupUebersicht", QStringLiteral("Übersicht"), this);
    auto* overviewLayout = new QHBoxLayout(overview);
    btnObjekte = NewNamed<QPushButton>("btnObjekte", QStringLiteral("Objekte"), overview);
    btnMitarbeiter = NewNamed<QPushButton>("btnMitarbeiter", QStringLiteral("Mitarbeiter"), overview);
    overviewLayout->addWidget(btnObjekte);
    overviewLayout->addWidget(btnMitarbeiter);
    btnHelp = NewNamed<QPushButton>("btnHelp", QStringLiteral("&?Info?"), this);
    for (QPushButton* b : {btnObjekte, btnMitarbeiter, btnHelp})
        b->setAutoDefault(false);
    bottom->addWidget(overview);
    bottom->addStretch(1);
    bottom->addWidget(btnHelp);
    root->addLayout(bottom);
    connect(btnObjekte, &QPushButton::clicked, this, [] { ShowZeiterfO(true); });
    connect(btnMitarbeiter, &QPushButton::clicked, this, [] { ShowZeiterfP(true); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("zeiterfassung.html")); });
    // The staff source belongs to the shared data module; with this as context the connection ends
    // when the dialog is destroyed. Signals that arrive before the totals table is open are
    // dropped in showSums.
    connect(DataModule1->DsPersonal, &DataSource::currentRowChanged, this, [this] { showSums(); });

    AddFocusRing(this, {GridPersonal, DateTimePicker1, GridZeiterf});
    resize(1000, 600);
    FitWindowToColumnsWhenShown(*this, *GridZeiterf);
}

TF_Zeiterf1::~TF_Zeiterf1()
{
    // The base class would delete these children only after the unique_ptr members are gone.
    // Deleting them here removes them while the tables still exist, the record grid before the
    // source it shows.
    delete GridZeiterf;
    delete GridPersonal;
    delete source_;
    for (Table* t : {TabZeiterf.get(), TabZeitsumme.get(), zeitarten_.get(), objekte_.get()})
        t->close();
}

void TF_Zeiterf1::openTables()
{
    // The staff table is shared, so it may be open already, and the destructor leaves it open.
    if (!DataModule1->TabPersonal->isActive())
        DataModule1->TabPersonal->open();
    zeitarten_->open();
    objekte_->open();
    TabZeiterf->open();
    TabZeiterf->fieldByName(QStringLiteral("Z_Stunden"))->setDisplayFormat(QStringLiteral("###0.00"));
    TabZeitsumme->open();
    // Has to come last: it filters the record table, and showSums returns early until TabZeitsumme
    // is open.
    setDay(QDate::currentDate());
}

void TF_Zeiterf1::setDay(const QDate& day)
{
    day_ = day;
    if (DateTimePicker1->date() != day) {
        // Without the blocker, setDate would call the dateChanged handler in the middle of this
        // call.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(day);
    }
    RunDbAction([this] { FilterZeiterfToDay(*TabZeiterf, day_); });
    showSums();
}

void TF_Zeiterf1::showSums()
{
    if (!TabZeitsumme->isActive())
        return;
    Table* staff = DataModule1->TabPersonal;
    // Without a current employee the filter runs with number 0, so the panel is still refreshed
    // instead of keeping the previous figures.
    const int pers = staff->isActive() && !staff->isEmpty() ? RowValue::Int(staff, "P_Nr") : 0;
    RunDbAction([&] { FilterZeitsumMonth(*TabZeitsumme, pers, day_); });
    PanelSummen->show(TabZeitsumme.get());
}

void ShowZeiterfView()
{
    auto archive = Session::instance().database(kViewArchiveDB);
    // The database itself may be absent as well as the table; both are tested before a dialog
    // exists whose openTables would need them.
    if (!archive || !archive->tableExists(QStringLiteral("Zeiterf.DB"))) {
        ShowErrorBox(QStringLiteral("Es sind keine Arbeitszeitdaten in der Datenablage vorhanden!"));
        return;
    }
    TF_Zeiterf1 form;
    // Declared after the form and therefore destroyed before it, while the window and the grid it
    // was given still exist.
    FormPlacement placement(QStringLiteral("VRPlan03.ini"), QStringLiteral("ZeiterfAblg"));
    placement.storeWindow(&form, FormPlacement::Position | FormPlacement::Size);
    placement.storeProperty(form.GridZeiterf, QStringLiteral("Columns"));
    RunZeiterfWindow(form, placement);
}
