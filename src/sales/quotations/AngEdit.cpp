/*
 * Runs the quotation editor: the window adds its fields, line commands and copy menu to the common
 * document editor, which calls back through the lambdas of the spec. EditAngebot() opens the
 * needed tables, prepares a stored quotation and shows the window modally; a new one gets its
 * header from initHeader(). Edits go through the current rows of the shared header and line
 * tables, so commands that copy, recalculate or open another window post pending changes first.
 * Pickers hand an id to the fill methods, which write the article or service into the current
 * line.
 */
#include "sales/quotations/AngEdit.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "sales/quotations/AngebotVorlage.h"
#include "sales/quotations/EditAnschreib.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

// Set by EditAngebot() while its window exists and null otherwise, so users must test it before
// each call.
TF_AngEdit* F_AngEdit = nullptr;

namespace
{

constexpr int kAngFormType = 12000;

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

int AngDefaultPrintForm()
{
    return DefaultDocumentPrintForm(NrKindAngebot);
}

// Runs while the base class is being initialised, before the members of self exist. Here self may
// only be captured for later calls, not used. DataModule1 must already be there, since its data
// sources are read at once.
DocumentEditorSpec AngEditSpec(TF_AngEdit* self)
{
    DocumentEditorSpec s
        = DocumentEditorSpec::Kind("F_AngEdit", "Angebot erfassen", "Angebot bearbeiten", "angebote.html",
            "VRPlan02.ini", "AngebEdit", "GridAngSatz", DataModule1->DsAngKopf, DataModule1->DsAngSatz);
    s.lineColumns = StandardDocumentLineColumns(
        QStringLiteral("Art"), 60, QStringLiteral("Angebotstext"), 240, 45, true);
    s.customerAddressQuestion = QStringLiteral("Kundenadresse als Angebotsanschrift verwenden?");
    s.numberKind = NrKindAngebot;
    s.vatRows = {{1, QStringLiteral("voll")}, {2, QStringLiteral("halb")}, {0, QStringLiteral("ohne")}};
    s.initNewHeader = [self](Table& h) { self->initHeader(h); };
    // A negative drawn number gives nothing back; otherwise it is the number that initHeader()
    // remembered.
    s.beforeDropEmpty = [self](Table&) {
        // The number goes back only while no later quotation holds one after it.
        if (self->drawnNumber() >= 0)
            ReturnAngebotNumber(self->drawnNumber());
    };
    // Choosing an object fills a whole init record, but just its additional addresses are applied
    // to the header here.
    s.onObjectChosen = [](Table& h, int objektNr) {
        TFakturaInitRec rec;
        ClearFakturaInitRec(rec);
        FillFakturaInitFromObjekt(objektNr, rec);
        ApplyFakturaInitZusatzAdressen(h, rec);
    };
    return s;
}

// Id 0 means no record and fails without opening the table. Otherwise the table is left on the
// first row whose key field equals the id.
bool OpenAngLookup(Table& t, const char* keyField, int id)
{
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

} // namespace

// changeable_ and printForm_ get their values after the base constructor has run. initHeader()
// reads printForm_, so the new-header callback may be called only after that point.
TF_AngEdit::TF_AngEdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(AngEditSpec(this), isNew, parent)
    , changeable_(isNew)
    , printForm_(AngDefaultPrintForm())
{
    setWindowTitle(QStringLiteral("Angebote bearbeiten"));
    // Header.
    const PartyEdits parties = addPartyEdits(0, 1, QStringLiteral("K&unde"), QStringLiteral("R_KMatch"));
    EditObjektNr = parties.object;
    EditObjektNr->setDataReadOnly(true);
    EditKundenNr = parties.customer;
    EditKMatch = parties.customerMatch;
    addAddressEdits(2, AddressLayout::TownBesidePostcode);
    EditRNr = addHeaderEdit(
        0, 2, QStringLiteral("Angebots-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditDatumErstell = addHeaderEdit(1, 2, QStringLiteral("Erstell-&Datum"),
        QStringLiteral("EditDatumErstell"), QStringLiteral("R_DatumErstell"));
    EditDatum = addHeaderEdit(
        2, 2, QStringLiteral("Angebotsdatum"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    bindDateEdits({EditDatumErstell, EditDatum}, [this](DbEdit* e) { datumCommand(e); });
    EditZahlBedID = addTermsBlock({"EditZahlBedID", "EditZahlBed", "EditZahlBedTage", "EditZahlBedTage2",
        "EditZahlBedSkonto", "EditZahlBedSkonto2", "EditZahlBedNettoTage"});
    // The description takes the empty column beside it: its texts are long.
    DbEdit* beschreibung = addHeaderEdit(8, 0, QStringLiteral("Beschreibung"),
        QStringLiteral("EditBeschreibung"), QStringLiteral("R_Beschreibung"), 2);
    EditBetreuer = addClerkEdit(8, 2);
    EditPrintForm = addPrintFormEdit(0, 3, kAngFormType, [this] { printFormCommand(); });
    EditPrintForm->setDataReadOnly(true);
    DbEdit* formName
        = addHeaderEdit(1, 3, {}, QStringLiteral("EditPrintFormName"), QStringLiteral("PrintformBezeich"));
    formName->setDataReadOnly(true);
    // The form's name opens the same picker as its number, so a double field needs no second way
    // of choosing.
    bindCommand(formName, [this] { printFormCommand(); });

    // The template menu also on the party, search-key, description and clerk fields.
    offerTakeOverMenu(
        {EditObjektNr, EditKundenNr, EditKMatch, beschreibung, EditBetreuer, parties.objectMatch});

    // Line buttons; the template button is always enabled.
    addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    btnVorlage = addTakeOverButton(QStringLiteral("Vorlage (F6)"));
    connect(btnVorlage, &QPushButton::clicked, this, [this] { showVorlageMenu(); });
    btnKalkulation = addLineCommand(Qt::Key_F7, QStringLiteral("Kalukulat.(F7)"),
        QStringLiteral("btnKalkulation"), [this] { calcSheet(); });
    // The button's state is decided once, when the window is built; a hook assigned later does not
    // enable it. calcSheet() tests the hook again for itself.
    setLineCommandAvailable(btnKalkulation, AppHooks().sales.ShowCalcForm.isSet());
    btnAnschreiben = addLineCommand(Qt::Key_F9, QStringLiteral("Anschreib.(F9)"),
        QStringLiteral("btnAnschreiben"), [this] { coverLetter(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // The key works just for a new quotation and while the grid is without focus; a click on the
    // button has neither condition.
    connect(f6, &QShortcut::activated, this, [this] {
        if (this->isNew() && !Grid->hasFocus())
            showVorlageMenu();
    });

    addTakeOverMenu(
        CopyFromDocumentItems(), [this](int kind) { vorlage(kind); }, DocKindAngebot);

    // The line's article/service number and short text above the grid.
    auto* lineInfo = new QWidget(TsPositionen);
    auto* info = new QHBoxLayout(lineInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(new QLabel(QStringLiteral("Art./Lst-Nr."), lineInfo));
    EditSrcNr = NewNamed<DbEdit>("EditSrcNr", lineInfo);
    EditSrcNr->bind(spec().lineSource, QStringLiteral("S_SrcNr"));
    EditSrcNr->setDataReadOnly(true);
    bindCommand(EditSrcNr, [this] { lineArticle(); });
    info->addWidget(EditSrcNr);
    info->addWidget(new QLabel(QStringLiteral("Kurztext"), lineInfo));
    auto* kurz = NewNamed<DbEdit>("EditKurztext", lineInfo);
    kurz->bind(spec().lineSource, QStringLiteral("S_Kurztext"));
    info->addWidget(kurz, 1);
    // The interval beside them, as in the order editor: the lines keep the height.
    info->addWidget(new QLabel(QStringLiteral("Ausführung"), lineInfo));
    auto* ivText = NewNamed<DbEdit>("EditAusfuehrung", lineInfo);
    ivText->bind(spec().lineSource, QStringLiteral("AusIntText"));
    ivText->setDataReadOnly(true);
    info->addWidget(ivText, 1);
    auto* positions = static_cast<QVBoxLayout*>(TsPositionen->layout());
    // Index 1 puts the row behind the first item of the page. The cast relies on the page having a
    // QVBoxLayout, which the base class builds.
    positions->insertWidget(1, lineInfo);

    // The long text under the grid.
    addLineTextMemo(3, [this] { editLineText(); });

    connect(Grid, &DbGrid::dblClick, this, [this] { gridCommand(false); });
    // The handler set before is captured in the same statement that replaces it, and gets the keys
    // not handled here. Dropping that call would disable the common grid keys. Masking the
    // modifiers lets a keypad flag pass unnoticed, while Ctrl+Shift+Del does not count as
    // Ctrl+Del.
    Grid->onKeyDown = [this, frameKeys = Grid->onKeyDown](int& key, Qt::KeyboardModifiers m) {
        const Qt::KeyboardModifiers mods = m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
            key = 0;
            RunDbAction([this] {
                Table& l = *lines();
                // The empty test comes first, so an empty grid neither asks the question nor tries
                // to delete.
                if (!l.isEmpty() && AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
                    l.deleteRecord();
            });
            return;
        } else if (key == Qt::Key_W && mods == Qt::AltModifier) {
            key = 0;
            gridCommand(true);
            return;
        } else if (key == Qt::Key_PageDown && mods == Qt::ControlModifier) {
            key = 0;
            MemoText->setFocus();
            return;
        }
        if (frameKeys)
            frameKeys(key, m);
    };
    bindLineTextEntry([this] { editLineText(); });
    // Sends the memo's key presses through eventFilter(), which holds the way back to the grid.
    MemoText->installEventFilter(this);

    // Extra texts and extra addresses.
    addTextsPage({{QStringLiteral("Kopftext"), QStringLiteral("R_KopfText")},
                     {QStringLiteral("Fußtext"), QStringLiteral("R_FussText")},
                     {QStringLiteral("Vorspanntext"), QStringLiteral("R_VorspannText")},
                     {QStringLiteral("Nachspanntext"), QStringLiteral("R_NachspannText")}},
        QStringLiteral("Memo"));
    addExtraAddressEdits();
    // Only service mode types numbers, and the typed number passes the range checks.
    lockOnActivation(EditRNr, {EditKundenNr, EditKMatch});

    finishSetup();
}

// EditAngebot() clears the pointer itself after a normal close; this covers leaving by an
// exception. The comparison keeps a pointer that belongs to another window.
TF_AngEdit::~TF_AngEdit()
{
    if (F_AngEdit == this)
        F_AngEdit = nullptr;
}

void TF_AngEdit::initHeader(Table& h)
{
    // The drawn number is remembered so that it can be returned if the new quotation is dropped
    // empty.
    drawn_ = InitAngebotHeader(h, printForm_);
}

// Brings a stored quotation into a consistent state before it is shown; the header table must
// already stand on its row. It may write: a missing print form, the totals and the line numbers
// are put right here.
void TF_AngEdit::prepareExisting()
{
    Table* h = header();
    changeable_ = Int(*h, "R_Creator") == 1;
    updateObjectId();
    printForm_ = Int(*h, "R_PrintFormNo");
    // A stored number below 1 counts as no form. The default replaces it in the row at once, so
    // field and printForm_ agree.
    if (printForm_ < 1) {
        printForm_ = AngDefaultPrintForm();
        h->edit();
        SetInt(*h, "R_PrintFormNo", printForm_);
        h->post();
    }
    Table* l = lines();
    CalcDocTotalsKeepLines(*l, *h);
    // Posts the header in case the totals have left it in edit mode.
    h->checkBrowseMode();
    l->first();
    // Just the first line is tested; if its number lies below PosNrFirst, all lines are
    // renumbered. The cursor then goes back to the first line, since renumbering may have moved
    // it.
    if (!l->isEmpty() && Int(*l, "S_PosNr") < PosNrFirst)
        NormalizeAllPosNr(*l);
    l->first();
}

bool TF_AngEdit::eventFilter(QObject* watched, QEvent* e)
{
    // Ctrl+PgDn leads from the grid to the long text and back: the keyboard is not left in a
    // text that takes no keys.
    if (watched == MemoText && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods
            = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_PageDown && mods == Qt::ControlModifier) {
            Grid->setFocus();
            // Returning true keeps the key from the memo, which would otherwise handle it after
            // the focus has moved.
            return true;
        }
    }
    return DocumentEditorWindow::eventFilter(watched, e);
}

// The object can be changed in a new quotation, or in a stored one whose R_Creator is 1; otherwise
// the user gets a message.
bool TF_AngEdit::objectChangeAllowed()
{
    if (!changeable_) {
        ShowErrorBox(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!"));
        return false;
    }
    return true;
}

// The article is looked up before the line is touched, so an unknown id leaves the line as it was
// and returns false. On success the line is put into edit state, filled and posted.
bool TF_AngEdit::fillFromArticle(int artikelId)
{
    Table a(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
    if (!OpenAngLookup(a, "A_ID", artikelId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return false;
    }
    Table& l = *lines();
    DocLineEditState(l);
    SetArticleLineSource(l, a, artikelId);
    SetArticleLineTexts(*DataModule1, l, a);
    // Only a null code takes the default; a stored 0 is a code of its own and stays 0.
    SetInt(l, "S_MwstKz", RowValue::IsNull(a, "A_Mwst") ? DefaultMwstKz : Int(a, "A_Mwst"));
    // Cost and sales price come from different fields: A_EkPreis 10.00 and A_Preis1 15.00 give
    // S_BasisPreis 10.00 and S_BasisVkpreis 15.00.
    RowValue::SetMoney(l, "S_BasisPreis", RowValue::Float(a, "A_EkPreis"));
    // The unit price follows from the basis sales price through the calculation rule.
    RowValue::SetFloat(l, "S_BasisVkpreis", RowValue::Float(a, "A_Preis1"));
    l.post();
    return true;
}

// Works like fillFromArticle(), but the VAT code is the default one and T_BasisPreis serves as
// both basis price and basis sales price: 40.00 goes into both fields. The minutes are taken over
// as well.
bool TF_AngEdit::fillFromService(int taetigId)
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Taetig.DB"));
    if (!OpenAngLookup(t, "T_ID", taetigId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return false;
    }
    Table& l = *lines();
    DocLineEditState(l);
    SetServiceLineSource(l, t, taetigId);
    SetInt(l, "S_MwstKz", DefaultMwstKz);
    RowValue::SetMoney(l, "S_BasisPreis", RowValue::Float(t, "T_BasisPreis"));
    RowValue::SetFloat(l, "S_BasisMinuten", RowValue::Float(t, "T_BasisMinuten"));
    RowValue::SetFloat(l, "S_BasisVkpreis", RowValue::Float(t, "T_BasisPreis"));
    l.post();
    return true;
}

void TF_AngEdit::lineArticle()
{
    // The picked id goes to fillFromArticle(), whose result is not needed because it reports a
    // missing record itself.
    lineArticleCommand(0, 400, QPoint(x() + 40, y() + 80), false, [this](int id) { fillFromArticle(id); });
}

void TF_AngEdit::lineService()
{
    lineServiceCommand(400, QPoint(x() + 40, y() + 80), [this](int id) { fillFromService(id); });
}

void TF_AngEdit::showVorlageMenu()
{
    // Each copied line is first placed after the last line; a remembered Insert could find no
    // free number and stop the copy.
    SetPosNrInsertKey(0);
    VorlageMenu->popup(btnVorlage->mapToGlobal(QPoint(0, btnVorlage->height())));
}

void TF_AngEdit::vorlage(int docKind)
{
    // Reset here too, because the menu is also offered on header fields and then does not pass
    // through showVorlageMenu().
    SetPosNrInsertKey(0);
    QString nr;
    // For a quotation or an archived one the picker starts with the current number, for other
    // kinds with an empty one. The variable then carries the chosen number on.
    if (docKind == DocKindAngebot || docKind == DocKindAngebot + DocKindArchive)
        nr = Str(*header(), "R_Nr");
    if (!SelectVorlage(docKind, 240, x() + 140, y() + 80, {}, DocKindSelectTitle(docKind), 0, nr))
        return;
    takeOverDocument(docKind, nr);
}

// Returns the number of lines taken. If the header cannot be copied, it returns 0 without a
// message and leaves the lines alone. If just the lines are missing, the header is already taken
// over and a message appears.
int TF_AngEdit::takeOverDocument(int docKind, const QString& nr)
{
    Table& h = *header();
    Table& l = *lines();
    // Pending edits are posted first, lines before header, so the copy does not start on a
    // half-edited row.
    l.checkBrowseMode();
    h.checkBrowseMode();
    int sourceId = 0;
    if (!CopyVorlageHeader(docKind, nr, h, sourceId))
        return 0;
    // The copied header may name another object, so the id is renewed before the lines are copied.
    // sourceId, filled by the header copy, tells which document they come from.
    updateObjectId();
    const int taken = CopyVorlageLines(docKind, sourceId, l, h);
    if (taken == 0)
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
    return taken;
}

void TF_AngEdit::datumCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    // Posts the picked date before the lines are recalculated from it. The second call posts what
    // the totals may have left open in the header, and the refreshes then show the stored values.
    h.checkBrowseMode();
    // The lines take the VAT of the document date.
    CalcDocTotalsRecalcLines(*lines(), h);
    h.checkBrowseMode();
    lines()->refresh();
    h.refresh();
}

void TF_AngEdit::rnrCommand()
{
    ChangeDocNumber(NrKindAngebot, x() + 460, y() + 200, 190, *header(), QStringLiteral("Angebotsnummer"),
        QStringLiteral("R_DatumDruck"));
}

void TF_AngEdit::printFormCommand()
{
    const int chosen = SelectPrintFormNo(
        EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kAngFormType, true);
    // A result of 0 or less keeps the form remembered so far.
    if (chosen > 0)
        printForm_ = chosen;
}

void TF_AngEdit::calcSheet()
{
    if (!AppHooks().sales.ShowCalcForm.isSet())
        return;
    Table& h = *header();
    lines()->checkBrowseMode();
    h.checkBrowseMode();
    SetGridColor(Grid, palette().color(QPalette::Window));
    // The guard is set before the hook is called, so the grid gets its colour back even if the
    // call ends with an exception.
    auto restore = qScopeGuard([this] { SetGridColor(Grid, QColor(0xFF, 0xFF, 0xE1)); });
    AppHooks().sales.ShowCalcForm(Int(h, "R_ID"), Str(h, "R_Nr"));
}

void TF_AngEdit::coverLetter()
{
    // Lines and header are posted so that the letter dialog does not open over unsaved edits.
    lines()->checkBrowseMode();
    header()->checkBrowseMode();
    EditAnschreiben(x(), y(), width(), height());
}

void TF_AngEdit::editLineText()
{
    editLineTextPopup();
}

void TF_AngEdit::gridCommand(bool altW)
{
    // Alt+W in the quantity opens the services whatever the line's type.
    const auto quantity = [this, altW] {
        if (altW)
            lineService();
        else
            pickByLineType([this] { lineArticle(); }, [this] { lineService(); });
    };
    pickInGrid(quantity,
        {QStringLiteral("S_Mwst"), QPoint(x() + 40, y() + 140), 240, QPoint(x() + 200, y() + 140), false});
}

// Returns false if a table does not open or the number is not found, and true once the window has
// been shown, whether or not anything was changed. An empty number starts a new quotation.
bool EditAngebot(const QString& angNr)
{
    TDataModule1& dm = *DataModule1;
    QList<Table*> opened;
    // Closes just the tables opened here, on each way out. The window is declared later and so is
    // destroyed before they close.
    auto close = qScopeGuard([&opened] {
        for (Table* t : opened)
            RunDbAction([t] { t->close(); });
    });
    // The position kinds and intervals the lines show by name.
    for (Table* t : {dm.TabPosArt, dm.TabCalcIV, dm.TabAngKopf, dm.TabAngSatz}) {
        if (t->isActive())
            continue;
        if (!OpenTableLogged(t))
            return false;
        // Prepending makes them close in reverse order: if TabPosArt was already open, TabAngSatz
        // closes first, then TabAngKopf, then TabCalcIV.
        opened.prepend(t);
    }
    Table& h = *dm.TabAngKopf;
    const bool isNew = angNr.isEmpty();
    if (!isNew && !h.locate(QStringLiteral("R_Nr"), angNr))
        return false;
    TF_AngEdit w(isNew, FindMainForm());
    F_AngEdit = &w;
    // Done after construction, when the controls exist, and just for a stored row; a new quotation
    // has none to prepare yet.
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    F_AngEdit = nullptr;
    return true;
}

void RegisterAngEditHooks()
{
    // The pointer is read at each call, not at registration, so the hook may be set before a
    // window exists and does nothing while none is open.
    DocLineUi().FocusAngEditField = [](const QString& name) {
        if (F_AngEdit)
            F_AngEdit->selectGridField(name);
    };
}
