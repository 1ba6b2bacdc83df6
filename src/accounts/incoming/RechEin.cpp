/*
 * Runs the modal list of incoming invoices on the header and line tables of the shared data
 * module. ShowRechEinForm opens these tables, shows the window and closes them again, so the
 * window's handlers work on tables they do not open themselves. Most handlers check a right or the
 * current row and then run their database work inside RunDbAction; those that can change the set
 * of invoices also renew the record count. Both grids are read-only, and changes go through the
 * editor, the text dialog, deletion or the transfer.
 */
#include "accounts/incoming/RechEin.h"

#include "accounts/docframe/RAListeDruck.h"
#include "accounts/incoming/RechEinPrint.h"
#include "accounts/incoming/RechEinTransfer.h"
#include "accounts/incoming/RecheinED.h"
#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesIncomingInvoices.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "shell/texts/DbRtfDlg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

DocumentListSpec RechEinSpec()
{
    DocumentListSpec s
        = MakeDocumentListSpec({"F_RechEin", "Eingangs-Rechnungen", kRechEinRight, "Wareneingang.html",
                                   "VRPlan01.ini", "RechEin", "GridERKopf", "GridERSatz", "R_Nr"},
            &TDataModule1::DsERKopf, &TDataModule1::DsERSatz);
    return s;
}

} // namespace

QVector<DbGridColumn> IncomingLineColumns(const QString& objectField)
{
    return {{objectField, QStringLiteral("Obj-Nr"), 50},
        {QStringLiteral("S_ArtNo"), QStringLiteral("Artikel-Nr"), 70},
        {QStringLiteral("S_KostArt"), QStringLiteral("Kostenart"), 60},
        {QStringLiteral("S_LiefArtNr"), QStringLiteral("Lief. Artikel-Nr"), 100},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_Menge"), QStringLiteral("Menge"), 60},
        {QStringLiteral("S_Netto"), QStringLiteral("Nettobetrag"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst%"), 50},
        {QStringLiteral("S_MwstBetrag"), QStringLiteral("Mwst"), 70}};
}

TF_RechEin::TF_RechEin(QWidget* parent)
    : DocumentListWindow(RechEinSpec(), parent)
{
    HeaderGrid->setColumns(GridColumns({{"R_Nr", "Rechnungs-Nr.", 90}, {"R_KundenNr", "Lieferanten-Nr.", 100},
        {"R_KMatch", "Lieferanten-Name", 180}, {"R_DatumDruck", "Rechnungsdatum", 105},
        {"R_FaelligDatum", "Fälligkeit zum", 95}, {"R_Brutto", "Bruttobetrag", 90}}));
    HeaderGrid->setReadOnly(true);
    HeaderGrid->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    LineGrid->setColumns(IncomingLineColumns(QStringLiteral("ObjektNr")));
    LineGrid->setReadOnly(true);
    LineGrid->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    // The filter on the grid catches Ctrl+PageDown, the keyboard way to the line text.
    LineGrid->installEventFilter(this);
    sbtnSelect->hide();

    auto* memoLabel = NewNamed<QLabel>("LabelPositionstext", QStringLiteral("Positionstext"), PagePositionen);
    PagePositionen->layout()->addWidget(memoLabel);
    addLineTextMemo()->setDataReadOnly(true);
    // Mouse events of a scrolling text widget arrive at its viewport, so the filter has to sit
    // there and not on the memo itself.
    MemoLineText->viewport()->installEventFilter(this);

    QBoxLayout* side = sidePanelLayout();
    btnNeu = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"), [this] { btnNeuClick(); });
    btnEditor = addSideButton("btnEditor", QStringLiteral("&Editor"), [this] { btnEditorClick(); });
    btnDelete = addSideButton("btnDelete", QStringLiteral("&Löschen"), [this] { btnDeleteClick(); });
    btnVorschau = addSideButton("btnVorschau", QStringLiteral("Vorsc&hau"), [this] { Vorschau1Click(); });
    btnDruck = addSideButton("btnDruck", QStringLiteral("Druck"), [this] { btnDruckClick(); });
    btnOPUeberg = addSideButton("btnOPUeberg", QStringLiteral("&OP-Überg."), [this] { btnOPUebergClick(); });
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"), [this] { btnListeClick(); });
    sBtnRAListe = addSideButton("sBtnRAListe", QStringLiteral("&RA-Liste"), [this] { sBtnRAListeClick(); });
    side->addStretch(1);
    LabelRecordCount = NewNamed<QLabel>("LabelRecordCount", SidePanel);
    side->addWidget(LabelRecordCount);

    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_RechEin::Vorschau1Click);

    // Needs the side buttons created above, because it sets their visibility without testing the
    // pointers.
    applyRights();
    finishSetup();
    if (SortLabel)
        SortLabel->setText(QStringLiteral("R_Nr"));
    // The hook lets code outside this window renew the count. It captures this, so it may not
    // outlive the window; the destructor clears it.
    IncomingInvoiceUi().ShowRechEinRecordCount = [this] { ShowRecordCount(); };
}

TF_RechEin::~TF_RechEin()
{
    // Without this reset a later call of the hook would reach a destroyed window.
    IncomingInvoiceUi().ShowRechEinRecordCount = nullptr;
}

// Hiding is only the first barrier: the click handlers of these five buttons ask for the same
// right again, so a call by another route is stopped too.
void TF_RechEin::applyRights()
{
    const TRightFunction fn = kRechEinRight;
    btnDruck->setVisible(CanPrint(fn));
    btnDelete->setVisible(CanDelete(fn));
    btnOPUeberg->setVisible(CanExport(fn));
    btnEditor->setVisible(CanChange(fn));
    btnNeu->setVisible(CanCreate(fn));
}

void TF_RechEin::ShowRecordCount()
{
    Table* h = headers();
    // A missing or closed table counts as 0, so the label then reads "0 Datensätze".
    const int count = h && h->isActive() ? h->recordCount() : 0;
    LabelRecordCount->setText(QStringLiteral("%1 Datensätze").arg(count));
}

void TF_RechEin::fillPopupMenu(QMenu& menu, bool)
{
    menu.addAction(QStringLiteral("Vorschau"), this, &TF_RechEin::btnDruckClick);
    menu.addAction(QStringLiteral("&Abbrechen"));
}

bool TF_RechEin::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true consumes the click, so it opens the text dialog and does not place a cursor
    // in the memo.
    if (watched == MemoLineText->viewport() && e->type() == QEvent::MouseButtonPress) {
        editLineText();
        return true;
    }
    if (watched == LineGrid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only the Ctrl bit is tested, so Ctrl+Shift+PageDown opens the dialog as well. PageDown
        // alone goes on to the base class and keeps its normal effect in the grid.
        if (k->key() == Qt::Key_PageDown && (k->modifiers() & Qt::ControlModifier)) {
            editLineText();
            return true;
        }
    }
    return DocumentListWindow::eventFilter(watched, e);
}

void TF_RechEin::editLineText()
{
    Table* l = lines();
    if (!l || !l->isActive() || l->isEmpty())
        return;
    // Without the change right the text is only shown.
    MemoLineText->setDataReadOnly(!CanChange(kRechEinRight));
    EditDbRichText(this, MemoLineText, nullptr);
    // Back to the state set in the constructor; otherwise the memo in the list would stay editable
    // after a user with the change right had opened the dialog.
    MemoLineText->setDataReadOnly(true);
}

// The editor may have added or changed an invoice, so both tables are read again, the header first
// and then its lines. The count comes last, so that it reflects the refreshed header table.
void TF_RechEin::afterEditor()
{
    RunDbAction([this] {
        headers()->refresh();
        lines()->refresh();
    });
    ShowRecordCount();
}

void TF_RechEin::btnNeuClick()
{
    if (!CanCreate(kRechEinRight))
        return;
    // The empty number asks for a new invoice, whereas btnEditorClick passes the R_Nr of the
    // current row.
    EditER(QString());
    afterEditor();
}

void TF_RechEin::btnEditorClick()
{
    if (!CanChange(kRechEinRight))
        return;
    Table* h = headers();
    if (!h || h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return;
    }
    EditER(RowValue::Str(*h, u"R_Nr"));
    afterEditor();
}

void TF_RechEin::btnDeleteClick()
{
    if (!CanDelete(kRechEinRight))
        return;
    Table* h = headers();
    // The order of the tests matters: the question appears only when there is a row to delete.
    if (!h || h->isEmpty() || !AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
        return;
    // The data module takes the lines first, each through its booking; a billed bought-in
    // service refuses and keeps the invoice.
    RunDbAction([h] { h->deleteRecord(); });
    ShowRecordCount();
}

void TF_RechEin::Vorschau1Click()
{
    Table* h = headers();
    // The first flag asks for a preview, the second lets a newly chosen form be stored with the
    // invoice. btnDruckClick differs in the first flag and in its right check.
    if (h)
        RunDbAction([this, h] { PrintCurrentER(btnVorschau, *h, true, true); });
}

void TF_RechEin::btnDruckClick()
{
    if (!CanPrint(kRechEinRight))
        return;
    Table* h = headers();
    if (h)
        RunDbAction([this, h] { PrintCurrentER(btnDruck, *h, false, true); });
}

void TF_RechEin::btnOPUebergClick()
{
    if (!CanExport(kRechEinRight) || !DataModule1)
        return;
    Table* h = headers();
    if (!h || h->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral(
            "Möchten Sie die markierte Eingangsrechnung in die Zahlungsüberwachung überstellen?")))
        return;
    RunDbAction([h] {
        h->checkBrowseMode();
        // The invoice is handed over by its R_ID, not by the visible R_Nr, which the editor uses.
        TransferERToOP(*DataModule1, RowValue::Int(*h, u"R_ID"));
    });
    ShowRecordCount();
}

void TF_RechEin::btnListeClick()
{
    Table* h = headers();
    if (h)
        RunDbAction(
            [this, h] { PrintERList(EditSearch, *h, QStringLiteral("Eingangsrechnungen"), kTuloDB); });
}

void TF_RechEin::sBtnRAListeClick()
{
    Table* h = headers();
    // Without a header table the index name is empty, which RAListeIndexFor turns into R_INr.
    RunDbAction([h] { RAListeDrucken(h ? h->indexName() : QString()); });
}

void ShowRechEinForm()
{
    if (!DataModule1)
        return;
    // Declared at function level so that it lasts through opening, the modal window and closing.
    AutoRefreshGuard noRefresh;
    TDataModule1& dm = *DataModule1;
    const bool opened = RunDbAction([&dm] {
        dm.TabERKopf->open();
        dm.TabERSatz->open();
    });
    // The inner block destroys the window before the tables are closed below, so its grids and
    // hook are gone by then.
    if (opened) {
        TF_RechEin form;
        form.ShowRecordCount();
        form.showModal();
    }
    // Runs even when opening failed, since the header table may be open although the line table is
    // not. The lines are closed first, the reverse of the opening order.
    RunDbAction([&dm] {
        dm.TabERSatz->close();
        dm.TabERKopf->close();
    });
}
