#include "planning/reports/BerAblage.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DsTools.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Rights.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtMarkPanel.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtObjekt.h"
#include "planning/reports/BerichtPrint.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/SelForm.h"
#include "shell/DateRange.h"
#include "shell/GridSearch.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>

namespace
{

struct AblageColumn {
    const char* field;
    const char* title;
    int width;
};

void SetAblageColumns(DbGrid* grid, std::initializer_list<AblageColumn> columns)
{
    QVector<DbGridColumn> list;
    for (const AblageColumn& c : columns) {
        DbGridColumn column{QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width};
        column.readOnly = true;
        list.append(column);
    }
    grid->setColumns(list);
}

} // namespace

TF_BerAblage::TF_BerAblage(QWidget* parent)
    : QDialog(parent)
    , heads_(std::make_unique<Table>(kAblageDB, kBerKopf))
    , lines_(std::make_unique<Table>(kAblageDB, kBerSatz))
{
    setObjectName(QStringLiteral("F_BerAblage"));
    setWindowTitle(QStringLiteral("Kontrollberichte [Ablage]"));
    TDataModule1& dm = RequireDataModule();
    heads_->setObjectName(QStringLiteral("TabAblKopf"));
    heads_->setIndexName(QStringLiteral("B_IObjekt"));
    heads_->setMasterSource(dm.TabObjekt);
    heads_->setMasterFields(QStringLiteral("O_Nr"));
    lines_->setObjectName(QStringLiteral("TabAblage"));
    lines_->setIndexName(QStringLiteral("B_IObjekt"));
    lines_->setMasterSource(heads_.get());
    lines_->setMasterFields(QStringLiteral("B_ObjektNr;B_DruckDatum"));
    lines_->setReadOnly(true);
    objectSource_ = new DataSource(dm.TabObjekt, this);
    headSource_ = new DataSource(heads_.get(), this);
    lineSource_ = new DataSource(lines_.get(), this);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnSelect = button("btnSelect", QStringLiteral("W&ählen"));
    btnSelect->setCheckable(true);
    btnPrint = button("btnPrint", QStringLiteral("Dr&uck"));
    btnDelete = button("btnDelete", QStringLiteral("&Löschen"));
    btnInfo = button("btnInfo", QStringLiteral("&?Info?"));
    btnClose = button("btnClose", QStringLiteral("S&chließen"));
    connect(btnSelect, &QPushButton::clicked, this, [this] { setMarkMode(!markMode_); });
    connect(btnPrint, &QPushButton::clicked, this, &TF_BerAblage::btnPrintClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_BerAblage::btnDeleteClick);
    connect(btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("datenablage.html")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto* searchLabel = new QLabel(QStringLiteral("&Suchen"), this);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    searchLabel->setBuddy(EditSearch);
    Navigator = new DbNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setDataSource(objectSource_);
    Navigator->setVisibleButtons(
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Refresh});
    Navigator->setConfirmDelete(false);
    // A head goes with its lines, in one transaction.
    Navigator->beforeAction = [this](DbNavigator::Button b) {
        if (b != DbNavigator::Delete)
            return;
        if (!heads_->isEmpty() && AskDeleteRecord()) {
            DeleteAblageBericht(RowValue::Int(*heads_, "B_ID"));
            refreshAll();
        }
        throw EAbort();
    };

    GridObjekt = new DbGrid(this);
    GridObjekt->setObjectName(QStringLiteral("GridObjekt"));
    GridObjekt->setDataSource(objectSource_);
    GridObjekt->setReadOnly(true);
    SetAblageColumns(GridObjekt,
        {{"O_Nr", "Objekt", 60}, {"O_Match", "Objektbezeichnung", 180}, {"O_KundenMatch", "Kunde", 140}});
    search_ = new GridSearch(EditSearch, GridSearch::ListKeys, this);
    search_->setGrid(GridObjekt);
    // The navigator rests while the search box has the focus.
    EditSearch->installEventFilter(this);

    GridBerkopf = new DbGrid(this);
    GridBerkopf->setObjectName(QStringLiteral("GridBerkopf"));
    GridBerkopf->setDataSource(headSource_);
    GridBerkopf->setReadOnly(true);
    GridBerkopf->setConfirmDelete(false);
    GridBerkopf->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    SetAblageColumns(GridBerkopf,
        {{"B_DruckDatum", "Drucktermin", 90}, {"B_TourFirst", "Zeitraum von", 90},
            {"B_TourLast", "Zeitraum bis", 90}, {"B_Positionen", "Sätze", 50}, {"B_Gedruckt", "Drucke", 50}});
    Vorschau = new QAction(QStringLiteral("Vorschau"), GridBerkopf);
    Vorschau->setObjectName(QStringLiteral("Vorschau"));
    GridBerkopf->addAction(Vorschau);
    GridBerkopf->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Vorschau, &QAction::triggered, this, &TF_BerAblage::PreviewCurrent);
    connect(GridBerkopf, &DbGrid::dblClick, this, &TF_BerAblage::PreviewCurrent);

    GridBerSatz = new DbGrid(this);
    GridBerSatz->setObjectName(QStringLiteral("GridBerSatz"));
    GridBerSatz->setDataSource(lineSource_);
    GridBerSatz->setReadOnly(true);
    GridBerSatz->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    SetAblageColumns(GridBerSatz,
        {{"B_TaetigNr", "T.-Nr", 50}, {"B_ZusatzText", "Tätigkeit", 150}, {"B_WieOft", "Ausf.", 45}});

    auto* textLabel = new QLabel(QStringLiteral("Kontrolltext"), this);
    DBREKontrollText = new DbRichEdit(this);
    DBREKontrollText->setObjectName(QStringLiteral("DBREKontrollText"));
    DBREKontrollText->setDataSource(lineSource_);
    DBREKontrollText->setDataField(QStringLiteral("B_KontrollText"));
    DBREKontrollText->setDataReadOnly(true);
    auto* textPanel = new QWidget(this);
    auto* textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(textLabel);
    textLayout->addWidget(DBREKontrollText, 1);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(GridBerSatz);
    lower->addWidget(textPanel);
    lower->setSizes({300, 250});
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(GridBerkopf);
    right->addWidget(lower);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(GridObjekt);
    split->addWidget(right);
    split->setSizes({380, 560});

    PanelMark = new BerichtMarkPanel(kAblageDB, this);
    connect(PanelMark, &BerichtMarkPanel::leaveRequested, this, [this] { setMarkMode(false); });
    main_ = new QWidget(this);
    auto* stack = new QStackedLayout(main_);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(split);
    stack->addWidget(PanelMark);
    PanelMark->hide();

    for (DbGrid* g : {GridObjekt, GridBerkopf, GridBerSatz}) {
        connect(g, &DbGrid::entered, this, [this, g] {
            Navigator->setDataSource(g->dataSource());
            QVector<DbNavigator::Button> buttons{DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
                DbNavigator::Last, DbNavigator::Refresh};
            if (g == GridBerkopf)
                buttons.insert(4, DbNavigator::Delete);
            Navigator->setVisibleButtons(buttons);
            g->setColor(QApplication::palette().toolTipBase().color());
        });
        connect(g, &DbGrid::exited, this, [g] { g->setColor(QColor()); });
    }

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnSelect, btnPrint, btnDelete, btnInfo})
        bar->addWidget(b);
    bar->addWidget(searchLabel);
    bar->addWidget(EditSearch);
    bar->addWidget(Navigator);
    bar->addStretch(1);
    bar->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(main_, 1);
    setTabOrder(EditSearch, GridObjekt);
    setTabOrder(GridObjekt, GridBerkopf);
    setTabOrder(GridBerkopf, GridBerSatz);
    resize(960, 640);
    if (QWidget* main = FindMainForm())
        move(main->frameGeometry().left(), main->frameGeometry().bottom() + 1);
}

TF_BerAblage::~TF_BerAblage() = default;

void TF_BerAblage::openTables()
{
    CreateAblageBerKopf();
    CreateAblageBerSatz();
    heads_->open();
    lines_->open();
}

void TF_BerAblage::closeTables()
{
    PanelMark->closeTable();
    lines_->close();
    heads_->close();
}

void TF_BerAblage::refreshAll()
{
    RunDbAction([this] {
        heads_->refresh();
        lines_->refresh();
        PanelMark->refresh();
    });
}

void TF_BerAblage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunDbAction([this] { PanelMark->openTable(); });
    setMarkMode(false);
    btnPrint->setEnabled(true);
    btnSelect->setEnabled(true);
    if (search_->sortedField().isEmpty())
        search_->sortByColumn(1);
    GridObjekt->setFocus();
}

bool TF_BerAblage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditSearch && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Navigator->setEnabled(event->type() == QEvent::FocusOut);
    return QDialog::eventFilter(watched, event);
}

void TF_BerAblage::closeEvent(QCloseEvent* event)
{
    setMarkMode(false);
    QDialog::closeEvent(event);
}

void TF_BerAblage::setMarkMode(bool on)
{
    if (markMode_ == on)
        return;
    markMode_ = on;
    btnSelect->setChecked(on);
    if (on) {
        RunDbAction([this] {
            PanelMark->openTable();
            PanelMark->refresh();
            if (heads_->isEmpty() || !PanelMark->gotoHead(RowValue::Int(*heads_, "B_ID")))
                PanelMark->TabMark()->first();
        });
        PanelMark->show();
        PanelMark->raise();
        PanelMark->DBGridMark->setFocus();
    } else {
        PanelMark->hide();
        GridObjekt->setFocus();
    }
}

void TF_BerAblage::btnPrintClick()
{
    if (printing_)
        return;
    setMarkMode(true);
    int n = 0;
    RunDbAction([&n] { n = CountSelectedBerKopf(kAblageDB); });
    bool yes = false;
    if (n > 0)
        yes = AskYesNo(QStringLiteral("Es sind %1 Objekte markiert").arg(n)
            + QStringLiteral("\nMöchten Sie diese Kontrollberichte wirklich drucken?"));
    else
        ShowNoticeBox(QStringLiteral("Es sind keine Objekte markiert!"));
    setMarkMode(false);
    if (!yes)
        return;
    printing_ = true;
    int printed = 0;
    {
        AutoRefreshGuard noRefresh;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunDbAction([&printed] { printed = PrintMarkedBerichte(kAblageDB, true); });
        QApplication::restoreOverrideCursor();
    }
    printing_ = false;
    refreshAll();
    ShowNoticeBox(QStringLiteral("Es wurden %1 Kontrollberichte gedruckt.").arg(printed));
}

void TF_BerAblage::btnDeleteClick()
{
    TDateTime limit = DateValueFromDate(QDate(QDate::currentDate().year() - 1, 12, 31));
    if (!AskGrenzdatum(limit, x() + 542, y() + 376, NoDate,
            QStringLiteral("Kontrollberichte löschen bis einschließlich"), QString()))
        return;
    if (AskYesNo(
            QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\nMöchten Sie "
                           "jetzt die Daten sichern?")))
        BackupDatabases(0,
            QStringLiteral("Autosicherung vor Berichtserstellung am ") + QStringLiteral(" ")
                + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    try {
        DeleteAblageBerichteBis(DateFromDateValue(limit));
    } catch (const std::exception&) {
        ShowErrorBox(QStringLiteral("Beim Löschen der Berichte ist ein Fehler aufgetreten!"));
    }
    refreshAll();
}

void TF_BerAblage::PreviewCurrent()
{
    RunDbAction([this] {
        if (!heads_->isActive() || heads_->isEmpty() || lines_->isEmpty()) {
            ShowErrorBox(QStringLiteral("Es wurden keine passenden Datensätze gefunden!"));
            return;
        }
        const int objektNr = RowValue::Int(*heads_, "B_ObjektNr");
        const QDate printDate = RowValue::Date(*heads_, "B_DruckDatum");
        const int type = BerichtFormType(ReadBerichtObjekt(objektNr).modus);
        int variant = SelectPrintForm(type, 0, x() + 100, y() + 140);
        if (variant == 0)
            return;
        if (!PrintFormExists(variant))
            variant = DefaultPrintForm(type);
        PrintBerichtReport(
            kAblageDB, objektNr, printDate, 1, true, variant > 0 ? PrintFormPath(variant) : QString());
    });
}

void ShowBerAblageForm()
{
    if (!CheckFunctionRight(kBerAblageFunction))
        return;
    TDataModule1& dm = RequireDataModule();
    Table* objects = dm.TabObjekt;
    const bool wasFiltered = objects->isFiltered();
    const QString previous = ReportDatabaseName;
    ReportDatabaseName = kAblageDB;
    {
        TF_BerAblage form(FindMainForm());
        if (RunDbAction([&] {
                objects->setFiltered(false);
                form.openTables();
            }))
            form.exec();
        RunDbAction([&] { form.closeTables(); });
    }
    ReportDatabaseName = previous;
    RunDbAction([&] { objects->setFiltered(wasFiltered); });
}
