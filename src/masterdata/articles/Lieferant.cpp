#include "masterdata/articles/Lieferant.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/RowDatePicker.h"
#include "masterdata/SettledItemColours.h"
#include "masterdata/articles/LiefArt.h"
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
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuRegistry.h"

#include <QDate>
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

QPointer<TF_Lieferant> F_Lieferant;

namespace
{

constexpr TRightFunction kLieferantRight = 9;

MasterDataSpec LieferantSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Lieferant", "Lieferanten", kLieferantRight, 79000,
        "Lieferanten.html", "VRPlan03.ini", "Lieferanten", "GridLieferant"});
    s.splashStatus = QStringLiteral("Lieferanten");
    s.sortLabelName = QString(); // sorted by the number at every activation
    s.numberField = QStringLiteral("K_Nr");
    s.numberQuestion = QStringLiteral("Möchten Sie die Lieferanten-Nummer wirklich ändern?");
    s.nextNumber = [] { return GetNextLieferantNr(); };
    s.rememberNumber = [] { RememberLieferantNr(*DataModule1); };
    s.source = DataModule1->DsLieferant;
    return s;
}

DbEdit* LieferantEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int width = 0, int span = 1)
{
    return AddMasterDataEdit(g, DataModule1->DsLieferant, row, column, label, field, width, span);
}

DbLookupComboBox* LieferantLookup(QGridLayout* g, int row, int column, const QString& label,
    const QString& name, const QString& field, Table* list, const QString& key, const QString& text)
{
    return AddMasterDataLookup(g, DataModule1->DsLieferant, row, column, label, name, field, list, key, text);
}

// Settled incoming invoices on light green, the others on white.

} // namespace

TF_Lieferant::TF_Lieferant(QWidget* parent)
    : MasterDataWindow(LieferantSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("K_Nr"), QStringLiteral("Lief-Nr."), 50},
        {QStringLiteral("K_Match"), QStringLiteral("Suchbegriff"), 198},
        {QStringLiteral("K_Name1"), QStringLiteral("Name 1"), 200},
        {QStringLiteral("K_Name2"), QStringLiteral("Name 2"), 160},
        {QStringLiteral("K_Plz"), QStringLiteral("Plz"), 55},
        {QStringLiteral("K_Ort"), QStringLiteral("Ort"), 175}});

    sbtnSortiment = NewNamed<QPushButton>("sbtnSortiment", QStringLiteral("Sortiment"), Panel2);
    sidePanelLayout()->insertWidget(2, sbtnSortiment);
    connect(sbtnSortiment, &QPushButton::clicked, this, &TF_Lieferant::sbtnSortimentClick);

    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsAnsprech = addPage(QStringLiteral("TsAnsprech"), QStringLiteral("Ansprech&partner"));
    TsBank = addPage(QStringLiteral("TsBank"), QStringLiteral("&Bank"));
    TsUmsatz = addPage(QStringLiteral("TsUmsatz"), QStringLiteral("&Umsatz"));
    TsDiverses = addPage(QStringLiteral("TsDiverses"), QStringLiteral("Versc&hiedenes"));
    TsRechnungen = addPage(QStringLiteral("TsRechnungen"), QStringLiteral("Off. &Rechnungen"));
    buildGrunddaten();
    buildAnsprech();
    buildBank();
    buildUmsatz();
    buildDiverses();
    buildRechnungen();
    for (QWidget* page : {TsGrunddaten, TsAnsprech, TsBank, TsUmsatz, TsDiverses, TsRechnungen})
        addDetailControls(page);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl1Change();
        if (index == PageRechnungen)
            TsRechnungenShow();
        else
            TsRechnungenHide();
    });

    placement().storeProperty(Grid, QStringLiteral("Color"));
    placement().storeProperty(GridUmsatzL, QStringLiteral("Columns"));
    placement().storeProperty(GridUmsatzL, QStringLiteral("Width"));
    placement().storeProperty(Panel2, QStringLiteral("Width"));
    finishSetup();
    RunDbAction([] {
        if (!DataModule1->TabLUmsatz->isActive())
            DataModule1->TabLUmsatz->open();
    });

    SupplierUi().RefreshLieferantUmsatzChart = [] {
        if (F_Lieferant && F_Lieferant->umsatzPageShown())
            F_Lieferant->refreshChart();
    };
}

TF_Lieferant::~TF_Lieferant()
{
    SupplierUi().RefreshLieferantUmsatzChart.reset();
    if (DataModule1 && DataModule1->TabLUmsatz)
        DataModule1->TabLUmsatz->close();
}

// ---- Pages ----

void TF_Lieferant::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditKNr = LieferantEdit(g, 0, 0, QStringLiteral("Lief-&Nr."), QStringLiteral("K_Nr"), 80);
    DBEditKNr->setToolTip(QStringLiteral("Doppelklick für Nummern-Vorschlag"));
    bindNumberEdit(DBEditKNr);
    LieferantEdit(g, 0, 2, QStringLiteral("Suchbegri&ff"), QStringLiteral("K_Match"), 220, 3);
    LieferantEdit(g, 1, 0, QStringLiteral("Name &1"), QStringLiteral("K_Name1"), 0, 5);
    LieferantEdit(g, 2, 0, QStringLiteral("Name &2"), QStringLiteral("K_Name2"), 0, 5);
    LieferantEdit(g, 3, 0, QStringLiteral("Name &3"), QStringLiteral("K_Name3"), 0, 5);
    LieferantEdit(g, 4, 0, QStringLiteral("Stra&ße"), QStringLiteral("K_Strasse"), 0, 5);
    LieferantEdit(g, 5, 0, QStringLiteral("Pl&z/"), QStringLiteral("K_Plz"), 70);
    LieferantEdit(g, 5, 2, QStringLiteral("&Ort"), QStringLiteral("K_Ort"), 0, 3);
    LieferantEdit(g, 0, 6, QStringLiteral("&Telefon 1"), QStringLiteral("K_Tel1"), 160);
    LieferantEdit(g, 1, 6, QStringLiteral("Telefon &2"), QStringLiteral("K_Tel2"), 160);
    LieferantEdit(g, 2, 6, QStringLiteral("Fa&x"), QStringLiteral("K_Fax"), 160);
    LieferantEdit(g, 3, 6, QStringLiteral("E-Ma&il"), QStringLiteral("K_Email"), 160);
    LieferantEdit(g, 4, 6, QStringLiteral("&Website"), QStringLiteral("K_Website"), 160);
    LieferantEdit(g, 5, 6, QStringLiteral("&Eigene Kd-Nr."), QStringLiteral("K_EigeneKdNr"), 160);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    g->setRowStretch(6, 1);
}

void TF_Lieferant::buildAnsprech()
{
    QGridLayout* g = MasterDataPageGrid(TsAnsprech);
    const char* heads[] = {"Name des Ansprechpartners", "Abteilung", "Telefon", "Fax", "Handy"};
    const char* stems[]
        = {"K_Ansprech", "K_AnsprechAbt", "K_AnsprechTel", "K_AnsprechFax", "K_AnsprechHandy"};
    QWidget* previous = nullptr;
    // Person by person, as the user fills them in.
    for (int person = 1; person <= 4; ++person) {
        for (int c = 0; c < 5; ++c) {
            if (person == 1)
                g->addWidget(new QLabel(QString::fromUtf8(heads[c])), 0, c);
            auto* edit = new DbEdit();
            const QString field = QString::fromLatin1(stems[c]) + QString::number(person);
            edit->setObjectName(QStringLiteral("DBEdit") + field);
            edit->bind(DataModule1->DsLieferant, field);
            g->addWidget(edit, person, c);
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
        }
    }
    for (int c = 0; c < 5; ++c)
        g->setColumnStretch(c, c == 0 ? 3 : 2);
    g->setRowStretch(5, 1);
}

void TF_Lieferant::buildBank()
{
    QGridLayout* g = MasterDataPageGrid(TsBank);
    DBLuCbBankname = LieferantLookup(g, 0, 0, QStringLiteral("Bank&name"), QStringLiteral("DBLuCbBankname"),
        QStringLiteral("K_Bankname"), DataModule1->TabBanken, QStringLiteral("BankName"),
        QStringLiteral("BankName"));
    DBLuCbBLZ = LieferantLookup(g, 1, 0, QStringLiteral("BL&Z"), QStringLiteral("DBLuCbBLZ"),
        QStringLiteral("K_Blz"), DataModule1->TabBanken, QStringLiteral("BankBLZ"),
        QStringLiteral("BankBLZ"));
    LieferantEdit(g, 2, 0, QStringLiteral("&Konto-Nr"), QStringLiteral("K_Konto"));
    LieferantLookup(g, 3, 0, QStringLiteral("Zahlar&t"), QStringLiteral("DBLuCbZahlart"),
        QStringLiteral("K_Zahlart"), DataModule1->TabZahlart, QStringLiteral("ZA_ID"),
        QStringLiteral("ZA_Text"));
    LieferantEdit(g, 0, 2, QStringLiteral("Ansprechpartner"), QStringLiteral("K_BankAnsprech"), 180);
    LieferantEdit(g, 1, 2, QStringLiteral("Telefon-Nr."), QStringLiteral("K_BankTelefon"), 180);
    LieferantEdit(g, 2, 2, QStringLiteral("Mem&o"), QStringLiteral("K_Memo"), 180);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);

    PopupBanken = WirePartnerBankLists(
        this, [] { return DataModule1->TabLieferant; }, DBLuCbBankname, DBLuCbBLZ, bankMenuOff_);
}

// The bank code takes the bank's name and the name takes its code, from the bank table's row.
void TF_Lieferant::buildUmsatz()
{
    auto* row = new QHBoxLayout(TsUmsatz);
    row->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout();
    left->addLayout(
        BuildTurnoverYearRow(QStringLiteral("Jahr"), EditAktJahr, UpDown1, [this] { EditAktJahrChange(); }));
    GridUmsatzL = NewNamed<DbGrid>("GridUmsatzL");
    GridUmsatzL->setDataSource(DataModule1->DsLumsatz);
    GridUmsatzL->setColumns({{QStringLiteral("U_Monatsname"), QStringLiteral("Monat"), 90},
        {QStringLiteral("U_Betrag"), QStringLiteral("Betrag"), 90}});
    GridUmsatzL->setReadOnly(true);
    GrowGridToColumnsAlways(*GridUmsatzL, 210);
    connect(
        GridUmsatzL, &DbGrid::entered, this, [this] { SetGridColor(GridUmsatzL, QColor(0xFF, 0xFF, 0xE1)); });
    connect(GridUmsatzL, &DbGrid::exited, this, [this] { SetGridColor(GridUmsatzL, Qt::white); });
    left->addWidget(GridUmsatzL, 1);
    row->addLayout(left);
    DBChartUmsatz = NewNamed<UmsatzBarChart>("DBChartUmsatz", QStringLiteral("Umsätze"));
    // Supplier turnover has no cost column.
    DBChartUmsatz->setSource(
        DataModule1->TabLUmsatz, QStringLiteral("U_Monat"), QStringLiteral("U_Betrag"), {});
    row->addWidget(DBChartUmsatz, 1);
}

void TF_Lieferant::buildDiverses()
{
    QGridLayout* g = MasterDataPageGrid(TsDiverses);
    LieferantEdit(g, 0, 0, QStringLiteral("Offene Rechnungen"), QStringLiteral("K_Rechoffen"), 110);
    DBEditUmsLetztDat = LieferantEdit(
        g, 1, 0, QStringLiteral("Datum letzter Umsatz"), QStringLiteral("K_UmsLetztDat"), 110);
    DBEditUmsLetztDat->setToolTip(QStringLiteral("Doppelklick öffnet den Kalender"));
    DBEditUmsLetztDat->installEventFilter(this);
    LieferantEdit(g, 2, 0, QStringLiteral("Gesamt-Umsatz"), QStringLiteral("K_UmsGesamt"), 110);
    LieferantEdit(g, 3, 0, QStringLiteral("Letzter Umsatz"), QStringLiteral("K_UmsLetzt"), 110);
    LieferantEdit(g, 4, 0, QStringLiteral("Kred&itlimit"), QStringLiteral("K_Kreditlimit"), 110);
    LieferantEdit(g, 0, 2, QStringLiteral("Kostenstelle &1"), QStringLiteral("K_KostenStelle1"), 110);
    LieferantEdit(g, 1, 2, QStringLiteral("Kostenstelle &2"), QStringLiteral("K_Kostenstelle2"), 110);
    LieferantEdit(g, 2, 2, QStringLiteral("&Fibu-Konto"), QStringLiteral("K_Fibukonto"), 110);
    LieferantLookup(g, 3, 2, QStringLiteral("&Zahlungsbed."), QStringLiteral("DBLuCbRechBed"),
        QStringLiteral("K_Rechbed"), DataModule1->TabZahlbed, QStringLiteral("Z_ID"),
        QStringLiteral("Z_Text"));
    LieferantEdit(g, 4, 2, QStringLiteral("Briefan&rede"), QStringLiteral("K_BriefAnrede"), 220);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    g->setRowStretch(5, 1);
}

void TF_Lieferant::buildRechnungen()
{
    TabOP = NewNamed<Table>("TabOP", QStringLiteral("TuloDB"), QStringLiteral("OERkopf.DB"), this);
    TabOP->setIndexFieldNames(QStringLiteral("R_KundenNr"));
    TabOP->setMasterSource(DataModule1->TabLieferant);
    TabOP->setMasterFields(QStringLiteral("K_Nr"));
    DsOP = NewNamed<DataSource>("DsOP", TabOP, this);
    auto* box = new QVBoxLayout(TsRechnungen);
    box->setContentsMargins(2, 2, 2, 2);
    GridOP = NewNamed<DbGrid>("GridOP");
    GridOP->setDataSource(DsOP);
    GridOP->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Rechnungs-Nr."), 80},
        {QStringLiteral("E_LiefRgNr"), QStringLiteral("Lief.- Rechn.-Nr."), 110},
        {QStringLiteral("R_DatumErstell"), QStringLiteral("Rechnungsdatum"), 90},
        {QStringLiteral("R_DatumEingang"), QStringLiteral("Eingang"), 80},
        {QStringLiteral("R_FaelligDatum"), QStringLiteral("Fälligkeit zum"), 90},
        {QStringLiteral("R_Brutto"), QStringLiteral("Bruttobetrag"), 90},
        {QStringLiteral("O_ZahlSumme"), QStringLiteral("Bezahlt"), 80},
        {QStringLiteral("O_OffenSumme"), QStringLiteral("Offen"), 80}});
    GridOP->setReadOnly(true);
    GridOP->setRowSelect(true);
    GridOP->setItemDelegate(new SettledItemColours(TabOP, GridOP));
    connect(GridOP, &DbGrid::entered, this, [this] { SetGridColor(GridOP, QColor(0xFF, 0xFF, 0xE1)); });
    connect(GridOP, &DbGrid::exited, this, [this] { SetGridColor(GridOP, Qt::white); });
    box->addWidget(GridOP);
}

// ---- Window ----

bool TF_Lieferant::umsatzPageShown() const
{
    return isVisible() && PageControl1->currentWidget() == TsUmsatz;
}

void TF_Lieferant::refreshChart()
{
    DBChartUmsatz->refresh();
}

void TF_Lieferant::applyRights()
{
    sbtnSortiment->setVisible(CanExport(kLieferantRight));
    bankMenuOff_ = !CanChange(kLieferantRight);
}

void TF_Lieferant::openAuxTables()
{
    for (Table* t :
        {DataModule1->TabLUmsatz, DataModule1->TabBanken, DataModule1->TabZahlart, DataModule1->TabZahlbed})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
}

void TF_Lieferant::EditAktJahrChange()
{
    StoreTurnoverYear(EditAktJahr, UpDown1, AktJahr, DataModule1->TabLieferant, "K_Aktjahr");
    refreshChart();
}

void TF_Lieferant::PageControl1Change()
{
    if (PageControl1->currentWidget() != TsUmsatz)
        return;
    // A supplier whose year is not the statistics year shows its rows at once, not after a scroll.
    RunDbAction([] { ShowLieferantUmsatzYear(*DataModule1); });
    refreshChart();
}

void TF_Lieferant::TsRechnungenShow()
{
    if (!TabOP->isActive())
        RunDbAction([this] { TabOP->open(); });
}

void TF_Lieferant::TsRechnungenHide()
{
    TabOP->close();
}

void TF_Lieferant::DBEditUmsLetztDatDblClick()
{
    Table* l = DataModule1->TabLieferant;
    if (!l->isActive() || l->isReadOnly())
        return;
    const QPoint at = DBEditUmsLetztDat->mapTo(this, QPoint(0, 0));
    PickRowDate(l, QStringLiteral("K_UmsLetztDat"), x() + at.x(), y() + at.y() - 128);
}

bool TF_Lieferant::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBEditUmsLetztDat) {
        const bool altK = e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_K
            && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier);
        if (e->type() == QEvent::MouseButtonDblClick || altK) {
            DBEditUmsLetztDatDblClick();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

void TF_Lieferant::sbtnSortimentClick()
{
    struct Release {
        QPushButton* b;
        ~Release() { b->setDown(false); }
    } release{sbtnSortiment};
    Table* l = DataModule1->TabLieferant;
    if (!l->isActive() || l->isEmpty())
        return;
    // The range refers to the supplier's stored row.
    if ((l->state() == dsEdit || l->state() == dsInsert) && !RunDbAction([l] { l->post(); }))
        return;
    ShowLiefartForm(RowValue::Int(l, "K_ID"), RowValue::Int(l, "K_Nr"));
}

void TF_Lieferant::printList(bool preview, const QString& layoutFile)
{
    PrintLieflist01Report(preview, false, DataModule1->TabLieferant->tableName(), layoutFile);
}

// ---- The pre-created instance ----

void CreateLieferantForm()
{
    CreateMasterDataForm(F_Lieferant);
}

void FreeLieferantForm()
{
    delete F_Lieferant.data();
}

void ShowLieferantForm()
{
    AktJahr = QDate::currentDate().year();
    ShowMasterDataForm(F_Lieferant);
}
