/*
 * Runs the window for the objects: a main grid over TabObjekt and tab pages with their detail
 * tables. The base window gets its settings from ObjektSpec, and the constructor then adds look-up
 * tables, pages, side buttons and signal wiring. Showing the window opens the detail tables and
 * hiding it closes them. served_ names the data source that the navigator and the post and cancel
 * actions work on; detailEntered and detailExited switch it with the focus and pause the automatic
 * refresh meanwhile. Address copying from customer, object or address list runs through
 * copyAddressInto.
 */
#include "masterdata/objects/Objekt.h"

#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/rules/DataModuleRulesReference.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesNumberChange.h"
#include "core/rules/RulesObjekt.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "masterdata/partners/AdressRec.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/dialogs/Kalender.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// A QPointer turns null by itself when the window is destroyed, which the rule hooks set in the
// constructor rely on.
QPointer<TF_Objekt> F_Objekt;

namespace
{

// Function numbers for the rights queries in applyRights: 10 governs the window itself, the others
// single tabs or the document button.
constexpr TRightFunction kObjektRight = 10;
constexpr TRightFunction kOpenItemsRight = 12;
constexpr TRightFunction kBillingRight = 11;
constexpr TRightFunction kObjDokuRight = 13;

const QColor kObjektInfoBack(0xFF, 0xFF, 0xE1);

// Called while the base class is being constructed, so DataModule1 must already exist and no
// member of the window may be used here.
MasterDataSpec ObjektSpec()
{
    MasterDataSpec s = MasterDataSpec::Of(
        {"F_Objekt", "Objekte", kObjektRight, 15000, "objekte.html", "VRPlan03.ini", "Objekt", "GridObjekt"});
    s.setSortLabel("lbSort", "O_Nr");
    s.numberField = QStringLiteral("O_Nr");
    // The carriage returns are the line breaks of the message text.
    s.numberQuestion = QStringLiteral(
        "ACHTUNG!!!! Sie sind im Begriff, die Objektnummer zu ändern!\rBeachten Sie bitte, dass durch die "
        "Änderung der Bezug\rzu erledigten (abgelegten) Rechnungen und offenen Posten\rverloren geht sowie "
        "der "
        "Datenaustausch mit externen Pro-\rgrammen möglicherweise nicht mehr korrekt ausgeführt werden\rkann!"
        "\r\rMöchten Sie die Objektnummer wirklich ändern?");
    s.nextNumber = [] { return GetNextObjektNr(); };
    s.rememberNumber = [] { RememberObjektNr(*DataModule1); };
    s.source = DataModule1->DsObjekt;
    s.minWidth = 780;
    s.pagesHeight = 250;
    s.sideFlows = true;
    return s;
}

// Gives 0 when the field has no usable number, and callers read 0 as "nothing assigned".
int ObjektIntField(const QString& name)
{
    return FieldAsIntDef(DataModule1->TabObjekt, name, 0);
}

} // namespace

// The order matters: look-up tables first, then the pages and their controls, then the wiring that
// needs those controls, and the filter last.
TF_Objekt::TF_Objekt(QWidget* parent)
    : MasterDataWindow(ObjektSpec(), parent)
{
    setMaximumSize(1280, 800);
    Grid->setColumns({{QStringLiteral("O_Nr"), QStringLiteral("Obj.-Nr."), 55},
        {QStringLiteral("O_Match"), QStringLiteral("Suchbegriff"), 150},
        {QStringLiteral("O_Name1"), QStringLiteral("Name 1"), 140},
        {QStringLiteral("O_Name2"), QStringLiteral("Name 2"), 100},
        {QStringLiteral("O_Strasse"), QStringLiteral("Strasse"), 130},
        {QStringLiteral("O_Plz"), QStringLiteral("Plz"), 50},
        {QStringLiteral("O_Ort"), QStringLiteral("Ort"), 120},
        {QStringLiteral("O_Kunde"), QStringLiteral("Kunde"), 50},
        {QStringLiteral("O_Aktiv"), QStringLiteral("Aktiv"), 40}});
    connect(Grid, &DbGrid::dblClick, this, [this] {
        if (Grid->selectedFieldName().compare(QStringLiteral("O_Kunde"), Qt::CaseInsensitive) == 0)
            SelectKunden();
    });
    Grid->installEventFilter(this);

    cbFilter = NewNamed<QCheckBox>("cbFilter", QStringLiteral("nur Aktive"), ToolBar);
    // The cast relies on the tool bar having a box layout, since insertWidget with a position
    // belongs to that class.
    static_cast<QBoxLayout*>(ToolBar->layout())->insertWidget(4, cbFilter);
    // The clicked signal does not fire on setChecked, which is why the constructor calls
    // cbFilterClick itself after setting the box.
    connect(cbFilter, &QCheckBox::clicked, this, &TF_Objekt::cbFilterClick);

    // The window's own look-up tables, linked to the current object.
    TabLUNd = NewNamed<Table>("TabLUNd", QStringLiteral("TuloDB"), QStringLiteral("Notdnst.DB"), this);
    TabLUNd->setIndexName(QStringLiteral("ND_I_Nr"));
    // This table hangs on TabObjND and not on the object, so it follows in two steps: the object
    // selects its emergency rows, and the current one of them selects the entry here.
    TabLUNd->setMasterSource(DataModule1->TabObjND);
    TabLUNd->setMasterFields(QStringLiteral("OND_NdNr"));
    DsLUNd = new DataSource(TabLUNd, this);
    TabLUKunde = NewNamed<Table>("TabLUKunde", QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"), this);
    TabLUKunde->setIndexName(QStringLiteral("K_INr"));
    TabLUKunde->setMasterSource(DataModule1->TabObjekt);
    TabLUKunde->setMasterFields(QStringLiteral("O_Kunde"));
    DsLUKunde = new DataSource(TabLUKunde, this);
    TabOP = NewNamed<Table>("TabOP", QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"), this);
    // The index begins with the object number, so the link through O_Nr yields the items of one
    // object, sorted by print date and then by number.
    TabOP->setIndexFieldNames(QStringLiteral("R_ObjektNr;R_DatumDruck;R_Nr"));
    TabOP->setMasterSource(DataModule1->TabObjekt);
    TabOP->setMasterFields(QStringLiteral("O_Nr"));
    DsOP = new DataSource(TabOP, this);

    // The order of the tabs must match the Page constants, because the current tab index is
    // compared with them, for example with PageNotdienste and PageBerichte.
    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsAnsprech = addPage(QStringLiteral("TsAnsprech"), QStringLiteral("Ansprec&hp."));
    TsObjektdaten = addPage(QStringLiteral("TsObjektdaten"), QStringLiteral("Ob&jektdaten"));
    TsTaetigkeit = new ObjTaetigPage(PageControl1);
    PageControl1->addTab(TsTaetigkeit, QStringLiteral("T&ätigkeit"));
    TsBerichte = addPage(QStringLiteral("TsBerichte"), QStringLiteral("Beri&chte"));
    TsFaktura = addPage(QStringLiteral("TsFaktura"), QStringLiteral("Faktu&ra"));
    TsNotdienste = addPage(QStringLiteral("TsNotdienste"), QStringLiteral("Notdi&enste"));
    TsMieter = addPage(QStringLiteral("TsMieter"), QStringLiteral("Mieter"));
    TsOposten = addPage(QStringLiteral("TsOposten"), QStringLiteral("Offene Posten"));
    buildGrunddaten();
    buildAnsprech();
    buildObjektdaten();
    buildBerichte();
    buildFaktura();
    buildNotdienste();
    buildMieter();
    buildOposten();
    buildSideButtons();
    // Runs after the build methods, because the controls of the pages must exist by then.
    for (QWidget* page : {TsGrunddaten, TsAnsprech, TsObjektdaten, static_cast<QWidget*>(TsTaetigkeit),
             TsBerichte, TsFaktura, TsNotdienste, TsMieter, TsOposten})
        addDetailControls(page);

    // The services grid is missing from these calls; lookUpTaetigGrid wires it later.
    wireDetailFocus(DBGridNotdienst, DataModule1->DsObjND, DBGridNotdienst);
    wireDetailFocus(DBGridMieter, DataModule1->DsMieter, DBGridMieter);
    served_ = DataModule1->DsObjekt;
    // Posts the detail table that has the focus. The object's own table is left out here, and a
    // table that is not being edited needs no post.
    connect(ActionPost, &QAction::triggered, this, [this] {
        Table* t = servedTable();
        if (t != table() && t && (t->state() == dsEdit || t->state() == dsInsert))
            RunDbAction([t] { t->post(); });
    });
    connect(ActionCancel, &QAction::triggered, this, [this] {
        Table* t = servedTable();
        if (t != table() && t && (t->state() == dsEdit || t->state() == dsInsert))
            RunDbAction([t] { t->cancel(); });
    });
    // The state of post and cancel depends on whichever table is served, so a change in any of
    // these sources leads to a fresh look at it.
    for (DataSource* ds :
        {DataModule1->DsObjekt, DataModule1->DsObjTaetig, DataModule1->DsObjND, DataModule1->DsMieter})
        connect(ds, &DataSource::stateChanged, this, &TF_Objekt::syncActions);
    connect(DataModule1->DsObjekt, &DataSource::currentRowChanged, this, &TF_Objekt::currentObjectChanged);

    // Leaving the emergency page for another tab also ends in NotdiensteHide, which therefore runs
    // on changes between two other tabs as well and must tolerate that.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == PageNotdienste)
            NotdiensteShow();
        else
            NotdiensteHide();
        if (index == PageBerichte)
            ShowBerichtFormName();
    });

    // The label is created in buildSideButtons, so that call has to come first. Storing its
    // caption keeps the address picker's sort field with the window's settings.
    placement().storeProperty(findChild<QLabel*>(QStringLiteral("lbSortAdr")), QStringLiteral("Caption"));
    finishSetup();
    cbFilter->setChecked(true);
    // Applies the filter explicitly, as setChecked alone does not reach the slot.
    cbFilterClick();

    // These hooks capture nothing and go through F_Objekt, so they give an empty point or do
    // nothing while no window exists.
    MasterRulesUi().ObjektFormTopLeft = [] { return F_Objekt ? F_Objekt->pos() : QPoint(); };
    MasterRulesUi().ShowBerichtFormName = [] {
        if (F_Objekt)
            F_Objekt->ShowBerichtFormName();
    };
}

// The look-up tables are children of the window and still exist in this body. The data module may
// already be gone, and closing reads its members, hence the test.
TF_Objekt::~TF_Objekt()
{
    MasterRulesUi().ObjektFormTopLeft.reset();
    MasterRulesUi().ShowBerichtFormName.reset();
    if (DataModule1)
        CloseObjektDetailTables();
}

void TF_Objekt::buildSideButtons()
{
    QBoxLayout* side = sidePanelLayout();
    // Counts the position in the side panel on from 2: the three buttons take 2 to 4 and the three
    // groups 5 to 7. The order of the calls below is therefore the order on screen.
    int at = 2;
    auto add = [&](QPushButton*& b, const QString& text, const QString& name, void (TF_Objekt::*slot)()) {
        b = new QPushButton(text, Panel2);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        side->insertWidget(at++, b);
    };
    add(sbtnNotes, QStringLiteral("Notizen"), QStringLiteral("sbtnNotes"), &TF_Objekt::sbtnNotesClick);
    add(sbtnLager, QStringLiteral("Lager"), QStringLiteral("sbtnLager"), &TF_Objekt::sbtnLagerClick);
    add(sBtnDoku, QStringLiteral("Dokum."), QStringLiteral("sBtnDoku"), &TF_Objekt::sBtnDokuClick);
    // Builds a pair of print and preview buttons that share one slot. The Tag property tells them
    // apart: the slot gets 0 for print and 1 for preview.
    auto group = [&](QGroupBox*& box, const QString& title, const QString& name, QPushButton*& print,
                     const QString& printName, QPushButton*& preview, const QString& previewName,
                     void (TF_Objekt::*slot)(int)) {
        box = new QGroupBox(title, Panel2);
        box->setObjectName(name);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(2, 2, 2, 2);
        print = new QPushButton(QStringLiteral("Druck"), box);
        print->setObjectName(printName);
        print->setProperty("Tag", 0);
        preview = new QPushButton(QStringLiteral("Vorschau"), box);
        preview->setObjectName(previewName);
        preview->setProperty("Tag", 1);
        for (QPushButton* b : {print, preview}) {
            // Button and slot are captured by value, since the connection outlives the variables
            // of this method.
            connect(b, &QPushButton::clicked, this,
                [this, b, slot] { (this->*slot)(b->property("Tag").toInt()); });
            l->addWidget(b);
        }
        side->insertWidget(at++, box);
    };
    group(GroupObjAdr, QStringLiteral("Objekt-Adr"), QStringLiteral("GroupObjAdr"), sbtnPrintObjAdr,
        QStringLiteral("sbtnPrintObjAdr"), sbtnPreviewObjAdr, QStringLiteral("sbtnPreviewObjAdr"),
        &TF_Objekt::sbtnPrintObjAdrClick);
    group(GroupTaetig, QStringLiteral("Tätigkeit."), QStringLiteral("GroupTaetig"), sbtnPrintTaetig,
        QStringLiteral("sbtnPrintTaetig"), sbtnPreviewTaetig, QStringLiteral("sbtnPreviewTaetig"),
        &TF_Objekt::sbtnPrintTaetigClick);
    group(GroupMieter, QStringLiteral("Mieter"), QStringLiteral("GroupMieter"), SpeedButton3,
        QStringLiteral("SpeedButton3"), SpeedButton4, QStringLiteral("SpeedButton4"),
        &TF_Objekt::SpeedButton3Click);

    // Hidden label that serves as storage: btnSelAdressClick reads the sort field from it and
    // writes the picker's last one back.
    auto* sortAdr = NewNamed<QLabel>("lbSortAdr", QStringLiteral("A_Match"), this);
    sortAdr->hide();
}

// ---- Showing and activation ----

void TF_Objekt::showEvent(QShowEvent* e)
{
    // The base class handles the event first; the detail tables are opened after that.
    MasterDataWindow::showEvent(e);
    FormShow();
}

void TF_Objekt::hideEvent(QHideEvent* e)
{
    MasterDataWindow::hideEvent(e);
    FormHide();
}

void TF_Objekt::closeEvent(QCloseEvent* e)
{
    // FormCloseQuery: closing is always allowed; the background refresh runs again.
    EnableAutoRefresh();
    MasterDataWindow::closeEvent(e);
}

void TF_Objekt::FormShow()
{
    OpenObjektDetailTables();
}

void TF_Objekt::FormHide()
{
    CloseObjektDetailTables();
}

// TabObjND comes before TabLUNd, which is linked to it. Each table is opened in its own
// RunDbAction, and one that is already open is left alone, so the method can be called repeatedly.
void TF_Objekt::OpenObjektDetailTables()
{
    for (Table* t : {DataModule1->TabMieter, DataModule1->TabObjND, DataModule1->TabObjTour,
             DataModule1->TabObjTaetig, TabLUNd, TabLUKunde, TabOP})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
}

void TF_Objekt::CloseObjektDetailTables()
{
    // Closes in the reverse order of opening, so linked look-up tables go before the tables they
    // follow.
    for (Table* t : {TabOP, TabLUKunde, TabLUNd, DataModule1->TabObjTaetig, DataModule1->TabObjTour,
             DataModule1->TabObjND, DataModule1->TabMieter})
        if (t && t->isActive())
            t->close();
}

// Opens what the pages need beyond the detail tables, then brings the services page and the report
// form name up to date for the current object.
void TF_Objekt::openAuxTables()
{
    OpenObjektDetailTables();
    for (Table* t : {DataModule1->TabZahlinterv, DataModule1->TabBerMod, DataModule1->TabBerUnerl,
             DataModule1->TabZahlbed, DataModule1->TabNotdienst, DataModule1->TabLUKunden})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    // Without an open object table there is no current number to remember.
    if (table()->isActive())
        RememberObjektNr(*DataModule1);
    // The grid has to be looked up first, because only then is taetigGrid_ set and can be given
    // its colour.
    lookUpTaetigGrid();
    if (taetigGrid_)
        SetGridColor(taetigGrid_, Qt::white);
    TsTaetigkeit->ObjectChanged();
    ShowBerichtFormName();
}

void TF_Objekt::applyRights()
{
    const bool print = CanPrint(kObjektRight);
    // Without the print right the print buttons disappear, while the preview buttons beside them
    // are not affected.
    for (QPushButton* b : {sbtnPrintObjAdr, sbtnPrintTaetig, SpeedButton3})
        b->setVisible(print);
    sBtnDoku->setVisible(CanView(kObjDokuRight));
    sbtnLager->setVisible(CanExport(kObjektRight));
    // setTabVisible hides a tab without changing the index of the others, so the Page constants
    // stay valid.
    PageControl1->setTabVisible(PageOposten, CanView(kOpenItemsRight));
    PageControl1->setTabVisible(PageFaktura, CanView(kBillingRight));
    const bool change = CanChange(kObjektRight);
    popupsOff_ = !change;
    TsTaetigkeit->ApplyRights(change, CanCreate(kObjektRight), CanDelete(kObjektRight));
}

void TF_Objekt::currentObjectChanged()
{
    // ObjectChanged opens the services table if it is closed. In a hidden window that would undo
    // the closing done by FormHide, so the call is skipped there.
    if (isVisible())
        TsTaetigkeit->ObjectChanged();
}

void TF_Objekt::cbFilterClick()
{
    Table* t = DataModule1->TabObjekt;
    RunDbAction([&] { t->setFiltered(cbFilter->isChecked()); });
}

void TF_Objekt::ShowBerichtFormName()
{
    Table* t = DataModule1->TabObjekt;
    // The title is filled in while the report page is in front; the tab change handler calls this
    // again when the user goes there.
    if (!t->isActive() || PageControl1->currentIndex() != PageBerichte)
        return;
    edBerichtformName->setText(GetPrintFormTitle(ObjektIntField(QStringLiteral("O_PrintFormNoKB"))));
}

void TF_Objekt::lookUpTaetigGrid()
{
    // The pointer doubles as a marker: once the grid is found, later calls stop here and the
    // signals are not connected twice.
    if (taetigGrid_)
        return;
    taetigGrid_ = TsTaetigkeit->findChild<DbGrid*>(QStringLiteral("GridOTaetig"));
    if (taetigGrid_) {
        wireDetailFocus(taetigGrid_, DataModule1->DsObjTaetig, taetigGrid_);
        taetigGrid_->installEventFilter(this);
    }
}

// ---- Detail grids and the navigator ----

void TF_Objekt::wireDetailFocus(QWidget* control, DataSource* source, DbGrid* grid)
{
    // Grids report focus by signals of their own. Other controls carry their data source in the
    // detailSource property instead, and eventFilter reads it when they gain or lose the focus.
    if (auto* g = qobject_cast<DbGrid*>(control)) {
        detailFocus_ << connect(g, &DbGrid::entered, this, [this, source, grid] {
            detailEntered(source, grid);
        }) << connect(g, &DbGrid::exited, this, [this, grid] { detailExited(grid); });
        return;
    }
    // Stored as a plain QObject pointer, the type that eventFilter asks the property for before it
    // casts back.
    control->setProperty("detailSource", QVariant::fromValue(static_cast<QObject*>(source)));
    control->installEventFilter(this);
}

// Makes the given source the one for navigator, post and cancel. The grid may be null for single
// controls, which then get no colour.
void TF_Objekt::detailEntered(DataSource* source, DbGrid* grid)
{
    served_ = source;
    DBNavigator->setDataSource(source);
    if (grid)
        SetGridColor(grid, kObjektInfoBack);
    // Focus can reach a second detail control before the first reports its exit. Without this test
    // the second call would record the refresh as off, because the first had just stopped it, and
    // it would not come back on.
    if (!detailFocused_) {
        detailFocused_ = true;
        refreshWasOn_ = GetAutoRefresh();
        DisableAutoRefresh();
    }
    syncActions();
}

// Hands navigator and actions back to the object table. The refresh starts again only if it was
// running when the details were entered.
void TF_Objekt::detailExited(DbGrid* grid)
{
    served_ = DataModule1->DsObjekt;
    DBNavigator->setDataSource(served_);
    if (grid)
        SetGridColor(grid, Qt::white);
    if (detailFocused_) {
        detailFocused_ = false;
        if (refreshWasOn_)
            EnableAutoRefresh();
    }
    syncActions();
}

// Null when nothing is served, which the callers test for.
Table* TF_Objekt::servedTable() const
{
    return served_ ? served_->dataSet() : nullptr;
}

// Post and cancel are enabled only while the served table has an open change.
void TF_Objekt::syncActions()
{
    const Table* t = servedTable();
    const bool editing = t && (t->state() == dsEdit || t->state() == dsInsert);
    ActionPost->setEnabled(editing);
    ActionCancel->setEnabled(editing);
}

// Handles keys and focus for the controls that have this window as their event filter. Controls
// are recognised by properties such as customerEdit and contractStart; a handled key or double
// click returns true and goes no further.
bool TF_Objekt::eventFilter(QObject* watched, QEvent* e)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool altW = k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier);
        // Alt+W opens the customer picker from a customer field or from the main grid, there only
        // while the O_Kunde column is selected. On other columns the key passes on.
        if (altW
            && (watched->property("customerEdit").toBool()
                || (watched == Grid
                    && Grid->selectedFieldName().compare(QStringLiteral("O_Kunde"), Qt::CaseInsensitive)
                        == 0))) {
            SelectKunden();
            return true;
        }
        if (k->key() == Qt::Key_K && (k->modifiers() & Qt::AltModifier)
            && watched->property("contractStart").toBool()) {
            DBEditOVertragsbeginnClick();
            return true;
        }
        // A plain Tab on the name column jumps from the tenant grid to the phone field instead of
        // the next cell. The key is consumed even if the field is not found.
        if (watched == DBGridMieter && k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier
            && DBGridMieter->selectedFieldName().compare(QStringLiteral("OM_Name"), Qt::CaseInsensitive)
                == 0) {
            if (auto* phone = TsMieter->findChild<DbEdit*>(QStringLiteral("DBEditOM_Telefon")))
                phone->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched->property("customerEdit").toBool()) {
            SelectKunden();
            return true;
        }
        if (watched->property("contractStart").toBool()) {
            DBEditOVertragsbeginnClick();
            return true;
        }
    }
    if (widget && watched->property("detailSource").isValid()) {
        // The null grid tells detailEntered that there is nothing to colour.
        if (e->type() == QEvent::FocusIn)
            detailEntered(
                qobject_cast<DataSource*>(watched->property("detailSource").value<QObject*>()), nullptr);
        else if (e->type() == QEvent::FocusOut) {
            // The exit must be completed before the focus is set to the tenant grid, whose own
            // entry then makes the tenants the served table again. Shift+Tab has a different focus
            // reason and is not redirected.
            detailExited(nullptr);
            // Leaving the sub-tenant memo returns to the tenant grid.
            if (watched->objectName() == QLatin1String("DBMemoOM_Untermieter")
                && static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason)
                DBGridMieter->setFocus();
        }
    }
    // The description memo pauses the refresh without changing the served table. It keeps the
    // earlier state in the same refreshWasOn_ that detailEntered uses.
    if (watched == DBMemoOBeschreibung && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        if (e->type() == QEvent::FocusIn) {
            refreshWasOn_ = GetAutoRefresh();
            DisableAutoRefresh();
        } else if (refreshWasOn_)
            EnableAutoRefresh();
    }
    // Focus events are passed on even after being handled, since the controls need them
    // themselves.
    return MasterDataWindow::eventFilter(watched, e);
}

// ---- Customer, dates, addresses ----

void TF_Objekt::SelectKunden()
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive())
        return;
    const int start = ObjektIntField(QStringLiteral("O_Kunde"));
    // A picker closed without a choice gives 0; that and the unchanged customer leave the object
    // out of edit state.
    const int chosen = SelectKunde(start, 260, x(), y() + 80, QString()).value_or(0);
    if (chosen == 0 || chosen == start)
        return;
    RunDbAction([&] {
        t->disableControls();
        // The destructor switches the controls back on even if the edit or the assignment throws;
        // otherwise the display would stay frozen.
        struct Enable {
            Table* t;
            ~Enable() { t->enableControls(); }
        } enable{t};
        EnsureEditState(t);
        t->fieldByName(QStringLiteral("O_Kunde"))->setAsInteger(chosen);
    });
}

// Lets the user pick a date for one field of the current object and leaves the row unposted. dx
// and dy are passed to the calendar as its position.
void TF_Objekt::PickObjektDate(const QString& field, int dx, int dy)
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive())
        return;
    Field* f = t->fieldByName(field);
    // An empty field starts the calendar at today's date, a filled one at its own date without the
    // time.
    TDateTime date = DateValueFromDate(f->isNull() ? QDate::currentDate() : f->asDateTime().date());
    if (!PickDate(date, dx, dy))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        f->setAsDateTime(DateTimeFromDateValue(date));
    });
}

void TF_Objekt::DBEditOVertragsbeginnClick()
{
    auto* edit = TsFaktura->findChild<DbEdit*>(QStringLiteral("DBEditOVertragsbeginn"));
    // The vertical position is the tab control's top plus the field's, less 140: 400 and 60 give
    // 320.
    PickObjektDate(QStringLiteral("O_Vertragsbeginn"), edit->x(), PageControl1->y() + edit->y() - 140);
}

// The prefix selects the target fields: "O_" for the object's own address, "O_Rg" for the second
// set of address fields.
void TF_Objekt::TakeKundenAdresse(const QString& prefix)
{
    const int kunde = ObjektIntField(QStringLiteral("O_Kunde"));
    // Stops before any look-up, so a missing customer gets its own message and not the one for
    // data that was not found.
    if (kunde == 0) {
        ShowErrorBox(QStringLiteral("Dem Objekt ist kein Kunde zugewiesen!"));
        return;
    }
    RunDbAction([&] {
        // The object stores the customer's number, but the address is looked up by K_ID, so the
        // number is translated first.
        const int id = DataModule1->GetKundenIdByNr(kunde);
        copyAddressInto(*DataModule1->TabLUKunden, id, QStringLiteral("K_ID"), QStringLiteral("K_"), prefix,
            QStringLiteral("Es wurden keine Kundendaten gefunden!"));
    });
}

// Copies through a record in memory, so source and target may be the same table, as in
// btnGetObjektadrClick. The key refers to the source row, while the target is the current object,
// found by its O_ID.
void TF_Objekt::copyAddressInto(Table& from, const QVariant& key, const QString& keyField,
    const QString& fromPrefix, const QString& toPrefix, const QString& notFound)
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive() || t->isEmpty())
        return;
    const int id = ObjektIntField(QStringLiteral("O_ID"));
    TAdressRec rec;
    // On a failed read the message is shown and the object stays as it was.
    if (!ReadAdressRec(from, key, keyField, fromPrefix, rec)) {
        ShowErrorBox(notFound);
        return;
    }
    // The object keeps its own search key.
    rec.Match.clear();
    WriteAdressRec(*t, id, QStringLiteral("O_ID"), toPrefix, false, rec);
}

void TF_Objekt::btnGetKundenAdrClick()
{
    TakeKundenAdresse(QStringLiteral("O_Rg"));
}

void TF_Objekt::Kundenadressebernehmen1Click()
{
    TakeKundenAdresse(QStringLiteral("O_"));
}

void TF_Objekt::btnGetObjektadrClick()
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive() || t->isEmpty())
        return;
    // Source and target are the same row here: the fields with "O_" are copied to those with
    // "O_Rg".
    RunDbAction([&] {
        copyAddressInto(*t, ObjektIntField(QStringLiteral("O_ID")), QStringLiteral("O_ID"),
            QStringLiteral("O_"), QStringLiteral("O_Rg"), QString());
    });
}

void TF_Objekt::btnSelAdressClick()
{
    auto* label = findChild<QLabel*>(QStringLiteral("lbSortAdr"));
    QString sort = label->text();
    // The picker may change the sort field, which is stored back even when no address was chosen.
    const int chosen = SelectAdresse(0, 360, x() + 80, y(), sort).value_or(0);
    label->setText(sort);
    if (chosen == 0)
        return;
    RunDbAction([&] {
        // The picker returns an address number, whereas the copy searches by A_Id, so GetAdressID
        // translates it.
        copyAddressInto(*DataModule1->TabLUAdress, GetAdressID(chosen), QStringLiteral("A_Id"),
            QStringLiteral("A_"), QStringLiteral("O_Rg"),
            QStringLiteral("Es wurden keine Adressdaten gefunden!"));
    });
}
