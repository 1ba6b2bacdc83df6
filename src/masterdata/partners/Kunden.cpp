/*
 * Builds the customer window: a grid and detail pages over the shared customer table of
 * DataModule1, which must exist before the window is created. The constructor adds the pages,
 * fills them, connects page changes and registers two hooks through which other modules reach the
 * turnover page. Page changes drive the data: the turnover page sets its year and redraws the
 * chart, the open items table is open only while its page is current. Rights hide pages and fields
 * collected while the pages were built. One instance lives in F_Kunden; ShowKundenForm resets the
 * turnover year and shows it, and printList restricts long lists by a temporary filter.
 */
#include "masterdata/partners/Kunden.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/DataModuleHooks.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "masterdata/DbYesNoBox.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/SettledItemColours.h"
#include "masterdata/articles/TurnoverYearStore.h"
#include "masterdata/partners/PartnerBankLists.h"
#include "masterdata/partners/TurnoverYearRow.h"
#include "masterdata/partners/UmsatzBarChart.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/main/MenuRegistry.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The single instance. As a QPointer it becomes null when the window is deleted, which the hooks
// below rely on.
QPointer<TF_Kunden> F_Kunden;

namespace
{

// Used for the window as a whole and, in applyRights, as the change right that decides about the
// bank data.
constexpr TRightFunction kKundenRight = 2;

// Describes the window to its base class. It reads DataModule1 without a test, so the data module
// has to be there first.
MasterDataSpec KundenSpec()
{
    MasterDataSpec s = MasterDataSpec::Of(
        {"F_Kunden", "Kunden", kKundenRight, 18000, "kunden.html", "VRPlan03.ini", "Kunden", "GridKunden"});
    s.splashStatus = QStringLiteral("Kunden");
    s.setSortLabel("lbSort", "K_Nr");
    // Ties the numbering to K_Nr: the question asked before a number is changed, the source of the
    // next number and the step that remembers one. The functions run later, so the last one looks
    // up DataModule1 when it is called.
    s.setNumbering(
        "K_Nr", "Möchten Sie die KundenNummer wirklich ändern?", [] { return GetNextKundenNr(); },
        [] { RememberKundenNr(*DataModule1); });
    s.source = DataModule1->DsKunden;
    return s;
}

// One labelled field on a page grid; the label's mnemonic goes to the edit.
DbEdit* AddKundenEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int width = 0, int span = 1)
{
    return AddMasterDataEdit(g, DataModule1->DsKunden, row, column, label, field, width, span);
}

// A filter bound: plain numbers for the number, quoted text (quotes doubled) for the texts.
QString KundenFilterValue(const Field* f)
{
    // The field name is compared without letter case. Number 1200 comes out as 1200, the search
    // term O'Neill as 'O''Neill'; without the doubled quote the text would end after the O and the
    // filter would break.
    if (f->fieldName().compare(QStringLiteral("K_Nr"), Qt::CaseInsensitive) == 0)
        return QString::number(f->asInteger());
    QString text = f->asString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

// The order matters: pages are added, then filled, and only then are page changes connected and
// the placement properties registered, because those steps use controls that the build methods
// create.
TF_Kunden::TF_Kunden(QWidget* parent)
    : MasterDataWindow(KundenSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("K_Nr"), QStringLiteral("Kd-Nr."), 50},
        {QStringLiteral("K_Match"), QStringLiteral("Suchbegriff"), 198},
        {QStringLiteral("K_Name1"), QStringLiteral("Name 1"), 200},
        {QStringLiteral("K_Name2"), QStringLiteral("Name 2"), 160},
        {QStringLiteral("K_Plz"), QStringLiteral("Plz"), 55},
        {QStringLiteral("K_Ort"), QStringLiteral("Ort"), 175}});

    sBtnDoku = NewNamed<QPushButton>("sBtnDoku", QStringLiteral("Dokum."), Panel2);
    sidePanelLayout()->insertWidget(2, sBtnDoku);
    connect(sBtnDoku, &QPushButton::clicked, this, &TF_Kunden::sBtnDokuClick);

    // The order of these calls must match the Page constants, such as PageAnsprech and
    // PageOposten, which are compared with tab positions.
    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsAnsprech = addPage(QStringLiteral("TsAnsprech"), QStringLiteral("Ansprech&partner"));
    PageControl1->setTabToolTip(PageAnsprech, QStringLiteral("Anschrift des Kunden"));
    TsLieferadresse = addPage(QStringLiteral("TsLieferadresse"), QStringLiteral("&Lieferadresse"));
    TsBank = addPage(QStringLiteral("TsBank"), QStringLiteral("&Bank"));
    TsUmsatz = addPage(QStringLiteral("TsUmsatz"), QStringLiteral("&Umsatz"));
    TsDiverses = addPage(QStringLiteral("TsDiverses"), QStringLiteral("Versc&hiedenes"));
    TsMerkmale = addPage(QStringLiteral("TsMerkmale"), QStringLiteral("Su&chmerkm."));
    TsObjekte = addPage(QStringLiteral("TsObjekte"), QStringLiteral("Ob&jekte"));
    TsOposten = addPage(QStringLiteral("TsOposten"), QStringLiteral("Offene Posten"));
    buildGrunddaten();
    buildAnsprech();
    buildLieferadresse();
    buildBank();
    buildUmsatz();
    buildDiverses();
    buildMerkmale();
    buildObjekte();
    buildOposten();
    for (QWidget* page : {TsGrunddaten, TsAnsprech, TsLieferadresse, TsBank, TsUmsatz, TsDiverses, TsMerkmale,
             TsObjekte, TsOposten})
        addDetailControls(page);

    // Connected only now because QTabWidget already reports a change of page when its first tab is
    // added; at that time TabOP and the chart would not exist yet.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl1Change();
        // A change to a page other than the open items closes their table, also when that page was
        // not the one being left.
        if (index == PageOposten)
            TsOpostenShow();
        else
            TsOpostenHide();
    });

    // Alt+PgUp / Alt+PgDn: previous / next customer from anywhere in the window.
    auto* prior = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_PageUp), this);
    connect(prior, &QShortcut::activated, this, [] { RunDbAction([] { DataModule1->TabKunden->prior(); }); });
    auto* next = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this, [] { RunDbAction([] { DataModule1->TabKunden->next(); }); });

    // The grids of the object and turnover pages come from buildObjekte and buildUmsatz, so their
    // properties can be registered only after those calls. finishSetup follows when the list is
    // complete.
    placement().storeProperty(Grid, QStringLiteral("Color"));
    placement().storeProperty(GridKundObj, QStringLiteral("Color"));
    placement().storeProperty(GridKundObj, QStringLiteral("Columns"));
    placement().storeProperty(GridUmsatzK, QStringLiteral("Columns"));
    placement().storeProperty(GridUmsatzK, QStringLiteral("Width"));
    placement().storeProperty(Panel2, QStringLiteral("Width"));
    finishSetup();

    // The hooks capture nothing and ask F_Kunden at each call, so they answer correctly when the
    // window is gone: the first gives false, the second does nothing.
    MasterRulesUi().KundenUmsatzPageShown = [] { return F_Kunden && F_Kunden->umsatzPageShown(); };
    DataModuleUi().RefreshKundenUmsatzChart = [] {
        if (F_Kunden && F_Kunden->umsatzPageShown())
            F_Kunden->refreshChart();
    };
}

TF_Kunden::~TF_Kunden()
{
    // The hooks belong to this window and go with it. The turnover table belongs to the data
    // module, so it is closed and not deleted, and only if the data module still exists.
    MasterRulesUi().KundenUmsatzPageShown.reset();
    DataModuleUi().RefreshKundenUmsatzChart.reset();
    if (DataModule1 && DataModule1->TabKUmsatz)
        DataModule1->TabKUmsatz->close();
}

// ---- Pages ----

void TF_Kunden::buildGrunddaten()
{
    // Labels stand in columns 0, 2 and 6. A span of 5 lets names and street run across the columns
    // that postcode and town share.
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditKNr = AddKundenEdit(g, 0, 0, QStringLiteral("Kd-&Nr."), QStringLiteral("K_Nr"), 80);
    DBEditKNr->setToolTip(QStringLiteral("Doppelklick für Nummern-Vorschlag"));
    // Connects the number field to the numbering set up in KundenSpec, which is what the tool
    // tip's double click refers to.
    bindNumberEdit(DBEditKNr);
    AddKundenEdit(g, 0, 2, QStringLiteral("Suchbegri&ff"), QStringLiteral("K_Match"), 220, 3)
        ->setToolTip(QStringLiteral("Suchbegriff eingeben"));
    AddKundenEdit(g, 1, 0, QStringLiteral("Name &1"), QStringLiteral("K_Name1"), 0, 5);
    AddKundenEdit(g, 2, 0, QStringLiteral("Name &2"), QStringLiteral("K_Name2"), 0, 5);
    AddKundenEdit(g, 3, 0, QStringLiteral("Name &3"), QStringLiteral("K_Name3"), 0, 5);
    AddKundenEdit(g, 4, 0, QStringLiteral("Stra&ße"), QStringLiteral("K_Strasse"), 0, 5);
    AddKundenEdit(g, 5, 0, QStringLiteral("Pl&z/"), QStringLiteral("K_Plz"), 70);
    AddKundenEdit(g, 5, 2, QStringLiteral("&Ort"), QStringLiteral("K_Ort"), 0, 3);
    AddKundenEdit(g, 0, 6, QStringLiteral("&Telefon"), QStringLiteral("K_Tel1"), 160);
    AddKundenEdit(g, 1, 6, QStringLiteral("Hand&y"), QStringLiteral("K_Tel2"), 160);
    AddKundenEdit(g, 2, 6, QStringLiteral("Fa&x"), QStringLiteral("K_Fax"), 160);
    AddKundenEdit(g, 3, 6, QStringLiteral("E-Ma&il"), QStringLiteral("K_Email"), 160);
    AddKundenEdit(g, 4, 6, QStringLiteral("&Website"), QStringLiteral("K_Website"), 160);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    // Row 6 lies below the last field and takes the spare height, so the fields stay together at
    // the top.
    g->setRowStretch(6, 1);
}

void TF_Kunden::buildAnsprech()
{
    QGridLayout* g = MasterDataPageGrid(TsAnsprech);
    const char* titles[] = {"Name des Ansprechpartners", "Abteilung", "Telefon", "Fax", "Handy"};
    const char* fields[]
        = {"K_Ansprech", "K_AnsprechAbt", "K_AnsprechTel", "K_AnsprechFax", "K_AnsprechHandy"};
    // Builds four contact persons with five fields each. Column c picks the field stem and row r
    // the person: c = 1 and r = 3 give K_AnsprechAbt3. Row 0 holds the captions.
    for (int c = 0; c < 5; ++c) {
        g->addWidget(new QLabel(QString::fromUtf8(titles[c])), 0, c);
        for (int r = 1; r <= 4; ++r) {
            auto* edit = new DbEdit();
            const QString field = QString::fromLatin1(fields[c]) + QString::number(r);
            edit->setObjectName(QStringLiteral("DBEdit") + field);
            edit->bind(DataModule1->DsKunden, field);
            g->addWidget(edit, r, c);
        }
        g->setColumnStretch(c, c == 0 ? 3 : 2);
    }
    // Row by row, as the user fills in one person after the other.
    QWidget* last = nullptr;
    // The edits were created column by column, and Qt's default tab order follows creation. This
    // second pass chains them by row: Fax of person 1 leads to Handy of person 1, and that to the
    // name of person 2.
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 5; ++c) {
            QWidget* w = g->itemAtPosition(r, c)->widget();
            if (last)
                setTabOrder(last, w);
            last = w;
        }
    g->setRowStretch(5, 1);
}

void TF_Kunden::buildLieferadresse()
{
    QGridLayout* g = MasterDataPageGrid(TsLieferadresse);
    AddKundenEdit(g, 0, 0, QStringLiteral("Lie&ferart"), QStringLiteral("K_LLiefart"), 0, 3);
    AddKundenEdit(g, 1, 0, QStringLiteral("Anschrift &1"), QStringLiteral("K_LAnschrift1"), 0, 3);
    AddKundenEdit(g, 2, 0, QStringLiteral("Anschrift &2"), QStringLiteral("K_LAnschrift2"), 0, 3);
    AddKundenEdit(g, 3, 0, QStringLiteral("Anschrift &3"), QStringLiteral("K_LAnschrift3"), 0, 3);
    AddKundenEdit(g, 4, 0, QStringLiteral("Straße"), QStringLiteral("K_LStrasse"), 0, 3);
    AddKundenEdit(g, 5, 0, QStringLiteral("Plz/Ort"), QStringLiteral("K_LPlz"), 70);
    // The town shares the caption "Plz/Ort" of the field before it, hence the empty label.
    AddKundenEdit(g, 5, 2, QString(), QStringLiteral("K_LOrt"), 0, 2);
    AddKundenEdit(g, 0, 5, QStringLiteral("Telefon"), QStringLiteral("K_LTelefon"), 160);
    AddKundenEdit(g, 1, 5, QStringLiteral("Fax"), QStringLiteral("K_LFax"), 160);
    AddKundenEdit(g, 2, 5, QStringLiteral("Handy"), QStringLiteral("K_LHandy"), 160);
    AddKundenEdit(g, 3, 5, QStringLiteral("Sachbea&rbeiter"), QStringLiteral("K_LSachbearbeiter"), 160);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(6, 1);
    g->setRowStretch(6, 1);
}

void TF_Kunden::buildBank()
{
    QGridLayout* g = MasterDataPageGrid(TsBank);
    // Makes a drop-down that stores the key column of a list table in the customer field and shows
    // its text column.
    auto lookup = [&](int row, const QString& label, const QString& name, const QString& field, Table* list,
                      const QString& key, const QString& text) {
        return AddMasterDataLookup(g, DataModule1->DsKunden, row, 0, label, name, field, list, key, text);
    };
    // Name and bank code are stored as plain text, so key and shown column are the same. Both
    // lists read TabBanken, and WirePartnerBankLists below receives the two boxes together.
    DBLuCbBankname = lookup(0, QStringLiteral("Bank&name"), QStringLiteral("DBLuCbBankname"),
        QStringLiteral("K_Bankname"), DataModule1->TabBanken, QStringLiteral("BankName"),
        QStringLiteral("BankName"));
    DBLuCbBLZ = lookup(1, QStringLiteral("BL&Z"), QStringLiteral("DBLuCbBLZ"), QStringLiteral("K_Blz"),
        DataModule1->TabBanken, QStringLiteral("BankBLZ"), QStringLiteral("BankBLZ"));
    AddKundenEdit(g, 2, 0, QStringLiteral("&Konto-Nr"), QStringLiteral("K_Konto"));
    // Here key and text differ: the row keeps ZA_ID while the user sees ZA_Text.
    lookup(3, QStringLiteral("Zahlar&t"), QStringLiteral("DBLuCbZahlart"), QStringLiteral("K_Zahlart"),
        DataModule1->TabZahlart, QStringLiteral("ZA_ID"), QStringLiteral("ZA_Text"));
    AddKundenEdit(g, 0, 2, QStringLiteral("Ansprechpartner"), QStringLiteral("K_BankAnsprech"), 180);
    AddKundenEdit(g, 1, 2, QStringLiteral("Telefon-Nr."), QStringLiteral("K_BankTelefon"), 180);
    AddKundenEdit(g, 2, 2, QStringLiteral("Mem&o"), QStringLiteral("K_Memo"), 180);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);

    // The customer table is passed as a function, so it is looked up in the data module when it is
    // needed. bankMenuOff_ is the flag that applyRights sets for users without the change right.
    PopupBanken = WirePartnerBankLists(
        this, [] { return DataModule1->TabKunden; }, DBLuCbBankname, DBLuCbBLZ, bankMenuOff_);
}

// Shows one year of turnover twice: the months as a grid on the left, the same rows as bars on the
// right. The year row on top calls EditAktJahrChange.
void TF_Kunden::buildUmsatz()
{
    auto* row = new QHBoxLayout(TsUmsatz);
    row->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout();
    left->addLayout(
        BuildTurnoverYearRow(QStringLiteral("Jahr"), EditAktJahr, UpDown1, [this] { EditAktJahrChange(); }));
    GridUmsatzK = NewNamed<DbGrid>("GridUmsatzK");
    // The grid reads through the data source, while the chart below takes the table itself and is
    // redrawn by explicit calls of refreshChart. Code that changes the rows has to make sure one
    // of those calls follows.
    GridUmsatzK->setDataSource(DataModule1->DsKUmsatz);
    GridUmsatzK->setColumns({{QStringLiteral("U_MonatsName"), QStringLiteral("Monat"), 90},
        {QStringLiteral("U_Kosten"), QStringLiteral("Kosten"), 90},
        {QStringLiteral("U_Betrag"), QStringLiteral("Erlöse"), 90}});
    GridUmsatzK->setReadOnly(true);
    GrowGridToColumnsAlways(*GridUmsatzK, 300);
    left->addWidget(GridUmsatzK, 1);
    row->addLayout(left);
    DBChartUmsatz = NewNamed<UmsatzBarChart>("DBChartUmsatz", QStringLiteral("Umsätze"));
    DBChartUmsatz->setSource(DataModule1->TabKUmsatz, QStringLiteral("U_Monat"), QStringLiteral("U_Betrag"),
        QStringLiteral("U_Kosten"));
    row->addWidget(DBChartUmsatz, 1);
    // Puts the whole page on the list that applyRights hides without right 3.
    hiddenByTurnover_ << TsUmsatz;
}

void TF_Kunden::buildDiverses()
{
    QGridLayout* g = MasterDataPageGrid(TsDiverses);
    auto* mahn = NewNamed<DbYesNoBox>("DBCbMahnsperre");
    mahn->bind(DataModule1->DsKunden, QStringLiteral("K_Mahnsperre"));
    auto* mahnLabel = new QLabel(QStringLiteral("Mah&nsperre"));
    mahnLabel->setBuddy(mahn);
    g->addWidget(mahnLabel, 0, 0);
    g->addWidget(mahn, 0, 1);
    AddKundenEdit(g, 1, 0, QStringLiteral("Kred&itlimit"), QStringLiteral("K_Kreditmax"));
    auto* terms = NewNamed<DbLookupComboBox>("DBLuCbRechBed");
    // The customer row stores the Z_ID of the payment terms; the box shows Z_Text.
    terms->bind(DataModule1->DsKunden, QStringLiteral("K_RechBed"));
    terms->setListSource(DataModule1->TabZahlbed, QStringLiteral("Z_ID"), QStringLiteral("Z_Text"));
    auto* termsLabel = new QLabel(QStringLiteral("&Zahlungsbed."));
    termsLabel->setBuddy(terms);
    g->addWidget(termsLabel, 2, 0);
    g->addWidget(terms, 2, 1);
    AddKundenEdit(g, 3, 0, QStringLiteral("&Fibu-Konto"), QStringLiteral("K_FibuKonto"));
    AddKundenEdit(g, 4, 0, QStringLiteral("Kostenstelle &1"), QStringLiteral("K_KostenStelle1"));
    AddKundenEdit(g, 5, 0, QStringLiteral("Kostenstelle &2"), QStringLiteral("K_Kostenstelle2"));
    AddKundenEdit(g, 6, 0, QStringLiteral("Briefan&rede"), QStringLiteral("K_BriefAnrede"), 0, 4);
    // Kept by the bookings: shown, never edited.
    auto booked = [&](int row, const QString& label, const QString& field) {
        // Besides being read-only the field is disabled, so it takes no focus either.
        DbEdit* e = AddKundenEdit(g, row, 3, label, field, 110);
        e->setDataReadOnly(true);
        e->setEnabled(false);
        // AddKundenEdit returns the edit alone, so the label is fetched back from its grid cell.
        // Returning both lets applyRights hide them as a pair and leaves no caption without a
        // field.
        QWidget* l = g->itemAtPosition(row, 3)->widget();
        return QList<QWidget*>{l, e};
    };
    const QList<QWidget*> open
        = booked(0, QStringLiteral("Offene Rechnungen"), QStringLiteral("K_Rechoffen"));
    const QList<QWidget*> total = booked(1, QStringLiteral("Gesamt-Umsatz"), QStringLiteral("K_UmsGesamt"));
    const QList<QWidget*> last = booked(2, QStringLiteral("Letzter Umsatz"), QStringLiteral("K_UmsLetzt"));
    booked(3, QStringLiteral("Datum letzter Umsatz"), QStringLiteral("K_UmsLetztDat"));
    // Open invoices depend on the right for open items, total and last turnover on the one for
    // turnover. This only collects the controls; applyRights decides.
    hiddenByOpenItems_ << open;
    hiddenByTurnover_ << total << last;
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
}

void TF_Kunden::buildMerkmale()
{
    QGridLayout* g = MasterDataPageGrid(TsMerkmale);
    // Lays ten features out in two blocks of five rows. For i = 7 the row is 6 % 5 = 1 and the
    // column 6 / 5 * 2 = 2, the field is K_Merkmal07. The integer division must come before the
    // doubling, or the second block would not start in column 2.
    for (int i = 1; i <= 10; ++i) {
        const QString field = QStringLiteral("K_Merkmal%1").arg(i, 2, 10, QLatin1Char('0'));
        DbEdit* e = AddKundenEdit(g, (i - 1) % 5, (i - 1) / 5 * 2, QStringLiteral("undefiniert"), field, 180);
        // Marks the caption of feature i with Tag 200 + i, so 201 to 210, because all ten start
        // with the same text and could not be told apart by it.
        g->itemAtPosition((i - 1) % 5, (i - 1) / 5 * 2)->widget()->setProperty("Tag", 200 + i);
        Q_UNUSED(e);
    }
    // The page starts disabled as a whole, which blocks its ten fields too.
    TsMerkmale->setEnabled(false);
}

void TF_Kunden::buildObjekte()
{
    auto* box = new QVBoxLayout(TsObjekte);
    box->setContentsMargins(2, 2, 2, 2);
    GridKundObj = NewNamed<DbGrid>("GridKundObj");
    GridKundObj->setDataSource(DataModule1->DsKundObj);
    GridKundObj->setColumns({{QStringLiteral("O_Nr"), QStringLiteral("Obj.-Nr"), 60},
        {QStringLiteral("O_Match"), QStringLiteral("Suchbegriff"), 180},
        {QStringLiteral("O_Strasse"), QStringLiteral("Strasse"), 180},
        {QStringLiteral("O_Plz"), QStringLiteral("Plz"), 55},
        {QStringLiteral("O_Ort"), QStringLiteral("Ort"), 160},
        {QStringLiteral("O_DatumLetzteRech"), QStringLiteral("Letzt. Rechn."), 90}});
    GridKundObj->setReadOnly(true);
    // The pale yellow background shows that the keyboard is in this grid; leaving it turns the
    // grid white again.
    connect(
        GridKundObj, &DbGrid::entered, this, [this] { SetGridColor(GridKundObj, QColor(0xFF, 0xFF, 0xE1)); });
    connect(GridKundObj, &DbGrid::exited, this, [this] { SetGridColor(GridKundObj, Qt::white); });
    box->addWidget(GridKundObj);
}

void TF_Kunden::buildOposten()
{
    // A cursor of the window's own on the open items. The link of R_KundenNr to K_Nr of the
    // customer table limits it to the current customer, and the index on R_KundenNr serves that
    // link. The table stays closed here; TsOpostenShow opens it.
    TabOP = NewNamed<Table>("TabOP", QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"), this);
    TabOP->setIndexFieldNames(QStringLiteral("R_KundenNr"));
    TabOP->setMasterSource(DataModule1->TabKunden);
    TabOP->setMasterFields(QStringLiteral("K_Nr"));
    DsOP = NewNamed<DataSource>("DsOP", TabOP, this);
    auto* box = new QVBoxLayout(TsOposten);
    box->setContentsMargins(2, 2, 2, 2);
    GridOp = NewNamed<DbGrid>("GridOp");
    GridOp->setDataSource(DsOP);
    GiveFreeRoomToCutTextsAlways(*GridOp);
    GridOp->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Rechn.-Nr."), 70},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Rech.-D."), 80},
        {QStringLiteral("R_ANr"), QStringLiteral("Vorlage"), 60},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("O-Nr."), 50},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 180},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("O_ZahlSumme"), QStringLiteral("Bezahlt"), 80},
        {QStringLiteral("O_OffenSumme"), QStringLiteral("Offen"), 80},
        {QStringLiteral("O_Mahnungen"), QStringLiteral("Mahn"), 40}});
    GridOp->setReadOnly(true);
    GridOp->setRowSelect(true);
    // The delegate gets TabOP as well, the same table the grid shows, so it can colour the lines
    // by their data.
    GridOp->setItemDelegate(new SettledItemColours(TabOP, GridOp));
    box->addWidget(GridOp);
    // Collected for applyRights, which hides this page without right 4.
    hiddenByOpenItems_ << TsOposten;
}

// ---- Window ----

bool TF_Kunden::umsatzPageShown() const
{
    // Both tests are needed: the turnover page stays the current one while the window itself is
    // hidden.
    return isVisible() && PageControl1->currentWidget() == TsUmsatz;
}

void TF_Kunden::refreshChart()
{
    DBChartUmsatz->refresh();
}

void TF_Kunden::hidePage(QWidget* page)
{
    // indexOf gives -1 for a widget that is not a page. The tab is made invisible and not removed,
    // so the positions of the later tabs, and with them the Page constants, stay valid.
    const int index = PageControl1->indexOf(page);
    if (index >= 0)
        PageControl1->setTabVisible(index, false);
}

// Applies the user's rights to the finished pages, so the build methods must have filled both
// lists before. Except for the "Dokum." button, which follows right 5 both ways, parts are only
// hidden here and never shown again.
void TF_Kunden::applyRights()
{
    sBtnDoku->setVisible(CanView(5));
    // A page has to be hidden through its tab; hide() on the page widget would leave the tab in
    // the bar. The labels and edits on the lists are hidden directly.
    if (!CanView(3))
        for (QWidget* w : hiddenByTurnover_)
            w == TsUmsatz ? hidePage(w) : w->hide();
    if (!CanView(4))
        for (QWidget* w : hiddenByOpenItems_)
            w == TsOposten ? hidePage(w) : w->hide();
    // Without the right to change customers the bank page goes, and the flag handed to
    // WirePartnerBankLists is set along with it.
    if (!CanChange(kKundenRight)) {
        hidePage(TsBank);
        bankMenuOff_ = true;
    }
}

void TF_Kunden::openAuxTables()
{
    // Tables of the data module are shared, so one that is already open is left as it is. Each
    // open is a database action of its own.
    for (Table* t : {DataModule1->TabKUmsatz, DataModule1->TabBanken, DataModule1->TabZahlart,
             DataModule1->TabZahlbed, DataModule1->TabKundObj})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
}

// Hands the year row, the global AktJahr and the customer's K_Aktjahr field to StoreTurnoverYear,
// then redraws the chart.
void TF_Kunden::EditAktJahrChange()
{
    // A refused write leaves the chart with its previous data.
    StoreTurnoverYear(EditAktJahr, UpDown1, AktJahr, DataModule1->TabKunden, "K_Aktjahr");
    refreshChart();
}

void TF_Kunden::PageControl1Change()
{
    // Runs for each change of page, so the work for the turnover page is skipped everywhere else.
    if (PageControl1->currentWidget() != TsUmsatz)
        return;
    // A customer whose year was never set (a new one) shows its rows at once, not after a scroll.
    RunDbAction([] { ShowKundenUmsatzYear(*DataModule1); });
    // Comes after the year has been set, so the chart draws the rows of that year.
    refreshChart();
}

void TF_Kunden::TsOpostenShow()
{
    // The table may be open already; opening is tried only when it is not.
    if (!TabOP->isActive())
        RunDbAction([this] { TabOP->open(); });
}

void TF_Kunden::TsOpostenHide()
{
    TabOP->close();
}

void TF_Kunden::sBtnDokuClick()
{
    // The document register of the customer; present once its window is part of the program.
    if (const auto open = MenuAction(QStringLiteral("KundenDokumenteClick")))
        open();
    sBtnDoku->setDown(false);
}

// Returns the filter for a list that is too long for one report, or an empty string if no limit is
// needed. The range starts at the current row and follows the sort column, so the user picks the
// start by selecting a row. The cursor ends where it began.
QString TF_Kunden::printRangeFilter()
{
    Table* k = DataModule1->TabKunden;
    const int count = k->recordCount();
    // A count equal to the limit still fits and gives no filter.
    if (count <= MaxReportRows)
        return {};
    ShowNoticeBox(
        QStringLiteral("Sie haben %1 Kunden erfasst. Verimo kann aber\rmaximal %2 Datensätze in einem "
                       "Report drucken.\rDer Ausdruck beginnt mit der aktuell angewählten\rDatensatz-Zeile. "
                       "Die Sortierung entspricht der\raktuell gewählten Sortierspalte.\rUm weitere Kunden "
                       "auszudrucken, müssen Sie die den\rgewünschten ersten Datensatz selektieren und "
                       "die\rDruckfunktion erneut aufrufen.")
            .arg(count)
            .arg(MaxReportRows));
    QString field = sortField();
    // Falls back to the customer number when no sort column is set or the table has no such field.
    if (field.isEmpty() || !k->findField(field))
        field = QStringLiteral("K_Nr");
    // The field object always gives the value of the current row. The same f therefore supplies
    // the lower bound before the move and the upper bound after it.
    const Field* f = k->fieldByName(field);
    const TBookmark here = k->getBookmark();
    // The jump ahead is only for reading a value. The bookmark is restored before the controls are
    // enabled again, so they find the table on the user's row.
    k->disableControls();
    const QString lower = KundenFilterValue(f);
    k->moveBy(MaxReportRows);
    const QString upper = KundenFilterValue(f);
    k->gotoBookmark(here);
    k->enableControls();
    // Sorted by number, with 1200 on the current row and 1950 on the row reached by the move, this
    // gives K_Nr>=1200 AND K_Nr<=1950. Both ends are included, so rows that share a bound's value
    // are in the range too.
    return f->fieldName() + QStringLiteral(">=") + lower + QStringLiteral(" AND ") + f->fieldName()
        + QStringLiteral("<=") + upper;
}

// Prints the customer list, if necessary limited to the range from printRangeFilter. The filter is
// set on the shared customer table and must not outlast the report.
void TF_Kunden::printList(bool preview, const QString& layoutFile)
{
    Table* k = DataModule1->TabKunden;
    const QString filter = printRangeFilter();
    // Switches the filter off when the method ends, also if the report throws. It is created
    // before the filter is set, so a failure in between is covered, and it leaves the table alone
    // when there was no range.
    struct FilterOff {
        Table* t;
        bool on;
        ~FilterOff()
        {
            if (on)
                t->setFiltered(false);
        }
    } off{k, !filter.isEmpty()};
    if (!filter.isEmpty()) {
        k->setFilter(filter);
        k->setFiltered(true);
    }
    // The second argument tells the report whether the list was restricted.
    PrintKundlist01Report(preview, !filter.isEmpty(), k->tableName(), layoutFile);
}

// ---- The pre-created instance ----

void CreateKundenForm()
{
    CreateMasterDataForm(F_Kunden);
}

void FreeKundenForm()
{
    // Deleting a null pointer does nothing, so this may run without a window. F_Kunden becomes
    // null through the QPointer.
    delete F_Kunden.data();
}

void ShowKundenForm()
{
    // Each opening by this function starts with the current year, even if another year was chosen
    // before. It is set before the window is shown, so the window already finds the new value.
    AktJahr = QDate::currentDate().year();
    ShowMasterDataForm(F_Kunden);
}
