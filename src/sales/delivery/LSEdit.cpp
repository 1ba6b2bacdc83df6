/*
 * Runs the modal editor for one delivery note and reports the R_ID of the note that was kept.
 * EditLieferschein opens the shared header table if needed, finds the note, runs TF_LSEdit on it
 * and then restores the table and auto refresh. The window's commands work on the current rows of
 * the data module's header and line tables. Header commands bring in object, customer and dates;
 * article, service and bought-in commands insist on an object, run a picker and fill the line from
 * the returned id. New notes get their start values in initHeader, existing ones are put in order
 * by prepareExisting.
 */
#include "sales/delivery/LSEdit.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataTool.h"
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
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/delivery/LieferscheinRules.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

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

TF_LSEdit* F_LSEdit = nullptr;

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

const QString kLsNeedsObject = QStringLiteral("Sie müssen zuerst das Objekt festlegen!");
const QString kLsNotFound = QStringLiteral("Datenbank-Eintrag nicht gefunden!");

// Shared by new notes and by the repair in prepareExisting, so both fall back to the same form.
int LsDefaultPrintForm()
{
    return DefaultDocumentPrintForm(NrKindLieferschein);
}

// Takes the data sources straight from DataModule1, so it must not run before the data module
// exists; EditLieferschein tests for that before it builds the window.
DocumentEditorSpec LSEditSpec()
{
    DocumentEditorSpec s = DocumentEditorSpec::Kind("F_LSEdit", "Lieferschein erfassen",
        "Lieferschein bearbeiten", "Lieferscheine.html", "VRPlan01.ini", "LSEdit", "GridLSSatz",
        DataModule1->DsLSKopf, DataModule1->DsLSSatz);
    s.lineColumns = StandardDocumentLineColumns(
        QStringLiteral("Art"), 40, QStringLiteral("Lieferscheintext"), 220, 45, true);
    s.lineColumns.append(
        {QStringLiteral("S_MengeGeliefert"), QStringLiteral("Berech."), 60, {}, true, {}, true});
    // A copy is a new delivery: nothing of it is billed or booked yet.
    s.pasteKeepsNew
        = {QStringLiteral("S_MengeGeliefert"), QStringLiteral("S_OldQuelle"), QStringLiteral("S_OldMenge"),
            QStringLiteral("S_OldMatID"), QStringLiteral("S_OldRefID"), QStringLiteral("S_OldPosTyp")};
    // Dropping an empty note gives back the number it had drawn.
    s.beforeDropEmpty = [](Table&) { ReturnLieferscheinNr(); };
    return s;
}

} // namespace

// The spec is built before the base class and before objektNr_ and the other members have their
// values. The inner lambda therefore just stores this; the base may call initNewHeader no earlier
// than the body of this constructor, because initHeader reads those members and noteId_ would be
// reset to 0 afterwards.
TF_LSEdit::TF_LSEdit(bool isNew, int objektNr, bool autoLS, int lsTyp, int creatorId, QWidget* parent)
    : DocumentEditorWindow(
        [this] {
            DocumentEditorSpec s = LSEditSpec();
            s.initNewHeader = [this](Table& h) { initHeader(h); };
            return s;
        }(),
        isNew, parent)
    , objektNr_(objektNr)
    , autoLS_(autoLS)
    , lsTyp_(lsTyp)
    , creatorId_(creatorId)
{
    EditRNr
        = addHeaderEdit(0, 0, QStringLiteral("LS-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    EditRNr->setDataReadOnly(true);
    bindCommand(EditRNr, [this] { rnrCommand(); });
    // The note's own pickers: its object fixes the stock, its customer keeps the payment terms.
    const PartyEdits parties = addPartyEdits(1, 2, QStringLiteral("&Kunde"), QStringLiteral("R_Kname1"));
    EditObjektNr = parties.object;
    bindCommand(EditObjektNr, [this] { chooseObject(); });
    EditKundenNr = parties.customer;
    bindCommand(EditKundenNr, [this] { chooseCustomer(); });
    // Object and customer cannot be typed. They change through the pickers, which bring in the
    // matching address and customer data together with the number.
    for (DbEdit* e : {parties.object, parties.objectMatch, parties.customer, parties.customerMatch})
        e->setDataReadOnly(true);
    addAddressEdits(3, AddressLayout::TownBesidePostcode);
    const struct {
        const char* label;
        const char* name;
        const char* field;
    } dates[] = {{"Erstell-Datum", "EditDatumErstell", "R_DatumErstell"},
        {"Druck(LS-)datum", "EditDatumDruck", "R_DatumDruck"},
        {"Liefertermin", "EditLieftermin", "R_Lieftermin"},
        {"Verrechn. nicht vor", "EditLiefDatum", "R_LiefDatum"}};
    // One counter places the whole column: the four dates take rows 0 to 3, print form, clerk,
    // description and invoice number rows 4 to 7, and the check box lands on row 8. A field
    // inserted in between moves the later ones down by itself.
    int row = 0;
    for (const auto& d : dates) {
        DbEdit* e = addHeaderEdit(
            row++, 2, QString::fromUtf8(d.label), QString::fromLatin1(d.name), QString::fromLatin1(d.field));
        e->setToolTip(QStringLiteral("Ändern: Doppelclick"));
        bindCommand(e, [this, e] { dateCommand(e); });
        // A typed date gives the lines the rates of the document date, as the calendar's does.
        actOnTypedValue(e->dataField(), [this] {
            CalcDocTotalsRecalcLines(*lines(), *header());
            refreshLinesLater();
        });
    }
    EditPrintForm = addPrintFormEdit(row++, 2, kLieferscheinFormType);
    EditBetreuer = addClerkEdit(row++, 2);
    DbEdit* beschreibung = addHeaderEdit(row++, 2, QStringLiteral("Beschreibung"),
        QStringLiteral("EditBeschreibung"), QStringLiteral("R_Beschreibung"));
    addHeaderEdit(
        row++, 2, QStringLiteral("Rg-Nr."), QStringLiteral("EditRechNr"), QStringLiteral("R_RechNr"))
        ->setDataReadOnly(true);
    cbAutoLS = NewNamed<DbCheckBox>("cbAutoLS", HeaderPanel);
    cbAutoLS->setText(QStringLiteral("Automatische Rechnung"));
    cbAutoLS->bind(spec().headerSource, QStringLiteral("R_AutoLS"));
    static_cast<QGridLayout*>(HeaderPanel->layout())->addWidget(cbAutoLS, row, 5);

    // Line buttons.
    addLineCommand(Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"),
        [this] { lineArticle(false); });
    addLineCommand(Qt::Key_F7, QStringLiteral("Objekt-Art.(F7)"), QStringLiteral("btnObjektArt"),
        [this] { lineArticle(true); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    addLineCommand(Qt::Key_F8, QStringLiteral("Fremdleist.(F8)"), QStringLiteral("btnFremdleist"),
        [this] { lineBoughtIn(); });
    // The button is looked up when the command runs, since it does not exist yet while its own
    // handler is being passed in.
    addLineCommand(Qt::Key_F6, QStringLiteral("Vorlage (F6)"), QStringLiteral("btnVorlage"),
        [this] { popupTakeOverMenu(findChild<QPushButton*>(QStringLiteral("btnVorlage"))); });

    // An archived document is asked for by adding DocKindArchive to its kind, and the sum travels
    // unchanged through vorlage to takeOverDocument.
    addTakeOverMenu(
        {{"&Angebot übernehmen", DocKindAngebot}, {"A&uftrag übernehmen", DocKindAuftrag},
            {"&Rechnung übernehmen", DocKindRechnung}, {"Rechnungs&vorlage übernehmen", DocKindRgVorlage},
            {"Angebot aus Ablage übernehmen", DocKindAngebot + DocKindArchive},
            {"Auftrag aus Ablage übernehmen", DocKindAuftrag + DocKindArchive},
            {"Rechnung aus Ablage übernehmen", DocKindRechnung + DocKindArchive}},
        [this](int kind) { vorlage(kind); });
    offerTakeOverMenu({EditObjektNr, EditKundenNr, beschreibung});

    addPriceMenu();

    addLineTextMemo(2, [this] { editLineText(); });

    // The line's article or service number; its picker by the line's type.
    EditSrcNr = NewNamed<DbEdit>("EditSrcNr", LineButtons);
    EditSrcNr->bind(spec().lineSource, QStringLiteral("S_SrcNr"));
    EditSrcNr->setDataReadOnly(true);
    EditSrcNr->setMaximumWidth(110);
    // Reached by double click; the grid keeps the focus and the line buttons.
    EditSrcNr->setFocusPolicy(Qt::NoFocus);
    auto* srcLabel = new QLabel(QStringLiteral("Art./Lst-Nr."), LineButtons);
    srcLabel->setBuddy(EditSrcNr);
    // Both widgets are inserted at index 0, so the label, which comes second, ends up to the left
    // of its edit field.
    static_cast<QHBoxLayout*>(LineButtons->layout())->insertWidget(0, EditSrcNr);
    static_cast<QHBoxLayout*>(LineButtons->layout())->insertWidget(0, srcLabel);
    bindCommand(EditSrcNr, [this] { pickerOfLineType(); });
    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    bindGridAltW([this] { gridDblClick(); });
    bindLineTextEntry([this] { editLineText(); });

    // Extra texts and extra addresses.
    addTextsPage({{QStringLiteral("Vorspanntext"), QStringLiteral("R_VorspannText")},
        {QStringLiteral("Nachspanntext"), QStringLiteral("R_NachspannText")}});
    addExtraAddressEdits();

    // Stays last: the controls, menus and pages above have to be in place before the setup is
    // completed.
    finishSetup();
}

// Clears the global only if it still points to this window. EditLieferschein resets it on its
// normal paths as well; this covers an exit by exception, after which the focus hook would
// otherwise reach a destroyed window.
TF_LSEdit::~TF_LSEdit()
{
    if (F_LSEdit == this)
        F_LSEdit = nullptr;
}

// Fills the record of a new note. Number, print form, source kind and creator are set in any case;
// object, address and customer follow when the caller named an object. With objektNr 0 those stay
// open until chooseObject supplies them.
void TF_LSEdit::initHeader(Table& h)
{
    // Kept because EditLieferschein searches for the note by this key after the window has closed;
    // the record must already carry its R_ID here.
    noteId_ = Int(h, "R_ID");
    InitNumberedDocumentHeader(h, NrKindLieferschein, LsDefaultPrintForm());
    SetInt(h, "R_Buchung", 0);
    SetInt(h, "R_CreatorID", creatorId_);
    SetInt(h, "R_LsTyp", lsTyp_);
    RowValue::Set(h, "R_AutoLS", autoLS_);
    if (objektNr_ != 0) {
        // The data module refuses an object number that does not exist.
        SetInt(h, "R_ObjektNr", objektNr_);
        // The record is cleared, filled by two calls for the same object, and then written to the
        // header in two steps, the object's part before the customer's.
        TFakturaInitRec rec;
        ClearFakturaInitRec(rec);
        FillFakturaInitFromObjekt(objektNr_, rec);
        FillFakturaInitObjektRgAdresse(objektNr_, rec);
        ApplyFakturaInitObjekt(h, rec);
        ApplyFakturaInitKunde(h, rec);
        // A default above 0 for the delivery-note form type is written over the print form; with 0
        // the header stays as the steps above left it.
        if (const int variant = DefaultPrintForm(kLieferscheinFormType); variant > 0)
            SetInt(h, "R_PrintFormNo", variant);
    }
}

// Must run with the header table standing on the note, which EditLieferschein ensures with its
// locate. It may write to the note even if the user then changes nothing.
void TF_LSEdit::prepareExisting()
{
    Table* h = header();
    noteId_ = Int(*h, "R_ID");
    updateObjectId();
    const int variant = Int(*h, "R_PrintFormNo");
    // A stored 0, or a number from the forms of another document type, cannot print a delivery
    // note. It is replaced and posted at once, before the window shows it.
    if (variant < 1 || !SameFormFamily(variant, kLieferscheinFormType)) {
        h->edit();
        SetInt(*h, "R_PrintFormNo", LsDefaultPrintForm());
        h->post();
    }
    Table* l = lines();
    // A note without lines is skipped, as there is no row to read. A position below PosNrFirst on
    // the current line has the whole table renumbered; afterwards the cursor goes to the first
    // line.
    if (!l->isEmpty() && Int(*l, "S_PosNr") < PosNrFirst)
        NormalizeAllPosNr(*l);
    l->first();
}

// Allows the change for a new note that was opened without an object and has no lines yet. The
// message is shown here, so a caller just stops on false. A missing line table counts as no lines.
bool TF_LSEdit::objectChangeAllowed()
{
    // The lines' stock was booked on the object chosen first.
    if (!isNew() || objektNr_ != 0 || (lines() && !lines()->isEmpty())) {
        ShowErrorBox(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!"));
        return false;
    }
    return true;
}

// The base class handles the event first, so the focus set here comes after whatever it does on
// showing.
bool TF_LSEdit::event(QEvent* e)
{
    const bool result = DocumentEditorWindow::event(e);
    // A note of the caller's object starts at its lines.
    if (e->type() == QEvent::Show && isNew() && objektNr_ != 0)
        Grid->setFocus();
    return result;
}

// True means that an object is present and the command may go on, despite the name. Either the
// object's id or its number in the header is enough. On false the message has been shown and the
// focus stands on the object field, so callers simply return.
bool TF_LSEdit::needsObject()
{
    if (objectId() != 0 || Int(*header(), "R_ObjektNr") != 0)
        return true;
    ShowErrorBox(kLsNeedsObject);
    EditObjektNr->setFocus();
    return false;
}

// ---- Header ----

void TF_LSEdit::rnrCommand()
{
    if (!isNew()) {
        ShowErrorBox(QStringLiteral("Die LS-Nummer kann nur bei neuen Lieferscheinen verändert werden!"));
        return;
    }
    // The dialog opens 22 pixels below the top of the number field, so the field stays in view.
    ChangeDocNumber(NrKindLieferschein, ControlScreenX(EditRNr), ControlScreenY(EditRNr) + 22, 300, *header(),
        QStringLiteral("Lieferscheinnummer"), QStringLiteral("R_DatumErstell"));
}

// True when the header was changed. Going from object 5 to 7 takes over everything from 7;
// choosing 5 again brings back its customer and leaves the other fields alone. A cancelled picker
// and the number 0 both end without a change.
bool TF_LSEdit::chooseObject()
{
    Table* h = header();
    if (!h || !objectChangeAllowed())
        return false;
    const int old = Int(*h, "R_ObjektNr");
    QString sort = pickerSortField(QStringLiteral("Objekt"));
    const QPoint at = pickerAt(spec().objectPicker);
    const std::optional<int> chosen = SelectObjekt(old, spec().objectPicker.height, at.x(), at.y(), sort);
    // The sort field is stored even when nothing was chosen, so a changed order is there again at
    // the next call.
    keepPickerSortField(QStringLiteral("Objekt"), sort);
    const int nr = chosen.value_or(0);
    if (nr == 0)
        return false;
    if (nr != old) {
        takeOverObject(nr);
        return true;
    }
    // The same object again: its customer, which the note may lack.
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromObjekt(nr, rec);
    if (rec.KundenNr == 0)
        return false;
    ApplyFakturaInitKunde(*h, rec);
    h->post();
    return true;
}

// Does not test whether the object may still change; callers such as chooseObject must ask
// objectChangeAllowed first.
void TF_LSEdit::takeOverObject(int objektNr)
{
    Table& h = *header();
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromObjekt(objektNr, rec);
    FillFakturaInitObjektRgAdresse(objektNr, rec);
    h.edit();
    SetInt(h, "R_ObjektNr", objektNr);
    ApplyFakturaInitObjekt(h, rec);
    ApplyFakturaInitKunde(h, rec);
    if (const int variant = DefaultPrintForm(kLieferscheinFormType); variant > 0)
        SetInt(h, "R_PrintFormNo", variant);
    h.post();
    // Has to follow the new number: needsObject and the object-related article and bought-in
    // pickers work with the id, not with the number in the header.
    updateObjectId();
}

// Asks for an object first, since choosing an object later would write that object's customer over
// the one picked here. A cancelled picker counts as 0 and, like the same customer again, changes
// nothing.
bool TF_LSEdit::chooseCustomer()
{
    Table& h = *header();
    if (!needsObject())
        return false;
    const int old = Int(h, "R_KundenNr");
    const QPoint at = pickerAt(spec().customerPicker);
    const int nr = SelectKunde(old, spec().customerPicker.height, at.x(), at.y(), {}).value_or(0);
    if (nr == old || nr == 0)
        return false;
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromKunde(nr, rec);
    h.edit();
    SetInt(h, "R_KundenNr", nr);
    ApplyFakturaInitKunde(h, rec);
    // The customer's data is applied with either answer; yes additionally puts his address in as
    // the address of the note. The header stays in edit state during the question and is posted
    // once.
    if (AskYesNo(QStringLiteral("Kundenadresse als Lieferscheinanschrift verwenden?")))
        ApplyFakturaInitKundeAsAnschrift(h, rec);
    h.post();
    return true;
}

void TF_LSEdit::dateCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    // The picked date is posted before the recalculation, which reads the header.
    if (h.state() == dsEdit || h.state() == dsInsert)
        h.post();
    // The VAT rates follow the document date.
    CalcDocTotalsRecalcLines(*lines(), h);
    // Stores the totals the recalculation has put into the header; then both tables are read
    // again, so that the window shows the stored values.
    h.post();
    lines()->refresh();
    h.refresh();
}

// ---- Lines ----

bool TF_LSEdit::fillFromBoughtIn(int fremdLeistId)
{
    // The copied fields' change rules must not recalculate the half-copied line.
    if (!FillDocLineFromBoughtIn(*DataModule1, *lines(), fremdLeistId, true)) {
        ShowErrorBox(kLsNotFound);
        return false;
    }
    // The line already has its values, so the header totals are brought up to date without
    // recalculating the lines.
    CalcDocTotalsKeepLines(*lines(), *header());
    header()->post();
    return true;
}

void TF_LSEdit::lineArticle(bool objectArticles)
{
    if (!needsObject())
        return;
    const int current = currentLineMatId(PosTypArtikel);
    // With -1 the picker is not tied to an object; with objectId() it offers the articles of the
    // note's object. Choosing the article the line already holds leaves the line alone, so its
    // entered values survive.
    const int id = pickArticle(objectArticles ? objectId() : -1, 300);
    if (id != current && id != 0)
        fillFromArticle(id);
}

void TF_LSEdit::lineService()
{
    if (!needsObject())
        return;
    // Unlike an article, the same service may be chosen again: there is no comparison with the
    // line, which is then filled afresh.
    if (const int id = pickService(300); id != 0)
        fillFromService(id);
}

void TF_LSEdit::lineBoughtIn()
{
    if (!needsObject())
        return;
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_RefID");
    // Stays empty when the picker is cancelled, so neither that nor an id of 0 reaches
    // fillFromBoughtIn.
    std::optional<int> id;
    atLinePlace(
        {}, [&](const QPoint& at) { id = SelectFremdleist(current, objectId(), 300, at.x(), at.y(), {}); });
    if (id && *id != current && *id != 0)
        fillFromBoughtIn(*id);
}

void TF_LSEdit::vorlage(int docKind)
{
    // Reset ahead of the early returns, so the old insert key is gone even if no document is taken
    // over.
    SetPosNrInsertKey(0);
    if (!needsObject())
        return;
    QString nr;
    // The header's object number goes to the picker for current orders alone. An order from the
    // archive has DocKindArchive added, does not match here and is listed with 0, like the other
    // kinds.
    const int objektNr = docKind == DocKindAuftrag ? Int(*header(), "R_ObjektNr") : 0;
    if (!SelectVorlage(
            docKind, 240, 100, 100, QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), objektNr, nr))
        return;
    takeOverDocument(docKind, nr);
}

// Usable without the picker, but then without the object check that vorlage makes.
int TF_LSEdit::takeOverDocument(int docKind, const QString& nr)
{
    int sourceId = 0;
    // Kinds from DocKindAngebot to DocKindRechnung are passed on as kind + 1, so DocKindAngebot
    // becomes DocKindAngebot + 1; a kind outside that span gives -1.
    return takeOverDocLines(
        docKind, nr,
        [](int kind) { return kind >= DocKindAngebot && kind <= DocKindRechnung ? kind + 1 : -1; }, true,
        sourceId);
}

void TF_LSEdit::editLineText()
{
    // Handed to the popup, which calls it with true to lock and false to release. While locked,
    // the line buttons cannot be clicked to change the line whose text is being edited. The
    // buttons are searched for at each call, so later additions are included.
    const auto buttons = [this](bool locked) {
        for (QPushButton* b : LineButtons->findChildren<QPushButton*>())
            b->setEnabled(!locked);
    };
    editLineTextPopup(buttons);
}

void TF_LSEdit::pickerOfLineType()
{
    Table* l = lines();
    // Lines of type PosArtText and above hold no article or service to pick. An empty table
    // passes, because a picker may also supply the first line.
    if (!l || !l->isActive() || (!l->isEmpty() && Int(*l, "S_PosArt") >= PosArtText))
        return;
    pickByLineType([this] { lineArticle(false); }, [this] { lineService(); }, [this] { lineBoughtIn(); });
}

void TF_LSEdit::gridDblClick()
{
    pickInGrid([this] { pickerOfLineType(); }, {QStringLiteral("S_Mwst"), {}, 300, {}});
}

// ---- Entry ----

int EditLieferschein(const QString& nr, int objektNr, bool autoLS, int lsTyp, int creatorId)
{
    // Without the data module there is no table to work on; 0 tells the caller that no note was
    // kept.
    if (!DataModule1)
        return 0;
    TDataModule1& dm = *DataModule1;
    const bool refresh = GetAutoRefresh();
    Table& h = *dm.TabLSKopf;
    // The delivery-note list calls this with the table open and goes on using it, so only a table
    // opened here is closed again.
    const bool wasOpen = h.isActive();
    if (!wasOpen) {
        try {
            h.setDatabaseName(kTuloDB);
            h.open();
        } catch (const std::exception& e) {
            ShowOpenFailure(e, h.tableName());
            return 0;
        }
    }
    // Restores the state on each return below, and after an exception too. It is declared before
    // the window, so it runs after the window is destroyed and its controls no longer use the
    // table. Auto refresh comes back last, as it was found.
    auto close = qScopeGuard([&h, wasOpen, refresh] {
        if (!wasOpen)
            RunDbAction([&h] { h.close(); });
        if (refresh)
            EnableAutoRefresh();
        else
            DisableAutoRefresh();
    });
    DisableAutoRefresh();
    const bool isNew = nr.isEmpty();
    // The locate also moves the cursor: the window edits the row the table stands on and is not
    // given the number itself.
    if (!isNew && !h.locate(QStringLiteral("R_Nr"), nr)) {
        ShowErrorBox(kLsNotFound);
        return 0;
    }
    TF_LSEdit w(isNew, objektNr, autoLS, lsTyp, creatorId, FindMainForm());
    F_LSEdit = &w;
    // The global is set before this call, so that focus requests raised while the note is prepared
    // find the window. If the preparation fails, the window is not shown.
    if (!isNew && !RunDbAction([&w] { w.prepareExisting(); })) {
        F_LSEdit = nullptr;
        return 0;
    }
    w.runModal();
    F_LSEdit = nullptr;
    const int id = w.noteId();
    // An empty new note was dropped by the editor.
    int kept = 0;
    // Searching by key tells a kept note from a dropped one and puts the cursor on the kept one.
    // If the search itself fails, kept is still 0.
    RunDbAction([&] { kept = id != 0 && h.locate(QStringLiteral("R_ID"), id) ? id : 0; });
    return kept;
}

void RegisterLSEditHooks()
{
    // The global is read at each call, so the hook can be assigned at start-up before an editor
    // exists; with none open it does nothing.
    DocLineUi().FocusLSEditField = [](const QString& name) {
        if (F_LSEdit)
            F_LSEdit->selectGridField(name);
    };
}
