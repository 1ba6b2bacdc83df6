/*
 * Builds the modal order list on the shared document-list window. A spec supplies tables,
 * captions, rights function and form type; the constructor adds columns, memos and side buttons to
 * it. Editing passes the current order's number to the editor, a new order passes an empty one,
 * and both reread the header table once the modal editor has returned. ShowAuftragForm needs the
 * data module and opens the order tables before it constructs the window.
 */
#include "sales/orders/Auftrag.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/orders/AuftEdit.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr TRightFunction kAuftragFunction = 22;
constexpr int kAuftragPrintType = 13000;

DocumentListSpec AuftragListSpec()
{
    DocumentListSpec s
        = MakeDocumentListSpec({"F_Auftrag", "Aufträge", kAuftragFunction, "Auftrage.html", "VRPlan02.ini",
                                   "Auftrag", "GridAuftKopf", "GridAuftSatz", "R_Nr"},
            &TDataModule1::DsAuftKopf, &TDataModule1::DsAuftSatz);
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    s.widenedBy = -40;
    s.extraAddressPages = true;
    s.markingButton = DocumentListSpec::MarkingButton::BulkRights;
    // A fully delivered line shows its delivered quantity in light green.
    s.lineCellColor = DeliveredCellColor;
    s.listTitle = QStringLiteral("Aufträge");
    s.formType = kAuftragPrintType;
    return s;
}

} // namespace

TF_Auftrag::TF_Auftrag(QWidget* parent)
    : DocumentListWindow(AuftragListSpec(), parent)
{
    HeaderGrid->setColumns(GridColumns(
        {{"R_Nr", "Auftrags-Nr.", 100}, {"R_DatumDruck", "Auftragsdatum", 95}, {"R_ObjektNr", "Obj-Nr.", 55},
            {"R_OMatch", "Objekt-Bezeichnung", 170}, {"R_KundenNr", "Kunden-Nr.", 72},
            {"R_KMatch", "Kundenname", 170}, {"R_Brutto", "Brutto", 80}, {"R_Selected", "Wahl", 40}}));
    LineGrid->setColumns(DocumentLineColumns(true));
    addLineTextMemo()->setDataReadOnly(true);
    addDocumentTextsPage(TextsOrder::GeneralFirst);
    addPopupTextMemo(MemoLineText);

    QBoxLayout* side = sidePanelLayout();
    sbtnPrint = addSideButton(
        "sbtnPrint", QStringLiteral("Druc&ken"), ListRight::Print, [this] { sbtnPrintClick(); });
    sbtnDelete = addSideButton(
        "sbtnDelete", QStringLiteral("&Löschen"), ListRight::Delete, [this] { sbtnDeleteClick(); });
    sbtnAuslag = addArchiveButton("sbtnAuslag", QStringLiteral("Ablage"), [this] { sbtnAuslagClick(); });
    SpeedButton4 = addListButton("SpeedButton4", [this] { SpeedButton4Click(1); });
    sbtnEdit = addSideButton(
        "sbtnEdit", QStringLiteral("&Editor"), ListRight::Change, [this] { sbtnEditClick(); });
    sbtnNeu = addSideButton(
        "sbtnNeu", QStringLiteral("Neuanla&ge"), ListRight::Create, [this] { sbtnNeuClick(); });
    btnRGV = addRgvButton("btnRGV", true, false);
    side->addStretch(1);

    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Auftrag::VorschauClick);

    finishSetup();
}

TF_Auftrag::~TF_Auftrag() = default;

void TF_Auftrag::fillPopupMenu(QMenu& menu, bool marking)
{
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Auftrag::VorschauClick);
    preview->setEnabled(!marking);
}

// The base class handles the event first; the first activation then puts the focus on the header
// grid. Because focused_ is never reset, coming back from the editor or a message box does not
// pull the focus there again.
bool TF_Auftrag::event(QEvent* e)
{
    const bool result = DocumentListWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !focused_) {
        focused_ = true;
        HeaderGrid->setFocus();
    }
    return result;
}

// Key and number are read before the editor opens, as the header table's position afterwards is
// not relied on. Refresh and gotoKey share one action, so an exception in the refresh also skips
// the search for the row.
void TF_Auftrag::sbtnEditClick()
{
    if (!readyForChangeInEditor())
        return;
    Table* h = headers();
    const QVariant id = RowValue::Value(*h, "R_ID");
    const QString nr = RowValue::Str(*h, "R_Nr");
    EditAuftrag(nr);
    RunDbAction([&] {
        h->refresh();
        gotoKey(id);
    });
}

// Marking mode ends only after the right has been confirmed, so a refused click leaves it as it
// was.
void TF_Auftrag::sbtnNeuClick()
{
    if (!CheckCreateRight(spec().function))
        return;
    setMarkingMode(false);
    EditAuftrag(QString());
    RunDbAction([this] { headers()->refresh(); });
}

void ShowAuftragForm()
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    // Guard and opened tables are declared before the form and therefore outlive it: destruction
    // runs in reverse, first the form, then opened, then noRefresh.
    AutoRefreshGuard noRefresh;
    OpenedListTables opened;
    // The first table that does not open ends the call without a window.
    for (Table* t : {dm.TabAuftKopf, dm.TabPosArt, dm.TabAusfInterv, dm.TabAuftSatz})
        if (!opened.open(t))
            return;
    TF_Auftrag form;
    form.showModal();
}
