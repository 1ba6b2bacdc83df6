/*
 * Builds the address book window on top of the common master data window: the list, two filter
 * boxes, seven pages and the context menus. The list and most edits follow the data module's
 * address table; contacts, journal and protocol come from tables the window owns, each tied to the
 * current address through A_ID. The constructor creates those tables first, then tool bar, pages
 * and controls, and opens the tables last. One event filter handles focus colours, double clicks
 * and the clicks that open a text for editing. The destructor also closes the shared address
 * table.
 */
#include "masterdata/partners/Adressbuch.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/RecordPositionLabels.h"
#include "masterdata/partners/AdrSuche.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/keys/PageFocus.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

// Turns null by itself when the window is destroyed, so a test for null is enough to know whether
// the window exists.
QPointer<TF_Adress> F_Adress;

namespace
{

constexpr TRightFunction kAdressbuchRight = 62;

MasterDataSpec AdressbuchSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Adress", "Adressen", kAdressbuchRight, 22000, "adressen.html",
        "VRPlan01.ini", "Adress", "GridAdresse"});
    s.sortLabelName = QStringLiteral("lbSortAdress");
    // F10 and Alt+Backspace post and cancel here too, without buttons of their own.
    s.postCancelButtons = false;
    s.defaultSortField = QStringLiteral("A_Nr");
    // Read while the base class is being constructed, so the data module must exist before this
    // window is made.
    s.source = DataModule1->DsAdress;
    s.width = 1100;
    s.height = 680;
    s.minWidth = 900;
    s.pagesHeight = 250;
    return s;
}

QLabel* AdressbuchHiddenLabel(QWidget* owner, const char* name)
{
    auto* l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

DbRichEdit* AdressbuchRichView(const QString& name, DataSource* source, const QString& field)
{
    auto* rich = new DbRichEdit();
    rich->setObjectName(name);
    rich->bind(source, field);
    // The view itself never takes typing; a mouse press caught in eventFilter, or Ctrl+PageDown in
    // the grid beside it, leads to EditRichField instead.
    rich->setDataReadOnly(true);
    rich->setToolTip(QStringLiteral("Klicken zum Bearbeiten"));
    return rich;
}

// The focus look of the filter boxes and link edits (clInfoBk while focused, clWindow otherwise).
void AdressbuchBackground(QWidget* w, const QColor& color)
{
    // The palette is copied, changed in one role and set back, so the widget's other colours stay
    // as they are.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

bool AdressbuchCtrlOnly(Qt::KeyboardModifiers m)
{
    // Masking to these three leaves out flags such as the keypad one, so Ctrl with a key of the
    // number pad still counts, while Ctrl+Shift does not.
    return (m & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

} // namespace

TF_Adress::TF_Adress(QWidget* parent)
    : MasterDataWindow(AdressbuchSpec(), parent)
{
    Grid->setToolTip(QStringLiteral("A_Nr;A_Match;A_Name1;A_Name2;A_Strasse;A_Plz;A_Ort"));
    Grid->setColumns({{QStringLiteral("A_Nr"), QStringLiteral("Nummer"), 68},
        {QStringLiteral("A_Match"), QStringLiteral("Suchbegriff"), 160},
        {QStringLiteral("A_Name1"), QStringLiteral("Name1"), 180},
        {QStringLiteral("A_Name2"), QStringLiteral("Name2"), 150},
        {QStringLiteral("A_Strasse"), QStringLiteral("Strasse"), 160},
        {QStringLiteral("A_Plz"), QStringLiteral("Plz"), 55},
        {QStringLiteral("A_Ort"), QStringLiteral("Ort"), 140},
        {QStringLiteral("A_Selected"), QStringLiteral("Wahl"), 40}});
    // The data module confirms deletions itself; the grid's own Ctrl+Del deletes after it.
    DBNavigator->beforeAction = nullptr;
    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) {
        // Ctrl+PageDown goes from the list into the current page; detailKeys holds the way back
        // from the grids on the pages.
        if (key == Qt::Key_PageDown && (m & Qt::ControlModifier)) {
            key = 0;
            FocusCurrentPage(PageControl1);
        }
    };
    // Drops whatever the base class tied to a double click for this window; otherwise its action
    // would run together with the one connected here.
    disconnect(Grid, &DbGrid::dblClick, this, nullptr);
    connect(Grid, &DbGrid::dblClick, this, [this] {
        // Only the postcode and town columns react to a double click. They end in the same method
        // as a double click on the two edits of the first page.
        const QString field = Grid->selectedFieldName();
        if (field.compare(QStringLiteral("A_Plz"), Qt::CaseInsensitive) == 0)
            PlzOrtDblClick(true);
        else if (field.compare(QStringLiteral("A_Ort"), Qt::CaseInsensitive) == 0)
            PlzOrtDblClick(false);
    });

    TabAAnsprech
        = NewNamed<Table>("TabAAnsprech", QStringLiteral("TuloDB"), QStringLiteral("Aansp.DB"), this);
    TabAAnsprech->setIndexName(QStringLiteral("I_Ref"));
    // Master, link field and index belong together: the table shows only the contacts whose
    // reference equals the A_ID of the current address.
    TabAAnsprech->setMasterSource(DataModule1->TabAdress);
    TabAAnsprech->setMasterFields(QStringLiteral("A_ID"));
    TabAAnsprech->onNewRecord = [](Table& t) {
        SetNextFreeID(t, QStringLiteral("AA_ID"));
        // The reference has to be filled in for each new row, since a row with another value would
        // not belong to the address shown and would drop out of the list. The same holds for
        // AJ_Adr and AP_Adr below.
        t.fieldByName(QStringLiteral("AA_RefID"))
            ->setAsInteger(FieldAsIntDef(DataModule1->TabAdress, QStringLiteral("A_ID"), 0));
    };
    TabJour = NewNamed<Table>("TabJour", QStringLiteral("TuloDB"), QStringLiteral("AdrJour.db"), this);
    TabJour->setIndexName(QStringLiteral("I_AdrDT"));
    TabJour->setMasterSource(DataModule1->TabAdress);
    TabJour->setMasterFields(QStringLiteral("A_ID"));
    TabJour->onNewRecord = [](Table& t) {
        SetNextFreeID(t, QStringLiteral("AJ_ID"));
        t.fieldByName(QStringLiteral("AJ_Adr"))
            ->setAsInteger(FieldAsIntDef(DataModule1->TabAdress, QStringLiteral("A_ID"), 0));
        // A new journal entry starts with the present date and time, so the "Neu" button needs no
        // input for them.
        t.fieldByName(QStringLiteral("AJ_Date"))->setAsDate(QDate::currentDate());
        t.fieldByName(QStringLiteral("AJ_TIme"))->setAsTime(QTime::currentTime());
    };
    // Has to exist before TabProto, whose lookup field takes it as the list to search.
    TabApNames = NewNamed<Table>("TabApNames", QStringLiteral("TuloDB"), QStringLiteral("Apnames.DB"), this);
    TabProto = NewNamed<Table>("TabProto", QStringLiteral("TuloDB"), QStringLiteral("AdrProto.DB"), this);
    TabProto->setIndexName(QStringLiteral("I_AdrDateTime"));
    TabProto->setMasterSource(DataModule1->TabAdress);
    TabProto->setMasterFields(QStringLiteral("A_ID"));
    // AP_ArtName is not stored but looked up: the row's AP_Art is searched in AP_ID of TabApNames,
    // and AP_Name is shown. That AP_ID is the key of the name table, not the field of the same
    // name that numbers the protocol rows below.
    TabProto->addLookupField(QStringLiteral("AP_ArtName"), ftString, 60, QStringLiteral("AP_Art"), TabApNames,
        QStringLiteral("AP_ID"), QStringLiteral("AP_Name"));
    TabProto->onNewRecord = [](Table& t) {
        SetNextFreeID(t, QStringLiteral("AP_ID"));
        t.fieldByName(QStringLiteral("AP_Adr"))
            ->setAsInteger(FieldAsIntDef(DataModule1->TabAdress, QStringLiteral("A_ID"), 0));
        t.fieldByName(QStringLiteral("AP_Date"))->setAsDate(QDate::currentDate());
        t.fieldByName(QStringLiteral("AP_Time"))->setAsTime(QTime::currentTime());
        // Gives the lookup a defined key from the start instead of a null one.
        t.fieldByName(QStringLiteral("AP_Art"))->setAsInteger(0);
    };
    // The sources wrap the tables made above, and the page builders bind their grids and text
    // views to them, so they stand between the two steps.
    DsAAnsprech = NewNamed<DataSource>("DsAAnsprech", TabAAnsprech, this);
    DsJour = NewNamed<DataSource>("DsJour", TabJour, this);
    DsProto = NewNamed<DataSource>("DsProto", TabProto, this);

    buildToolBar();
    // All pages are added before any is filled, in the order of their tabs. The build methods
    // below lay out the page members set here, so they must not run earlier.
    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsAnsprech = addPage(QStringLiteral("TsAnsprech"), QStringLiteral("Ansprec&hp."));
    TsNotizen = addPage(QStringLiteral("TsNotizen"), QStringLiteral("Beschr./Notizen"));
    TsZusatz = addPage(QStringLiteral("TsZusatz"), QStringLiteral("Zusatzdaten"));
    TsJournal = addPage(QStringLiteral("TsJournal"), QStringLiteral("&Journal"));
    TsProtokoll = addPage(QStringLiteral("TsProtokoll"), QStringLiteral("&Protokoll"));
    TsSuchbegriffe = addPage(QStringLiteral("TsSuchbegriffe"), QStringLiteral("Suchbe&griffe"));
    buildMenus();
    buildGrunddaten();
    buildAnsprech();
    buildNotizen();
    buildZusatz();
    buildJournal();
    buildProtokoll();
    buildSuchbegriffe();
    addDetailControls(TsZusatz);

    // These labels are never shown. They only carry a text each, which the window placement stores
    // and restores under "Caption".
    lbSortKunde = AdressbuchHiddenLabel(this, "lbSortKunde");
    lbSortObjekt = AdressbuchHiddenLabel(this, "lbSortObjekt");
    lbSortLieferant = AdressbuchHiddenLabel(this, "lbSortLieferant");
    lbSortPersonal = AdressbuchHiddenLabel(this, "lbSortPersonal");

    placement().storeProperty(PageControl1, QStringLiteral("ActivePage"));
    for (QLabel* l : {lbSortKunde, lbSortObjekt, lbSortLieferant, lbSortPersonal})
        placement().storeProperty(l, QStringLiteral("Caption"));
    // Both grids must have been built by now, because their column settings are registered for
    // storing here.
    placement().storeProperty(DBGrid4, QStringLiteral("Columns"));
    placement().storeProperty(GridProto, QStringLiteral("Columns"));
    finishSetup();
    // The address book keeps only its position; its size follows the main window.
    placement().storeWindow(this, FormPlacement::Position);

    // The hook lives outside this window, so it looks at F_Adress at each call instead of
    // capturing this. The destructor takes it away again.
    SupplierUi().ShowAdressRecordPosition = [](int recNo, int count) {
        if (F_Adress)
            F_Adress->ShowRecordPosition(recNo, count);
    };
    OpenAdressTables();
    LoadAdrSuche(*cbAuswahl);
}

TF_Adress::~TF_Adress()
{
    // Removed before the tables close, so that closing them cannot report a position to a window
    // that is being taken down.
    SupplierUi().ShowAdressRecordPosition.reset();
    CloseAdressTables();
}

// ---- Tool bar and side panel ----

void TF_Adress::buildToolBar()
{
    auto* bar = qobject_cast<QBoxLayout*>(ToolBar->layout());
    // The new widgets go in at rising positions and push the help button along. With six items at
    // is 5, the five widgets take 5 to 9, and the help button ends at 10.
    const int at = bar->count() - 1; // before the help button
    auto* filterLabel = new QLabel(QStringLiteral("Telefon-&Filter"), ToolBar);
    EditFilter = NewNamed<QLineEdit>("EditFilter", ToolBar);
    EditFilter->setFixedWidth(70);
    filterLabel->setBuddy(EditFilter);
    auto* exprLabel = new QLabel(QStringLiteral("&Ausdrucksfilter"), ToolBar);
    cbAuswahl = NewNamed<QComboBox>("cbAuswahl", ToolBar);
    cbAuswahl->setEditable(true);
    // Typed text stays in the box but is not added to the list by Enter; the list itself is filled
    // by LoadAdrSuche.
    cbAuswahl->setInsertPolicy(QComboBox::NoInsert);
    cbAuswahl->setMinimumWidth(90);
    exprLabel->setBuddy(cbAuswahl);
    lbReccount = NewNamed<QLabel>("lbReccount", ToolBar);
    lbReccount->setMinimumWidth(44);
    bar->insertWidget(at, filterLabel);
    bar->insertWidget(at + 1, EditFilter);
    bar->insertWidget(at + 2, exprLabel);
    bar->insertWidget(at + 3, cbAuswahl, 1);
    bar->insertWidget(at + 4, lbReccount);
    EditFilter->installEventFilter(this);
    cbAuswahl->installEventFilter(this);
    // textChanged also fires for pasted text and for changes made by code, so the handler runs on
    // every change and not just on keys.
    connect(EditFilter, &QLineEdit::textChanged, this, [this] { EditFilterKeyUp(); });

    // Print buttons of the pattern with this window's texts and print families.
    sbtnPrint->setText(QStringLiteral("Drucken"));
    sbtnPreview->setText(QStringLiteral("Vorschau"));
    for (QPushButton* b : {sbtnPrint, sbtnPreview}) {
        // Cuts the base window's connections to this window first, since a click would otherwise
        // run both print actions. The button's Tag then tells PrintPrevClick which of the two was
        // pressed.
        b->disconnect(this);
        connect(b, &QPushButton::clicked, this, [this, b] { PrintPrevClick(b->property("Tag").toInt()); });
    }
    sbtnMailing = NewNamed<QPushButton>("sbtnMailing", QStringLiteral("Mailing"), Panel2);
    sbtnSerbrief = NewNamed<QPushButton>("sbtnSerbrief", QStringLiteral("Serienbrief"), Panel2);
    sbtnDocview = NewNamed<QPushButton>("sbtnDocview", QStringLiteral("Dokumente"), Panel2);
    int row = 0;
    for (QPushButton* b : {sbtnMailing, sbtnSerbrief, sbtnDocview}) {
        // Like the old speed buttons: a click leaves the focus where it was ("Dokumente" reads it).
        b->setFocusPolicy(Qt::NoFocus);
        // Counting row up from 0 puts the three buttons above what the side panel already holds,
        // in the order of the list.
        sidePanelLayout()->insertWidget(row++, b);
    }
    connect(sbtnMailing, &QPushButton::clicked, this, &TF_Adress::sbtnMailingClick);
    connect(sbtnSerbrief, &QPushButton::clicked, this, &TF_Adress::sbtnSerbriefClick);
    connect(sbtnDocview, &QPushButton::clicked, this, &TF_Adress::sbtnDocviewClick);
}

void TF_Adress::buildMenus()
{
    pmAdressFuncs = CreateNamedMenu(this, "pmAdressFuncs");
    // Adds one entry with its object name and, if there is one, its action. An empty function
    // makes an entry that only closes the menu, as "Abbrechen1" does. The caption is read as UTF-8
    // because of its umlauts.
    auto add = [this](const char* name, const char* text, std::function<void()> run) {
        QAction* a = pmAdressFuncs->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        if (run)
            connect(a, &QAction::triggered, this, std::move(run));
    };
    // The numbers are the Tags that buildGrunddaten gives the link edits: 11 customer, 12 object,
    // 13 supplier, 14 staff, 15 emergency service. The menu lists them in another order, so keep
    // number and caption together when moving entries.
    add("NeuesObjektanlegen1", "Neues Objekt anlegen", [this] { CreateRole(12); });
    add("NeuenKundenanlegen1", "Neuen Kunden anlegen", [this] { CreateRole(11); });
    add("NeuenMitarbeiteranlegen1", "Neuen Mitarbeiter anlegen", [this] { CreateRole(14); });
    add("NeuenLieferantenanlegen1", "Neuen Lieferanten anlegen", [this] { CreateRole(13); });
    add("NeuenNotdienstanlegen1", "Neuen Notdienst anlegen", [this] { CreateRole(15); });
    pmAdressFuncs->addSeparator();
    add("nderungenmitteilen1", "Änderungen mitteilen", [this] { nderungenmitteilen1Click(); });
    pmAdressFuncs->addSeparator();
    add("Alleanwhlen1", "Alle anwählen", [this] { MarkAll(true); });
    add("Alleabwhlen1", "Alle abwählen", [this] { MarkAll(false); });
    add("Gewhltespeichern1", "Gewählte speichern", [this] { Gewhltespeichern1Click(); });
    add("Auswahlladen1", "Auswahl laden", [this] { Auswahlladen1Click(); });
    pmAdressFuncs->addSeparator();
    add("Abbrechen1", "Abbrechen", nullptr);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget Qt reports the click in viewport coordinates, so the position is
    // mapped from the viewport and not from the grid itself.
    connect(Grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmAdressFuncs->popup(Grid->viewport()->mapToGlobal(at)); });

    pmFeldnamen = CreateNamedMenu(this, "pmFeldnamen");
    // This entry must stay the first of its menu: addFieldNameMenu recognises the choice by
    // comparing with actions().first().
    pmFeldnamen->addAction(QStringLiteral("Feldnamen übernehmen"))
        ->setObjectName(QStringLiteral("Feldnamenbernehmen1"));
    AddNamedAction(pmFeldnamen, "Abbrechen2", QStringLiteral("Abbrechen"));

    pmVerbindung = CreateNamedMenu(this, "pmVerbindung");
    // Must stay first here as well, since the link edits test for the first action before they
    // clear a connection.
    pmVerbindung->addAction(QStringLiteral("Verbindung löschen"))
        ->setObjectName(QStringLiteral("Verbindunglschen1"));
    AddNamedAction(pmVerbindung, "Abbruch1", QStringLiteral("Abbruch"));
}

// ---- Pages ----

DbEdit* TF_Adress::addEdit(
    QGridLayout* g, int row, int column, const QString& label, const QString& field, int span)
{
    // Binds to the address source of the data module, so every edit made this way follows the row
    // chosen in the list.
    return AddMasterDataEdit(g, DataModule1->DsAdress, row, column, label, field, 0, span);
}

// Every edit of the page carries its field name as hint and offers it for the expression filter.
void TF_Adress::addFieldNameMenu(QWidget* page)
{
    // Searches the page's finished widget tree, so the call belongs at the end of a build method;
    // edits added later would get neither hint nor menu.
    for (DbEdit* edit : page->findChildren<DbEdit*>()) {
        // Tags from 11 up mark the link edits, which have a hint and a menu of their own. An edit
        // without a Tag reads as 0 and passes.
        if (edit->property("Tag").toInt() >= 11)
            continue;
        edit->setToolTip(edit->dataField());
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
            // exec returns null when the menu is dismissed, so leaving it without a choice does
            // nothing.
            if (pmFeldnamen->exec(edit->mapToGlobal(at)) == pmFeldnamen->actions().first())
                Feldnamenbernehmen(edit);
        });
    }
}

void TF_Adress::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    addEdit(g, 0, 0, QStringLiteral("&Suchbegriff"), QStringLiteral("A_Match"), 3);
    addEdit(g, 1, 0, QStringLiteral("Name &1"), QStringLiteral("A_Name1"), 3);
    addEdit(g, 2, 0, QStringLiteral("Name &2"), QStringLiteral("A_Name2"), 3);
    addEdit(g, 3, 0, QStringLiteral("Name &3"), QStringLiteral("A_Name3"), 3);
    addEdit(g, 4, 0, QStringLiteral("Stra&ße"), QStringLiteral("A_Strasse"), 3);
    DBEditAPlz = addEdit(g, 5, 0, QStringLiteral("Pl&z/"), QStringLiteral("A_Plz"));
    DBEditAPlz->setObjectName(QStringLiteral("DBEditAPlz"));
    DBEditAPlz->setMaximumWidth(80);
    DBEditAOrt = addEdit(g, 5, 2, QStringLiteral("&Ort"), QStringLiteral("A_Ort"));
    DBEditAOrt->setObjectName(QStringLiteral("DBEditAOrt"));
    // The filter lets eventFilter see a double click on postcode or town before the edit handles
    // it.
    for (DbEdit* e : {DBEditAPlz, DBEditAOrt})
        e->installEventFilter(this);
    addEdit(g, 0, 4, QStringLiteral("Tele&fon"), QStringLiteral("A_Telefon"));
    addEdit(g, 1, 4, QStringLiteral("Hand&y"), QStringLiteral("A_Handy"));
    addEdit(g, 2, 4, QStringLiteral("Fa&x"), QStringLiteral("A_Fax"));
    addEdit(g, 3, 4, QStringLiteral("Sach&bearb."), QStringLiteral("A_Sachbearbeiter"));
    addEdit(g, 4, 4, QStringLiteral("Email"), QStringLiteral("A_Email"));
    addEdit(g, 5, 4, QStringLiteral("Website"), QStringLiteral("A_Website"));
    const std::pair<const char*, const char*> links[] = {{"Kunde", "A_KundenNr"}, {"Objekt", "A_ObjektNr"},
        {"Lieferant", "A_LieferantNr"}, {"Mitarbeiter", "A_PersonalNr"}, {"Notdienst", "A_NotdienstNr"}};
    // One counter serves as Tag and as row: Kunde gets 11 in row 0, Notdienst 15 in row 4. The Tag
    // is what CreateRole, PrefTabsDblClick and Verbindungloeschen receive, so the order of links
    // must match those numbers.
    int tag = 11;
    for (const auto& [label, field] : links) {
        DbEdit* e = addEdit(g, tag - 11, 6, QString::fromLatin1(label), QString::fromLatin1(field));
        e->setProperty("Tag", tag++);
        // A link number is not typed in; it changes through the double click that connects or the
        // menu entry that deletes the connection.
        e->setDataReadOnly(true);
        e->setMaximumWidth(80);
        e->setToolTip(QStringLiteral("Doppelklick zum Verbinden"));
        e->installEventFilter(this);
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) {
            if (pmVerbindung->exec(e->mapToGlobal(at)) == pmVerbindung->actions().first())
                Verbindungloeschen(e->property("Tag").toInt());
        });
        // eventFilter recognises the link edits by this list and gives them their focus colour and
        // double click.
        linkEdits << e;
    }
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    g->setRowStretch(6, 1);
    addFieldNameMenu(TsGrunddaten);
}

// Sets the keys of a detail grid: Ctrl+PageDown opens its text for editing, Ctrl+PageUp returns to
// the address list. With memo null, as for the protocol grid, both keys go back to the list.
void TF_Adress::detailKeys(DbGrid* grid, DbRichEdit* memo)
{
    grid->onKeyDown = [this, grid, memo](int& key, Qt::KeyboardModifiers m) {
        if (!AdressbuchCtrlOnly(m) || (key != Qt::Key_PageDown && key != Qt::Key_PageUp))
            return;
        const bool down = key == Qt::Key_PageDown;
        key = 0;
        if (down && memo) {
            // The text belongs to a row: nothing to edit without one.
            if (memo->field() && !memo->field()->dataSet()->isEmpty())
                EditRichField(memo, grid);
        } else
            Grid->setFocus();
    };
}

void TF_Adress::buildAnsprech()
{
    auto* box = new QVBoxLayout(TsAnsprech);
    box->setContentsMargins(2, 2, 2, 2);
    DBGrid4 = NewNamed<DbGrid>("DBGrid4");
    DBGrid4->setDataSource(DsAAnsprech);
    DBGrid4->setColumns({{QStringLiteral("AA_AnsprechName"), QStringLiteral("Name"), 180},
        {QStringLiteral("AA_AnsprechAbt"), QStringLiteral("Abteilung"), 140},
        {QStringLiteral("AA_AnsprechTel"), QStringLiteral("Telefon"), 120},
        {QStringLiteral("AA_AnsprechBemerk"), QStringLiteral("Bemerkung"), 300}});
    box->addWidget(DBGrid4, 2);
    box->addWidget(new QLabel(QStringLiteral("Memo")));
    DBRichAnsprechMemo = AdressbuchRichView(
        QStringLiteral("DBRichAnsprechMemo"), DsAAnsprech, QStringLiteral("AA_AnsprechMemo"));
    DBRichAnsprechMemo->installEventFilter(this);
    // Mouse events of a scrolling widget arrive at its viewport, so the filter has to sit there
    // too. The other text views are set up the same way.
    DBRichAnsprechMemo->viewport()->installEventFilter(this);
    box->addWidget(DBRichAnsprechMemo, 1);
    detailKeys(DBGrid4, DBRichAnsprechMemo);
}

void TF_Adress::buildNotizen()
{
    auto* row = new QHBoxLayout(TsNotizen);
    row->setContentsMargins(4, 4, 4, 4);
    // Stacks a title over its text view and sets the event filters, so both views of this page
    // open for editing on a click.
    auto column = [&](const QString& title, DbRichEdit* rich) {
        auto* col = new QVBoxLayout();
        col->addWidget(new QLabel(title));
        col->addWidget(rich, 1);
        rich->installEventFilter(this);
        rich->viewport()->installEventFilter(this);
        row->addLayout(col, 1);
    };
    DBRichNotizen = AdressbuchRichView(
        QStringLiteral("DBRichNotizen"), DataModule1->DsAdress, QStringLiteral("A_Notizen"));
    DBRichBeschreibung = AdressbuchRichView(
        QStringLiteral("DBRichBeschreibung"), DataModule1->DsAdress, QStringLiteral("A_Beschreibung"));
    column(QStringLiteral("Notizen"), DBRichNotizen);
    column(QStringLiteral("Beschreibung"), DBRichBeschreibung);
}

void TF_Adress::buildZusatz()
{
    QGridLayout* g = MasterDataPageGrid(TsZusatz);
    addEdit(g, 0, 0, QStringLiteral("&Briefanrede"), QStringLiteral("A_BriefAnrede"), 3);
    addEdit(g, 1, 0, QStringLiteral("Plan&quadrat"), QStringLiteral("A_PlanQuadrat"));
    // key is the field of the list whose value the address stores, text the one that is displayed.
    // The two bank boxes use the same field for both, so the address keeps the name or the bank
    // code itself; the payment type stores ZA_ID and shows ZA_Text.
    auto lookup = [&](int row, const QString& label, const QString& name, const QString& field, Table* list,
                      const QString& key, const QString& text) {
        return AddMasterDataLookup(g, DataModule1->DsAdress, row, 0, label, name, field, list, key, text);
    };
    DBLuCbBankname = lookup(2, QStringLiteral("Bank&name"), QStringLiteral("DBLuCbBankname"),
        QStringLiteral("A_Bankname"), DataModule1->TabBanken, QStringLiteral("BankName"),
        QStringLiteral("BankName"));
    DBLuCbBLZ = lookup(3, QStringLiteral("BL&Z"), QStringLiteral("DBLuCbBLZ"), QStringLiteral("A_BankBlz"),
        DataModule1->TabBanken, QStringLiteral("BankBLZ"), QStringLiteral("BankBLZ"));
    addEdit(g, 4, 0, QStringLiteral("&Konto-Nr"), QStringLiteral("A_BankKonto"));
    lookup(5, QStringLiteral("Zahlar&t"), QStringLiteral("DBLuCbZahlart"), QStringLiteral("A_BankZahlart"),
        DataModule1->TabZahlart, QStringLiteral("ZA_ID"), QStringLiteral("ZA_Text"));
    addEdit(g, 2, 2, QStringLiteral("Anspre&chpartner"), QStringLiteral("A_BankAnprech"));
    addEdit(g, 3, 2, QStringLiteral("Telefon&-Nr."), QStringLiteral("A_BankTelefon"));
    auto* memo = NewNamed<DbMemo>("DBMemoLangbezeich");
    memo->bind(DataModule1->DsAdress, QStringLiteral("A_Langbezeich"));
    auto* memoLabel = new QLabel(QStringLiteral("&Langbezeichn."));
    memoLabel->setBuddy(memo);
    g->addWidget(memoLabel, 4, 2);
    // Spans rows 4 to 6, beside the account number and the payment type.
    g->addWidget(memo, 4, 3, 3, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Both signals are needed: closeUp reports a choice from the open list, exited covers a value
    // set without opening it. One choice may therefore call BankChosen twice. The flag tells
    // whether the name (true) or the bank code (false) was the box used.
    connect(DBLuCbBankname, &DbLookupComboBox::closeUp, this, [this] { BankChosen(true); });
    connect(DBLuCbBankname, &DbLookupComboBox::exited, this, [this] { BankChosen(true); });
    connect(DBLuCbBLZ, &DbLookupComboBox::closeUp, this, [this] { BankChosen(false); });
    connect(DBLuCbBLZ, &DbLookupComboBox::exited, this, [this] { BankChosen(false); });
}

void TF_Adress::buildJournal()
{
    auto* row = new QHBoxLayout(TsJournal);
    row->setContentsMargins(2, 2, 2, 2);
    DBGrid3 = NewNamed<DbGrid>("DBGrid3");
    DBGrid3->setDataSource(DsJour);
    // The spelling AJ_TIme is the same one the new-row rule uses; both refer to the same field of
    // the table, so change them only together.
    DBGrid3->setColumns({{QStringLiteral("AJ_Date"), QStringLiteral("Datum"), 80},
        {QStringLiteral("AJ_TIme"), QStringLiteral("Uhrzeit"), 60}});
    DBGrid3->setFixedWidth(190);
    row->addWidget(DBGrid3);
    DBRichJourInfo = AdressbuchRichView(QStringLiteral("DBRichJourInfo"), DsJour, QStringLiteral("AJ_Info"));
    DBRichJourInfo->installEventFilter(this);
    DBRichJourInfo->viewport()->installEventFilter(this);
    row->addWidget(DBRichJourInfo, 1);
    auto* buttons = new QVBoxLayout();
    Button5 = NewNamed<QPushButton>("Button5", QStringLiteral("Neu"));
    Button4 = NewNamed<QPushButton>("Button4", QStringLiteral("Löschen"));
    buttons->addWidget(Button5);
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    row->addLayout(buttons);
    connect(Button5, &QPushButton::clicked, this, &TF_Adress::Button5Click);
    connect(Button4, &QPushButton::clicked, this, &TF_Adress::Button4Click);
    // Ties Ctrl+PageDown in the journal grid to the text beside it.
    detailKeys(DBGrid3, DBRichJourInfo);
}

void TF_Adress::buildProtokoll()
{
    auto* box = new QVBoxLayout(TsProtokoll);
    box->setContentsMargins(2, 2, 2, 2);
    GridProto = NewNamed<DbGrid>("GridProto");
    GridProto->setDataSource(DsProto);
    GridProto->setColumns({{QStringLiteral("AP_Date"), QStringLiteral("Datum"), 80},
        {QStringLiteral("AP_Time"), QStringLiteral("Uhrzeit"), 60},
        {QStringLiteral("AP_ArtName"), QStringLiteral("Art"), 130},
        {QStringLiteral("AP_Text"), QStringLiteral("Betreff"), 400}});
    box->addWidget(GridProto);
    // The protocol has no text view, hence the null: both key combinations lead back to the
    // address list.
    detailKeys(GridProto, nullptr);
}

void TF_Adress::buildSuchbegriffe()
{
    QGridLayout* g = MasterDataPageGrid(TsSuchbegriffe);
    // Fills two columns of seven, field numbers padded to two digits. i = 1 is A_Sb01 at row 0,
    // column 0; i = 8 is A_Sb08 at row 0, column 2; i = 14 is A_Sb14 at row 6, column 2. The
    // integer division must come before the doubling, which leaves the odd columns to the edits.
    for (int i = 1; i <= 14; ++i) {
        const QString field = QStringLiteral("A_Sb%1").arg(i, 2, 10, QLatin1Char('0'));
        addEdit(g, (i - 1) % 7, (i - 1) / 7 * 2, QStringLiteral("Suchbegriff %1").arg(i), field);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    addFieldNameMenu(TsSuchbegriffe);
}

// ---- Tables ----

void TF_Adress::OpenAdressTables()
{
    // The address table opens first because the others depend on its current row, and the name
    // table comes before the protocol that looks names up in it. Tables already open are left
    // alone, so the method can be called again at any time.
    RunDbAction([this] {
        if (!DataModule1->TabAdress->isActive())
            DataModule1->TabAdress->open();
        for (Table* t : {TabApNames, TabAAnsprech, TabJour, TabProto})
            if (!t->isActive())
                t->open();
    });
}

void TF_Adress::CloseAdressTables()
{
    // Runs in the opposite sense to opening: the dependent tables close first, then the name
    // table, and the address table last.
    for (Table* t : {TabAAnsprech, TabJour, TabProto, TabApNames})
        t->close();
    // The data module may already be gone when the window is destroyed, so it is tested here
    // although the opening side relies on it.
    if (DataModule1 && DataModule1->TabAdress)
        DataModule1->TabAdress->close();
}

void TF_Adress::openAuxTables()
{
    // TabProto is the last table OpenAdressTables opens, so it stands for the whole group: if an
    // earlier one failed, this one is still closed and the opening is tried again.
    if (!DataModule1->TabAdress->isActive() || !TabProto->isActive())
        OpenAdressTables();
    for (Table* t : {DataModule1->TabBanken, DataModule1->TabZahlart})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    // Brings the position label up to date, since the table may have been opened before this
    // window began to listen.
    if (Table* t = DataModule1->TabAdress; t->isActive())
        ShowRecordPosition(t->recNo(), t->recordCount());
}

void TF_Adress::showEvent(QShowEvent* e)
{
    MasterDataWindow::showEvent(e);
    // The window is as wide as the main window: where the list's columns do not fit, they share
    // its width by what they show, so that the last ones (town, mark) are not cut.
    if (!columnsShared_ && Grid->allColumnsWidth() > Grid->width()) {
        // Set only once the columns have really been shared. After that, later shows leave the
        // widths alone, so changes made by hand are kept; while the columns fit, the test is
        // simply repeated at the next show.
        columnsShared_ = true;
        ShareColumnsByContent(*Grid, Grid->width());
    }
}

void TF_Adress::ShowRecordPosition(int recNo, int recordCount)
{
    // Shows position and total in the form "3/120".
    lbReccount->setText(QString::number(ShownRecordNumber(recNo, recordCount)) + QLatin1Char('/')
        + QString::number(recordCount));
}

// ---- Keys, clicks and colours of the page controls ----

bool TF_Adress::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (watched == EditFilter || watched == cbAuswahl) {
        // Both filter boxes share the search box's focus look.
        auto* box = static_cast<QWidget*>(watched);
        // While one of the filter boxes has the focus the navigator is switched off; it comes back
        // on FocusOut. Leaving the expression box also runs cbAuswahlExit, which is when a typed
        // expression is taken up.
        if (type == QEvent::FocusIn) {
            AdressbuchBackground(box, QColor(0xFF, 0xFF, 0xE1));
            DBNavigator->setEnabled(false);
        } else if (type == QEvent::FocusOut) {
            AdressbuchBackground(box, QColor(Qt::white));
            DBNavigator->setEnabled(true);
            if (watched == cbAuswahl)
                cbAuswahlExit();
        }
        // The event still goes on to the base class, because the branch above only adds to the
        // normal behaviour of the boxes.
        return MasterDataWindow::eventFilter(watched, e);
    }
    auto* edit = qobject_cast<DbEdit*>(watched);
    if (edit && linkEdits.contains(edit)) {
        // A focus change only recolours the edit and continues below to the base class. A double
        // click is used up here, with the Tag telling which kind of record to connect.
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            AdressbuchBackground(
                edit, type == QEvent::FocusIn ? QColor(0xFF, 0xFF, 0xE1) : QColor(Qt::white));
        } else if (type == QEvent::MouseButtonDblClick) {
            PrefTabsDblClick(edit->property("Tag").toInt());
            return true;
        }
    }
    if (type == QEvent::MouseButtonDblClick && (watched == DBEditAPlz || watched == DBEditAOrt)) {
        // The flag says which of the two was clicked, true for the postcode, just as for the
        // columns of the list.
        PlzOrtDblClick(watched == DBEditAPlz);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        for (DbRichEdit* rich : {DBRichAnsprechMemo, DBRichJourInfo, DBRichNotizen, DBRichBeschreibung}) {
            // The press may come from the view or from its viewport, and both count as a click on
            // the text.
            if (watched != rich && watched != rich->viewport())
                continue;
            // A contact or journal text belongs to a row. Without one the press is swallowed, so
            // no editor opens with nowhere to store its text.
            if (rich == DBRichAnsprechMemo && TabAAnsprech->isEmpty())
                return true;
            if (rich == DBRichJourInfo && TabJour->isEmpty())
                return true;
            // The second argument is the grid the text belongs to. The two texts of the address
            // itself have none and pass null.
            EditRichField(
                rich, rich == DBRichAnsprechMemo ? DBGrid4 : (rich == DBRichJourInfo ? DBGrid3 : nullptr));
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

// ---- The pre-created instance ----

void CreateAdressForm()
{
    CreateMasterDataForm(F_Adress);
}

void FreeAdressForm()
{
    // Deleting a null pointer is harmless, so this may be called when no window was made. The
    // QPointer is null afterwards.
    delete F_Adress.data();
}

void ShowAdressForm()
{
    ShowMasterDataForm(F_Adress);
}
