/*
 * Shows the delivery-note list with its lines and leads from there to the editor, printing,
 * deleting and the archive. ShowLiefscheinForm opens the tables if they are closed, runs the list
 * modally and closes what it opened. LieferscheinSpec tells the shared list window which data
 * sources, rights and form type to use, and the constructor adds columns and buttons. New and
 * changed notes go through EditLieferschein, whose returned id puts the list back on the note.
 */
#include "sales/delivery/Lschein.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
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
    DocumentListSpec s
        = MakeDocumentListSpec({"F_Liefschein", "Lieferscheine", kLieferscheinFunction, "Lieferscheine.html",
                                   "VRPlan02.ini", "Lieferschein", "GridLSKopf", "GridLSSatz", "R_Nr"},
            &TDataModule1::DsLSKopf, &TDataModule1::DsLSSatz);
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    // Narrows the customer name from 170 to 130 while marking; the 40 gained equal the width of
    // the R_Selected column.
    s.widenedBy = -40;
    s.extraAddressPages = true;
    s.extraAddressTitles
        = {QStringLiteral("Zusatzadr. 1"), QStringLiteral("ZusatzAdr. 2"), QStringLiteral("ZusatzAdr. 3")};
    s.markingButton = DocumentListSpec::MarkingButton::BulkRights;
    // A fully billed article line shows its billed quantity in light green.
    s.lineCellColor = DeliveredCellColor;
    s.kopfFussAgainWhenSame = true;
    s.formType = kLieferscheinFormType;
    s.listTitle = QStringLiteral("Lieferscheine");
    return s;
}

} // namespace

TF_Liefschein::TF_Liefschein(QWidget* parent)
    : DocumentListWindow(LieferscheinSpec(), parent)
{
    sbtnSelect->setObjectName(QStringLiteral("sbtnMark"));
    HeaderGrid->setColumns(GridColumns({{"R_Nr", "Lieferschein-Nr.", 100}, {"R_DatumDruck", "LS-Datum.", 75},
        {"R_Lieftermin", "Liefertermin", 75}, {"R_ObjektNr", "Obj-Nr.", 55},
        {"R_OMatch", "Objekt-Bezeichnung", 160}, {"R_KundenNr", "Kunden-Nr.", 72},
        {"R_KMatch", "Kundenname", 170}, {"R_Brutto", "Brutto", 80}, {"R_Selected", "Wahl", 40}}));
    LineGrid->setColumns(DocumentLineColumns(true));
    // Without the right to change, the line text can be read but not edited in the list.
    addLineTextMemo()->setDataReadOnly(!CanChange(spec().function));
    addPopupTextMemo(MemoLineText);
    addDocumentTextsPage(TextsOrder::GeneralFirst);

    QBoxLayout* side = sidePanelLayout();
    // Each of these buttons names the right it depends on, so printing, deleting, changing and
    // creating can be granted separately.
    sbtnPrint = addSideButton(
        "sbtnPrint", QStringLiteral("Druc&ken"), ListRight::Print, [this] { sbtnPrintClick(); });
    sbtnDeleteRg = addSideButton(
        "sbtnDeleteRg", QStringLiteral("&Löschen"), ListRight::Delete, [this] { sbtnDeleteRgClick(); });
    sbtnAuslag = addArchiveButton("sbtnAuslag", QStringLiteral("Ablage"), [this] { sbtnAuslagClick(); });
    SpeedButton4 = addListButton("SpeedButton4", [this] { SpeedButton4Click(1); });
    sbtnEditRg = addSideButton(
        "sbtnEditRg", QStringLiteral("&Editor"), ListRight::Change, [this] { sbtnEditRgClick(); });
    sbtnRgNeu = addSideButton(
        "sbtnRgNeu", QStringLiteral("Neuanla&ge"), ListRight::Create, [this] { sbtnRgNeuClick(); });
    btnRGV = addRgvButton("btnRGV", false, false);
    cbAutoLS = NewNamed<DbCheckBox>("cbAutoLS", SidePanel);
    cbAutoLS->setText(QStringLiteral("Automatische Rechnung"));
    cbAutoLS->bind(spec().headerSource, QStringLiteral("R_AutoLS"));
    // Display only; the flag is changed in the editor, which has its own check box on the same
    // field.
    cbAutoLS->setDataReadOnly(true);
    side->addWidget(cbAutoLS);
    side->addStretch(1);

    // A double click opens the preview; changing a note takes the editor button.
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Liefschein::VorschauClick);

    finishSetup();
}

TF_Liefschein::~TF_Liefschein() = default;

// Preview and marking exclude each other: outside marking mode only the preview is enabled, in
// marking mode only the entries below it.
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
            // Codes 0 and 1 become markAll(true) and markAll(false); 2 gives markByOpen(false) for
            // finished notes and 3 gives markByOpen(true) for open ones.
            if (what < 2)
                markAll(what == 0);
            else
                markByOpen(what == 3);
        });
        a->setEnabled(marking);
    }
    menu.addAction(QStringLiteral("&Abbrechen"))->setEnabled(marking);
}

// ---- Editor, templates ----

void TF_Liefschein::sbtnEditRgClick()
{
    if (!readyForChangeInEditor())
        return;
    Table* h = headers();
    // The last three arguments have no effect here, because the editor writes them only into a new
    // note.
    const int id = EditLieferschein(RowValue::Str(*h, "R_Nr"), RowValue::Int(*h, "R_ObjektNr"), false, 0, 0);
    RunDbAction([&] {
        // The refresh comes first, so that the key is searched among the current rows. With id 0
        // the search is skipped.
        h->refresh();
        if (id != 0)
            gotoKey(id);
    });
}

void TF_Liefschein::sbtnRgNeuClick()
{
    if (!CheckCreateRight(spec().function))
        return;
    // Marking ends before the editor opens, so the list comes back in its normal mode with the new
    // note selected.
    setMarkingMode(false);
    // The empty number asks for a new note; with object 0 the user has to choose the object in the
    // editor before adding lines.
    const int id = EditLieferschein(QString(), 0, false, LsSourceManual, 0);
    RunDbAction([&] {
        headers()->refresh();
        if (id != 0)
            gotoKey(id);
    });
}

// ---- Show ----

void ShowLiefscheinForm()
{
    if (!DataModule1)
        return;
    // Lives until the function returns, so auto refresh stays off while the tables are opened,
    // shown and closed.
    AutoRefreshGuard noRefresh;
    Table* h = DataModule1->TabLSKopf;
    const bool wasOpen = h->isActive();
    // A plain lambda, not a scope guard: each return after a successful open has to call it. A
    // table that was open before belongs to another user of the data module and stays open.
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
        // Has to be read before the header opens, because that opens the lines as well and the
        // earlier state would be lost.
        const bool linesWereOpen = DataModule1->TabLSSatz->isActive();
        try {
            h->setDatabaseName(kTuloDB);
            h->open();
        } catch (const std::exception& e) {
            // The lines the data module opened for the header are not left behind.
            if (!linesWereOpen)
                DataModule1->TabLSSatz->close();
            ShowOpenFailure(e, h->tableName());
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
        // The inner block destroys the form before closeIfOpened runs, so its grids are gone when
        // the table they are bound to is closed.
        TF_Liefschein form;
        form.showModal();
    }
    closeIfOpened();
}
