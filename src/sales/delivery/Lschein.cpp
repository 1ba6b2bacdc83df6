#include "sales/delivery/Lschein.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/RechHead.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/delivery/LSEdit.h"
#include "sales/delivery/LieferscheinRules.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace
{

constexpr TRightFunction kLieferscheinFunction = 23;

DocumentListSpec LieferscheinSpec()
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_Liefschein");
    s.caption = QStringLiteral("Lieferscheine");
    s.function = kLieferscheinFunction;
    s.helpPage = QStringLiteral("Lieferscheine.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("Lieferschein");
    s.headerGridName = QStringLiteral("GridLSKopf");
    s.lineGridName = QStringLiteral("GridLSSatz");
    s.headerSource = DataModule1 ? DataModule1->DsLSKopf : nullptr;
    s.lineSource = DataModule1 ? DataModule1->DsLSSatz : nullptr;
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    s.widenedBy = -40;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_Nr");
    s.extraAddressPages = true;
    // A fully billed article line shows its billed quantity in light green.
    s.lineCellColor = DeliveredCellColor;
    return s;
}

} // namespace

TF_Liefschein::TF_Liefschein(QWidget* parent)
    : DocumentListWindow(LieferscheinSpec(), parent)
{
    sbtnSelect->setObjectName(QStringLiteral("sbtnMark"));
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Lieferschein-Nr."), 100},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("LS-Datum."), 75},
        {QStringLiteral("R_Lieftermin"), QStringLiteral("Liefertermin"), 75},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("Obj-Nr."), 55},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 160},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kunden-Nr."), 72},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 170},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("R_Selected"), QStringLiteral("Wahl"), 40}});
    LineGrid->setColumns({{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 60},
        {QStringLiteral("S_SrcNr"), QStringLiteral("Art./Lst-Nr"), 80},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_MengeGeliefert"), QStringLiteral("Geliefert"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    LineGrid->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    addLineTextMemo()->setDataReadOnly(true);
    addPopupTextMemo(MemoLineText);
    addTextsPage({{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true},
        {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false}});

    QBoxLayout* side = sidePanelLayout();
    sbtnPrint = addSideButton("sbtnPrint", QStringLiteral("Druc&ken"));
    sbtnDeleteRg = addSideButton("sbtnDeleteRg", QStringLiteral("&Löschen"));
    sbtnAuslag = addSideButton("sbtnAuslag", QStringLiteral("Ablage"));
    SpeedButton4 = addSideButton("SpeedButton4", QStringLiteral("&Liste"));
    sbtnEditRg = addSideButton("sbtnEditRg", QStringLiteral("&Editor"));
    sbtnRgNeu = addSideButton("sbtnRgNeu", QStringLiteral("Neuanla&ge"));
    btnRGV = addSideButton("btnRGV", QStringLiteral("RGV"));
    cbAutoLS = new DbCheckBox(SidePanel);
    cbAutoLS->setObjectName(QStringLiteral("cbAutoLS"));
    cbAutoLS->setText(QStringLiteral("Automatische Rechnung"));
    cbAutoLS->setDataSource(spec().headerSource);
    cbAutoLS->setDataField(QStringLiteral("R_AutoLS"));
    cbAutoLS->setDataReadOnly(true);
    side->addWidget(cbAutoLS);
    side->addStretch(1);

    connect(sbtnPrint, &QPushButton::clicked, this, &TF_Liefschein::sbtnPrintClick);
    connect(sbtnDeleteRg, &QPushButton::clicked, this, &TF_Liefschein::sbtnDeleteRgClick);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_Liefschein::sbtnAuslagClick);
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(1); });
    connect(sbtnEditRg, &QPushButton::clicked, this, &TF_Liefschein::sbtnEditRgClick);
    connect(sbtnRgNeu, &QPushButton::clicked, this, &TF_Liefschein::sbtnRgNeuClick);
    connect(btnRGV, &QPushButton::clicked, this, &TF_Liefschein::btnRGVClick);
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Liefschein::VorschauClick);

    applyRights();
    finishSetup();
}

TF_Liefschein::~TF_Liefschein() = default;

int& TF_Liefschein::storedSortColumn()
{
    static int column = -1;
    return column;
}

void TF_Liefschein::applyRights()
{
    const TRightFunction fn = spec().function;
    sbtnPrint->setVisible(CanPrint(fn));
    sbtnDeleteRg->setVisible(CanDelete(fn));
    sbtnAuslag->setVisible(CanExport(fn));
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn));
    sbtnEditRg->setVisible(CanChange(fn));
    MemoLineText->setDataReadOnly(!CanChange(fn));
    sbtnRgNeu->setVisible(CanCreate(fn));
    // Windows other parts of the program supply; off until they are there.
    sbtnAuslag->setEnabled(AppHooks().accounts.StartAuslagerung.isSet());
    btnRGV->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    SpeedButton4->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
}

void TF_Liefschein::fillPopupMenu(QMenu& menu, bool marking)
{
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Liefschein::VorschauClick);
    preview->setEnabled(!marking);
    const struct {
        const char* text;
        int what;
    } items[] = {{"Alle wählen", 0}, {"Alle abwählen", 1}, {"Erledigte wählen", 2}, {"Offene wählen", 3}};
    for (const auto& item : items) {
        const int what = item.what;
        QAction* a = menu.addAction(QString::fromUtf8(item.text), this, [this, what] {
            if (what < 2)
                markAll(what == 0);
            else
                markByOpen(what == 3);
        });
        a->setEnabled(marking);
    }
    menu.addAction(QStringLiteral("&Abbrechen"))->setEnabled(marking);
}

void TF_Liefschein::SelectKopfFussTextClick()
{
    Table* h = headers();
    if (!h || h->isEmpty() || !CanChange(spec().function))
        return;
    const int current = RowValue::Int(*h, "R_KFID");
    const int chosen = SelectKopfFussText(current, 0);
    if (chosen <= 0)
        return;
    RunDbAction([&] {
        QString kopf;
        QString fuss;
        GetKopfFussText(chosen, kopf, fuss);
        h->edit();
        RowValue::SetInt(*h, "R_KFID", chosen);
        RowValue::SetStr(*h, "R_KopfText", kopf);
        RowValue::SetStr(*h, "R_FussText", fuss);
        h->post();
    });
}

// ---- Editor, templates ----

void TF_Liefschein::sbtnEditRgClick()
{
    if (!CanChange(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    Table* h = headers();
    setMarkingMode(false);
    if (!h || h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return;
    }
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
        }))
        return;
    const int id = EditLieferschein(RowValue::Str(*h, "R_Nr"), RowValue::Int(*h, "R_ObjektNr"), false, 0, 0);
    RunDbAction([&] {
        h->refresh();
        if (id != 0)
            gotoKey(id);
    });
}

void TF_Liefschein::sbtnRgNeuClick()
{
    if (!CheckCreateRight(spec().function))
        return;
    setMarkingMode(false);
    const int id = EditLieferschein(QString(), 0, false, LsSourceManual, 0);
    RunDbAction([&] {
        headers()->refresh();
        if (id != 0)
            gotoKey(id);
    });
}

void TF_Liefschein::btnRGVClick()
{
    if (AppHooks().accounts.ShowRgvListForm.isSet())
        AppHooks().accounts.ShowRgvListForm();
}

// ---- Show ----

void ShowLiefscheinForm()
{
    if (!DataModule1)
        return;
    AutoRefreshGuard noRefresh;
    Table* h = DataModule1->TabLSKopf;
    const bool wasOpen = h->isActive();
    auto closeIfOpened = [h, wasOpen] {
        if (wasOpen)
            return;
        try {
            h->close();
        } catch (const std::exception&) {
            // Closing errors are of no consequence here.
        }
    };
    if (!wasOpen) {
        const bool linesWereOpen = DataModule1->TabLSSatz->isActive();
        try {
            h->setDatabaseName(kTuloDB);
            h->open();
        } catch (const std::exception& e) {
            // The lines the data module opened for the header are not left behind.
            if (!linesWereOpen)
                DataModule1->TabLSSatz->close();
            const QString table = h->tableName();
            ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
                + ExceptionText(e) + QStringLiteral("\r") + table);
            WriteSyslog(table + QStringLiteral(": ERROR OPEN"));
            return;
        }
    }
    // The data module opens the lines with the header and has reported their failure already;
    // a list whose notes show no lines would mislead.
    if (!DataModule1->TabLSSatz->isActive()) {
        closeIfOpened();
        return;
    }
    {
        TF_Liefschein form;
        form.showModal();
    }
    closeIfOpened();
}
