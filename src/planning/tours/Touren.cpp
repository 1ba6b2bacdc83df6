/*
 * Runs the tour window: a grid of tours and a page with the current tour's objects, services and
 * staff. The grids show tables of DataModule1, opened in showEvent and closed in hideEvent, and
 * the methods act on the current rows of those cursors. Where a rule of TourRules writes through a
 * cursor of its own, the method first settles pending edits, then calls it inside RunDbAction,
 * refreshes and finds the row again. The constructor registers callbacks in MasterRulesUi and the
 * destructor takes them back. Column widths are shared anew on showing, resizing and model resets.
 */
#include "planning/tours/Touren.h"

#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/base/Holidays.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesObjekt.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/RecordPositionLabels.h"
#include "planning/tours/TourRules.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/Kalender.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include <algorithm>
#include <utility>

// A QPointer becomes null by itself when the window is destroyed, so CreateTourForm and
// ShowTourForm do not pass on a dangling pointer.
QPointer<TF_Tour> F_Tour;

namespace
{

// The TS_Modus value by which taetigHasFixtermine tells the services that have fixed dates to
// edit.
constexpr int kFixtermineModus = 17;

// Evaluated as an argument of the base class constructor, so no member of the window exists yet.
// DataModule1 must, because its tour source is read here.
MasterDataSpec TourSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Tour", "Touren", TF_Tour::RightFunction, 23000, "Touren.html",
        "VRPlan02.ini", "Touren", "GridTour"});
    s.splashStatus = QStringLiteral("Tour");
    s.defaultSortField = QStringLiteral("TO_Nr");
    // The last callback notes the current number in OldTourNr, so the former number is still at
    // hand after the field has changed.
    s.setNumbering(
        "TO_Nr", "Möchten Sie die Touren-Nummer wirklich ändern?", [] { return NextFreeTourNr(); },
        [] { DataModule1->OldTourNr = RowValue::Int(DataModule1->TabTour, "TO_Nr"); });
    s.source = DataModule1->DsTour;
    s.width = 1000;
    s.height = 700;
    s.pagesHeight = 300;
    return s;
}

// The holiday of a date in red; the services the tour does in green.
class TourCellColours : public QStyledItemDelegate
{
public:
    using Colour = std::function<void(int row, const QString& field, QStyleOptionViewItem& option)>;
    // The grid is the delegate's parent as well as its source of field names, so the kept pointer
    // does not outlive the grid.
    TourCellColours(DbGrid* grid, Colour colour)
        : QStyledItemDelegate(grid)
        , grid_(grid)
        , colour_(std::move(colour))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model first; colours set before this call could
        // be overwritten by it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The model counts columns logically, the grid's column list in shown order. Without the
        // translation the colours would land in the wrong column once the user has moved one.
        colour_(index.row(), grid_->columnFieldName(grid_->horizontalHeader()->visualIndex(index.column())),
            *option);
    }

private:
    DbGrid* grid_;
    Colour colour_;
};

// Painting asks for rows other than the current one, so the value is taken by row index and not
// through the cursor. An unknown field gives an empty variant.
QVariant ValueAtRow(const Table& t, int row, const QString& field)
{
    const Field* f = t.findField(field);
    // The field list holds non-const pointers, so the cast is needed for the search; the field
    // itself is not changed.
    return f ? t.valueAt(row, int(t.fields().indexOf(const_cast<Field*>(f)))) : QVariant();
}

DbGrid* MakeGrid(
    QWidget* parent, const QString& name, DataSource* source, const QVector<DbGridColumn>& columns)
{
    auto* grid = new DbGrid(parent);
    grid->setObjectName(name);
    grid->setDataSource(source);
    grid->setColumns(columns);
    // The grid's own question is switched off; for the navigator's Delete button, beforeAction
    // calls ConfirmDelete instead.
    grid->setConfirmDelete(false);
    return grid;
}

// The room the grid's columns need for their titles and for what their first rows show: an empty
// column its title's only.
int ContentWidth(const DbGrid& grid)
{
    const QHeaderView* header = grid.horizontalHeader();
    int width = 0;
    // Per visible column the wider of title and texts counts: a title of 60 over texts of 45 and a
    // title of 40 over texts of 90 need 60 + 90 = 150.
    for (int logical = 0; logical < header->count(); ++logical)
        if (!header->isSectionHidden(logical))
            width += std::max(CellsWidth(grid, logical, 100), header->sectionSizeHint(logical));
    return width;
}

// Where a service's name is cut, its remark gives what it has beyond its title: the services are
// told apart by their names, and one long remark must not take their room.
void RemarkGivesWayToName(DbGrid& services)
{
    const int name = services.columnIndexOfField(QStringLiteral("TsTaetigName"));
    const int remark = services.columnIndexOfField(QStringLiteral("TS_Param"));
    if (name < 0 || remark < 0 || !services.column(name).visible || !services.column(remark).visible)
        return;
    const QHeaderView* header = services.horizontalHeader();
    // The index of a column here is its shown position, hence the translation to the logical
    // section for the two measurements.
    const int lacking = CellsWidth(services, header->logicalIndex(name), 100) - services.column(name).width;
    const int spare = services.column(remark).width - services.neededWidth(header->logicalIndex(remark));
    // A name 160 wide that needs 210 lacks 50, and a remark 100 wide that needs 70 can spare 30.
    // So 30 move, giving 190 and 70, and the sum of the widths stays the same. If the name has
    // room enough or the remark has none to spare, the result is not positive and nothing changes.
    const int given = std::min(lacking, spare);
    if (given <= 0)
        return;
    services.setColumnWidthAt(name, services.column(name).width + given);
    services.setColumnWidthAt(remark, services.column(remark).width - given);
}

} // namespace

TF_Tour::TF_Tour(QWidget* parent)
    : MasterDataWindow(TourSpec(), parent)
{
    TDataModule1* dm = DataModule1;
    Grid->setColumns({{QStringLiteral("TO_Nr"), QStringLiteral("Tour-Nr"), 60},
        {QStringLiteral("TO_Beschreibung"), QStringLiteral("Beschreibung"), 220},
        {QStringLiteral("TO_WochentagName"), QStringLiteral("Wochentag"), 90},
        {QStringLiteral("TO_NextDate"), QStringLiteral("N. Termin"), 90},
        {QStringLiteral("TO_PersonalName"), QStringLiteral("Mitarbeiter-Name"), 180},
        {QStringLiteral("TO_ServPatt"), QStringLiteral("Dienste"), 70}});
    QBoxLayout* position = addStackedRecordPosition(lbRecordCount, lbRecordNo);
    KeepRecordPositionShown(this, DataModule1->DsTour, [this] { ShowRecordPosition(); });
    lbFeiertag = NewNamed<QLabel>("lbFeiertag", Panel2);
    lbFeiertag->setStyleSheet(QStringLiteral("color: red;"));
    lbFeiertag->setWordWrap(true);
    position->addWidget(lbFeiertag);
    sidePanelLayout()->insertLayout(2, position);
    // Never shown: its text is the sort field of the object selection. PickObjekt and
    // PickTourObjekt hand it over and write back what was last used, and the window placement
    // stores it.
    lbSortObj = NewNamed<QLabel>("lbSortObj", QStringLiteral("O_Nr"), this);
    lbSortObj->hide();

    // The delegate looks at the row being painted, not at the current tour, so each holiday in the
    // list turns red and not just the selected one.
    Grid->setItemDelegate(
        new TourCellColours(Grid, [](int row, const QString& field, QStyleOptionViewItem& o) {
            if (!IsFieldName(field, "TO_NextDate"))
                return;
            const QDate date = ValueAtRow(*DataModule1->TabTour, row, field).toDate();
            if (date.isValid() && IsHoliday(date.year(), date.month(), date.day()))
                o.palette.setColor(QPalette::Text, Qt::red);
        }));

    // Objects, their services and the staff on one page.
    TsObjekte = addPage(QStringLiteral("TsObjekte"), QStringLiteral("&Objekte"));
    auto* pageLayout = new QHBoxLayout(TsObjekte);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, TsObjekte);
    GridTourObj = MakeGrid(split, QStringLiteral("GridTourObj"), dm->DsTourObj,
        {{QStringLiteral("TO_Objekt"), QStringLiteral("Obj.-Nr."), 60},
            {QStringLiteral("To_Objektname"), QStringLiteral("Objektbezeichnung"), 180},
            {QStringLiteral("TO_VonUhr"), QStringLiteral("Von "), 50},
            {QStringLiteral("TO_BisUhr"), QStringLiteral("Bis "), 50}});
    GridTourTaetig = MakeGrid(split, QStringLiteral("GridTourTaetig"), dm->DsTourTaetig,
        {{QStringLiteral("TS_Taetigkeit"), QStringLiteral("T.-Nr."), 50},
            {QStringLiteral("TsTaetigName"), QStringLiteral("Tätigkeit"), 160},
            {QStringLiteral("IntervName"), QStringLiteral("Ausf.-Intervall"), 100},
            {QStringLiteral("TS_ServiceID"), QStringLiteral("D"), 24},
            {QStringLiteral("TS_Wtag"), QStringLiteral("Wochtag"), 60},
            {QStringLiteral("TS_Param"), QStringLiteral("Zusatz"), 100}});
    GridTourTaetig->setReadOnly(true);
    GridTourTaetig->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    // Weekday and pattern come from the current tour, the digits and code from the painted service
    // row. A change in the tour therefore alters the colours without touching the service rows,
    // which is why the RepaintTourTaetigGrid callback exists.
    GridTourTaetig->setItemDelegate(
        new TourCellColours(GridTourTaetig, [](int row, const QString&, QStyleOptionViewItem& o) {
            const Table* tours = DataModule1->TabTour;
            const Table& services = *DataModule1->TabTourTaetig;
            if (TourTakesTaetigkeit(RowValue::Int(tours, "TO_Wochentag"), RowValue::Str(tours, "TO_ServPatt"),
                    ValueAtRow(services, row, QStringLiteral("TS_Wtag")).toString(),
                    ValueAtRow(services, row, QStringLiteral("TS_ServiceID")).toString()))
                o.backgroundBrush = QColor(0, 255, 0);
        }));
    auto* staff = new QWidget(split);
    auto* staffLayout = new QVBoxLayout(staff);
    staffLayout->setContentsMargins(0, 0, 0, 0);
    staffLayout->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), staff));
    GridTourPers = MakeGrid(staff, QStringLiteral("GridTourPers"), dm->DsTourPers,
        {{QStringLiteral("TP_Pnr"), QStringLiteral("Pnr"), 50},
            {QStringLiteral("PersName"), QStringLiteral("Name"), 140}});
    staffLayout->addWidget(GridTourPers);
    auto* objButtons = new QWidget(split);
    auto* objLayout = new QVBoxLayout(objButtons);
    objLayout->setContentsMargins(0, 0, 0, 0);
    objLayout->addWidget(new QLabel(QStringLiteral("Objekte"), objButtons));
    sbtnObjPrint = NewNamed<QPushButton>("sbtnObjPrint", QStringLiteral("Druck"), objButtons);
    sbtnObjPreview = NewNamed<QPushButton>("sbtnObjPreview", QStringLiteral("Vorschau"), objButtons);
    objLayout->addWidget(sbtnObjPrint);
    objLayout->addWidget(sbtnObjPreview);
    objLayout->addStretch(1);
    connect(sbtnObjPrint, &QPushButton::clicked, this, [this] { printObjekte(false); });
    connect(sbtnObjPreview, &QPushButton::clicked, this, [this] { printObjekte(true); });
    // The services take what the page has beyond the objects, the staff and the buttons.
    for (int i = 0; i < split->count(); ++i)
        split->setStretchFactor(i, i == 1 ? 1 : 0);
    pageLayout->addWidget(split);
    // Another tour's rows come with the columns' designed widths: shared again for them.
    for (DbGrid* g : {GridTourObj, GridTourTaetig, GridTourPers})
        connect(g->model(), &QAbstractItemModel::modelReset, this, [this] {
            if (isVisible())
                shareObjectsPage();
        });
    addDetailControls(TsObjekte);

    // Menus.
    PopupTour = CreateNamedMenu(this, "PopupTour");
    NeueTour1 = AddNamedAction(PopupTour, "NeueTour1", QStringLiteral("Neue Tour anlegen"));
    TourDuplizieren1 = AddNamedAction(PopupTour, "TourDuplizieren1", QStringLiteral("Tour duplizieren"));
    connect(NeueTour1, &QAction::triggered, this, &TF_Tour::NeueTourClick);
    connect(TourDuplizieren1, &QAction::triggered, this, &TF_Tour::DuplicateTour);
    PopupObjekt = CreateNamedMenu(this, "PopupObjekt");
    NachOben1 = AddNamedAction(PopupObjekt, "NachOben1", QStringLiteral("Nach oben"));
    NachUnten1 = AddNamedAction(PopupObjekt, "NachUnten1", QStringLiteral("Nach unten"));
    SortUhrzeit1 = AddNamedAction(PopupObjekt, "SortUhrzeit1", QStringLiteral("Sortieren n. Uhrzeit"));
    ObjektHinzu1 = AddNamedAction(PopupObjekt, "ObjektHinzu1", QStringLiteral("Objekt hinzufügen"));
    connect(NachOben1, &QAction::triggered, this, [this] { MoveObjekt(true); });
    connect(NachUnten1, &QAction::triggered, this, [this] { MoveObjekt(false); });
    connect(SortUhrzeit1, &QAction::triggered, this, &TF_Tour::SortObjekteByTime);
    connect(ObjektHinzu1, &QAction::triggered, this, &TF_Tour::AddObjekt);
    PopupTaetig = CreateNamedMenu(this, "PopupTaetig");
    Fixtermine1 = AddNamedAction(PopupTaetig, "Fixtermine1", QStringLiteral("Fixtermine bearbeiten"));
    Terminvorschau1 = AddNamedAction(PopupTaetig, "Terminvorschau1", QStringLiteral("Terminvorschau"));
    connect(Fixtermine1, &QAction::triggered, this, &TF_Tour::EditFixTermine);
    connect(Terminvorschau1, &QAction::triggered, this, &TF_Tour::ShowTerminVorschau);
    // The state is worked out each time the menu opens, because it depends on the service that is
    // current then.
    connect(PopupTaetig, &QMenu::aboutToShow, this, [this] {
        Fixtermine1->setEnabled(taetigHasFixtermine());
        const Table* services = DataModule1->TabTourTaetig;
        Terminvorschau1->setEnabled(services->isActive() && !services->isEmpty());
    });
    // The menu itself opens with the right to change, but a new object needs the right to create
    // as well.
    connect(PopupObjekt, &QMenu::aboutToShow, this,
        [this] { ObjektHinzu1->setEnabled(CanCreate(RightFunction)); });

    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (CanCreate(RightFunction))
            PopupTour->popup(Grid->viewport()->mapToGlobal(p));
    });
    GridTourObj->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridTourObj, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (CanChange(RightFunction))
            PopupObjekt->popup(GridTourObj->viewport()->mapToGlobal(p));
    });
    GridTourTaetig->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridTourTaetig, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { PopupTaetig->popup(GridTourTaetig->viewport()->mapToGlobal(p)); });

    // Double clicks and Alt+W / Alt+K.
    connect(Grid, &DbGrid::dblClick, this, &TF_Tour::GridTourDblClick);
    connect(GridTourObj, &DbGrid::dblClick, this, &TF_Tour::PickObjekt);
    connect(GridTourPers, &DbGrid::dblClick, this, &TF_Tour::PickTourPers);
    // A double click on a service without fixed dates does nothing, in line with the disabled menu
    // entry.
    connect(GridTourTaetig, &DbGrid::dblClick, this, [this] {
        if (taetigHasFixtermine())
            EditFixTermine();
    });
    // The handler set by the base window is kept and called at the end for keys not dealt with
    // here. A key that was handled is set to 0 before returning.
    const auto frameKeys = Grid->onKeyDown;
    Grid->onKeyDown = [this, frameKeys](int& key, Qt::KeyboardModifiers m) {
        if ((key == Qt::Key_W || key == Qt::Key_K) && (m & Qt::AltModifier)) {
            const QString field = Grid->selectedFieldName();
            // Alt+W in the number column must be caught here, since GridTourDblClick has no branch
            // for that field.
            if (key == Qt::Key_W && (IsFieldName(field, "TO_Nr") || IsFieldName(field, "TO_Beschreibung"))) {
                key = 0;
                GridDblClick(true);
                return;
            }
            // Alt+W goes on to the picker of whatever column is selected, while Alt+K works in the
            // date column alone and elsewhere falls through to the base window's handler.
            if (key == Qt::Key_W || IsFieldName(field, "TO_NextDate")) {
                key = 0;
                GridTourDblClick();
                return;
            }
        }
        // The key is consumed when the right is missing, so the grid does not start a new row
        // after the refusal.
        if (key == Qt::Key_Insert && m == Qt::NoModifier && !CheckCreateRight(RightFunction)) {
            key = 0;
            return;
        }
        if (key == Qt::Key_PageDown && (m & Qt::ControlModifier)) {
            key = 0;
            GridTourObj->setFocus();
            return;
        }
        if (frameKeys)
            frameKeys(key, m);
    };
    for (DbGrid* g : {GridTourObj, GridTourTaetig}) {
        g->onKeyDown = [this, g](int& key, Qt::KeyboardModifiers m) {
            if (key == Qt::Key_W && (m & Qt::AltModifier) && g == GridTourObj) {
                key = 0;
                PickObjekt();
            } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m == Qt::NoModifier) {
                // Enter leaves the grid for the next control instead of acting on the row.
                key = 0;
                focusNextChild();
            } else if ((key == Qt::Key_PageDown || key == Qt::Key_PageUp) && (m & Qt::ControlModifier)) {
                // Ctrl+PageDown leads from the tours to the objects, the services and the search
                // field; Ctrl+PageUp leads from the services back to the objects and from there to
                // the tours.
                const bool forward = key == Qt::Key_PageDown;
                key = 0;
                if (g == GridTourObj)
                    (forward ? static_cast<QWidget*>(GridTourTaetig) : Grid)->setFocus();
                else
                    (forward ? static_cast<QWidget*>(EditSearch) : GridTourObj)->setFocus();
            }
        };
    }

    // The navigator serves the grid that has the focus.
    grids_ = {Grid, GridTourObj, GridTourTaetig, GridTourPers};
    for (DbGrid* g : grids_) {
        // The navigator changes over when a grid is entered and stays with it while the focus is
        // on a control that is not one of these grids.
        connect(g, &DbGrid::entered, this, [this, g] { bindNavigator(g); });
        if (g != Grid) {
            connect(g, &DbGrid::entered, this, [g] { SetGridColor(g, QColor(0xFF, 0xFF, 0xE1)); });
            connect(g, &DbGrid::exited, this, [g] { SetGridColor(g, QColor(Qt::white)); });
        }
    }
    // The earlier check is kept for the tours, whose numbering and rights the base window looks
    // after; the other grids get the delete question directly.
    const auto navigatorCheck = DBNavigator->beforeAction;
    DBNavigator->beforeAction = [this, navigatorCheck](DbNavigator::Button b) {
        if (DBNavigator->dataSource() == DataModule1->DsTour) {
            // EAbort ends the action before the navigator carries it out. CheckCreateRight has
            // been asked by then, so the exception carries no message of its own.
            if (b == DbNavigator::Insert && !CheckCreateRight(RightFunction))
                throw EAbort();
            if (navigatorCheck)
                navigatorCheck(b);
        } else if (b == DbNavigator::Delete) {
            ConfirmDelete(RightFunction);
        }
    };

    // Columns and sort field are named to the placement before finishSetup is called; keep new
    // stored properties above that call too.
    placement().storeProperty(GridTourObj, QStringLiteral("Columns"));
    placement().storeProperty(GridTourTaetig, QStringLiteral("Columns"));
    placement().storeProperty(lbSortObj, QStringLiteral("Caption"));
    // The objects with their times and the staff keep every column in view, measured once their
    // tables are open; the services share what is left.
    for (DbGrid* g : {GridTourObj, GridTourPers})
        g->setKeepAllColumnsInView(true);
    finishSetup();

    // Through these callbacks the rules behind the tables reach the window without knowing its
    // class. They capture this, so whatever is added here also has to be reset in the destructor.
    MasterRulesHooks& ui = MasterRulesUi();
    ui.ShowTourRecordPosition = [this] { ShowRecordPosition(); };
    ui.ShowTourFeiertag = [this] { ShowFeiertag(); };
    ui.UpdateTourNextDate = [this] { UpdateNextDate(); };
    ui.RepaintTourTaetigGrid = [this] { GridTourTaetig->viewport()->update(); };
    ui.FocusTourObjektField = [this](const QString& name) { FocusObjektField(name); };
    ui.PickTourObjekt = [this](int typed) { return PickTourObjekt(typed); };
}

TF_Tour::~TF_Tour()
{
    // The callbacks hold a pointer to this window; left in place they would be called on a
    // destroyed object.
    MasterRulesHooks& ui = MasterRulesUi();
    ui.ShowTourRecordPosition.reset();
    ui.ShowTourFeiertag.reset();
    ui.UpdateTourNextDate.reset();
    ui.RepaintTourTaetigGrid.reset();
    ui.FocusTourObjektField.reset();
    ui.PickTourObjekt.reset();
}

// Switches the navigator to the grid's table along with the buttons that suit it. The services are
// read-only here, so Insert and Delete are left out for them.
void TF_Tour::bindNavigator(DbGrid* grid)
{
    DBNavigator->setDataSource(grid->dataSource());
    QVector<DbNavigator::Button> shown{
        DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last};
    if (grid != GridTourTaetig)
        shown << DbNavigator::Insert << DbNavigator::Delete;
    shown << DbNavigator::Refresh;
    DBNavigator->setVisibleButtons(shown);
}

// ---- Showing ----

void TF_Tour::showEvent(QShowEvent* e)
{
    TDataModule1* dm = DataModule1;
    // The tours are opened ahead of the tables that depend on them. A table that is already open
    // is skipped, so showing the window again does no harm to its position.
    for (Table* t : {dm->TabTour, dm->TabTourObj, dm->TabTourTaetig, dm->TabTourPers}) {
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    }
    // The base class shows the window with the tables already open, and the widths are measured
    // after that.
    MasterDataWindow::showEvent(e);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the size the user had is then left alone.
    if (!e->spontaneous())
        widenForObjectsPage();
}

// With the tables open the grids know their columns: the window grows by what the objects page
// lacks for them, as far as the screen has room.
void TF_Tour::widenForObjectsPage()
{
    // Forces pending layout work now, since the widths read below would otherwise be those from
    // before.
    layout()->activate();
    const QWidget* pagesView = PageControl1->parentWidget();
    // The difference is negative when the page already fits; growBy ignores that.
    growBy(PageControl1->minimumSizeHint().width() - pagesView->width());
    shareObjectsPage();
}

void TF_Tour::growBy(int lack)
{
    const QMargins frame = WindowFrame::assumedMargins();
    const int room = screen()->availableGeometry().width() - frame.left() - frame.right();
    // With a width of 1000, a lack of 120 and room for 1080 the window becomes 1080. A lack of 0
    // or less gives no more than the present width, and the test below then leaves the window as
    // it is, so this method can widen but not narrow.
    const int wanted = std::min(width() + lack, room);
    if (wanted > width()) {
        resize(wanted, height());
        WindowFrame::fitOnScreen(*this);
    }
}

void TF_Tour::resizeEvent(QResizeEvent* e)
{
    MasterDataWindow::resizeEvent(e);
    // The window system's frame may leave the window narrower than it was made when shown.
    if (isVisible())
        shareObjectsPage();
}

void TF_Tour::shareObjectsPage()
{
    // Resizing the window and changing columns can lead back here through resizeEvent. The flag
    // makes such a nested call return at once, and the scope guard clears it however the method is
    // left.
    if (std::exchange(sharing_, true))
        return;
    const auto done = qScopeGuard([this] { sharing_ = false; });
    auto* split = qobject_cast<QSplitter*>(GridTourObj->parentWidget());
    // The larger of the layout's minimum and an explicitly set one, so a grid that keeps its
    // columns in view is not given less than they need.
    const auto least
        = [](const QWidget* w) { return w->minimumSizeHint().expandedTo(w->minimumSize()).width(); };
    // What the page's splitter has for the services' columns when the objects, the staff and the
    // buttons take only what their columns need.
    const auto servicesRoom = [&] {
        layout()->activate();
        // For a splitter 1000 wide with other parts of 250, 150 and 90 and three handles of 5, the
        // services get 1000 - 490 - 15 = 495. It is measured afresh at each call because the steps
        // below change the least widths.
        int others = 0;
        for (int i = 0; i < split->count(); ++i)
            if (split->widget(i) != GridTourTaetig)
                others += least(split->widget(i)) + split->handleWidth();
        return split->width() - others;
    };
    // The grid's width for every column counts its frame, row marks and scroll bar already.
    const auto lack = [&] { return GridTourTaetig->allColumnsWidth() - servicesRoom(); };
    // The grids that keep their columns in view hold the narrower ones as their least width.
    const auto share = [this](DbGrid* g, int width) {
        ShareColumnsByContent(*g, width);
        if (g != GridTourTaetig)
            g->setKeepAllColumnsInView(true);
    };
    // The services' texts first want their room; where the page is too narrow for every column,
    // first every grid gives what its columns have
    // beyond their titles and texts (an empty column keeps its title only), the services' first;
    // then the window grows as far as the screen has room; only then are the names of the objects
    // and the staff cut, and a service's last: the services are what a planner tells tours by.
    WidenToContent(*GridTourTaetig);
    // A grid 400 wide with contents of 340 and a lack of 100 goes down to 340, not to 300. The 40
    // still missing are then sought in the next grid.
    for (DbGrid* g : {GridTourTaetig, GridTourObj, GridTourPers}) {
        if (const int l = lack(); l > 0)
            share(g, std::max(ContentWidth(*g), g->allColumnsWidth() - l));
    }
    // The resize changes the splitter's width, which the next call of lack() takes into account
    // after activating the layout.
    if (const int l = lack(); l > 0)
        growBy(l);
    // Here the widths may fall below the contents. The services stand last, so their texts are cut
    // only by what the objects and the staff could not give.
    for (DbGrid* g : {GridTourObj, GridTourPers, GridTourTaetig}) {
        if (const int l = lack(); l > 0)
            share(g, g->allColumnsWidth() - l);
    }
    // Runs after the widths are settled, because it moves room between two columns and leaves the
    // grid's total as it is.
    RemarkGivesWayToName(*GridTourTaetig);
    // Taken once more for the final sizes, as the sharing above may have altered what the other
    // parts need.
    const int services = servicesRoom();
    // While the services need no scroll bar, its room is theirs too.
    GiveFreeRoomToCutTexts(*GridTourTaetig, services + UnusedBarRoom(*GridTourTaetig));
    // One size per part in the splitter's own order, which setSizes expects.
    QList<int> sizes;
    for (int i = 0; i < split->count(); ++i)
        sizes << (split->widget(i) == GridTourTaetig ? services : least(split->widget(i)));
    split->setSizes(sizes);
}

void TF_Tour::hideEvent(QHideEvent* e)
{
    MasterDataWindow::hideEvent(e);
    // A minimised window keeps its tables.
    if (!DataModule1 || e->spontaneous())
        return;
    // Objects and staff being entered are kept before their tables close.
    PostPendingEdits(this);
    // The tables depending on the tours are closed first and the tours last, the reverse of the
    // order in showEvent, so they do not follow a master that is already closed.
    Table* tours = DataModule1->TabTour;
    for (Table* t : {DataModule1->TabTourPers, DataModule1->TabTourTaetig, DataModule1->TabTourObj, tours}) {
        if (t->isActive())
            RunDbAction([t] { t->close(); });
    }
}

void TF_Tour::applyRights()
{
    // Sets the full button row for the tours first; without the right to delete it is then
    // replaced by one lacking Delete.
    bindNavigator(Grid);
    if (!CanDelete(RightFunction)) {
        QVector<DbNavigator::Button> shown{DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
            DbNavigator::Last, DbNavigator::Insert, DbNavigator::Refresh};
        DBNavigator->setVisibleButtons(shown);
    }
    sbtnObjPrint->setVisible(CanPrint(RightFunction));
    sbtnObjPreview->setVisible(CanPrint(RightFunction));
}

void TF_Tour::openAuxTables()
{
    sortByField(QStringLiteral("TO_Nr"));
    ShowRecordPosition();
}

// ---- Next date, holiday, position ----

void TF_Tour::UpdateAllNextDates()
{
    RunDbAction([] { UpdateAllTourNextDates(*DataModule1->TabTour, QDate::currentDate()); });
}

void TF_Tour::UpdateNextDate()
{
    Table* t = DataModule1->TabTour;
    // A read-only table cannot take the moved date, so the rule is not tried at all.
    if (t->isReadOnly())
        return;
    RunDbAction([t] { UpdateTourNextDate(*t, QDate::currentDate()); });
}

void TF_Tour::ShowFeiertag()
{
    const Table* t = DataModule1->TabTour;
    // Stays empty for a closed or empty table and for an ordinary day, so the label of the
    // previous tour is cleared and not left standing.
    QString name;
    if (t->isActive() && !t->isEmpty()) {
        const QDate date = RowValue::Date(t, "TO_NextDate");
        if (date.isValid() && IsHoliday(date.year(), date.month(), date.day()))
            name = HolidayName(date.year(), date.month(), date.day());
    }
    lbFeiertag->setText(name);
}

void TF_Tour::ShowRecordPosition()
{
    ::ShowRecordPosition({lbRecordCount, lbRecordNo}, DataModule1->TabTour);
}

void TF_Tour::FocusObjektField(const QString& componentName)
{
    SelectGridFieldByName(GridTourObj, componentName);
}

// ---- Tours ----

void TF_Tour::NeueTourClick()
{
    Table* t = DataModule1->TabTour;
    RunDbAction([t] {
        // A tour still being edited is settled before the new row is appended; both run in one
        // action, so a failure there prevents the append.
        t->checkBrowseMode();
        t->append();
    });
    Grid->setFocus();
}

void TF_Tour::DuplicateTour()
{
    Table* t = DataModule1->TabTour;
    // The pending edits are settled first because the copy is read from the stored rows through
    // another cursor and would miss what is still being typed.
    if (!t->isActive() || t->isEmpty() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const int oldNr = RowValue::Int(t, "TO_Nr");
    // Lives until the method returns and so covers the dialog as well as the copying.
    AutoRefreshGuard refreshOff;
    int proposal = NextFreeTourNr();
    for (;;) {
        QInputDialog box(this);
        box.setObjectName(QStringLiteral("InputTourNr"));
        box.setWindowTitle(QStringLiteral("Tournummer eingeben"));
        box.setLabelText(QStringLiteral("Neue Tournummer:"));
        box.setInputMode(QInputDialog::TextInput);
        box.setTextValue(QString::number(proposal));
        if (box.exec() != QDialog::Accepted)
            return;
        bool ok = false;
        const int newNr = box.textValue().trimmed().toInt(&ok);
        // Text that is no number, 0 and negative numbers are refused, and the dialog comes again
        // with the former proposal.
        if (!ok || newNr <= 0) {
            ShowErrorBox(QStringLiteral("Die eingegebene Nummer ist unzulässig!"));
            continue;
        }
        if (TourNrUsed(newNr)) {
            ShowErrorBox(QStringLiteral("Die Tourennummmer ist bereits vergeben!"));
            // The refused number is offered again so that the user can correct it rather than type
            // it anew.
            proposal = newNr;
            continue;
        }
        // Two outcomes are kept apart: RunDbAction reports whether the action ran through, done
        // whether a copy was made. The rule tests the number again and returns false if it has
        // been taken since the question above.
        bool done = false;
        if (!RunDbAction([&] { done = ::DuplicateTour(oldNr, newNr); }))
            return;
        if (done) {
            // The copy was written through other cursors, so the grid's table is read again before
            // the new tour can be found in it.
            RunDbAction([t, newNr] {
                t->refresh();
                t->locate(QStringLiteral("TO_Nr"), newNr);
            });
        }
        return;
    }
}

void TF_Tour::GridTourDblClick()
{
    // The selected column decides which picker opens; in the remaining columns a double click does
    // nothing here.
    const QString field = Grid->selectedFieldName();
    // The frame proposes a number on a double click in the number column itself.
    if (IsFieldName(field, "TO_Beschreibung"))
        GridDblClick(true);
    else if (IsFieldName(field, "TO_NextDate")) {
        PickNextDate();
    } else if (IsFieldName(field, "TO_PersonalName")) {
        PickPerson();
    }
}

void TF_Tour::PickNextDate()
{
    Table* t = DataModule1->TabTour;
    if (!F_Kalender || !t->isActive() || t->isEmpty() || t->isReadOnly())
        return;
    const QDate stored = RowValue::Date(t, "TO_NextDate");
    F_Kalender->SetPos(x() + 32, y() + 128);
    // A tour without a date starts the calendar at today.
    F_Kalender->SetDate(DateValueFromDate(stored.isValid() ? stored : QDate::currentDate()));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetDate(*t, "TO_NextDate", chosen);
        // The chosen day passes through the same rule as a stored one: for a weekday tour a day in
        // the past or off its weekday can be moved on to the next run. The row may stay in edit
        // state and is then posted with the next move of the cursor.
        UpdateTourNextDate(*t, QDate::currentDate());
    });
}

void TF_Tour::PickPerson()
{
    Table* t = DataModule1->TabTour;
    if (!t->isActive() || t->isEmpty() || t->isReadOnly())
        return;
    PickPersonalInto(*t, "TO_Person", 400, x(), y() + 70, true);
}

void TF_Tour::PickTourPers()
{
    Table* t = DataModule1->TabTourPers;
    if (!t->isActive() || DataModule1->TabTour->isEmpty() || t->isReadOnly())
        return;
    PickPersonalInto(*t, "TP_Pnr", 400, x() + 170, y() + 70, false);
}

// ---- Objects ----

int TF_Tour::PickTourObjekt(int typed)
{
    // The question can arise while another window is in front, so the selection is placed by the
    // active window and by this one only when there is none.
    const QWidget* active = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    QString sortField = lbSortObj->text();
    // A cancelled selection gives back the typed number; with 12 typed and nothing chosen the
    // result is 12. PickObjekt uses 0 instead, as it has no entry to preserve.
    const int chosen
        = SelectObjekt(typed, 240, active->x() + 40, active->y() + 200, sortField).value_or(typed);
    lbSortObj->setText(sortField);
    return chosen;
}

void TF_Tour::PickObjekt()
{
    Table* t = DataModule1->TabTourObj;
    const QString field = GridTourObj->selectedFieldName();
    // The selection belongs to the number and name columns; a double click on a time must not open
    // it.
    if (!t->isActive() || DataModule1->TabTour->isEmpty() || t->isReadOnly()
        || !(IsFieldName(field, "TO_Objekt") || IsFieldName(field, "To_Objektname")))
        return;
    const int start = RowValue::Int(t, "TO_Objekt");
    QString sortField = lbSortObj->text();
    const int chosen = SelectObjekt(start, 240, x() + 40, y() + 200, sortField).value_or(0);
    lbSortObj->setText(sortField);
    // Cancelled or the same object again: the row is not put into edit state.
    if (chosen == start || chosen == 0)
        return;
    const int tourNr = RowValue::Int(DataModule1->TabTour, "TO_Nr");
    // A separate cursor does the search, so the current row of the grid's table and an insertion
    // in progress are not disturbed. The test reads stored rows.
    Table others(kTuloDB, QStringLiteral("TourObj.db"));
    if (OpenFirstStoredRow(
            others, {QStringLiteral("TO_Objekt"), QStringLiteral("TO_TourNr")}, {chosen, tourNr})) {
        ShowErrorBox(QStringLiteral("Dieses Objekt ist in der Tour bereits vorhanden!"));
        return;
    }
    RunDbAction([&] {
        // After AddObjekt the row is already being inserted and receives the number there; an
        // existing row is switched to editing first.
        EnsureEditState(t);
        RowValue::SetInt(*t, "TO_Objekt", chosen);
    });
}

void TF_Tour::AddObjekt()
{
    Table* t = DataModule1->TabTourObj;
    if (!CheckCreateRight(RightFunction) || DataModule1->TabTour->isEmpty())
        return;
    // The tour is settled before its objects because the new object row belongs to it. If either
    // step fails, no selection is opened.
    if (!RunDbAction([t] {
            DataModule1->TabTour->checkBrowseMode();
            t->checkBrowseMode();
            t->append();
        }))
        return;
    GridTourObj->setFocus();
    // PickObjekt tests the selected column, so the object number has to be selected before the
    // call.
    SelectGridFieldByName(GridTourObj, QStringLiteral("TabTourObjTO_Objekt"));
    PickObjekt();
}

void TF_Tour::MoveObjekt(bool up)
{
    Table* t = DataModule1->TabTourObj;
    // MoveTourObjekt works on stored rows, so a time just typed has to be posted before the
    // contents are exchanged.
    if (!t->isActive() || t->isEmpty() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const int tourNr = RowValue::Int(DataModule1->TabTour, "TO_Nr");
    const int id = RowValue::Int(t, "T_TourID");
    int moved = 0;
    // A result of 0 means that the row was already at the edge or no longer there; the refresh is
    // then spared.
    if (!RunDbAction([&] { moved = MoveTourObjekt(tourNr, id, up); }) || moved == 0)
        return;
    // The ids stay in place while the contents move, so the object is found under the id that the
    // rule returned. The cursor follows it, and "Nach oben" can be chosen several times in a row
    // for the same object.
    RunDbAction([t, moved] {
        t->refresh();
        t->locate(QStringLiteral("T_TourID"), moved);
    });
}

void TF_Tour::SortObjekteByTime()
{
    Table* t = DataModule1->TabTourObj;
    if (!t->isActive() || t->isEmpty() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const int tourNr = RowValue::Int(DataModule1->TabTour, "TO_Nr");
    // Sorting moves contents between ids as well, so going back to this id restores the place in
    // the list, where another object may now stand.
    const int id = RowValue::Int(t, "T_TourID");
    RunDbAction([&] {
        SortTourObjekteByTime(tourNr);
        t->refresh();
        t->locate(QStringLiteral("T_TourID"), id);
    });
}

// ---- Services ----

bool TF_Tour::taetigHasFixtermine() const
{
    const Table* t = DataModule1->TabTourTaetig;
    // Open and not empty are tested first, so the mode is read from an existing row. Menu, double
    // click and EditFixTermine share this answer.
    return t->isActive() && !t->isEmpty() && RowValue::Int(t, "TS_Modus") == kFixtermineModus;
}

void TF_Tour::EditFixTermine()
{
    if (!taetigHasFixtermine())
        return;
    const Table* tours = DataModule1->TabTour;
    const Table* services = DataModule1->TabTourTaetig;
    // The two planning windows are reached through the application's hooks, which keeps their
    // headers out of this file.
    const PlanningHooks& planning = AppHooks().planning;
    RunDbAction([&] {
        planning.EditFixTermine(RowValue::Int(tours, "TO_Nr"), RowValue::Int(services, "TS_Objekt"),
            RowValue::Int(services, "TS_Taetigkeit"), RowValue::Int(tours, "TO_Wochentag"));
    });
}

void TF_Tour::ShowTerminVorschau()
{
    const Table* tours = DataModule1->TabTour;
    const Table* services = DataModule1->TabTourTaetig;
    if (!services->isActive() || services->isEmpty())
        return;
    const PlanningHooks& planning = AppHooks().planning;
    RunDbAction([&] {
        // The form has to exist before it is filled, and it is filled before it is shown; if it
        // cannot be created, the action ends quietly.
        if (!planning.CreateTermPrevForm())
            return;
        planning.FillTermPrev(RowValue::Int(tours, "TO_Nr"), RowValue::Int(services, "TS_Objekt"),
            RowValue::Int(services, "TS_Taetigkeit"), false);
        planning.ShowTermPrevForm();
    });
}

// ---- Print ----

void TF_Tour::printList(bool preview, const QString& layoutFile)
{
    PrintTourlist01Report(preview, layoutFile);
}

void TF_Tour::printObjekte(bool preview)
{
    const Table* tours = DataModule1->TabTour;
    if (!tours->isActive() || tours->isEmpty())
        return;
    const int chosen = SelectPrintForm(24000, 0, x() + 100, y() + 140);
    // A choice that does not belong to the form family of 24000 prints nothing.
    if (!SameFormFamily(chosen, 24000))
        return;
    PrintTourObj01Report(RowValue::Int(tours, "TO_Nr"), preview, PrintFormPath(chosen));
}

// ---- Creation ----

void CreateTourForm()
{
    // F_Tour is handed over as the variable itself, and the window is reached through it from then
    // on.
    CreateMasterDataForm(F_Tour);
}

void ShowTourForm()
{
    ShowMasterDataForm(F_Tour);
}
