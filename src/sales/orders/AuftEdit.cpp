/*
 * Runs the order editor as a modal window on the order tables of DataModule1. EditAuftrag opens
 * those of the tables that are still closed, positions the header, shows the window and afterwards
 * closes what it opened itself. Changing the number, changing the object and taking over another
 * document from the menu are reserved for new orders, which is why isNew() is tested in many
 * places. Keys pressed in the grid pass through lineKey first and reach the frame's handler when
 * they were not used up there. A changed date recalculates the lines and totals of the order.
 */
#include "sales/orders/AuftEdit.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/NewDocumentHeader.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "sales/orders/AuftragVorlage.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Set by EditAuftrag while its window runs and null otherwise; the focus hook relies on that to
// tell whether there is an editor to address.
TF_AuftEdit* F_AuftEdit = nullptr;

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

// Selects the forms offered by the print form picker. The default form is found by another key,
// NrKindAuftrag, so the two have to be kept matching.
constexpr int kAuftragFormType = 13000;
const QString kAuftNotFound = QStringLiteral("Datenbank-Eintrag nicht gefunden!");

int AuftDefaultPrintForm()
{
    return DefaultDocumentPrintForm(NrKindAuftrag);
}

DocumentEditorSpec AuftEditSpec()
{
    // Without a data module the sources are null instead of being read through a null pointer;
    // EditAuftrag itself does not get this far without one.
    DocumentEditorSpec s = DocumentEditorSpec::Kind("F_AuftEdit", "Auftrag erfassen", "Auftrag bearbeiten",
        "Auftrage.html", "VRPlan02.ini", "AuftEdit", "GridAuftSatz",
        DataModule1 ? DataModule1->DsAuftKopf : nullptr, DataModule1 ? DataModule1->DsAuftSatz : nullptr);
    s.lineColumns = StandardDocumentLineColumns(
        QStringLiteral("Art"), 40, QStringLiteral("Auftragstext"), 220, 45, true);
    // Appended after the standard columns, so the delivered quantity stands at the right end of
    // the grid.
    s.lineColumns.append(
        {QStringLiteral("S_MengeGeliefert"), QStringLiteral("Abbuch."), 60, {}, true, {}, true});
    s.customerAddressQuestion = QStringLiteral("Kundenadresse als Auftragsanschrift verwenden?");
    s.customerPicker.top = 140;
    // Built like the quotation editor: full rate on top.
    s.vatRows = {{1, QStringLiteral("voll")}, {2, QStringLiteral("halb")}, {0, QStringLiteral("ohne")}};
    // Belongs to the order numbers: ReturnAuftragNr is called before an empty order is dropped.
    // The row passed in is not needed for that.
    s.beforeDropEmpty = [](Table&) { ReturnAuftragNr(); };
    return s;
}

} // namespace

// The spec is put together inside the base class call, before this object's own members are set.
// Its header callback leads to initHeader, which reads no member; keep it that way in case the
// frame calls it during its own construction.
TF_AuftEdit::TF_AuftEdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(
        [this] {
            DocumentEditorSpec s = AuftEditSpec();
            s.initNewHeader = [this](Table& h) { initHeader(h); };
            return s;
        }(),
        isNew, parent)
    , changeable_(isNew)
{
    // Header: parties and address on the left, number, dates and terms on the right.
    const PartyEdits parties = addPartyEdits(0, 1, QStringLiteral("K&unde"), QStringLiteral("R_KMatch"));
    EditObjektNr = parties.object;
    EditObjektNr->setDataReadOnly(true);
    EditOMatch = parties.objectMatch;
    EditKundenNr = parties.customer;
    EditKMatch = parties.customerMatch;
    addAddressEdits(2, AddressLayout::TownBesidePostcode);

    EditRNr = addHeaderEdit(
        0, 2, QStringLiteral("Auftrags-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setDataReadOnly(true);
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditDatumErstell = addHeaderEdit(1, 2, QStringLiteral("Erstell-&Datum"),
        QStringLiteral("EditDatumErstell"), QStringLiteral("R_DatumErstell"));
    EditDatumDruck = addHeaderEdit(2, 2, QStringLiteral("Auftragsdatum"), QStringLiteral("EditDatumDruck"),
        QStringLiteral("R_DatumDruck"));
    // Both date fields share one handler, which is told which edit to fill; either date leads to a
    // recalculation.
    bindDateEdits({EditDatumErstell, EditDatumDruck}, [this](DbEdit* e) { dateCommand(e); });
    EditZahlBed = addTermsBlock({"EditZahlBed", "EditZahlBedText", "EditSkontoTage", "EditSkontoTage2",
        "EditSkonto", "EditSkonto2", "EditNettoTage"});
    // The description takes the empty column beside it: its texts are long.
    DbEdit* beschreibung = addHeaderEdit(7, 0, QStringLiteral("Beschreibung"),
        QStringLiteral("EditBeschreibung"), QStringLiteral("R_Beschreibung"), 2);
    EditBetreuer = addClerkEdit(0, 4);
    EditPrintForm = addPrintFormEdit(1, 4, kAuftragFormType);
    EditPrintForm->setDataReadOnly(true);
    DbEdit* formName
        = addHeaderEdit(2, 4, {}, QStringLiteral("EditPrintFormName"), QStringLiteral("PrintformBezeich"));
    formName->setDataReadOnly(true);
    // The field shows the name of the form, but the choice is written to R_PrintFormNo; the name
    // follows from that number.
    bindCommand(formName, [this, formName] {
        SelectPrintFormNo(
            formName, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kAuftragFormType, true);
    });
    auto* memo = NewNamed<DbMemo>("MemoMemo", HeaderPanel);
    memo->bind(spec().headerSource, QStringLiteral("R_Memo"));
    memo->setMaximumHeight(70);
    addAddressMenu(memo);
    // Fills rows 3 to 7 of columns 8 and 9, below the clerk and form fields. The cast requires the
    // header panel to keep a grid layout.
    static_cast<QGridLayout*>(HeaderPanel->layout())->addWidget(memo, 3, 8, 5, 2);

    // Line buttons; the template button is no line command: it works from the header too.
    addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    btnVorlage = addTakeOverButton(QStringLiteral("Vorlage (F6)"));
    btnVorlage->setEnabled(isNew);
    connect(btnVorlage, &QPushButton::clicked, this, [this] {
        // Asked again at the click, in addition to the disabled button, because isNew() is the
        // rule and the button state just mirrors it.
        if (this->isNew())
            popupTakeOverMenu(btnVorlage);
    });
    auto* f6 = NewNamed<QAction>("ActionVorlage", this);
    f6->setShortcut(QKeySequence(Qt::Key_F6));
    // Valid in the whole window, so that F6 also works while the focus is in a header field. The
    // handler does nothing while the grid has the focus or when the order is not new.
    f6->setShortcutContext(Qt::WindowShortcut);
    addAction(f6);
    connect(f6, &QAction::triggered, this, [this] {
        if (this->isNew() && !Grid->hasFocus())
            btnVorlage->click();
    });

    addTakeOverMenu(
        CopyFromDocumentItems(), [this](int kind) { vorlage(kind); }, DocKindAngebot);
    // The condition is passed as a function, so it is evaluated when the menu is asked for and not
    // once during construction.
    offerTakeOverMenu({EditObjektNr, EditKundenNr, EditKMatch, beschreibung, EditBetreuer},
        [this] { return this->isNew(); });

    // Under the grid: the line's number, short text, long text and execution interval.
    auto* linePanel = NewNamed<QWidget>("PanelLine", TsPositionen);
    auto* lineLayout = new QGridLayout(linePanel);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addWidget(new QLabel(QStringLiteral("Art./Lst-Nr."), linePanel), 0, 0);
    EditSrcNr = NewNamed<DbEdit>("EditSrcNr", linePanel);
    EditSrcNr->bind(spec().lineSource, QStringLiteral("S_SrcNr"));
    EditSrcNr->setDataReadOnly(true);
    bindCommand(EditSrcNr, [this] { lineArticle(); });
    lineLayout->addWidget(EditSrcNr, 0, 1);
    lineLayout->addWidget(new QLabel(QStringLiteral("Kurztext"), linePanel), 0, 2);
    auto* kurz = NewNamed<DbEdit>("EditKurztext", linePanel);
    kurz->bind(spec().lineSource, QStringLiteral("S_Kurztext"));
    lineLayout->addWidget(kurz, 0, 3);
    lineLayout->addWidget(new QLabel(QStringLiteral("Ausführung"), linePanel), 0, 4);
    cbAusfInterv = NewNamed<DbLookupComboBox>("cbAusfInterv", linePanel);
    cbAusfInterv->bind(spec().lineSource, QStringLiteral("S_AusfInterv"));
    // S_AusfInterv holds the AI_ID of an interval and the box shows the matching AI_Text. Without
    // the table the box stays without a list.
    if (DataModule1 && DataModule1->TabAusfInterv)
        cbAusfInterv->setListSource(
            DataModule1->TabAusfInterv, QStringLiteral("AI_ID"), QStringLiteral("AI_Text"));
    lineLayout->addWidget(cbAusfInterv, 0, 5);
    MemoText = NewNamed<DbRichEdit>("MemoText", linePanel);
    MemoText->bind(spec().lineSource, QStringLiteral("S_Text"));
    MemoText->setDataReadOnly(true);
    MemoText->setMaximumHeight(80);
    // The text is read-only in place; a press on it opens the text editor. The press is bound to
    // the viewport because that is the widget which receives the mouse events of a scrolling text
    // control.
    bindPress(MemoText->viewport(), [this] { editLineText(); });
    lineLayout->addWidget(MemoText, 1, 0, 1, 6);
    static_cast<QVBoxLayout*>(TsPositionen->layout())->insertWidget(2, linePanel);

    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    // The frame's handler is saved before being replaced. lineKey goes first and sets key to 0 for
    // whatever it used up, so the frame sees the remaining keys and none is handled twice.
    const auto frameKeys = Grid->onKeyDown;
    Grid->onKeyDown = [this, frameKeys](int& key, Qt::KeyboardModifiers m) {
        lineKey(key, m);
        if (key != 0 && frameKeys)
            frameKeys(key, m);
    };
    bindLineTextEntry([this] { editLineText(); });

    // Texts and extra addresses of the order.
    addTextsPage({{QStringLiteral("Kopftext"), QStringLiteral("R_KopfText")},
        {QStringLiteral("Fußtext"), QStringLiteral("R_FussText")},
        {QStringLiteral("Vorspanntext individuell"), QStringLiteral("R_VorspannText")},
        {QStringLiteral("Nachspanntext individuell"), QStringLiteral("R_NachspannText")}});
    addExtraAddressEdits();
    lockOnActivation(nullptr, {EditKundenNr, EditKMatch});

    // Comes last, when the edits, menus and pages it finishes have all been created.
    finishSetup();
}

TF_AuftEdit::~TF_AuftEdit()
{
    // Compares first, so a window destroyed late does not clear the pointer of a newer one.
    if (F_AuftEdit == this)
        F_AuftEdit = nullptr;
}

// The general header values are written first; object and payment terms are then cleared on top of
// them, so swapping the two calls could bring back values meant to be empty.
void TF_AuftEdit::initHeader(Table& h)
{
    InitNumberedDocumentHeader(h, NrKindAuftrag, AuftDefaultPrintForm());
    ClearObjectAndPaymentTerms(h);
    SetInt(h, "R_CalcRaten", 12);
}

void TF_AuftEdit::prepareExisting()
{
    // An order with R_Creator 1 can be changed when reopened; other values lock it. This replaces
    // the false that the constructor took from isNew.
    changeable_ = Int(*header(), "R_Creator") == 1;
    prepareExistingDocument(AuftDefaultPrintForm());
}

// Shows its own message on refusal, so a caller has only to stop on false and must not report the
// matter again.
bool TF_AuftEdit::objectChangeAllowed()
{
    if (!isNew()) {
        ShowErrorBox(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!"));
        return false;
    }
    return true;
}

// ---- Header ----

void TF_AuftEdit::rnrCommand()
{
    // Differs from invoices, where the number becomes changeable through booking: here being new
    // decides, and a stored order keeps its number.
    if (!isNew()) {
        ShowErrorBox(QStringLiteral("Die Auftrags-Nummer kann nur bei neuen Aufträgen verändert werden!"));
        return;
    }
    ChangeDocNumber(NrKindAuftrag, x() + 460, y() + 200, 190, *header(), QStringLiteral("Auftragsnummer"),
        QStringLiteral("R_DatumDruck"));
}

void TF_AuftEdit::dateCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    // The chosen date is stored before the recalculation, so that the rates are worked out from
    // the new date. The state test avoids a post when the header is not being edited.
    if (h.state() == dsEdit || h.state() == dsInsert)
        h.post();
    // The VAT rates follow the order date.
    CalcDocTotalsRecalcLines(*lines(), h);
    // The recalculation can leave the header in edit state again with its new totals, so the test
    // and the post are repeated.
    if (h.state() == dsEdit || h.state() == dsInsert)
        h.post();
    // Rereads both tables once everything is stored, so the grid and the totals show the
    // recalculated values.
    lines()->refresh();
    h.refresh();
}

// ---- Lines ----

void TF_AuftEdit::lineArticle()
{
    lineArticleCommand(0, 400, QPoint(x() + 40, y() + 80), false, [this](int id) { fillFromArticle(id); });
}

void TF_AuftEdit::lineService()
{
    lineServiceCommand(400, QPoint(x() + 40, y() + 80), [this](int id) { fillFromService(id); });
}

// Works on lines whose type lies below PosArtText; a text line and an empty grid are passed over
// silently, as there is no rate to choose.
void TF_AuftEdit::lineMwst()
{
    if (!lines()->isEmpty() && currentPosArt() < PosArtText)
        pickLineVat(QPoint(x() + 40, y() + 140));
}

// Follows the same limit as lineMwst, since a text line has no quantity that a unit could belong
// to.
void TF_AuftEdit::lineUnit()
{
    if (!lines()->isEmpty() && currentPosArt() < PosArtText)
        pickLineUnit(240, QPoint(x() + 200, y() + 140));
}

void TF_AuftEdit::vorlage(int docKind)
{
    // The menu and button are already held back for stored orders; this check also covers any
    // other call.
    if (!isNew())
        return;
    SetPosNrInsertKey(0);
    // Removes the archive bit, so that an order from the archive is treated like a current one:
    // DocKindAuftrag + DocKindArchive gives DocKindAuftrag, and both start the picker with this
    // order's own number.
    const int base = docKind & ~DocKindArchive;
    QString nr = base == DocKindAuftrag ? Str(*header(), "R_Nr") : QString();
    if (!SelectVorlage(
            docKind, 240, x() + 140, y() + 80, QStringLiteral("R_INr"), DocKindSelectTitle(docKind), 0, nr))
        return;
    takeOverDocument(docKind, nr);
}

int TF_AuftEdit::takeOverDocument(int docKind, const QString& nr)
{
    Table& h = *header();
    Table& l = *lines();
    // Pending edits are settled before the take-over writes to the same tables, the line first and
    // then the header it belongs to.
    l.checkBrowseMode();
    h.checkBrowseMode();
    const int taken = TakeOverAuftragVorlage(*DataModule1, h, l, docKind, nr);
    // Called whatever the result was, because the take-over works on the header too and may have
    // changed its object.
    updateObjectId();
    // Three outcomes are kept apart: 5 lines return 5, 0 returns 0 with this message, and a
    // negative result returns 0 without a message here.
    if (taken == 0)
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
    return taken < 0 ? 0 : taken;
}

void TF_AuftEdit::editLineText()
{
    // Passed to the popup, which uses it to block navigation and line buttons during editing, so
    // that the current line cannot change under the open text.
    const auto lock = [this](bool locked) {
        DBNavigator->setEnabled(!locked);
        for (QPushButton* b : LineButtons->findChildren<QPushButton*>())
            b->setEnabled(!locked && (b != btnVorlage || isNew()));
    };
    editLineTextPopup(lock);
}

void TF_AuftEdit::lineKey(int& key, Qt::KeyboardModifiers modifiers)
{
    // Reduces the modifiers to Shift, Ctrl and Alt. The keypad flag is dropped, so Ctrl+Del on the
    // numeric keypad compares equal to the ordinary one.
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Orders have neither calculation sheet nor cover letter.
    if ((key == Qt::Key_F7 || key == Qt::Key_F9) && mods == Qt::NoModifier) {
        // Zero marks the key as used up, which keeps the frame's handler in the constructor from
        // acting on it.
        key = 0;
        return;
    }
    if (key == Qt::Key_W && mods == Qt::AltModifier) {
        key = 0;
        // Read before the action starts and captured by value, so the choice follows the column in
        // which the key was pressed.
        const QString field = Grid->selectedFieldName();
        // Alt+W picks by column: service for the quantity, then tax rate and unit. In other
        // columns nothing opens, yet the key still counts as used.
        RunDbAction([this, field] {
            if (field == QStringLiteral("S_Menge"))
                lineService();
            else if (field == QStringLiteral("S_Mwst"))
                lineMwst();
            else if (field == QStringLiteral("S_MengBez"))
                lineUnit();
        });
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        // Used up before the question is asked, so answering no, or pressing it in an empty grid,
        // does not pass the key on to the frame.
        key = 0;
        Table* l = lines();
        if (l && l->isActive() && !l->isEmpty()
            && AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
            RunDbAction([l] { l->deleteRecord(); });
    }
}

void TF_AuftEdit::gridDblClick()
{
    // The line's type decides between article and service, with no third picker as in the invoice
    // editor. The tax rate column and the two screen places are handed over for the frame's own
    // pickers.
    pickInGrid([this] { pickByLineType([this] { lineArticle(); }, [this] { lineService(); }); },
        {QStringLiteral("S_Mwst"), QPoint(x() + 40, y() + 140), 240, QPoint(x() + 200, y() + 140)});
}

// ---- Entry ----

void EditAuftrag(const QString& auftragNr)
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    // Held until the function ends, so that no automatic refresh moves the rows under the open
    // editor.
    AutoRefreshGuard noRefresh;
    // The list has the tables open; opened alone the editor opens what it needs.
    QList<Table*> opened;
    // Closes in reverse order of opening and touches only the tables listed in opened, so those
    // the order list had open stay open. Each close is an action of its own; a failing one does
    // not keep the others from being closed.
    auto close = qScopeGuard([&opened] {
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            RunDbAction([t = *it] { t->close(); });
    });
    for (Table* t : {dm.TabAuftKopf, dm.TabPosArt, dm.TabAusfInterv, dm.TabAuftSatz}) {
        // A table that is already active is not added to the list and is therefore left alone at
        // the end.
        if (!t || t->isActive())
            continue;
        try {
            t->setDatabaseName(kTuloDB);
            t->open();
            opened << t;
        } catch (const std::exception& e) {
            // Tables opened in earlier rounds are closed by the guard on this return, so a partial
            // failure leaves nothing open.
            ShowOpenFailure(e, t->tableName());
            return;
        }
    }
    const bool isNew = auftragNr.isEmpty();
    Table& h = *dm.TabAuftKopf;
    // Moves the shared header table to the order; the window then edits whatever row that table
    // stands on, so this has to come before its construction.
    if (!isNew && !h.locate(QStringLiteral("R_Nr"), auftragNr)) {
        ShowErrorBox(kAuftNotFound);
        return;
    }
    TF_AuftEdit w(isNew, FindMainForm());
    F_AuftEdit = &w;
    // Created after the window, so it clears the pointer before the window is destroyed; the
    // tables are closed after that.
    auto unset = qScopeGuard([] { F_AuftEdit = nullptr; });
    // If the preparation fails, the window is discarded without having been shown, and the guards
    // clean up as after a normal run.
    if (!isNew && !RunDbAction([&w] { w.prepareExisting(); }))
        return;
    w.runModal();
}

void RegisterAuftEditHooks()
{
    // The hook outlives each editor, so it looks at F_AuftEdit on every call; without an open
    // editor the request is dropped.
    DocLineUi().FocusAuftEditField = [](const QString& name) {
        if (F_AuftEdit)
            F_AuftEdit->selectGridField(name);
    };
}
