#include "sales/invoices/Rechnung.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Field.h"
#include "platform/db/NamedStatements.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr TRightFunction kRechnungFunction = 24;

const QString kRgPassedError = QStringLiteral(
    "Diese Rechnung wurde bereits an die Fibu übergeben!\rEine Änderung/Löschung ist nicht mehr möglich.\r"
    "Verwenden Sie zum Ausdrucken den \"Drucken\"-Schalter.");
const QString BuchungGebuchtQuestion
    = QStringLiteral("Diese Rechnung wurde bereits abgeschlossen!\rTrotzdem markieren?");

DocumentListSpec RechnungSpec()
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_Rechnung");
    s.caption = QStringLiteral("Rechnungen");
    s.function = kRechnungFunction;
    s.helpPage = QStringLiteral("Rechnungen.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("Rechnung");
    s.headerGridName = QStringLiteral("GridRgKopf");
    s.lineGridName = QStringLiteral("GridRgSatz");
    s.headerSource = DataModule1 ? DataModule1->DsRechkopf : nullptr;
    s.lineSource = DataModule1 ? DataModule1->DsRechsatz : nullptr;
    s.hiddenWhileMarking = QStringLiteral("R_PlanDatum");
    s.widenedWhileMarking = QStringLiteral("R_OMatch");
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_ObjektNr");
    s.headerRowColor = [](const Table& t, int row) {
        const Field* f = t.findField(QStringLiteral("R_Buchung"));
        const int buchung = f ? t.valueAt(row, int(t.fields().indexOf(const_cast<Field*>(f)))).toInt() : 0;
        return TF_Rechnung::HeaderRowColor(buchung);
    };
    return s;
}

int CurrentBuchung(const Table* t)
{
    return t && t->isActive() && !t->isEmpty() ? RowValue::Int(*t, "R_Buchung") : 0;
}

} // namespace

TF_Rechnung::TF_Rechnung(QWidget* parent)
    : DocumentListWindow(RechnungSpec(), parent)
{
    HeaderGrid->setColumns({{QStringLiteral("R_ObjektNr"), QStringLiteral("O-Nr."), 50},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 150},
        {QStringLiteral("R_Nr"), QStringLiteral("Rech.-Nr."), 80},
        {QStringLiteral("R_Intervall"), QStringLiteral("IV"), 30},
        {QStringLiteral("R_IVname"), QStringLiteral("Art/Intervall"), 90},
        {QStringLiteral("R_PlanDatum"), QStringLiteral("Plan-Dat."), 70},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Rech.-D."), 70},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kdnr."), 50},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 130},
        {QStringLiteral("R_ANr"), QStringLiteral("Vorlage"), 80},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("R_Selected"), QStringLiteral("Wahl"), 40}});
    LineGrid->setColumns({{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 60},
        {QStringLiteral("S_SrcNr"), QStringLiteral("Art./Lst-Nr"), 80},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    addLineTextMemo();

    addTextsPage({{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true},
        {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false}});
    addPopupTextMemo(MemoLineText);

    QBoxLayout* side = sidePanelLayout();
    btnDrucken = addSideButton("btnDrucken", QStringLiteral("Druc&ken"));
    btnPrint = addSideButton("btnPrint", QStringLiteral("Testdr&uck"));
    btnDelete = addSideButton("btnDelete", QStringLiteral("&Löschen"));
    btnRgDatum = addSideButton("btnRgDatum", QStringLiteral("Rg-&Datum"));
    btnZeitraum = addSideButton("btnZeitraum", QStringLiteral("Zei&traum"));
    btnEditor = addSideButton("btnEditor", QStringLiteral("&Editor"));
    btnNeu = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"));
    btnErzeugen = addSideButton("btnErzeugen", QStringLiteral("Er&zeugen"));
    btnRg2OP = addSideButton("btnRg2OP", QStringLiteral("&OP-Überg."));
    sBtnRAListe = addSideButton("sBtnRAListe", QStringLiteral("&RA-Liste"));
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"));
    btnRGV = addSideButton("btnRGV", QStringLiteral("RGV"));
    cbKopieVermerk = new QCheckBox(QStringLiteral("Zweitdruck mit Kopievermerk"), SidePanel);
    cbKopieVermerk->setObjectName(QStringLiteral("cbKopieVermerk"));
    cbKopieVermerk->setChecked(GetRgKopieVermerk());
    side->addWidget(cbKopieVermerk);
    side->addStretch(1);

    PanelPrint = new QWidget(SidePanel);
    PanelPrint->setObjectName(QStringLiteral("PanelPrint"));
    auto* printLayout = new QVBoxLayout(PanelPrint);
    printLayout->addWidget(new QLabel(QStringLiteral("Rechnungsdruck"), PanelPrint));
    LabelPrinted = new QLabel(PanelPrint);
    LabelPrinted->setObjectName(QStringLiteral("LabelPrinted"));
    LabelCopy = new QLabel(PanelPrint);
    LabelCopy->setObjectName(QStringLiteral("LabelCopy"));
    printLayout->addWidget(LabelPrinted);
    printLayout->addWidget(LabelCopy);
    PanelWait = new QWidget(PanelPrint);
    PanelWait->setObjectName(QStringLiteral("PanelWait"));
    auto* waitLayout = new QVBoxLayout(PanelWait);
    waitLayout->addWidget(new QLabel(QStringLiteral("Druckpause"), PanelWait));
    LabelWait = new QLabel(PanelWait);
    LabelWait->setObjectName(QStringLiteral("LabelWait"));
    waitLayout->addWidget(LabelWait);
    PanelWait->hide();
    printLayout->addWidget(PanelWait);
    btnCancelPrint = new QPushButton(QStringLiteral("Druck abbrechen"), PanelPrint);
    btnCancelPrint->setObjectName(QStringLiteral("btnCancelPrint"));
    printLayout->addWidget(btnCancelPrint);
    PanelPrint->hide();
    side->addWidget(PanelPrint);

    waitTimer_ = new QTimer(this);
    waitTimer_->setInterval(1000);
    connect(waitTimer_, &QTimer::timeout, this, [this] {
        --pauseLeft_;
        LabelWait->setText(QString::number(pauseLeft_));
    });

    connect(btnDrucken, &QPushButton::clicked, this, &TF_Rechnung::btnDruckenClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Rechnung::btnPrintClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_Rechnung::btnDeleteClick);
    connect(btnRgDatum, &QPushButton::clicked, this, &TF_Rechnung::btnRgDatumClick);
    connect(btnZeitraum, &QPushButton::clicked, this, &TF_Rechnung::btnZeitraumClick);
    connect(btnEditor, &QPushButton::clicked, this, &TF_Rechnung::btnEditorClick);
    connect(btnNeu, &QPushButton::clicked, this, &TF_Rechnung::btnNeuClick);
    connect(btnErzeugen, &QPushButton::clicked, this, &TF_Rechnung::btnErzeugenClick);
    connect(btnRGV, &QPushButton::clicked, this, &TF_Rechnung::btnRGVClick);
    connect(btnListe, &QPushButton::clicked, this, [this] { btnListeClick(0); });
    connect(btnCancelPrint, &QPushButton::clicked, this, &TF_Rechnung::requestCancel);
    connect(btnRg2OP, &QPushButton::clicked, this, [this] {
        setMarkingMode(false);
        AppHooks().sales.btnRg2OPClick(this);
        RunDbAction([this] { headers()->refresh(); });
    });
    connect(sBtnRAListe, &QPushButton::clicked, this, [this] { AppHooks().sales.sBtnRAListeClick(this); });
    connect(cbKopieVermerk, &QCheckBox::toggled, this, [](bool on) { SetRgKopieVermerk(on); });
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Rechnung::Vorschau1Click);

    applyRights();
    finishSetup();
}

TF_Rechnung::~TF_Rechnung() = default;

QColor TF_Rechnung::HeaderRowColor(int buchung)
{
    if (buchung & BuchungFibu)
        return QColor(102, 170, 204);
    if (buchung & BuchungGebucht)
        return QColor(124, 118, 252);
    return QColor(Qt::white);
}

int& TF_Rechnung::storedSortColumn()
{
    static int column = -1;
    return column;
}

void TF_Rechnung::applyRights()
{
    const TRightFunction fn = spec().function;
    btnPrint->setVisible(CanPrint(fn));
    btnDrucken->setVisible(CanPrint(fn));
    btnDelete->setVisible(CanDelete(fn));
    btnRg2OP->setVisible(CanExport(fn));
    sBtnRAListe->setVisible(CanExport(fn));
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn) || CanChange(fn));
    for (QPushButton* b : {btnEditor, btnRgDatum, btnZeitraum})
        b->setVisible(CanChange(fn));
    MemoLineText->setDataReadOnly(!CanChange(fn));
    btnNeu->setVisible(CanCreate(fn));
    btnErzeugen->setVisible(CanCreate(fn));
    // Windows other parts of the program supply; off until they are there.
    btnEditor->setEnabled(AppHooks().sales.EditRechnung.isSet());
    btnNeu->setEnabled(AppHooks().sales.EditRechnung.isSet());
    btnErzeugen->setEnabled(AppHooks().sales.RunDauerrechnungen.isSet());
    btnRg2OP->setEnabled(AppHooks().sales.btnRg2OPClick.isSet());
    sBtnRAListe->setEnabled(AppHooks().sales.sBtnRAListeClick.isSet());
    btnRGV->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    btnListe->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
}

bool TF_Rechnung::mayMark()
{
    const int buchung = CurrentBuchung(headers());
    if (buchung & BuchungFibu) {
        ShowErrorBox(kRgPassedError);
        return false;
    }
    if (buchung & BuchungGebucht)
        return AskYesNo(BuchungGebuchtQuestion);
    return true;
}

bool TF_Rechnung::askBookedAnyway()
{
    const int buchung = CurrentBuchung(headers());
    if (buchung & BuchungFibu) {
        ShowErrorBox(kRgPassedError);
        return false;
    }
    return !(buchung & BuchungGebucht) || AskYesNo(BuchungGebuchtQuestion);
}

void TF_Rechnung::markAllBy(int scope, bool value)
{
    const NamedStatement statement = scope == 1 ? NamedStatement::RechKopfMarkManual
        : scope == 2                            ? NamedStatement::RechKopfMarkRecurring
                                                : NamedStatement::RechKopfMarkAll;
    if (ExecSQLStatement(statement, kTuloDB, {value}) == 0)
        RunDbAction([this] { headers()->refresh(); });
}

void TF_Rechnung::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking) {
        const struct {
            const char* text;
            int scope;
            bool value;
        } items[] = {{"Alle aus", 0, false}, {"Alle ein", 0, true}, {"manuelle Rechnungen aus", 1, false},
            {"manuelle Rechnungen ein", 1, true}, {"Dauerrechnungen aus", 2, false},
            {"Dauerrechnungen ein", 2, true}};
        for (const auto& item : items) {
            const int scope = item.scope;
            const bool value = item.value;
            menu.addAction(
                QString::fromUtf8(item.text), this, [this, scope, value] { markAllBy(scope, value); });
        }
        return;
    }
    const TRightFunction fn = spec().function;
    menu.addAction(QStringLiteral("Vorschau"), this, &TF_Rechnung::Vorschau1Click);
    QAction* plan
        = menu.addAction(QStringLiteral("Rechnungsvorschau"), this, &TF_Rechnung::RechnungsvorschauClick);
    plan->setEnabled(CanCreate(fn) && AppHooks().sales.ShowRechplanForm.isSet());
    QAction* op = menu.addAction(QStringLiteral("OP-Übergabe"), this, [this] {
        AppHooks().sales.OPUebergabe1Click(this);
        RunDbAction([this] { headers()->refresh(); });
    });
    op->setEnabled(CanExport(fn) && (CurrentBuchung(headers()) & BuchungGebucht)
        && AppHooks().sales.OPUebergabe1Click.isSet());
    menu.addAction(QStringLiteral("&Abbrechen"));
}

// ---- Editor, run, plan, templates, list ----

void TF_Rechnung::btnEditorClick()
{
    if (!AppHooks().sales.EditRechnung.isSet())
        return;
    Table* h = headers();
    if (!h->isEmpty() && !askBookedAnyway())
        return;
    if (h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return;
    }
    setMarkingMode(false);
    if (!RunDbAction([&] {
            h->checkBrowseMode();
            lines()->checkBrowseMode();
        }))
        return;
    // The editor takes a booked invoice's turnover back and books what it leaves.
    AppHooks().sales.EditRechnung(RowValue::Str(*h, "R_Nr"));
}

void TF_Rechnung::btnNeuClick()
{
    if (!AppHooks().sales.EditRechnung.isSet())
        return;
    setMarkingMode(false);
    AppHooks().sales.EditRechnung(QString());
}

void TF_Rechnung::btnErzeugenClick()
{
    if (!AppHooks().sales.RunDauerrechnungen.isSet())
        return;
    setMarkingMode(false);
    AppHooks().sales.RunDauerrechnungen(false);
    RunDbAction([this] { headers()->refresh(); });
}

void TF_Rechnung::RechnungsvorschauClick()
{
    if (!AppHooks().sales.ShowRechplanForm.isSet())
        return;
    AppHooks().sales.ShowRechplanForm();
    RunDbAction([this] {
        lines()->refresh();
        headers()->refresh();
    });
}

void TF_Rechnung::btnRGVClick()
{
    if (!AppHooks().accounts.ShowRgvListForm.isSet())
        return;
    AppHooks().accounts.ShowRgvListForm();
    ReportSourceKind = ReportSourceDocuments;
}

// ---- Show ----

void ShowRechnungForm()
{
    if (!DataModule1)
        return;
    AutoRefreshGuard noRefresh;
    ReportSourceKind = ReportSourceDocuments;
    // A failed opening keeps its count, so the release follows in either case.
    if (RunDbAction([] { OpenRechTables(*DataModule1, false); })) {
        TF_Rechnung form;
        form.showModal();
    }
    RunDbAction([] { CloseRechTables(*DataModule1); });
}

void RegisterRechnungMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnRechnungClick"), [] {
        if (!CheckFunctionRight(kRechnungFunction))
            return;
        ShowRechnungForm();
    });
}
