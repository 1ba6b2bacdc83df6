/*
 * Runs the day-list window: tour days of one date, the objects of a tour day and their activities,
 * shown in three grids over tables of the shared data module. SetCurrentDate is the centre: it
 * sets the date and the rights, filters and opens the tour table, and the handlers that close that
 * table come back through it. Handlers take their ids from the current rows, change the data
 * through the day-list rules inside RunDbAction, then call refreshLists and mostly EnableGrids.
 * The date also decides what is offered: planning from today on, completing on past days.
 */
#include "planning/daylist/Taglist.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/objects/SelectTour.h"
#include "planning/daylist/TaglistAdd.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/generation/TaglistProgressPanel.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/grid/RoomBesideGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "sales/delivery/LSEdit.h"
#include "shell/dialogs/DateRange.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuSonstiges.h"
#include "shell/texts/DbRtfDlg.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::Str;

constexpr int kFunctionTaglist = 15;
// On past days this right, not kFunctionTaglist, decides whether the context menus open.
constexpr int kFunctionPastDays = 16;
constexpr int kFunctionMonthPlan = 17;
constexpr int kFunctionLieferschein = 18;

// One format serves for showing the date, parsing the typed one and building the table filter. It
// has to match the input mask of EditDatum.
const QString kTaglistDateFormat = QStringLiteral("dd.MM.yyyy");

TDataModule1& Dm()
{
    return RequireDataModule();
}

// A missing, closed or empty table all count as having no rows, so handlers can read the current
// row after this one test. isEmpty is reached only on an open table.
bool HasRows(const Table* t)
{
    return t && t->isActive() && !t->isEmpty();
}

// A grid column as the window shows it.
DbGridColumn TaglistColumn(const char* field, const char* title, int width, bool readOnly = false)
{
    // Titles contain umlauts and are read as UTF-8; the field names are plain ASCII.
    DbGridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width};
    c.readOnly = readOnly;
    return c;
}

} // namespace

TF_Taglist::TF_Taglist(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Taglist"));
    setWindowTitle(QStringLiteral("Tageslisten"));
    if (AppHooks().shell.SetSplashStatus.isSet())
        AppHooks().shell.SetSplashStatus(QStringLiteral("Taglist"));
    // The grids must exist before the menus, because buildMenus connects each menu to its grid.
    buildControls();
    buildMenus();
    resize(1200, 700);
    // At the main window's left edge, directly below it.
    PlaceBelowMainForm(this, 0, 0);
    // The hook lets code outside the window refresh the enabled state of the grids. It holds a
    // pointer to this window, so the destructor has to clear it.
    DayListUi().EnableTaglistGrids = [this] { EnableGrids(); };
}

TF_Taglist::~TF_Taglist()
{
    DayListUi().EnableTaglistGrids.reset();
}

// Creates and connects the controls first, then arranges them in layouts, and finally sets
// shortcuts, tab order and the navigator's first source. The object names are set along the way.
void TF_Taglist::buildControls()
{
    TDataModule1& dm = Dm();
    auto button = [this](QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default by default, so Enter in another control could
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };

    auto* lbDatum = new QLabel(QStringLiteral("&Datum"), this);
    EditDatum = NewNamed<QLineEdit>("EditDatum", this);
    EditDatum->setInputMask(QStringLiteral("99.99.9999"));
    EditDatum->setFixedWidth(90);
    EditDatum->installEventFilter(this);
    lbDatum->setBuddy(EditDatum);
    connect(EditDatum, &QLineEdit::editingFinished, this, &TF_Taglist::dateEdited);
    btnDayUp = NewNamed<QToolButton>("btnDayUp", this);
    btnDayUp->setArrowType(Qt::UpArrow);
    btnDayUp->setToolTip(QStringLiteral("Einen Tag vor"));
    btnDayDown = NewNamed<QToolButton>("btnDayDown", this);
    btnDayDown->setArrowType(Qt::DownArrow);
    btnDayDown->setToolTip(QStringLiteral("Einen Tag zurück"));
    connect(btnDayUp, &QToolButton::clicked, this, [this] {
        stepDay(1);
        // Moving the focus to the tour grid also points the navigator at the tour days, through
        // the FocusIn branch of eventFilter.
        GridTour->setFocus();
    });
    connect(btnDayDown, &QToolButton::clicked, this, [this] {
        stepDay(-1);
        GridTour->setFocus();
    });

    DBNavigator = NewNamed<DbNavigator>("DBNavigator", this);
    DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Refresh});
    // DeleteCurrent asks its own question, so the navigator must not ask a second one.
    DBNavigator->setConfirmDelete(false);
    DBNavigator->beforeAction = [this](DbNavigator::Button b) {
        if (b == DbNavigator::Delete) {
            // Deleting goes to the grid that had the focus last, since clicking the navigator is
            // not a reason to change the target. The exception then leaves the navigator's action,
            // so its own delete does not follow.
            DeleteCurrent(navigatorGrid_);
            throw EAbort();
        }
    };
    btnPost = button(this, "btnPost", QStringLiteral("Überneh&men"));
    btnPost->setShortcut(QKeySequence(Qt::Key_F10));
    btnCancel = button(this, "btnCancel", QStringLiteral("&Abbrechen"));
    btnCancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    btnInfo = button(this, "btnInfo", QStringLiteral("&?Info?"));
    connect(btnPost, &QPushButton::clicked, this,
        [] { RunDbAction([] { Dm().TabTglTaetig->checkBrowseMode(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [] {
        RunDbAction([] {
            Table* t = Dm().TabTglTaetig;
            // Only a row being edited or inserted has something to take back.
            if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
                t->cancel();
        });
    });
    connect(btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("Tageslisten.html")); });

    GridTour = NewNamed<DbGrid>("GridTour", this);
    GridTour->setDataSource(dm.DsTglTour);
    // The tour number stays: another number could make a second tour day of a tour and date.
    GridTour->setColumns({TaglistColumn("A_TourNr", "Tour-Nr", 55, true),
        TaglistColumn("A_Pattern", "Dienst", 50), TaglistColumn("A_Bezeichnung", "Beschreibung", 200),
        TaglistColumn("A_PersNr", "PersNr", 55), TaglistColumn("A_PersName", "Mitarbeiter", 180)});
    GridObjekt = NewNamed<DbGrid>("GridObjekt", this);
    GridObjekt->setDataSource(dm.DsTglObjekt);
    GridObjekt->setReadOnly(true);
    GridObjekt->setColumns({TaglistColumn("A_ObjektNr", "Obj.-Nr.", 60, true),
        TaglistColumn("A_ObjektBez", "Objektbezeichnung", 230, true),
        TaglistColumn("A_VonUhr", "von Uhr", 60, true), TaglistColumn("A_BisUhr", "bis Uhr", 60, true)});
    GridTaetig = NewNamed<DbGrid>("GridTaetig", this);
    GridTaetig->setDataSource(dm.DsTglTaetig);
    GridTaetig->setColumns({TaglistColumn("A_TaetigNr", "Tät.-Nr.", 55, true),
        TaglistColumn("A_ServiceID", "D", 22), TaglistColumn("A_ZusatzText", "Benennung der Tätigkeit", 220),
        TaglistColumn("AStatusName", "Status", 85, true), TaglistColumn("ASourceName", "Erstellt", 85, true),
        TaglistColumn("A_Rueckstand", "R", 30), TaglistColumn("A_Param", "Zusatz", 120)});
    for (DbGrid* g : {GridTour, GridObjekt, GridTaetig}) {
        // A tour's description or an object's name takes the room the grid has beside it.
        GiveFreeRoomToCutTextsAlways(*g);
        g->setConfirmDelete(true);
        // The filter drives the focus colour and the navigator's source. The custom menu policy
        // makes the grid emit the signal that buildMenus connects to.
        g->installEventFilter(this);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    GridTour->setAutoSort(true);
    // The activities keep every column in view; the tour's texts beside them give way.
    GridTaetig->setKeepAllColumnsInView(true);
    // The letters E, A, O, V and Ü set the state of the current activity. Ctrl+Delete is tested
    // first, because every other combination with Ctrl, Alt or Meta returns further down.
    GridTaetig->onKeyDown = [this](int& key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            DeleteCurrent(GridTaetig);
            key = 0;
            return;
        }
        // Up, Down and Tab keep their value, so the user can still move through the list between
        // two state letters.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return;
        const QChar letter = key == Qt::Key_Udiaeresis ? QChar(0x00DC) : QChar(key);
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return;
        // The key is cleared before the letter is tested, so other plain keys are taken away from
        // the grid as well.
        key = 0;
        if (QStringLiteral("EAOVÜ").contains(letter))
            ChangeTaetigkeitState(letter);
    };
    GridObjekt->onKeyDown = [this](int& key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            DeleteCurrent(GridObjekt);
            key = 0;
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on to the activities, the next control in the tab order set below.
            focusNextChild();
            key = 0;
        }
    };
    GridTour->onKeyDown = [this](int& key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            DeleteCurrent(GridTour);
            key = 0;
        } else if (key == Qt::Key_Insert) {
            // Tour days come from the generation and the moves, which never double one.
            key = 0;
        }
    };
    connect(GridObjekt, &DbGrid::dblClick, this, &TF_Taglist::AddObjektToTour);
    connect(GridTaetig, &DbGrid::dblClick, this, &TF_Taglist::AddTaetigkeit);

    LbTourText = button(this, "LbTourText", QStringLiteral("Text Tagesliste"));
    LbTourText->setFlat(true);
    LbKontrollText = button(this, "LbKontrollText", QStringLiteral("Text  Kontrollbericht"));
    LbKontrollText->setFlat(true);
    RichTourText = NewNamed<DbRichEdit>("RichTourText", this);
    RichKontrollText = NewNamed<DbRichEdit>("RichKontrollText", this);
    RichTourText->bind(dm.DsTglTaetig, QStringLiteral("A_TourText"));
    RichKontrollText->bind(dm.DsTglTaetig, QStringLiteral("A_KontrollText"));
    // The two texts are only shown here. Changing them goes through editText, which opens an
    // editor over the view.
    for (DbRichEdit* r : {RichTourText, RichKontrollText}) {
        r->setDataReadOnly(true);
        r->setReadOnly(true);
    }
    connect(LbTourText, &QPushButton::clicked, this, [this] { editText(RichTourText); });
    connect(LbKontrollText, &QPushButton::clicked, this, [this] { editText(RichKontrollText); });

    btnErzeugen = button(this, "btnErzeugen", QStringLiteral("Er&zeugen"));
    btnDruck = button(this, "btnDruck", QStringLiteral("Dr&uck"));
    btnVorschau = button(this, "btnVorschau", QStringLiteral("Vorsc&hau"));
    btnLiefersch = button(this, "btnLiefersch", QStringLiteral("&Liefersch"));
    btnUebersicht = button(this, "btnUebersicht", QStringLiteral("Übersicht"));
    auto* termine = NewNamed<QGroupBox>("GroupTermine", QStringLiteral("Termine"), this);
    btnTermAnsehen = button(termine, "btnTermAnsehen", QStringLiteral("Ansehen"));
    btnTermVorschau = button(termine, "btnTermVorschau", QStringLiteral("Vorschau"));
    btnTermDrucken = button(termine, "btnTermDrucken", QStringLiteral("Drucken"));
    connect(btnErzeugen, &QPushButton::clicked, this, [this] {
        if (!AppHooks().planning.StartTaglistGeneration.isSet()) {
            ShowErrorBox(QStringLiteral("Funktion nicht verfügbar: StartTaglistGeneration"));
            return;
        }
        AppHooks().planning.StartTaglistGeneration(this, date_);
        // The run may have created tour days for a date that had none, so the lists are read again
        // and the lower grids are enabled if there is now something to show.
        RunDbAction([this] { refreshLists(); });
        EnableGrids();
    });
    connect(btnDruck, &QPushButton::clicked, this, [this] { sbtnPrintClick(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { sbtnPrintClick(true); });
    connect(btnLiefersch, &QPushButton::clicked, this, &TF_Taglist::EditLieferscheinClick);
    connect(btnUebersicht, &QPushButton::clicked, this, &TF_Taglist::ShowUebersicht);
    connect(btnTermAnsehen, &QPushButton::clicked, this, &TF_Taglist::ShowTerminList);
    connect(btnTermVorschau, &QPushButton::clicked, this, [this] { PrintTerminSheets(true); });
    connect(btnTermDrucken, &QPushButton::clicked, this, [this] { PrintTerminSheets(false); });

    auto* top = new QHBoxLayout;
    top->addWidget(lbDatum);
    top->addWidget(EditDatum);
    auto* updown = new QVBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(btnDayUp);
    updown->addWidget(btnDayDown);
    top->addLayout(updown);
    top->addSpacing(12);
    top->addWidget(DBNavigator);
    top->addWidget(btnPost);
    top->addWidget(btnCancel);
    top->addStretch(1);
    top->addWidget(btnInfo);

    auto* texts = new QVBoxLayout;
    texts->addWidget(LbTourText);
    texts->addWidget(RichTourText, 1);
    texts->addWidget(LbKontrollText);
    texts->addWidget(RichKontrollText, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(GridTaetig, 5);
    lower->addLayout(texts, 2);
    // Right of the tour days stays the room where a run's progress panel stands, as far as the
    // tour days' columns leave it.
    auto* tourRow = new QHBoxLayout;
    tourRow->addWidget(GridTour, 1);
    KeepRoomBesideGrid(*GridTour, *tourRow, TF_TaglistProgress::roomBesideTourGrid());
    auto* grids = new QVBoxLayout;
    grids->addLayout(tourRow, 2);
    grids->addWidget(GridObjekt, 2);
    grids->addLayout(lower, 3);

    auto* termLayout = new QVBoxLayout(termine);
    for (QPushButton* b : {btnTermAnsehen, btnTermVorschau, btnTermDrucken})
        termLayout->addWidget(b);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {btnErzeugen, btnDruck, btnVorschau, btnLiefersch, btnUebersicht})
        right->addWidget(b);
    right->addWidget(termine);
    right->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(grids, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    auto* dayUp = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this);
    // Up means one day forward and Down one day back, here as with the arrow buttons and the keys
    // in the date field.
    connect(dayUp, &QShortcut::activated, this, [this] { stepDay(1); });
    auto* dayDown = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), this);
    connect(dayDown, &QShortcut::activated, this, [this] { stepDay(-1); });
    auto* calendar = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_K), this);
    connect(calendar, &QShortcut::activated, this, [this] {
        TDateTime d = DateValueFromDate(date_);
        // PickDate changes d only as a choice of the user; when it returns false the shown date
        // stays.
        if (PickDate(d, 40, 40))
            SetCurrentDate(DateFromDateValue(d));
    });
    setTabOrder(EditDatum, GridTour);
    setTabOrder(GridTour, GridObjekt);
    setTabOrder(GridObjekt, GridTaetig);
    // Gives the navigator a source and navigatorGrid_ a value before any grid has had the focus.
    bindNavigator(GridTour);
}

// Builds the three context menus and ties their entries to the same handlers the keys use. Which
// entries are enabled is decided later, in UpdateMenus, each time a menu is requested.
void TF_Taglist::buildMenus()
{
    auto action = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MenuTour = CreateNamedMenu(this, "MenuTour");
    AlleTourenErledigen = action(MenuTour, "AlleTourenErledigen", QStringLiteral("Alle Touren erledigen"));
    TourOffeneErledigt
        = action(MenuTour, "TourOffeneErledigt", QStringLiteral("Alle offenen Positionen erledigt setzen"));
    AlleTourenBisDatum
        = action(MenuTour, "AlleTourenBisDatum", QStringLiteral("Alle Touren bis Datum erledigen"));
    OffenlisteAlleTouren = action(MenuTour, "OffenlisteAlleTouren", QStringLiteral("Offenliste alle Touren"));
    MenuTour->addSeparator();
    // The entry has no handler: choosing it just closes the menu. The other cancel entries work
    // the same way.
    action(MenuTour, "TourAbbrechen", QStringLiteral("&Abbrechen"));
    connect(AlleTourenErledigen, &QAction::triggered, this, &TF_Taglist::SetAllToursDone);
    // The argument true covers the whole tour day; the object menu passes false and covers only
    // the current object.
    connect(TourOffeneErledigt, &QAction::triggered, this, [this] { SetObjektTaetigkeitenDone(true); });
    connect(AlleTourenBisDatum, &QAction::triggered, this, &TF_Taglist::SetAllToursDoneUntil);
    connect(OffenlisteAlleTouren, &QAction::triggered, this, &TF_Taglist::ShowOpenlist);

    MenuObjekt = CreateNamedMenu(this, "MenuObjekt");
    ObjektOffeneErledigt = action(
        MenuObjekt, "ObjektOffeneErledigt", QStringLiteral("Alle offenen Positionen erledigt setzen"));
    ObjektHinzufuegen = action(MenuObjekt, "ObjektHinzufuegen", QStringLiteral("Objekt hinzufügen"));
    MenuObjektVerlegen = MenuObjekt->addMenu(QStringLiteral("Objekt verlegen"));
    MenuObjektVerlegen->setObjectName(QStringLiteral("MenuObjektVerlegen"));
    VerlegenGleichesDatum
        = action(MenuObjektVerlegen, "VerlegenGleichesDatum", QStringLiteral("Gleiches Datum"));
    VerlegenAnderesDatum
        = action(MenuObjektVerlegen, "VerlegenAnderesDatum", QStringLiteral("Anderes Datum"));
    action(MenuObjektVerlegen, "VerlegenAbbrechen", QStringLiteral("Abbrechen"));
    MenuObjekt->addSeparator();
    action(MenuObjekt, "ObjektAbbrechen", QStringLiteral("Abbrechen"));
    connect(ObjektOffeneErledigt, &QAction::triggered, this, [this] { SetObjektTaetigkeitenDone(false); });
    connect(ObjektHinzufuegen, &QAction::triggered, this, &TF_Taglist::AddObjektToTour);
    connect(VerlegenGleichesDatum, &QAction::triggered, this, [this] { MoveObjekt(true); });
    connect(VerlegenAnderesDatum, &QAction::triggered, this, [this] { MoveObjekt(false); });

    MenuTaetig = CreateNamedMenu(this, "MenuTaetig");
    TaetigkeitHinzufuegen
        = action(MenuTaetig, "TaetigkeitHinzufuegen", QStringLiteral("Tätigkeit hinzufügen"));
    FormularZuweisen = action(MenuTaetig, "FormularZuweisen", QStringLiteral("Formular zuweisen/bearbeiten"));
    MenuTaetig->addSeparator();
    ErledigtSetzen = action(MenuTaetig, "ErledigtSetzen", QStringLiteral("Erledigt setzen"));
    UebertragenFolgetour
        = action(MenuTaetig, "UebertragenFolgetour", QStringLiteral("Übertragen auf Folgetour"));
    VerlegenAndereTour = action(MenuTaetig, "VerlegenAndereTour", QStringLiteral("Verlegen in andere Tour"));
    Auslassen = action(MenuTaetig, "Auslassen", QStringLiteral("Auslassen"));
    OffenSetzen = action(MenuTaetig, "OffenSetzen", QStringLiteral("Offen setzen"));
    MenuTaetig->addSeparator();
    action(MenuTaetig, "TaetigAbbruch", QStringLiteral("Abbruch"));
    connect(TaetigkeitHinzufuegen, &QAction::triggered, this, &TF_Taglist::AddTaetigkeit);
    connect(FormularZuweisen, &QAction::triggered, this, &TF_Taglist::FormularZuweisenClick);
    // The menu passes the same letters as the keyboard, so both ways run through one set of checks
    // in ChangeTaetigkeitState.
    connect(ErledigtSetzen, &QAction::triggered, this, [this] { ChangeTaetigkeitState(QLatin1Char('E')); });
    connect(
        UebertragenFolgetour, &QAction::triggered, this, [this] { ChangeTaetigkeitState(QChar(0x00DC)); });
    connect(
        VerlegenAndereTour, &QAction::triggered, this, [this] { ChangeTaetigkeitState(QLatin1Char('V')); });
    connect(Auslassen, &QAction::triggered, this, [this] { ChangeTaetigkeitState(QLatin1Char('A')); });
    connect(OffenSetzen, &QAction::triggered, this, [this] { ChangeTaetigkeitState(QLatin1Char('O')); });

    const struct {
        DbGrid* grid;
        QMenu* menu;
    } popups[] = {{GridTour, MenuTour}, {GridObjekt, MenuObjekt}, {GridTaetig, MenuTaetig}};
    for (const auto& p : popups) {
        // The pointers are copied out because the lambda outlives the local array.
        QMenu* menu = p.menu;
        DbGrid* grid = p.grid;
        connect(grid, &QWidget::customContextMenuRequested, this, [this, menu, grid](const QPoint& pos) {
            // The entries depend on the current row and date, so they are worked out just before
            // the menu opens. A menu that applyRights has disabled as a whole is not shown.
            UpdateMenus();
            if (!menu->isEnabled())
                return;
            menu->exec(grid->viewport()->mapToGlobal(pos));
        });
    }
}

int TF_Taglist::currentTourNr() const
{
    return Int(Dm().TabTglTour, "A_TourNr");
}

QDate TF_Taglist::tourDayDate() const
{
    const QDate d = Date(Dm().TabTglTour, "A_Date");
    // Without a valid date in the current row the callers work with today.
    return d.isValid() ? d : QDate::currentDate();
}

// Shows another date; an invalid one is ignored and the window stays as it is. It works on an open
// table as well as a closed one, which is why handlers that closed the tour table call it to
// reopen.
void TF_Taglist::SetCurrentDate(const QDate& date)
{
    if (!date.isValid())
        return;
    date_ = date;
    // Today already counts as a planning day. This has to be set before applyRights, which reads
    // it.
    planningDay_ = date >= QDate::currentDate();
    EditDatum->setText(date.toString(kTaglistDateFormat));
    applyRights();
    RunDbAction([&] {
        Table* tours = Dm().TabTglTour;
        // The filter is set before the table is opened, so a closed table opens with only the days
        // of this date.
        tours->setFilter(QStringLiteral("A_Date=") + date.toString(kTaglistDateFormat));
        tours->setFiltered(true);
        if (!tours->isActive())
            tours->open();
        tours->first();
    });
    EnableGrids();
}

void TF_Taglist::applyRights()
{
    canChange_ = CanChange(kFunctionTaglist);
    // A user may have the right for planning days and not for past ones, or the reverse, so this
    // has to be worked out again at each change of date.
    const bool menus = planningDay_ ? canChange_ : CanChange(kFunctionPastDays);
    for (QMenu* m : {MenuTour, MenuObjekt, MenuTaetig})
        m->setEnabled(menus);
    // The object grid is missing here because buildControls made it read-only for everybody.
    for (DbGrid* g : {GridTour, GridTaetig})
        g->setReadOnly(!canChange_);
    LbTourText->setEnabled(canChange_);
    LbKontrollText->setEnabled(canChange_);
    DBNavigator->button(DbNavigator::Delete)->setVisible(CanDelete(kFunctionTaglist));
    btnErzeugen->setVisible(CanCreate(kFunctionTaglist));
    btnDruck->setVisible(CanPrint(kFunctionTaglist));
    btnLiefersch->setVisible(CanView(kFunctionLieferschein));
    btnUebersicht->setVisible(CanView(kFunctionMonthPlan));
}

// The lower two grids are usable only when all three tables are open and the date has at least one
// tour day. The tour grid itself is left alone, so it stays reachable on an empty date.
void TF_Taglist::EnableGrids()
{
    TDataModule1& dm = Dm();
    const bool open = dm.TabTglTour->isActive() && dm.TabTglObjekt->isActive() && dm.TabTglTaetig->isActive();
    const bool on = open && !dm.TabTglTour->isEmpty();
    GridObjekt->setEnabled(on);
    GridTaetig->setEnabled(on);
}

// Enables the entries for the current row. Example: on a past day with a done activity,
// "Auslassen" and "Offen setzen" are on, while "Erledigt setzen" and both ways of moving are off.
void TF_Taglist::UpdateMenus()
{
    TDataModule1& dm = Dm();
    const bool past = !planningDay_;
    // A row still being inserted does not count as an activity, since there is no stored row whose
    // state could change.
    const bool hasActivity = HasRows(dm.TabTglTaetig) && dm.TabTglTaetig->state() != dsInsert;
    // The value -1 stands for no activity; the tests below check hasActivity as well.
    const int state = hasActivity ? Int(dm.TabTglTaetig, "A_State") : -1;
    const bool pastDone = past && CanView(kFunctionPastDays);
    AlleTourenErledigen->setEnabled(pastDone);
    TourOffeneErledigt->setEnabled(pastDone);
    ObjektOffeneErledigt->setEnabled(pastDone);
    ObjektHinzufuegen->setEnabled(planningDay_ && HasRows(dm.TabTglTour));
    MenuObjektVerlegen->setEnabled(planningDay_ && HasRows(dm.TabTglObjekt));
    TaetigkeitHinzufuegen->setEnabled(planningDay_ && HasRows(dm.TabTglObjekt));
    ErledigtSetzen->setEnabled(past && hasActivity && state != kTglDone);
    Auslassen->setEnabled(past && hasActivity && state != kTglSkipped);
    OffenSetzen->setEnabled(past && hasActivity && state != kTglOpen);
    // Moving is offered on past and planning days alike, but only for an open activity, as
    // ChangeTaetigkeitState requires.
    UebertragenFolgetour->setEnabled(hasActivity && state == kTglOpen);
    VerlegenAndereTour->setEnabled(hasActivity && state == kTglOpen);
    // Stays false when there is no activity or the lookup fails, so the entry is then disabled.
    bool hasFunction = false;
    if (hasActivity)
        RunDbAction([&] {
            hasFunction = HasTglFunction(tourDayDate(), currentTourNr(), Int(dm.TabTglTaetig, "A_ObjNr"),
                Int(dm.TabTglTaetig, "A_TaetigNr"));
        });
    FormularZuweisen->setEnabled(hasFunction);
}

void TF_Taglist::stepDay(int days)
{
    // The step starts from the date shown last, not from half-typed text in the date field, which
    // SetCurrentDate overwrites.
    SetCurrentDate(date_.addDays(days));
}

void TF_Taglist::dateEdited()
{
    const QDate typed = QDate::fromString(EditDatum->text(), kTaglistDateFormat);
    // An impossible date such as 31.02.2025 fits the input mask but does not parse; the field then
    // goes back to the shown date.
    if (!typed.isValid()) {
        EditDatum->setText(date_.toString(kTaglistDateFormat));
        return;
    }
    // The signal also comes when the field just loses the focus. Without this test that would
    // reload the lists and put the tour table back on its first row.
    if (typed != date_)
        SetCurrentDate(typed);
}

void TF_Taglist::refreshLists()
{
    TDataModule1& dm = Dm();
    // Goes from the tour days down to the activities and leaves closed tables closed.
    for (Table* t : {dm.TabTglTour, dm.TabTglObjekt, dm.TabTglTaetig})
        if (t->isActive())
            t->refresh();
}

// Keeps the navigator's source and the target of its Delete button in step; changing one without
// the other would delete in a different grid from the one being browsed.
void TF_Taglist::bindNavigator(DbGrid* grid)
{
    navigatorGrid_ = grid;
    TDataModule1& dm = Dm();
    DataSource* source = grid == GridTaetig ? dm.DsTglTaetig
        : grid == GridObjekt                ? dm.DsTglObjekt
                                            : dm.DsTglTour;
    DBNavigator->setDataSource(source);
    // Only activities can be inserted with the navigator. Objects come in through AddObjektToTour.
    DBNavigator->button(DbNavigator::Insert)->setEnabled(grid == GridTaetig);
    DBNavigator->button(DbNavigator::Insert)->setVisible(grid == GridTaetig);
}

// Handles the date field and the three grids. Only the date field's arrow keys and double click
// are consumed here; focus events go on to the base class, so the controls still get them.
bool TF_Taglist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditDatum) {
        if (event->type() == QEvent::FocusIn) {
            EditDatum->setStyleSheet(QStringLiteral("background: palette(tool-tip-base);"));
            // While the date is being typed the navigator is off; it comes back when the field
            // loses the focus.
            DBNavigator->setEnabled(false);
        } else if (event->type() == QEvent::FocusOut) {
            EditDatum->setStyleSheet(QString());
            DBNavigator->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                stepDay(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            TDateTime d = DateValueFromDate(date_);
            if (PickDate(d, 40, 40))
                SetCurrentDate(DateFromDateValue(d));
            // Also consumed when the calendar is cancelled, so the field does not select text as
            // on a normal double click.
            return true;
        }
    }
    for (DbGrid* g : {GridTour, GridObjekt, GridTaetig}) {
        if (watched != g)
            continue;
        if (event->type() == QEvent::FocusIn) {
            g->setColor(palette().color(QPalette::ToolTipBase));
            bindNavigator(g);
            // Index 3 is the status column, counted from 0. It is read-only, so the state letters
            // do not land in a cell being edited.
            if (g == GridTaetig)
                g->setSelectedIndex(3);
        } else if (event->type() == QEvent::FocusOut) {
            g->setColor(palette().color(QPalette::Base));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Taglist::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control has used go to QDialog, so Escape still closes the window by way of
    // done.
    QDialog::keyPressEvent(event);
}

void TF_Taglist::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Automatic refreshing is off while this window is active and on again as soon as another
    // window is, including dialogs opened from here.
    if (isActiveWindow()) {
        DisableAutoRefresh();
        RunDbAction([] {
            Table* tours = Dm().TabTglTour;
            // The tour table is shared, so its order is put back when the window becomes active;
            // the comparison spares setting an index that is already in use.
            if (tours->isActive() && tours->indexName() != QLatin1String("I_DateTour"))
                tours->setIndexName(QStringLiteral("I_DateTour"));
        });
        EnableGrids();
    } else {
        EnableAutoRefresh();
    }
}

// Accepting, rejecting and closing the window all end here, so the reminder and the restart of
// automatic refreshing are not missed on any of these ways.
void TF_Taglist::done(int result)
{
    if (closeReminder_)
        ShowNoticeBox(QStringLiteral("Denken Sie bitte daran, erledigte Tageslisten in die\r"
                                     "Kontrollberichtsdatei zu überstellen (\"->Berichte -> Erzeugen\")."));
    // Cleared after the notice, so one batch of changes leads to one reminder.
    closeReminder_ = false;
    EnableAutoRefresh();
    QDialog::done(result);
}

// Serves both texts: the field to edit is taken from the view's own binding. Without the right to
// change, or without an activity, it does nothing.
void TF_Taglist::editText(DbRichEdit* view)
{
    Table* t = Dm().TabTglTaetig;
    if (!canChange_ || !HasRows(t))
        return;
    savedControl_ = QApplication::focusWidget();
    EditDbRichTextOver(this, view, t->fieldByName(view->dataField()));
    // No control may have had the focus before the editor opened, hence the test.
    if (savedControl_)
        savedControl_->setFocus();
}

// ---- Objects and activities ----

void TF_Taglist::AddObjektToTour()
{
    TDataModule1& dm = Dm();
    if (!canChange_ || !planningDay_ || !HasRows(dm.TabTglTour))
        return;
    // Being static, the sort field outlasts the call and the window, so the next selection can
    // start with it.
    static QString sortField;
    // A cancelled selection becomes 0 and ends the method like an invalid number.
    const int objektNr = SelectObjekt(0, 400, x() + 40, y() + 40, sortField).value_or(0);
    if (objektNr <= 0)
        return;
    RunDbAction([&] {
        const int tourId = Int(dm.TabTglTour, "A_TourID");
        if (AddTglObjekt(currentTourNr(), tourId, objektNr) == TglAddResult::AlreadyThere) {
            ShowErrorBox(QStringLiteral("Dieses Objekt ist bereits in der Tour enthalten!"));
            return;
        }
        // The lists have to be read again before the new object can be found and made the current
        // row.
        refreshLists();
        dm.TabTglObjekt->locate(QStringLiteral("A_ObjektNr"), objektNr);
    });
}

void TF_Taglist::AddTaetigkeit()
{
    TDataModule1& dm = Dm();
    if (!canChange_ || !planningDay_ || !HasRows(dm.TabTglObjekt))
        return;
    const int taetigNr = SelectTaetigNr(0, 400, x(), y(), QString(), QString()).value_or(0);
    if (taetigNr <= 0)
        return;
    RunDbAction([&] {
        // Tour day and object come from the current rows, so they are read before refreshLists can
        // move the position.
        const int tourId = Int(dm.TabTglTour, "A_TourID");
        const int objektNr = Int(dm.TabTglObjekt, "A_ObjektNr");
        if (AddTglTaetigkeit(tourId, objektNr, taetigNr) == TglAddResult::AlreadyThere) {
            ShowErrorBox(QStringLiteral("Diese Tätigkeit ist bereits in der Tagesliste enthalten!"));
            return;
        }
        refreshLists();
        dm.TabTglTaetig->locate(QStringLiteral("A_TaetigNr"), taetigNr);
    });
}

// Lets the user change the proposed date and returns false on cancel, leaving the date untouched.
// The weekday must stay the same: for a proposed Wednesday 14 May 2025, the 15th brings the error
// and the calendar again, while the 21st is accepted.
bool TF_Taglist::confirmMoveDate(QDate& date)
{
    // Without the calendar window the proposed date stands.
    if (!IsVerlegenMitKalender() || !F_Kalender)
        return true;
    for (;;) {
        // Each round starts from the proposed date again, not from the rejected one.
        TDateTime chosen = DateValueFromDate(date);
        if (!PickDate(chosen, 122, 128))
            return false;
        const QDate picked = DateFromDateValue(chosen);
        if (picked.dayOfWeek() == date.dayOfWeek()) {
            date = picked;
            return true;
        }
        ShowErrorBox(QStringLiteral("Zum gewünschten Datum ist die Tour nicht verfügbar!"));
    }
}

// Single entry for state changes by key and by menu. newState stays equal to oldState when nothing
// was done, for example after a cancelled calendar, and the method then stops without writing or
// refreshing.
void TF_Taglist::ChangeTaetigkeitState(QChar key)
{
    TDataModule1& dm = Dm();
    Table* t = dm.TabTglTaetig;
    if (!canChange_ || !HasRows(t))
        return;
    RunDbAction([&] {
        // A pending edit is settled first, so the id and state read below belong to a stored row.
        t->checkBrowseMode();
        const int toTId = Int(t, "A_TOTID");
        const int oldState = Int(t, "A_State");
        const int tourNr = currentTourNr();
        const QDate date = tourDayDate();
        int newState = oldState;
        bool moveDown = false;
        switch (key.unicode()) {
        case 'A':
            newState = kTglSkipped;
            moveDown = true;
            break;
        case 'E':
            newState = kTglDone;
            moveDown = true;
            break;
        case 'O':
            newState = kTglOpen;
            moveDown = true;
            break;
        case 'V': {
            // Only an open activity moves; a done one would come back open.
            if (oldState != kTglOpen)
                return;
            const int tour = SelectTour(tourNr, x() + 40, y() + 240, QStringLiteral("Neue Tour auswählen"));
            if (tour < 0)
                return;
            QDate d = NextTourDateAfter(tour, date);
            // The conditions run from left to right, so the move happens only for a confirmed date
            // and a target other than the present tour and date. A result of 0 means nothing was
            // moved, and the state stays.
            if (confirmMoveDate(d) && (tour != tourNr || d != date) && MoveTaetigkeitTo(toTId, tour, d) != 0)
                newState = kTglMoved;
            break;
        }
        case 0x00DC: {
            // Unlike "V", this keeps the tour and changes only the date, so no tour is selected.
            if (oldState != kTglOpen)
                return;
            QDate d = NextTourDateAfter(tourNr, date);
            if (confirmMoveDate(d) && MoveTaetigkeitTo(toTId, tourNr, d) != 0)
                newState = kTglTransferred;
            break;
        }
        default:
            return;
        }
        if (newState == oldState)
            return;
        // For these two states MoveTaetigkeitTo has already done the writing, and only the lists
        // need reading again. The other states are written here.
        if (newState == kTglMoved || newState == kTglTransferred) {
            refreshLists();
        } else {
            SetTaetigkeitState(toTId, newState);
            refreshLists();
            // Going on to the next row lets the user work down the list with one letter for each
            // activity.
            if (moveDown)
                t->next();
        }
        // The reminder is about completed day lists, so changes to today or later do not set it.
        if (date < QDate::currentDate())
            closeReminder_ = true;
    });
    EnableGrids();
}

void TF_Taglist::MoveObjekt(bool sameDate)
{
    TDataModule1& dm = Dm();
    if (!canChange_ || !HasRows(dm.TabTglObjekt))
        return;
    const QDate from = tourDayDate();
    QDate target = from;
    if (!sameDate) {
        // The calendar opens on the day after the tour day. Today is accepted as a target, an
        // earlier date is not.
        TDateTime d = DateValueFromDate(from.addDays(1));
        if (!PickDate(d, 40, 40))
            return;
        target = DateFromDateValue(d);
        if (target < QDate::currentDate()) {
            ShowErrorBox(QStringLiteral("Das gewünschte Datum ist bereits abgelaufen!"));
            return;
        }
    }
    const int tourNr = currentTourNr();
    // The current tour number is passed only when the date stays. On another date the same tour is
    // a possible target, so 0 is passed.
    const int tour = SelectOtherTour(sameDate ? tourNr : 0, WeekdayMonFirst(DateValueFromDate(target)),
        x() + 40, y() + 40, QStringLiteral("Neue Tour auswählen"));
    if (tour < 0)
        return;
    RunDbAction([&] {
        // Starting with SameTour sends an unchanged target straight to the error box without
        // calling the rule. This happens when the user asks for another date but picks the old one
        // and the same tour.
        MoveObjektResult result = MoveObjektResult::SameTour;
        // The :: calls the day-list rule of the same name, which the member function would
        // otherwise hide.
        if (!(tour == tourNr && target == from))
            result = ::MoveObjekt(
                Int(dm.TabTglTour, "A_TourID"), Int(dm.TabTglObjekt, "A_ObjektNr"), tour, target);
        if (result == MoveObjektResult::SameTour) {
            ShowErrorBox(QStringLiteral("Quell- und Zieltour sind identisch!"));
            return;
        }
        refreshLists();
    });
    EnableGrids();
}

void TF_Taglist::SetObjektTaetigkeitenDone(bool wholeTour)
{
    TDataModule1& dm = Dm();
    if (!HasRows(dm.TabTglTour))
        return;
    RunDbAction([&] {
        const int tourId = Int(dm.TabTglTour, "A_TourID");
        // For the whole tour the object rows do not matter; the other branch needs a current
        // object and does nothing without one.
        if (wholeTour)
            SetTourDayDone(tourId);
        else if (HasRows(dm.TabTglObjekt))
            ::SetObjektTaetigkeitenDone(tourId, Int(dm.TabTglObjekt, "A_ObjektNr"));
        refreshLists();
    });
    closeReminder_ = true;
}

// Works by the shown date and not by the current row, so it needs no row to be selected.
void TF_Taglist::SetAllToursDone()
{
    RunDbAction([&] {
        ::SetAllToursDone(date_);
        refreshLists();
    });
    closeReminder_ = true;
}

// Completes everything up to a date the user confirms. The dialog proposes 30 days ago and shows
// the first date with entries, or today when there is none or the lookup fails.
void TF_Taglist::SetAllToursDoneUntil()
{
    const QDate today = QDate::currentDate();
    QDate first = today;
    QDate latest;
    RunDbAction([&] {
        if (!GetTaglistDateSpan(first, latest))
            first = today;
    });
    TDateTime cutValue = DateValueFromDate(today.addDays(-30));
    if (!AskGrenzdatum(cutValue, x() + 200, y() + 200, DateValueFromDate(first),
            QStringLiteral("Unbearbeitete Tätigkeiten erledigt setzen bis"),
            QStringLiteral("Einträge sind vorhanden ab")))
        return;
    // The last two days before today's date are protected: with today 20 May, an entered 19 May
    // becomes 18 May, and so does any later date.
    const QDate cut = std::min(DateFromDateValue(cutValue), today.addDays(-2));
    const QDate shown = date_;
    const int tourId = Int(Dm().TabTglTour, "A_TourID");
    // The window comes back to a consistent date also when a day fails.
    struct Restore {
        TF_Taglist* w;
        QDate back;
        int tourId;
        ~Restore()
        {
            // Being a destructor, this also runs when the action below is left by an exception.
            // The tour is found again only if the restored date is the one it belongs to.
            w->SetCurrentDate(back);
            RunDbAction([this] { Dm().TabTglTour->locate(QStringLiteral("A_TourID"), tourId); });
        }
    } restore{this, shown > cut ? shown : cut.addDays(1), tourId};
    // The callback lets Qt handle waiting events as the work goes on, so the window keeps painting
    // during a long run.
    RunDbAction([&] {
        ::SetAllToursDoneUntil(first, cut, today, [](const QDate&) { QApplication::processEvents(); });
    });
    closeReminder_ = true;
}

void TF_Taglist::ShowOpenlist()
{
    // Tested before the table is closed, so a missing function leaves the window as it was.
    if (!AppHooks().planning.ShowOpenlistForm.isSet()) {
        ShowErrorBox(QStringLiteral("Funktion nicht verfügbar: ShowOpenlistForm"));
        return;
    }
    TDataModule1& dm = Dm();
    RunDbAction([&] {
        // The shared table is handed over without the date filter and closed. Reopen sets the
        // filter and opens it again when the method ends, also through an exception.
        dm.TabTglTour->setFiltered(false);
        dm.TabTglTour->close();
    });
    struct Reopen {
        TF_Taglist* w;
        ~Reopen() { w->SetCurrentDate(w->currentDate()); }
    } reopen{this};
    AppHooks().planning.ShowOpenlistForm();
}

void TF_Taglist::EditLieferscheinClick()
{
    TDataModule1& dm = Dm();
    if (!HasRows(dm.TabTglTour)) {
        ShowErrorBox(QStringLiteral("Für diesen Tag ist keine Tagesliste vorhanden!"));
        return;
    }
    if (!HasRows(dm.TabTglObjekt))
        return;
    // Object and row id are taken before the editor opens, so the result is stored for this object
    // even if the current row changes meanwhile.
    const int objektNr = Int(dm.TabTglObjekt, "A_ObjektNr");
    const int toId = Int(dm.TabTglObjekt, "A_TOID");
    QString nr;
    RunDbAction([&] {
        // The delivery note is searched in three steps: the object's own id, then that of the
        // current activity, then an open note of the object. If all fail, the number stays empty.
        int lsId = Int(dm.TabTglObjekt, "A_LsID");
        if (lsId == 0 && HasRows(dm.TabTglTaetig))
            lsId = Int(dm.TabTglTaetig, "A_LsID");
        if (lsId != 0)
            dm.GetOpenLieferscheinNr(lsId, nr);
        if (nr.isEmpty())
            dm.FindOpenLieferschein(objektNr, 1, nr);
    });
    const int id = EditLieferschein(nr, objektNr, true, 1, toId);
    RunDbAction([&] {
        if (id != 0) {
            // A table of its own finds the row by its id, so the write does not depend on where
            // the grid stands. With an id of 0 nothing is stored.
            Table row(kTuloDB, kTglObjDB);
            if (OpenFirstStoredRow(row, {QStringLiteral("A_TOID")}, {toId})) {
                row.edit();
                RowValue::Set(row, "A_LsID", id);
                row.post();
            }
        }
        refreshLists();
    });
}

void TF_Taglist::ShowUebersicht()
{
    if (!AppHooks().planning.ShowMonTourForm.isSet()) {
        ShowErrorBox(QStringLiteral("Funktion nicht verfügbar: ShowMonTourForm"));
        return;
    }
    RunDbAction([] { Dm().TabTglTour->close(); });
    struct Reopen {
        // SetCurrentDate sets the filter anew and opens the table, so closing it is enough here.
        TF_Taglist* w;
        ~Reopen() { w->SetCurrentDate(w->currentDate()); }
    } reopen{this};
    AppHooks().planning.ShowMonTourForm(date_);
}

// Deletes the current row of the given grid for the navigator and for Ctrl+Delete. The right is
// checked here as well, because the key works even when the navigator's button is hidden.
void TF_Taglist::DeleteCurrent(DbGrid* grid)
{
    TDataModule1& dm = Dm();
    if (!grid || !CanDelete(kFunctionTaglist))
        return;
    Table* t = grid == GridTaetig ? dm.TabTglTaetig : grid == GridObjekt ? dm.TabTglObjekt : dm.TabTglTour;
    if (!HasRows(t))
        return;
    // A row that is not stored yet is just dropped, without a question.
    if (t->state() == dsInsert) {
        RunDbAction([t] { t->cancel(); });
        return;
    }
    const QString question = grid == GridTaetig
        ? QStringLiteral("Tätigkeit löschen? Ein leeres Objekt und eine leere Tour werden mitgelöscht.")
        : grid == GridObjekt ? QStringLiteral("Objekt mit seinen erzeugten Tätigkeiten löschen?")
                             : QStringLiteral("Tour mit ihren Objekten und erzeugten Tätigkeiten löschen?");
    if (!AskYesNo(question))
        return;
    RunDbAction([&] {
        if (grid == GridTaetig) {
            // The id is read first, since cancelling can change the row the table stands on. The
            // cascade then works by id and also removes an object or tour left empty.
            const int toTId = Int(t, "A_TOTID");
            t->cancel();
            DeleteTaetigkeitCascade(toTId);
            refreshLists();
        } else {
            try {
                t->deleteRecord();
            } catch (const EAbort&) {
                // Rows that are not generated stay; the rules keep them.
            }
            // Read again after an abort too, so the grid shows what was kept.
            refreshLists();
        }
    });
    EnableGrids();
}

// Runs the window modally, starting with today. The tour table is shared with the rest of the
// program, so afterwards it is closed and its date filter switched off.
void ShowTaglistForm()
{
    TF_Taglist form(FindMainForm());
    form.SetCurrentDate(QDate::currentDate());
    form.exec();
    RunDbAction([] {
        Table* tours = Dm().TabTglTour;
        tours->close();
        tours->setFiltered(false);
    });
}
