#include "sales/quotations/Angebot.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/quotations/AngEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace
{

constexpr TRightFunction kAngebotFunction = 21;
constexpr int kAngebotFormType = 12000;
constexpr int kAngListFormType = 81000;

DocumentListSpec AngebotSpec()
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_Angebot");
    s.caption = QStringLiteral("Angebote");
    s.function = kAngebotFunction;
    s.helpPage = QStringLiteral("angebote.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("Angebot");
    s.headerGridName = QStringLiteral("GridAngKopf");
    s.lineGridName = QStringLiteral("GridAngSatz");
    s.headerSource = DataModule1 ? DataModule1->DsAngKopf : nullptr;
    s.lineSource = DataModule1 ? DataModule1->DsAngSatz : nullptr;
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    s.widenedBy = -40;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_Nr");
    s.extraAddressPages = true;
    return s;
}

// Sets the hourglass for the lifetime of the guard.
struct AngBusyCursor {
    AngBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AngBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Opens a table of the working database; a failure is shown and logged with the table's name.
bool OpenAngListTable(Table* table, const QString& reportedName, QList<Table*>& opened)
{
    if (table->isActive())
        return true;
    try {
        table->open();
        opened.prepend(table);
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
            + ExceptionText(e) + QLatin1Char('\r') + reportedName);
        WriteSyslog(reportedName + QStringLiteral(": ERROR OPEN"));
        return false;
    }
}

} // namespace

TF_Angebot::TF_Angebot(QWidget* parent)
    : DocumentListWindow(AngebotSpec(), parent)
{
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Angebots-Nr."), 90},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Angeb.Dat."), 70},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("Obj-Nr."), 50},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 150},
        {QStringLiteral("R_Beschreibung"), QStringLiteral("Beschreibung"), 150},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kd.-Nr."), 50},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 150},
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
    addLineTextMemo()->setDataReadOnly(true);
    addPopupTextMemo(MemoLineText);
    QWidget* texts = addTextsPage(
        {{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
            {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true},
            {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
            {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false}});
    // The foot text itself also takes the chooser's double click.
    addKopfFussChooser(texts->findChild<DbRichEdit*>(QStringLiteral("MemoFussText"))->viewport());

    QBoxLayout* side = sidePanelLayout();
    btnDrucken = addSideButton("btnDrucken", QStringLiteral("Druc&ken"));
    btnDelete = addSideButton("btnDelete", QStringLiteral("&Löschen"));
    btnAblage = addSideButton("btnAblage", QStringLiteral("Ablage"));
    btnEditor = addSideButton("btnEditor", QStringLiteral("&Editor"));
    btnNeu = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"));
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"));
    btnListe->setProperty("tag", 1);
    btnRGV = addSideButton("btnRGV", QStringLiteral("RGV"));
    btnRGV->setToolTip(QStringLiteral("Rechnungsvorlagen einblenden"));
    side->addStretch(1);

    connect(btnDrucken, &QPushButton::clicked, this, &TF_Angebot::btnDruckenClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_Angebot::btnDeleteClick);
    connect(btnAblage, &QPushButton::clicked, this, &TF_Angebot::btnAblageClick);
    connect(btnEditor, &QPushButton::clicked, this, &TF_Angebot::btnEditorClick);
    connect(btnNeu, &QPushButton::clicked, this, &TF_Angebot::btnNeuClick);
    connect(btnListe, &QPushButton::clicked, this, [this] { btnListeClick(1); });
    connect(btnRGV, &QPushButton::clicked, this, &TF_Angebot::btnRGVClick);
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Angebot::Vorschau1Click);

    applyRights();
    finishSetup();
}

TF_Angebot::~TF_Angebot() = default;

int& TF_Angebot::storedSortColumn()
{
    static int column = -1;
    return column;
}

void TF_Angebot::applyRights()
{
    const TRightFunction fn = spec().function;
    btnDrucken->setVisible(CanPrint(fn));
    btnDelete->setVisible(CanDelete(fn));
    btnAblage->setVisible(CanExport(fn));
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn));
    btnEditor->setVisible(CanChange(fn));
    btnNeu->setVisible(CanCreate(fn));
    btnRGV->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    btnListe->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
    btnAblage->setEnabled(AppHooks().accounts.StartAuslagerung.isSet());
}

void TF_Angebot::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking)
        return;
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Angebot::Vorschau1Click);
    preview->setObjectName(QStringLiteral("Vorschau1"));
}

int TF_Angebot::ownVariant() const
{
    const int variant = RowValue::Int(*headers(), "R_PrintFormNo");
    return variant > 0 && SameFormFamily(variant, kAngebotFormType) ? variant : 0;
}

void TF_Angebot::Vorschau1Click()
{
    Table* h = headers();
    if (markingMode() || !h || !h->isActive() || h->isEmpty())
        return;
    RunDbAction([&] {
        int variant = ownVariant();
        if (variant == 0)
            variant = SelectPrintFormNo(
                btnDrucken, h->fieldByName(QStringLiteral("R_PrintFormNo")), kAngebotFormType, true);
        if (variant <= 0 || !SameFormFamily(variant, kAngebotFormType))
            return;
        ReportEntries().PrintAngebotReport(RowValue::Int(*h, "R_ID"), true, PrintFormPath(variant));
    });
}

void TF_Angebot::btnDruckenClick()
{
    // The button is hidden without the right; its handler checks the right all the same.
    if (!CanPrint(spec().function))
        return;
    const int marked = beginBulk();
    bool go = false;
    if (marked > 0)
        go = AskYesNo(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Angebote wirklich drucken?")
                .arg(marked));
    setMarkingMode(false);
    if (!go)
        return;
    Table* h = headers();
    int batch = 0;
    RunDbAction([&] {
        batch = ownVariant();
        if (batch == 0 && !h->isEmpty())
            batch = SelectPrintFormNo(
                btnDrucken, h->fieldByName(QStringLiteral("R_PrintFormNo")), kAngebotFormType, true);
    });
    if (batch <= 0 || !SameFormFamily(batch, kAngebotFormType))
        return;
    int printed = 0;
    {
        AngBusyCursor busy;
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            const int variant = ownVariant() ? ownVariant() : batch;
            try {
                ReportEntries().PrintAngebotReport(RowValue::Int(*h, "R_ID"), false, PrintFormPath(variant));
                h->edit();
                h->fieldByName(QStringLiteral("R_Drucke"))->setAsInteger(RowValue::Int(*h, "R_Drucke") + 1);
                h->fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(false);
                h->post();
                ++printed;
            } catch (const std::exception&) {
                if (h->state() == dsEdit)
                    h->cancel();
                ShowErrorBox(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!"));
            }
        }
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Angebot::btnDeleteClick()
{
    if (!CanDelete(spec().function))
        return;
    const int marked = beginBulk();
    bool go = false;
    if (marked > 0)
        go = AskYesNo(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Angebote wirklich löschen?")
                .arg(marked));
    setMarkingMode(false);
    if (!go)
        return;
    Table* h = headers();
    int deleted = 0;
    {
        AngBusyCursor busy;
        // Each marked quotation is tried once; one that cannot go (locked elsewhere) stays marked.
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            if (RunDbAction([h] { h->deleteRecord(); }))
                ++deleted;
        }
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Angebot::btnAblageClick()
{
    if (!CanExport(spec().function))
        return;
    const int marked = beginBulk();
    setMarkingMode(false);
    if (marked == 0)
        return;
    if (!AppHooks().accounts.StartAuslagerung.isSet()) {
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: StartAuslagerung"));
        return;
    }
    const QString kopf = QStringLiteral("Angkopf.DB");
    const QString satz = QStringLiteral("AngSatz.DB");
    RunDbAction([&] { AppHooks().accounts.StartAuslagerung(kopf, satz, kopf, satz); });
    RunDbAction([this] {
        Table* h = headers();
        if (h->isActive()) {
            h->refresh();
        } else {
            OpenTableLogged(h);
            OpenTableLogged(lines());
        }
    });
}

void TF_Angebot::btnListeClick(int tag)
{
    if (!ReportEntries().PrintFaktList01Report.isSet())
        return;
    printHeaderList(tag == 1, kAngListFormType, QStringLiteral("Angebote"), kTuloDB);
}

void TF_Angebot::btnEditorClick()
{
    if (!CanChange(spec().function))
        return;
    Table* h = headers();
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
    const QString nr = RowValue::Str(*h, "R_Nr");
    RunDbAction([&nr] { EditAngebot(nr); });
    RunDbAction([h] { h->refresh(); });
}

void TF_Angebot::btnNeuClick()
{
    if (!CanCreate(spec().function))
        return;
    setMarkingMode(false);
    RunDbAction([] { EditAngebot(QString()); });
    RunDbAction([this] { headers()->refresh(); });
}

void TF_Angebot::btnRGVClick()
{
    if (!AppHooks().accounts.ShowRgvListForm.isSet())
        return;
    AppHooks().accounts.ShowRgvListForm();
    ReportSourceKind = ReportSourceDocuments;
}

void ShowAngebotForm()
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    AutoRefreshGuard noRefresh;
    ReportSourceKind = ReportSourceDocuments;
    QList<Table*> opened;
    auto close = qScopeGuard([&opened] {
        for (Table* t : opened) {
            try {
                t->close();
            } catch (...) {
                // Closing errors are of no use to the user here.
            }
        }
    });
    OpenAngListTable(dm.TabAngKopf, dm.TabAngKopf->tableName(), opened);
    bool second = true;
    for (Table* t : {dm.TabCalcIV, dm.TabPosArt, dm.TabAngSatz})
        second = second && OpenAngListTable(t, dm.TabAngSatz->tableName(), opened);
    if (!second || !dm.TabAngKopf->isActive())
        return;
    TF_Angebot form;
    form.showModal();
}
