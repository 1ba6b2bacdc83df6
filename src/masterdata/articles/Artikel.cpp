/*
 * Runs the article window on top of MasterDataWindow: the constructor fills grid, side panel, four
 * detail pages and pop-up menu, binds them to the sources of DataModule1 and ends with
 * finishSetup. ShowArtikelForm first hands over the stock through setStock, which filters the
 * article table, and only then shows the window. Activation checks that filter again before the
 * auxiliary tables are opened; deactivation closes some of them. Handlers on the edits recalculate
 * prices or open pickers, and most leave the posting to the user.
 */
#include "masterdata/articles/Artikel.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/DataModuleHooks.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesArtikel.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/articles/ArtikelDualList.h"
#include "masterdata/articles/ArtikelStock.h"
#include "masterdata/articles/TurnoverYearStore.h"
#include "masterdata/partners/TurnoverYearRow.h"
#include "masterdata/partners/UmsatzBarChart.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// A QPointer turns null when the window is destroyed, so the hooks and CreateMasterDataForm can
// test it at any time.
QPointer<TF_Artikel> F_Artikel;

namespace
{

constexpr TRightFunction kArtikelRight = 1;

// Evaluated before the base class is constructed, and it reads DsArtikel, so DataModule1 has to
// exist before the window is made.
MasterDataSpec ArtikelSpec()
{
    // The caption is the splash status; the title follows below.
    MasterDataSpec s = MasterDataSpec::Of({"F_Artikel", "Artikel", kArtikelRight, 19000, "artikel.html",
        "VRPlan03.ini", "Artikel", "GridArtikel"});
    s.splashStatus = QStringLiteral("Artikel");
    s.rememberNumber = [] { RememberArtikelArtNo(*DataModule1); };
    s.source = DataModule1->DsArtikel;
    return s;
}

// One labelled field on a page grid; the label's mnemonic goes to the edit.
DbEdit* AddArtikelEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int width = 0, int span = 1)
{
    return AddMasterDataEdit(g, DataModule1->DsArtikel, row, column, label, field, width, span);
}

// Shown, never typed in: the bookings keep these figures.
DbEdit* AddArtikelBooked(QGridLayout* g, int row, int column, const QString& label, const QString& field)
{
    DbEdit* e = AddArtikelEdit(g, row, column, label, field, 100);
    e->setDataReadOnly(true);
    // Tab skips the field, while a click can still give it the focus, for example to select the
    // figure.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

DbLookupComboBox* AddArtikelLookup(QGridLayout* g, int row, int column, const QString& label,
    const QString& name, const QString& field, Table* list, const QString& key, const QString& text)
{
    return AddMasterDataLookup(g, DataModule1->DsArtikel, row, column, label, name, field, list, key, text);
}

// Tests neither for null nor for an open table; the callers check isActive first.
bool ArtikelEditing(const Table* t)
{
    return t->state() == dsEdit || t->state() == dsInsert;
}

} // namespace

TF_Artikel::TF_Artikel(QWidget* parent)
    : MasterDataWindow(ArtikelSpec(), parent)
{
    setWindowTitle(QStringLiteral("Material"));
    Grid->setColumns({{QStringLiteral("A_ArtNo"), QStringLiteral("Art.-Nr."), 60},
        {QStringLiteral("A_Bezeich1"), QStringLiteral("Suchbegriff"), 190},
        {QStringLiteral("A_Bezeich2"), QStringLiteral("Hersteller"), 150},
        {QStringLiteral("A_Bezeich3"), QStringLiteral("Kurzbeschreibung"), 170},
        {QStringLiteral("A_Gruppe"), QStringLiteral("Gruppe"), 70},
        {QStringLiteral("A_Preis1"), QStringLiteral("Verkaufspreis"), 100},
        {QStringLiteral("A_Lagermenge"), QStringLiteral("Bestand"), 70}});

    sbtnImport = NewNamed<QPushButton>("sbtnImport", QStringLiteral("Importieren"), Panel2);
    sbtnImport->setToolTip(QStringLiteral("Material aus dem Zentrallager übernehmen"));
    sbtnDelObjArt = NewNamed<QPushButton>("sbtnDelObjArt", QStringLiteral("del ObjArt"), Panel2);
    // Stays hidden until ShowArtikelForm finds ServiceMode set.
    sbtnDelObjArt->setVisible(false);
    lbRecordCount = NewNamed<QLabel>("lbRecordCount", Panel2);
    lbRecordNo = NewNamed<QLabel>("lbRecordNo", Panel2);
    for (QLabel* l : {lbRecordCount, lbRecordNo}) {
        l->setAlignment(Qt::AlignRight);
        // A fixed pitch keeps the digits in place, since ShowRecordPosition pads both numbers to
        // five characters.
        l->setFont(QFont(QStringLiteral("Monospace")));
    }
    // Positions 2 and 3 count from the items the base class has already put into the panel, so a
    // change to that layout moves these two buttons as well. The record labels are appended at the
    // end instead.
    sidePanelLayout()->insertWidget(2, sbtnImport);
    sidePanelLayout()->insertWidget(3, sbtnDelObjArt);
    sidePanelLayout()->addWidget(lbRecordCount);
    sidePanelLayout()->addWidget(lbRecordNo);
    connect(sbtnImport, &QPushButton::clicked, this, [this] {
        ImportFromCentralStock();
        sbtnImport->setDown(false);
    });
    connect(sbtnDelObjArt, &QPushButton::clicked, this, &TF_Artikel::DeleteObjectStocks);

    // A Table of this window's own, so the date filter set in reopenMwstQuery does not touch an
    // instance shared through the data module. It has to exist before buildGrunddaten, which hands
    // it to the VAT lookup as its list.
    Qmwst = NewNamed<Table>("Qmwst", QStringLiteral("TuloDB"), QStringLiteral("MwstSatz.DB"), this);
    Qmwst->setIndexFieldNames(QStringLiteral("Mwst_Nr"));

    // The pages come before their builders, which lay out their controls on these pointers. Their
    // order here is the order of the tabs, and the first one is active at creation.
    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsLager = addPage(QStringLiteral("TsLager"), QStringLiteral("&Lager"));
    TsLieferanten = addPage(QStringLiteral("TsLieferanten"), QStringLiteral("Lie&feranten"));
    Umsatzstatistik = addPage(QStringLiteral("Umsatzstatistik"), QStringLiteral("&Umsatz"));
    buildGrunddaten();
    buildLager();
    buildLieferanten();
    buildUmsatz();
    // Runs once the builders have filled the pages, because Ctrl+PgUp is to work in the data
    // controls below each page.
    for (QWidget* page : {TsGrunddaten, TsLager, TsLieferanten, Umsatzstatistik})
        addDetailControls(page);
    buildVormerkPanel();
    buildPopup();

    // Connected after the pages are in: QTabWidget emits currentChanged for its first tab, and
    // that signal must not reach a handler while the window is still being built.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Posts and deletes change the count without a scroll.
    connect(DataModule1->DsArtikel, &DataSource::layoutChanged, this, [this] { ShowRecordPosition(); });

    // Has to be registered before finishSetup, which restores the stored values.
    placement().storeProperty(Grid, QStringLiteral("Color"));
    finishSetup();

    // Both hooks go through F_Artikel, not through this, and test it at each call.
    // CreateMasterDataForm assigns the pointer after the constructor has returned, so a call
    // before that does nothing.
    ArtikelPersonalUi().ShowArtikelRecordPosition = [] {
        if (F_Artikel)
            F_Artikel->ShowRecordPosition();
    };
    // Skips the work while the turnover page is not on view; PageControl1Change draws the chart
    // when the user turns to that page.
    DataModuleUi().RefreshArtikelUmsatzChart = [] {
        if (F_Artikel && F_Artikel->umsatzPageShown())
            F_Artikel->refreshChart();
    };
}

TF_Artikel::~TF_Artikel()
{
    // The hooks go first, so that nobody calls into a window being destroyed. closeAuxTables
    // dereferences DataModule1, hence the test below for a program end where the data module has
    // gone before the window. Qmwst is still there at this point, because QObject deletes its
    // children after this body has run.
    ArtikelPersonalUi().ShowArtikelRecordPosition.reset();
    DataModuleUi().RefreshArtikelUmsatzChart.reset();
    if (DataModule1)
        closeAuxTables();
}

// ---- Pages ----

void TF_Artikel::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditArtNo = AddArtikelEdit(g, 0, 0, QStringLiteral("Art.-&Nr."), QStringLiteral("A_ArtNo"), 70);
    AddArtikelEdit(g, 0, 2, QStringLiteral("G&ruppe"), QStringLiteral("A_Gruppe"), 90);
    AddArtikelEdit(g, 1, 0, QStringLiteral("Suchbe&griff"), QStringLiteral("A_Bezeich1"), 0, 3);
    AddArtikelEdit(g, 2, 0, QStringLiteral("&Hersteller"), QStringLiteral("A_Bezeich2"), 0, 3);
    AddArtikelEdit(g, 3, 0, QStringLiteral("Kurzbes&chreibung"), QStringLiteral("A_Bezeich3"), 0, 3);
    DBLuCbVE = AddArtikelLookup(g, 4, 0, QStringLiteral("Mengeneinhei&t"), QStringLiteral("DBLuCbVE"),
        QStringLiteral("A_VerpackEinheit"), DataModule1->TabVE, QStringLiteral("VE_ID"),
        QStringLiteral("VE_Lang"));
    AddArtikelEdit(g, 4, 2, QStringLiteral("Umverpac&kung"), QStringLiteral("A_VerpackMenge"), 70);

    DBEditEkPreis
        = AddArtikelEdit(g, 0, 4, QStringLiteral("&Einkaufspreis"), QStringLiteral("A_EkPreis"), 100);
    DBEditAufschlag
        = AddArtikelEdit(g, 1, 4, QStringLiteral("Aufschlag &%"), QStringLiteral("A_Aufschlag1"), 100);
    DBEditVk1 = AddArtikelEdit(g, 2, 4, QStringLiteral("&Verkaufspreis"), QStringLiteral("A_Preis1"), 100);
    DBLuCbMwst = AddArtikelLookup(g, 3, 4, QStringLiteral("MWSt-Sat&z"), QStringLiteral("DBLuCbMwst"),
        QStringLiteral("A_Mwst"), Qmwst, QStringLiteral("Mwst_Nr"), QStringLiteral("Mwst_Kurz"));
    DBEditKostart = AddArtikelEdit(g, 4, 4, QStringLiteral("K&ostenart"), QStringLiteral("A_Kostart"), 60);
    DBEditKostartText = NewNamed<DbEdit>("DBEditKostartText");
    // Shows the text belonging to the number in DBEditKostart. It is never typed into: a double
    // click or Alt+W on either edit reaches KostartDblClick through eventFilter, which writes the
    // number.
    DBEditKostartText->bind(DataModule1->DsArtikel, QStringLiteral("KostartText"));
    DBEditKostartText->setDataReadOnly(true);
    DBEditKostartText->setToolTip(QStringLiteral("Auswahl mit Doppelclick oder ALT+W"));
    DBEditKostart->setToolTip(DBEditKostartText->toolTip());
    g->addWidget(DBEditKostartText, 5, 5);
    for (DbEdit* e : {DBEditEkPreis, DBEditAufschlag, DBEditVk1, DBEditKostart, DBEditKostartText})
        e->installEventFilter(this);
    // The edit has written its text when it is left, so the calculation sees the new value.
    connect(DBEditEkPreis, &DbEdit::left, this, &TF_Artikel::DBEditEkPreisExit);
    // Purchase price and markup share a handler, since a change of either makes the data module
    // work out the sales price again. The sales price has a handler of its own that goes the other
    // way and adjusts the markup.
    connect(DBEditAufschlag, &DbEdit::left, this, &TF_Artikel::DBEditEkPreisExit);
    connect(DBEditVk1, &DbEdit::left, this, &TF_Artikel::DBEditVk1Exit);

    // The link target is a dummy; it is there so that the label emits linkActivated when clicked.
    lbBeschreibung = NewNamed<QLabel>("lbBeschreibung", QStringLiteral("<a href=\"#\">Beschreibung</a>"));
    lbBeschreibung->setToolTip(QStringLiteral("Klicken zum Bearbeiten der Beschreibung"));
    connect(lbBeschreibung, &QLabel::linkActivated, this, [this] { lbBeschreibungClick(); });
    DBRichEditBeschreibung = NewNamed<DbRichEdit>("DBRichEditBeschreibung");
    DBRichEditBeschreibung->bind(DataModule1->DsArtikel, QStringLiteral("A_Beschreibung"));
    // Edited in the pop-up editor only; a click on the panel opens it.
    DBRichEditBeschreibung->setEnabled(false);
    // An event filter sees the mouse press before the disabled widget can discard it, which is
    // what lets a click open the editor.
    DBRichEditBeschreibung->installEventFilter(this);
    auto* desc = new QVBoxLayout();
    desc->addWidget(lbBeschreibung);
    desc->addWidget(DBRichEditBeschreibung, 1);
    // The description takes column 6 over rows 0 to 5, beside the fields. Row 6 holds nothing and
    // absorbs spare height, so the field rows stay together at the top.
    g->addLayout(desc, 0, 6, 6, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(6, 2);
    g->setRowStretch(6, 1);
}

void TF_Artikel::buildLager()
{
    QGridLayout* g = MasterDataPageGrid(TsLager);
    DBCbBestand = NewNamed<DbCheckBox>("DBCbBestand", QStringLiteral("Bestandsführung"));
    DBCbBestand->bind(DataModule1->DsArtikel, QStringLiteral("A_Bestandsfuehrung"));
    g->addWidget(DBCbBestand, 0, 1);
    DBEditLagermenge
        = AddArtikelBooked(g, 1, 0, QStringLiteral("Istbestand"), QStringLiteral("A_Lagermenge"));
    // The stock figure is read-only here, yet leaving it while the row is being edited sets the
    // stock value anew from purchase price and quantity.
    connect(DBEditLagermenge, &DbEdit::left, this, &TF_Artikel::DBEditLagermengeExit);
    AddArtikelBooked(g, 2, 0, QStringLiteral("Lagerwert"), QStringLiteral("A_Lagerwert"));
    AddArtikelBooked(g, 3, 0, QStringLiteral("Bestellt"), QStringLiteral("A_Bestellt"));
    AddArtikelBooked(g, 4, 0, QStringLiteral("Gesamtumsatz"), QStringLiteral("A_EinWertTotal"));
    AddArtikelEdit(g, 0, 2, QStringLiteral("&Sollbestand"), QStringLiteral("A_SollBestand"), 90);
    AddArtikelEdit(g, 1, 2, QStringLiteral("&Mindestbestand"), QStringLiteral("A_BestellBestand"), 90);
    DBEditVormerkung
        = AddArtikelEdit(g, 2, 2, QStringLiteral("Vormerkungen"), QStringLiteral("A_Vormerkung"), 90);
    DBEditVormerkung->setToolTip(QStringLiteral("Doppelclick zeigt die Notiz zur Vormerkung."));
    // The double click is caught in eventFilter and toggles the note panel; typing the number
    // works as in the other edits.
    DBEditVormerkung->installEventFilter(this);
    DBLuCbBestMode = AddArtikelLookup(g, 3, 2, QStringLiteral("&Bestellmodus"),
        QStringLiteral("DBLuCbBestMode"), QStringLiteral("A_BestellModus"), DataModule1->TabBestMode,
        QStringLiteral("BM_ID"), QStringLiteral("BM_Text"));
    AddArtikelEdit(g, 0, 4, QStringLiteral("Lager&ort"), QStringLiteral("A_Lagerort"), 130);
    AddArtikelEdit(g, 1, 4, QStringLiteral("&Regal"), QStringLiteral("A_Regal"), 130);
    AddArtikelEdit(g, 2, 4, QStringLiteral("Lager&platz"), QStringLiteral("A_Lagerplatz"), 130);
    AddArtikelEdit(g, 3, 4, QStringLiteral("&Gewicht (kg)"), QStringLiteral("A_Gewicht"), 90);
    g->setColumnStretch(6, 1);
    g->setRowStretch(5, 1);
}

void TF_Artikel::buildLieferanten()
{
    auto* box = new QVBoxLayout(TsLieferanten);
    box->setContentsMargins(6, 4, 6, 4);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("Hauptlieferant"));
    DBEditHauptLief = NewNamed<DbEdit>("DBEditHauptLief");
    // Number and name of the main supplier are shown read-only. What a double click changes is
    // A_HauptLiefID, taken from the current line of the grid below.
    DBEditHauptLief->bind(DataModule1->DsArtikel, QStringLiteral("LieferantNr"));
    DBEditHauptLief->setDataReadOnly(true);
    DBEditHauptLief->setFixedWidth(80);
    DBEditHauptLief->setToolTip(QStringLiteral(
        "Standardmäßiger Lieferant.\nDoppelclick übernimmt aktuell\ngewählte Lieferantenzeile."));
    DBEditHauptLief->installEventFilter(this);
    label->setBuddy(DBEditHauptLief);
    auto* match = NewNamed<DbEdit>("DBEditHauptLiefMatch");
    match->bind(DataModule1->DsArtikel, QStringLiteral("LieferantMatch"));
    match->setDataReadOnly(true);
    match->setFocusPolicy(Qt::ClickFocus);
    row->addWidget(label);
    row->addWidget(DBEditHauptLief);
    row->addWidget(match, 1);
    box->addLayout(row);
    GridLiefArt = NewNamed<DbGrid>("GridLiefArt");
    GridLiefArt->setDataSource(DataModule1->DsLiefart);
    GridLiefArt->setColumns({{QStringLiteral("LieferantenNr"), QStringLiteral("Lieferant"), 65},
        {QStringLiteral("LieferantenMatch"), QStringLiteral("Lieferanten-Name"), 170},
        {QStringLiteral("A_LiefArtNo"), QStringLiteral("Lief.-Artikel-Nr"), 120},
        {QStringLiteral("A_Bezeich1"), QStringLiteral("Bezeichnung"), 180},
        {QStringLiteral("A_EkPreis"), QStringLiteral("Ek-Preis"), 80},
        {QStringLiteral("A_Liefertage"), QStringLiteral("Liefertage"), 65}});
    GridLiefArt->setReadOnly(true);
    // The current line is the choice that DBEditHauptLiefDblClick takes over, so whole rows are
    // marked and nothing can be edited in them.
    GridLiefArt->setRowSelect(true);
    connect(
        GridLiefArt, &DbGrid::entered, this, [this] { SetGridColor(GridLiefArt, QColor(0xFF, 0xFF, 0xE1)); });
    connect(GridLiefArt, &DbGrid::exited, this, [this] { SetGridColor(GridLiefArt, Qt::white); });
    box->addWidget(GridLiefArt, 1);
}

void TF_Artikel::buildUmsatz()
{
    auto* row = new QHBoxLayout(Umsatzstatistik);
    row->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout();
    left->addLayout(
        BuildTurnoverYearRow(QStringLiteral("&Jahr"), EditAktJahr, UpDown1, [this] { EditAktJahrChange(); }));
    GridUmsatzA = NewNamed<DbGrid>("GridUmsatzA");
    GridUmsatzA->setDataSource(DataModule1->DsAUmsatz);
    GridUmsatzA->setColumns({{QStringLiteral("U_Monatsname"), QStringLiteral("Monat"), 90},
        {QStringLiteral("U_Kosten"), QStringLiteral("Kosten"), 90},
        {QStringLiteral("U_Betrag"), QStringLiteral("Erlöse"), 90}});
    GridUmsatzA->setReadOnly(true);
    GrowGridToColumnsAlways(*GridUmsatzA, 300);
    left->addWidget(GridUmsatzA, 1);
    row->addLayout(left);
    DBChartUmsatz = NewNamed<UmsatzBarChart>("DBChartUmsatz", QStringLiteral("Umsätze"));
    // The chart is redrawn by calls to refreshChart: when the page is turned to, when the year
    // changes and when the data module's hook asks for it.
    DBChartUmsatz->setSource(DataModule1->TabAUmsatz, QStringLiteral("U_Monat"), QStringLiteral("U_Betrag"),
        QStringLiteral("U_Kosten"));
    row->addWidget(DBChartUmsatz, 1);
}

void TF_Artikel::buildVormerkPanel()
{
    // A child of the window that is in no layout, so it can lie over the grid.
    // DBEditVormerkungDblClick gives it its geometry each time it opens.
    PanelVormerk = NewNamed<QFrame>("PanelVormerk", this);
    static_cast<QFrame*>(PanelVormerk)->setFrameShape(QFrame::Panel);
    // Without a filled background the controls beneath would show through the panel.
    PanelVormerk->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(PanelVormerk);
    box->addWidget(new QLabel(QStringLiteral("Vormerkungen")));
    DBMemoVormerk = NewNamed<DbMemo>("DBMemoVormerk", PanelVormerk);
    DBMemoVormerk->bind(DataModule1->DsArtikel, QStringLiteral("A_VormerkMemo"));
    box->addWidget(DBMemoVormerk, 1);
    btnVormerkOK = NewNamed<QPushButton>("btnVormerkOK", QStringLiteral("OK"), PanelVormerk);
    box->addWidget(btnVormerkOK, 0, Qt::AlignRight);
    // OK hides the panel and does not post; the note belongs to the article row and is stored when
    // that row is posted.
    connect(btnVormerkOK, &QPushButton::clicked, PanelVormerk, &QWidget::hide);
    PanelVormerk->hide();
}

void TF_Artikel::buildPopup()
{
    PopupArtikel = CreateNamedMenu(this, "PopupArtikel");
    ArtikelsatzKopieren
        = AddNamedAction(PopupArtikel, "ArtikelsatzKopieren", QStringLiteral("Artikelsatz kopieren"));
    TextbausteinLaden
        = AddNamedAction(PopupArtikel, "TextbausteinLaden", QStringLiteral("Textbaustein laden"));
    PopupArtikel->addSeparator();
    AddNamedAction(PopupArtikel, "Abbrechen1", QStringLiteral("Abbrechen"));
    connect(ArtikelsatzKopieren, &QAction::triggered, this, [this] { CopyArticle(); });
    connect(TextbausteinLaden, &QAction::triggered, this, &TF_Artikel::TextbausteinLadenClick);
    // Under this policy Qt emits a signal instead of opening a menu, so popupAllowed decides at
    // the moment of the click. For a scroll area the position comes in viewport coordinates, hence
    // the mapping through the viewport.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (popupAllowed())
            PopupArtikel->popup(Grid->viewport()->mapToGlobal(at));
    });
}

// ---- Activation ----

bool TF_Artikel::setStock(int objId, int objNr)
{
    // Both values are kept even when the filter fails. The id selects the stock in the filter and
    // the import, where 0 means there is no object to import into; the number appears in the
    // window title and on the printed list.
    objId_ = objId;
    objNr_ = objNr;
    return RunDbAction([objId] { DataModule1->SetArtikelObjFilter(objId); });
}

// The filter is put right before the base class handles the activation, so rights and auxiliary
// tables are worked out for the article of the correct stock.
bool TF_Artikel::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Back from a picker in the middle of an edit: the stock shown is already the object's,
        // and the row stays in edit until the user posts it.
        Table* art = DataModule1->TabArtikel;
        // Setting the filter is skipped only if a row is in edit and the list is already filtered
        // to this object. With objId_ 7, a row in edit and ArtikelListObjID 7 the row is left
        // alone; with ArtikelListObjID 3, or with no row in edit, the filter is set again.
        const bool editing = art->isActive() && (art->state() == dsEdit || art->state() == dsInsert);
        if (!editing || DataModule1->ArtikelListObjID != objId_ || !art->isFiltered())
            RunDbAction([this] { DataModule1->SetArtikelObjFilter(objId_); });
    }
    const bool result = MasterDataWindow::event(e);
    // Comes after the base class, whose own handling of the deactivation still finds the tables
    // open.
    if (e->type() == QEvent::WindowDeactivate)
        closeAuxTables();
    return result;
}

void TF_Artikel::applyRights()
{
    // Importing depends on the export right, the pop-up menu on the change right; popupOff_ holds
    // the lack of the latter.
    sbtnImport->setVisible(CanExport(kArtikelRight));
    popupOff_ = !CanChange(kArtikelRight);
}

void TF_Artikel::openAuxTables()
{
    // Tables that are already open are left as they are. TabLiefArt is not just opened but limited
    // to the current article's number, an empty text standing in when there is none.
    Table* art = DataModule1->TabArtikel;
    if (!DataModule1->TabLiefArt->isActive())
        RunDbAction([art] {
            SetLiefArtArtNoFilter(*DataModule1, FieldAsStrDef(art, QStringLiteral("A_ArtNo"), {}));
        });
    // Each table is opened in an action of its own, so one that fails does not keep the others
    // from opening.
    for (Table* t : {DataModule1->TabAUmsatz, DataModule1->TabBestMode, DataModule1->TabVE,
             DataModule1->TabKostart, DataModule1->TabLieferant})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    setWindowTitle(QStringLiteral("Warenlager [Objekt %1]").arg(objNr_));
    // Object 0 has nothing to import into; ImportFromCentralStock makes the same test.
    sbtnImport->setEnabled(objId_ != 0);
    reopenMwstQuery();
    ShowRecordPosition();
}

void TF_Artikel::reopenMwstQuery()
{
    // The rates valid today; the date enters the filter as a bound constant.
    const QString day = QuoteFilterText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    RunDbAction([&] {
        // Runs at each activation, so a program left open past midnight picks up the rates of the
        // new day.
        Qmwst->close();
        // Both limits are inclusive: a rate whose last valid day is today is still offered. The
        // single arg call fills both places, since QString replaces each occurrence of the same
        // marker.
        Qmwst->setFilter(QStringLiteral("(Mwst_GueltigVon<=%1) AND (Mwst_GueltigBis>=%1)").arg(day));
        Qmwst->setFiltered(true);
        Qmwst->open();
    });
}

void TF_Artikel::closeAuxTables()
{
    // TabVE, TabKostart and TabLieferant stay open. TabLiefArt has to be closed here, because
    // openAuxTables sets its article filter only when it finds the table closed.
    for (Table* t : {DataModule1->TabLiefArt, DataModule1->TabAUmsatz, DataModule1->TabBestMode, Qmwst})
        t->close();
}

void TF_Artikel::ShowRecordPosition()
{
    Table* art = DataModule1->TabArtikel;
    const bool open = art->isActive();
    lbRecordCount->setText(IntToStrWidth(open ? art->recordCount() : 0, 5));
    // A recNo of -1 is shown as 0: twelve rows without a current record number give 12 and 0, each
    // padded to five characters. A closed table gives 0 for both.
    lbRecordNo->setText(IntToStrWidth(open ? std::max(art->recNo(), 0) : 0, 5));
}

// ---- Keys and clicks on the fields ----

bool TF_Artikel::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true ends the event here, so the edit does not also act on the double click, for
    // example by selecting a word. What is not handled goes on to the base class, which has
    // filters of its own on the controls.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == DBEditHauptLief) {
            DBEditHauptLiefDblClick();
            return true;
        }
        if (watched == DBEditKostart || watched == DBEditKostartText) {
            KostartDblClick();
            return true;
        }
        if (watched == DBEditVormerkung) {
            DBEditVormerkungDblClick();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress && watched == DBRichEditBeschreibung) {
        lbBeschreibungClick();
        return true;
    } else if (e->type() == QEvent::KeyPress && (watched == DBEditKostart || watched == DBEditKostartText)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Tests for the Alt bit alone, so Alt+Shift+W opens the selection too.
        if (k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier)) {
            KostartDblClick();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

void TF_Artikel::DBEditEkPreisExit()
{
    Table* art = DataModule1->TabArtikel;
    // Leaving a field that was merely looked at must not change the row, so the price is worked
    // out only while the row is being edited.
    if (art->isActive() && ArtikelEditing(art))
        RunDbAction([] { DataModule1->CalcArtikelPreis1(); });
}

void TF_Artikel::DBEditVk1Exit()
{
    // The markup follows the sales price, then the description is written. Only a real leaving
    // gets here: a switch to another window or a box is none.
    Table* art = DataModule1->TabArtikel;
    if (!art->isActive() || !ArtikelEditing(art))
        return;
    // If the markup cannot be worked out, the description editor does not open on top of the
    // error.
    if (!RunDbAction([] { DataModule1->CalcArtikelAufschlag1(); }))
        return;
    lbBeschreibungClick();
}

void TF_Artikel::DBEditLagermengeExit()
{
    Table* art = DataModule1->TabArtikel;
    if (!art->isActive() || !ArtikelEditing(art))
        return;
    // A purchase price of 2.50 and a stock of 40 give a stock value of 100; a value that cannot be
    // read counts as 0. Unlike the other handlers this one does not use RunDbAction, so a failure
    // brings up no message when the field is left.
    try {
        // Stock value at purchase price, as the stock was counted.
        art->fieldByName(QStringLiteral("A_Lagerwert"))
            ->setAsFloat(FieldAsFloatDef(art, QStringLiteral("A_EkPreis"), 0)
                * FieldAsFloatDef(art, QStringLiteral("A_Lagermenge"), 0));
    } catch (const std::exception&) {
        // The row keeps its value.
    }
}

// Reached in three ways: by the link above the text, by a click on the disabled text itself and on
// leaving the sales price of a row in edit.
void TF_Artikel::lbBeschreibungClick()
{
    Table* art = DataModule1->TabArtikel;
    if (!art->isActive() || art->isReadOnly())
        return;
    EditDbRichText(this, DBRichEditBeschreibung, art->fieldByName(QStringLiteral("A_EkPreis")));
}

void TF_Artikel::DBEditHauptLiefDblClick()
{
    Table* lines = DataModule1->TabLiefArt;
    Table* art = DataModule1->TabArtikel;
    // Both tables need a current row, one to take the supplier from and one to write it to.
    if (!lines->isActive() || lines->isEmpty() || !art->isActive() || art->isEmpty())
        return;
    const int supplier = FieldAsIntDef(lines, QStringLiteral("A_LieferantID"), 0);
    RunDbAction([&] {
        EnsureEditState(art);
        art->fieldByName(QStringLiteral("A_HauptLiefID"))->setAsInteger(supplier);
        // Posts at once, and with it whatever else had been changed in the article row before the
        // double click.
        art->post();
    });
}

void TF_Artikel::KostartDblClick()
{
    Table* art = DataModule1->TabArtikel;
    if (!art->isActive() || art->isReadOnly())
        return;
    const int current = FieldAsIntDef(art, QStringLiteral("A_Kostart"), 0);
    // A selection without a result becomes 0, which the next test treats as no choice.
    const int chosen = SelectKostart(current, 280, x(), y() + 20, QString()).value_or(0);
    // Choosing the value already stored must not put the row into edit: with 40 stored, picking 40
    // does nothing, while picking 50 writes 50 and leaves the row unposted.
    if (chosen == 0 || chosen == current)
        return;
    RunDbAction([&] {
        EnsureEditState(art);
        art->fieldByName(QStringLiteral("A_Kostart"))->setAsInteger(chosen);
    });
}

void TF_Artikel::DBEditVormerkungDblClick()
{
    // A second double click closes the panel again, like its OK button.
    if (PanelVormerk->isVisible()) {
        PanelVormerk->hide();
        return;
    }
    // Placed over the lower part of the grid and at most 420 wide: a window width of 960 gives the
    // smaller of 952 and 420, so 420.
    PanelVormerk->setGeometry(Grid->x(), Grid->height() + 28, std::min(width() - 8, 420), 154);
    // Brings the panel in front of its sibling widgets, which would otherwise be able to cover it.
    PanelVormerk->raise();
    PanelVormerk->show();
}

// ---- Turnover ----

bool TF_Artikel::umsatzPageShown() const
{
    // Both conditions are needed, because a hidden window still has a current page.
    return isVisible() && PageControl1->currentWidget() == Umsatzstatistik;
}

void TF_Artikel::refreshChart()
{
    DBChartUmsatz->refresh();
}

void TF_Artikel::PageControl1Change()
{
    if (PageControl1->currentWidget() == Umsatzstatistik)
        refreshChart();
}

void TF_Artikel::EditAktJahrChange()
{
    // The year is stored before the chart is redrawn, so that the bars belong to the year just
    // entered.
    StoreTurnoverYear(EditAktJahr, UpDown1, AktJahr, DataModule1->TabArtikel, "A_AktJahr");
    refreshChart();
}

// ---- Pop-up menu, import, service ----

QString TF_Artikel::CopyArticle()
{
    // The copy is a new article: the same right as a new row.
    if (!CheckCreateRight(kArtikelRight))
        return {};
    // Stays empty when the copy fails, so a caller gets the same empty text for a failed copy as
    // for a missing right.
    QString artNo;
    RunDbAction([&] { artNo = CopyArtikelRow(*DataModule1); });
    return artNo;
}

void TF_Artikel::TextbausteinLadenClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), TextbstPath + QStringLiteral("/*.rtf"),
        QStringLiteral("Textdateien (*.txt);;Rich-Text-Dateien (*.rtf)"));
    if (file.isEmpty())
        return;
    RunDbAction([&] {
        // The text travels over the clipboard, so whatever the user had copied before is replaced.
        RtfFileToClipboard(file, this, true);
        // Pastes only if the row can be put into edit. updateRecord then hands the new text to the
        // row, which is not posted here.
        if (DBRichEditBeschreibung->enterEditState()) {
            DBRichEditBeschreibung->paste();
            DBRichEditBeschreibung->updateRecord();
        }
    });
}

void TF_Artikel::ImportFromCentralStock()
{
    if (objId_ == 0)
        return;
    QStringList chosen;
    // False means the dialog was not confirmed; nothing has been changed by then.
    if (!RunArtikelDualList(this, QStringLiteral("Material auswählen"), ArtikelImportEntries(objId_), chosen))
        return;
    // Override cursors stack, so this call needs its counterpart below on each path; a return put
    // in between would leave the wait cursor standing. RunDbAction reports a failure through its
    // result, which lets the restore follow.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunDbAction([&] { ImportArtikelEntries(chosen, objId_); });
    QApplication::restoreOverrideCursor();
    // Reads the table again whatever the import returned, so that the grid shows what is stored.
    RunDbAction([] { DataModule1->TabArtikel->refresh(); });
}

void TF_Artikel::DeleteObjectStocks()
{
    RunDbAction([] { DeleteObjektArtikel(*DataModule1); });
    sbtnDelObjArt->setDown(false);
}

void TF_Artikel::printList(bool preview, const QString& layoutFile)
{
    // The report gets the object's number, as in the window title, and not the id that the filter
    // uses.
    PrintArtlist01Report(preview, objNr_, layoutFile);
}

// ---- The pre-created instance ----

void CreateArtikelForm()
{
    CreateMasterDataForm(F_Artikel);
}

void FreeArtikelForm()
{
    // Deleting a null pointer does nothing, so this may be called without a window. Afterwards
    // F_Artikel is null and CreateArtikelForm can build a new one.
    delete F_Artikel.data();
}

void ShowArtikelForm(int objId, int objNr)
{
    // The order matters: the window must exist before it can take the stock, and the stock must be
    // set before show, because the activation that follows filters by objId_.
    CreateArtikelForm();
    // A stock that cannot be read is not shown; its box has told why.
    if (!F_Artikel->setStock(objId, objNr))
        return;
    // Each showing starts again with the current year, whatever year was chosen the last time.
    AktJahr = QDate::currentDate().year();
    F_Artikel->sbtnDelObjArt->setVisible(ServiceMode);
    F_Artikel->show();
    F_Artikel->raise();
    F_Artikel->activateWindow();
}
