/*
 * Drives the modal quotation list: a header grid and a line grid over the data module's shared
 * tables, with side buttons for the work on them. ShowAngebotForm opens the tables first and then
 * runs the window, so the handlers can use headers() straight away. The print and delete handlers
 * check the right, ask for confirmation, walk the marked rows with forEachMarked and refresh the
 * list at the end. Database steps mostly run inside RunDbAction, whose boolean result tells
 * whether the step succeeded.
 */
#include "sales/quotations/Angebot.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/quotations/AngEdit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace
{

// The menu entry in AngebotMenu.cpp checks the same number under its own constant, so the two have
// to change together.
constexpr TRightFunction kAngebotFunction = 21;
constexpr int kAngebotFormType = 12000;
constexpr int kAngListFormType = 81000;

DocumentListSpec AngebotSpec()
{
    DocumentListSpec s
        = MakeDocumentListSpec({"F_Angebot", "Angebote", kAngebotFunction, "angebote.html", "VRPlan02.ini",
                                   "Angebot", "GridAngKopf", "GridAngSatz", "R_Nr"},
            &TDataModule1::DsAngKopf, &TDataModule1::DsAngSatz);
    // Marking changes the customer name column by -40, from the constructor's 150 to 110; 40 is
    // also the width given to the R_Selected column.
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    s.widenedBy = -40;
    s.extraAddressPages = true;
    s.markingButton = DocumentListSpec::MarkingButton::BulkRights;
    s.formType = kAngebotFormType;
    s.listFormType = kAngListFormType;
    s.listTitle = QStringLiteral("Angebote");
    return s;
}

} // namespace

TF_Angebot::TF_Angebot(QWidget* parent)
    : DocumentListWindow(AngebotSpec(), parent)
{
    HeaderGrid->setColumns(GridColumns({{"R_Nr", "Angebots-Nr.", 90}, {"R_DatumDruck", "Angeb.Dat.", 70},
        {"R_ObjektNr", "Obj-Nr.", 50}, {"R_OMatch", "Objekt-Bezeichnung", 150},
        {"R_Beschreibung", "Beschreibung", 150}, {"R_KundenNr", "Kd.-Nr.", 50},
        {"R_KMatch", "Kundenname", 150}, {"R_Brutto", "Brutto", 80}, {"R_Selected", "Wahl", 40}}));
    LineGrid->setColumns(DocumentLineColumns(false));
    addLineTextMemo()->setDataReadOnly(true);
    addPopupTextMemo(MemoLineText);
    // The foot text memo is looked up by its object name within this page, so the page must be
    // built before the chooser is attached, and the name MemoFussText must stay.
    QWidget* texts = addDocumentTextsPage(TextsOrder::GeneralFirst);
    // The foot text itself also takes the chooser's double click.
    addKopfFussChooser(texts->findChild<DbRichEdit*>(QStringLiteral("MemoFussText"))->viewport());

    QBoxLayout* side = sidePanelLayout();
    btnDrucken = addSideButton(
        "btnDrucken", QStringLiteral("Druc&ken"), ListRight::Print, [this] { btnDruckenClick(); });
    btnDelete = addSideButton(
        "btnDelete", QStringLiteral("&Löschen"), ListRight::Delete, [this] { btnDeleteClick(); });
    btnAblage = addArchiveButton("btnAblage", QStringLiteral("Ablage"), [this] { btnAblageClick(); });
    btnEditor = addSideButton(
        "btnEditor", QStringLiteral("&Editor"), ListRight::Change, [this] { btnEditorClick(); });
    btnNeu
        = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"), ListRight::Create, [this] { btnNeuClick(); });
    btnListe = addListButton("btnListe", [this] { btnListeClick(1); });
    btnRGV = addRgvButton("btnRGV", true, true);
    // The stretch takes up the spare room, so buttons added before it stay packed together.
    side->addStretch(1);

    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Angebot::Vorschau1Click);

    finishSetup();
}

TF_Angebot::~TF_Angebot() = default;

void TF_Angebot::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking)
        return;
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Angebot::Vorschau1Click);
    preview->setObjectName(QStringLiteral("Vorschau1"));
}

// Serves the double click in the header grid and the popup entry alike. The true passed to the
// report asks for a preview, where the print run passes false.
void TF_Angebot::Vorschau1Click()
{
    previewCurrent(btnDrucken, [](Table& h, const QString& layout) {
        ReportEntries().PrintAngebotReport(RowValue::Int(h, "R_ID"), true, layout);
    });
}

void TF_Angebot::btnDruckenClick()
{
    // The button is hidden without the right; its handler checks the right all the same.
    if (!CanPrint(spec().function))
        return;
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Angebote wirklich drucken?")))
        return;
    Table* h = headers();
    // One variant is chosen for the whole run. batch keeps its 0 when the list is empty or the
    // choice fails, and isFormVariant judges that value before anything is printed.
    int batch = 0;
    RunDbAction([&] {
        if (!h->isEmpty())
            batch = chooseVariant(btnDrucken);
    });
    if (!isFormVariant(batch))
        return;
    if (!printerReachable(batch))
        return;
    int printed = 0;
    {
        // The inner block ends the wait cursor before the refresh and the closing message box.
        ListWaitCursor busy;
        printed = forEachMarked([this, batch](Table& t) {
            // Asked anew for each row, so one run can print different forms; an own variant of 0
            // means the batch choice applies.
            const int variant = ownVariant() ? ownVariant() : batch;
            try {
                ReportEntries().PrintAngebotReport(RowValue::Int(t, "R_ID"), false, PrintFormPath(variant));
                // Runs only once the report has returned without an exception, so a quotation that
                // failed to print keeps its mark and its print count.
                countPrintAndUnmark(t);
                return MarkedStep::Counted;
            } catch (const std::exception& e) {
                // An exception can leave the row in edit state; that change is given up before the
                // run stops or goes on to the next row.
                if (t.state() == dsEdit)
                    t.cancel();
                // A refusal of the files ends the run in its own words; the rest stays marked.
                if (IsFileRefusal(e)) {
                    ShowErrorBox(ExceptionText(e));
                    return MarkedStep::Stop;
                }
                ShowErrorBox(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!"));
                return MarkedStep::Passed;
            }
        });
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Angebot::btnDeleteClick()
{
    if (!CanDelete(spec().function))
        return;
    if (!confirmMarked(
            QStringLiteral("Es sind %1 Einträge markiert.\rMöchten Sie diese Angebote wirklich löschen?")))
        return;
    int deleted = 0;
    {
        ListWaitCursor busy;
        // Each marked quotation is tried once; one that cannot go (locked elsewhere) stays marked.
        deleted = forEachMarked([](Table& t) {
            // A failed delete is not counted: with five marked and one locked, the closing text
            // reports 4.
            return RunDbAction([&t] { t.deleteRecord(); }) ? MarkedStep::Counted : MarkedStep::Passed;
        });
    }
    RunDbAction([this] { headers()->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Angebot::btnAblageClick()
{
    if (!CanExport(spec().function))
        return;
    // The number of marked rows is taken before marking mode is switched off; with none marked the
    // handler ends without a message.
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
    // A separate action, so the list is brought back even when archiving failed. The tables may be
    // closed by then; in that case they are reopened, headers before lines.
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
    printHeaderList(tag == 1);
}

void TF_Angebot::btnEditorClick()
{
    if (!CanChange(spec().function))
        return;
    Table* h = headers();
    if (!readyForEditor())
        return;
    // The number is copied into a local before the editor runs, so the call does not depend on
    // where the header table stands later.
    const QString nr = RowValue::Str(*h, "R_Nr");
    RunDbAction([&nr] { EditAngebot(nr); });
    RunDbAction([h] { h->refresh(); });
}

void TF_Angebot::btnNeuClick()
{
    if (!CanCreate(spec().function))
        return;
    setMarkingMode(false);
    // An empty number asks the editor for a new quotation. The refresh is its own action and
    // therefore also follows a failed edit.
    RunDbAction([] { EditAngebot(QString()); });
    RunDbAction([this] { headers()->refresh(); });
}

void ShowAngebotForm()
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    // Locals are destroyed in reverse order: the form goes first, then opened, then this guard.
    // The background refresh thus stays off for as long as the window exists.
    AutoRefreshGuard noRefresh;
    ReportSourceKind = ReportSourceDocuments;
    OpenedListTables opened;
    // The second group reports under the lines' name, as the list always did.
    if (!opened.open(dm.TabAngKopf))
        return;
    // The first table that does not open ends the function, and the window is never built.
    for (Table* t : {dm.TabCalcIV, dm.TabPosArt, dm.TabAngSatz})
        if (!opened.open(t, dm.TabAngSatz->tableName()))
            return;
    TF_Angebot form;
    form.showModal();
}
