#include "worktime/archive/ZeiterfView.h"

#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormPlacement.h"
#include "worktime/entry/Zeiterf.h"
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>

namespace
{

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
    for (Table* t : {TabZeiterf.get(), TabZeitsumme.get(), zeitarten_.get(), objekte_.get()})
        t->setReadOnly(true);
    TabZeiterf->setObjectName(QStringLiteral("TabZeiterf"));
    TabZeiterf->setMasterSource(DataModule1->TabPersonal);
    TabZeiterf->setMasterFields(QStringLiteral("P_Nr"));
    TabZeiterf->setIndexFieldNames(QStringLiteral("Z_PersNr"));
    TabZeiterf->addLookupField(QStringLiteral("ZeitartKurz"), ftString, 10, QStringLiteral("Z_Art"),
        zeitarten_.get(), QStringLiteral("ZA_Type"), QStringLiteral("ZA_Kurztext"));
    TabZeiterf->addLookupField(QStringLiteral("ObjektMatch"), ftString, 40, QStringLiteral("Z_ObjNr"),
        objekte_.get(), QStringLiteral("O_Nr"), QStringLiteral("O_Match"));
    source_ = new DataSource(TabZeiterf.get(), this);

    auto* root = new QHBoxLayout(this);
    GridPersonal = new DbGrid(this);
    GridPersonal->setObjectName(QStringLiteral("GridPersonal"));
    GridPersonal->setDataSource(DataModule1->DsPersonal);
    GridPersonal->setColumns({{QStringLiteral("P_Nr"), QStringLiteral("P-Nr."), 50},
        {QStringLiteral("P_Match"), QStringLiteral("Mitarbeiter-Name"), 160}});
    GridPersonal->setMinimumWidth(250);
    GridPersonal->setMaximumWidth(270);
    auto* main = new QVBoxLayout;
    root->addWidget(GridPersonal);
    root->addLayout(main, 1);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Zeiterfassung für"), this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setLocale(QLocale(QLocale::German, QLocale::Germany));
    DateTimePicker1->setDisplayFormat(QStringLiteral("dddd, d. MMMM yyyy"));
    DateTimePicker1->setMinimumWidth(230);
    DateTimePicker1->setDateRange(QDate(2002, 1, 1), QDate(2100, 12, 31));
    label->setBuddy(DateTimePicker1);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != day_)
            setDay(d);
    });
    top->addWidget(label);
    top->addWidget(DateTimePicker1);
    top->addStretch(1);
    main->addLayout(top);
    GridZeiterf = new DbGrid(this);
    GridZeiterf->setObjectName(QStringLiteral("GridZeiterf"));
    GridZeiterf->setDataSource(source_);
    GridZeiterf->setColumns({{QStringLiteral("ZeitartKurz"), QStringLiteral("Art"), 70},
        {QStringLiteral("Z_Stunden"), QStringLiteral("Stunden"), 70},
        {QStringLiteral("Z_ObjNr"), QStringLiteral("Objekt"), 60},
        {QStringLiteral("ObjektMatch"), QStringLiteral("Obj.-Bezeich"), 150},
        {QStringLiteral("Z_Text"), QStringLiteral("Text"), 200},
        {QStringLiteral("Z_EkPreis"), QStringLiteral("Std-Satz"), 80},
        {QStringLiteral("Z_Kostart"), QStringLiteral("Kostart"), 60}});
    for (DbGrid* grid : {GridPersonal, GridZeiterf}) {
        grid->setReadOnly(true);
        grid->setAutoSort(false);
    }
    main->addWidget(GridZeiterf, 1);
    PanelSummen = new ZeitsumPanel(this);
    main->addWidget(PanelSummen);
    auto* bottom = new QHBoxLayout;
    auto* overview = new QGroupBox(QStringLiteral("Übersicht"), this);
    overview->setObjectName(QStringLiteral("GroupUebersicht"));
    auto* overviewLayout = new QHBoxLayout(overview);
    btnObjekte = new QPushButton(QStringLiteral("Objekte"), overview);
    btnObjekte->setObjectName(QStringLiteral("btnObjekte"));
    btnMitarbeiter = new QPushButton(QStringLiteral("Mitarbeiter"), overview);
    btnMitarbeiter->setObjectName(QStringLiteral("btnMitarbeiter"));
    overviewLayout->addWidget(btnObjekte);
    overviewLayout->addWidget(btnMitarbeiter);
    btnHelp = new QPushButton(QStringLiteral("&?Info?"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {btnObjekte, btnMitarbeiter, btnHelp})
        b->setAutoDefault(false);
    bottom->addWidget(overview);
    bottom->addStretch(1);
    bottom->addWidget(btnHelp);
    main->addLayout(bottom);
    connect(btnObjekte, &QPushButton::clicked, this, [] { ShowZeiterfO(true); });
    connect(btnMitarbeiter, &QPushButton::clicked, this, [] { ShowZeiterfP(true); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("zeiterfassung.html")); });
    connect(DataModule1->DsPersonal, &DataSource::currentRowChanged, this, [this] { showSums(); });

    const QList<QWidget*> ring{GridPersonal, DateTimePicker1, GridZeiterf};
    const auto step = [this, ring](int delta) {
        int at = ring.indexOf(focusWidget());
        at = at < 0 ? 0 : (at + delta + ring.size()) % ring.size();
        ring[at]->setFocus();
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this), &QShortcut::activated, this,
        [step] { step(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this), &QShortcut::activated, this,
        [step] { step(-1); });
    resize(1000, 600);
}

TF_Zeiterf1::~TF_Zeiterf1()
{
    delete GridZeiterf;
    delete GridPersonal;
    delete source_;
    for (Table* t : {TabZeiterf.get(), TabZeitsumme.get(), zeitarten_.get(), objekte_.get()})
        t->close();
}

void TF_Zeiterf1::openTables()
{
    if (!DataModule1->TabPersonal->isActive())
        DataModule1->TabPersonal->open();
    zeitarten_->open();
    objekte_->open();
    TabZeiterf->open();
    TabZeiterf->fieldByName(QStringLiteral("Z_Stunden"))->setDisplayFormat(QStringLiteral("###0.00"));
    TabZeitsumme->open();
    setDay(QDate::currentDate());
}

void TF_Zeiterf1::setDay(const QDate& day)
{
    day_ = day;
    if (DateTimePicker1->date() != day) {
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(day);
    }
    RunDbAction([this] {
        TabZeiterf->setFilter(QStringLiteral("Z_Datum=") + day_.toString(QStringLiteral("dd.MM.yyyy")));
        TabZeiterf->setFiltered(true);
    });
    showSums();
}

void TF_Zeiterf1::showSums()
{
    if (!TabZeitsumme->isActive())
        return;
    Table* staff = DataModule1->TabPersonal;
    const int pers = staff->isActive() && !staff->isEmpty() ? RowValue::Int(staff, "P_Nr") : 0;
    RunDbAction([&] {
        TabZeitsumme->setFilter(QStringLiteral("ZS_PersNo=%1 AND ZS_Monat=%2 AND ZS_Jahr=%3")
                                    .arg(pers)
                                    .arg(day_.month())
                                    .arg(day_.year()));
        TabZeitsumme->setFiltered(true);
        TabZeitsumme->first();
    });
    PanelSummen->show(TabZeitsumme.get());
}

void ShowZeiterfView()
{
    auto archive = Session::instance().database(kViewArchiveDB);
    if (!archive || !archive->tableExists(QStringLiteral("Zeiterf.DB"))) {
        ShowErrorBox(QStringLiteral("Es sind keine Arbeitszeitdaten in der Datenablage vorhanden!"));
        return;
    }
    TF_Zeiterf1 form;
    FormPlacement placement(QStringLiteral("VRPlan03.ini"), QStringLiteral("ZeiterfAblg"));
    placement.storeWindow(&form, FormPlacement::Position | FormPlacement::Size);
    placement.storeProperty(form.GridZeiterf, QStringLiteral("Columns"));
    placement.restore();
    if (!RunDbAction([&] { form.openTables(); }))
        return;
    form.exec();
    placement.save();
}
