/*
 * Runs the credit-note editor as a modal window over the data module's header and line tables. A
 * spec built here configures the shared document editor; the constructor then adds the fields,
 * line commands and take-over menu that are particular to credit notes. EditGutschrift opens the
 * tables, puts the header on the wanted note, runs the window and closes the tables again. Line
 * commands work on the current line, while a take-over copies header and lines from another
 * document and then recalculates the totals. F_GsEdit points to the running editor so that the
 * registered hook can reach it.
 */
#include "accounts/credit/GsEdit.h"

#include "accounts/credit/GutschriftRules.h"
#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DocumentGone.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TF_GsEdit* F_GsEdit = nullptr;

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

// A positive variant set for credit-note documents wins; zero or a negative number falls back to
// the default of the form type.
int GsDefaultPrintForm()
{
    const int variant = DefaultDocumentPrintForm(NrKindGutschrift);
    return variant > 0 ? variant : DefaultPrintForm(kGutschriftFormType);
}

DocumentEditorSpec GsEditSpec()
{
    DocumentEditorSpec s = DocumentEditorSpec::Kind("F_GsEdit", "Gutschrift erfassen",
        "Gutschrift bearbeiten", "rechnungen.html", "VRPlan02.ini", "GsEdit", "GridGsSatz",
        DataModule1->DsGsKopf, DataModule1->DsGsSatz);
    s.lineColumns = StandardDocumentLineColumns(
        QStringLiteral("Art"), 50, QStringLiteral("Rechnungstext"), 220, 40, false);
    s.lineColumns.append({QStringLiteral("S_QuellNr"), QStringLiteral("Herkunft"), 90});
    s.vatRows = {{0, QStringLiteral("ohne")}, {1, QStringLiteral("voll")}, {2, QStringLiteral("halb")}};
    s.customerPicker.height = 260;
    s.initNewHeader = [](Table& h) { InitGutschriftHeader(h, GsDefaultPrintForm()); };
    s.beforeDropEmpty = [](Table&) { ReturnGutschriftNr(); };
    s.goneText = GutschriftGoneText;
    // Choosing an object puts the print variant back to the default, replacing one picked in the
    // header before.
    s.onObjectChosen = [](Table& h, int) { SetInt(h, "R_PrintFormNo", GsDefaultPrintForm()); };
    return s;
}

} // namespace

// Both flags start from isNew. For an existing note changeable_ therefore stays false until
// prepareExisting() has read the stored row, while fresh_ stays false for good.
TF_GsEdit::TF_GsEdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(GsEditSpec(), isNew, parent)
    , changeable_(isNew)
    , fresh_(isNew)
{
    EditRNr = addHeaderEdit(
        0, 0, QStringLiteral("Gutschrift-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditDatum = addHeaderEdit(
        0, 1, QStringLiteral("GS-&Datum"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    EditPlanDatum = addHeaderEdit(
        0, 2, QStringLiteral("vom"), QStringLiteral("EditPlanDatum"), QStringLiteral("R_PlanDatum"));
    bindDateEdits({EditDatum, EditPlanDatum}, [this](DbEdit* date) { datumCommand(date); });
    EditANr = addHeaderEdit(
        1, 2, QStringLiteral("zu Rg-Nr."), QStringLiteral("EditANr"), QStringLiteral("R_ANr"));

    const PartyEdits parties = addPartyEdits(1, 2, QStringLiteral("&Kunde"), QStringLiteral("R_KMatch"));
    EditObjektNr = parties.object;
    // The object is chosen in its picker (double click, Alt+W), never typed: it looks read-only.
    for (DbEdit* e : {EditObjektNr, parties.objectMatch}) {
        e->setDataReadOnly(true);
        QPalette grey = e->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        e->setPalette(grey);
    }
    EditKundenNr = parties.customer;
    EditKMatch = parties.customerMatch;
    bindCommand(EditKMatch, [this] { pickCustomer(); });
    addAddressEdits(3, AddressLayout::Labelled);

    EditZahlBed = addHeaderEdit(
        2, 2, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"));
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addAddressMenu(EditZahlBed);
    const struct {
        const char* field;
        const char* label;
    } terms[] = {{"R_ZahlBedTage", "Skonto &Tage"}, {"R_ZahlBedSkonto", "Skonto &%"},
        {"R_ZahlBedTage2", "Skonto Tage 2"}, {"R_ZahlBedSkonto2", "Skonto % 2"},
        {"R_ZahlBedNettoTage", "Netto Tage"}};
    // The five terms fill rows 3 to 7 of column 1. mid(2) cuts the "R_" off the field name to form
    // the object name: "R_ZahlBedTage" becomes "EditZahlBedTage".
    int row = 3;
    for (const auto& t : terms) {
        const QString field = QString::fromLatin1(t.field);
        addHeaderEdit(row++, 1, QString::fromUtf8(t.label), QStringLiteral("Edit") + field.mid(2), field);
    }
    EditBetreuer = addClerkEdit(3, 2);
    EditPrintForm = addPrintFormEdit(4, 2, kGutschriftFormType);
    EditPrintForm->setDataReadOnly(true);
    EditBeschreibung = addHeaderEdit(5, 2, QStringLiteral("Beschreibung"), QStringLiteral("EditBeschreibung"),
        QStringLiteral("R_Beschreibung"));
    addHeaderEdit(
        6, 2, QStringLiteral("Buchungstext"), QStringLiteral("EditBuchtext"), QStringLiteral("R_Buchtext"));
    addHeaderEdit(
        7, 2, QStringLiteral("Erlöskonto"), QStringLiteral("EditFibuKonto2"), QStringLiteral("R_FibuKonto2"));

    // Line buttons.
    addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    addLineCommand(Qt::Key_F5, QStringLiteral("Kostenart (F5)"), QStringLiteral("btnKostenart"),
        [this] { lineCostType(); });
    addLineCommand(Qt::Key_F6, QStringLiteral("Vorlage(F6)"), QStringLiteral("btnVorlage"), [this] {
        SetPosNrInsertKey(0);
        // The menu entries are brought up to date before the popup; the aboutToShow connection
        // below does the same when the menu is opened in another way, such as from one of the
        // edits.
        updateVorlageMenu();
        popupTakeOverMenu(findChild<QPushButton*>(QStringLiteral("btnVorlage")));
    });

    // An archived invoice is the invoice kind plus the archive offset. The sum travels as one
    // number through vorlage() and takeOverDocument(), which derive the database and the header
    // table from it.
    addTakeOverMenu({{"&Rechnung übernehmen", DocKindRechnung}, {"OP-Rechnung übernehmen", DocKindOPRechnung},
                        {"Rechnung aus Ablage übernehmen", DocKindRechnung + DocKindArchive},
                        {"Rechnungs&vorlage übernehmen", DocKindRgVorlage}},
        [this](int kind) { vorlage(kind); });
    // These two actions are kept because updateVorlageMenu() disables them; the archive and
    // template entries are left as they are.
    ActionRechnung = takeOverAction(DocKindRechnung);
    ActionOPRechnung = takeOverAction(DocKindOPRechnung);
    connect(VorlageMenu, &QMenu::aboutToShow, this, [this] { updateVorlageMenu(); });
    offerTakeOverMenu({EditObjektNr, EditKundenNr, EditBeschreibung});

    // Line text under the grid, the line panel under it.
    addLineTextMemo(2, [this] { editLineText(); });
    addLinePanel(3);
    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    bindGridAltW([this] { gridDblClick(); });
    bindLineTextEntry([this] { editLineText(); });

    // Extra texts, long description and extra addresses.
    addTextsPage({{QStringLiteral("Vorspanntext individuell"), QStringLiteral("R_VorspannText")},
                     {QStringLiteral("Nachspanntext individuell"), QStringLiteral("R_NachspannText")}},
        QStringLiteral("Langbez."));
    addExtraAddressEdits();
    lockOnActivation(EditRNr, {EditKundenNr, EditKMatch});

    // A number typed in service mode passes the same checks as the renumbering dialog.
    Table* h = header();
    // The header table belongs to the data module and outlives this window, so the handler found
    // there is kept, called first by the new one, and put back by the destructor. Replacing it
    // without the chained call would drop the checks it makes.
    savedBeforePost_ = h->beforePost;
    h->beforePost = [this](Table& t) {
        if (savedBeforePost_)
            savedBeforePost_(t);
        CheckTypedGutschriftNr(t);
    };

    finishSetup();
}

TF_GsEdit::~TF_GsEdit()
{
    // The installed handler captures this window; left on the table, it would be called on a
    // destroyed object at the next post.
    if (Table* h = header())
        h->beforePost = savedBeforePost_;
    // Compared first, so that destroying one editor can't clear the pointer to another.
    if (F_GsEdit == this)
        F_GsEdit = nullptr;
}

// Builds one row of line fields bound to the line source and inserts it into the lines page at the
// given index. The constructor passes 3 after placing the text memo at 2, so the panel lands below
// the memo. Read-only fields still carry a command: their value changes through a picker instead
// of by typing.
void TF_GsEdit::addLinePanel(int index)
{
    auto* panel = NewNamed<QWidget>("PanelLine", TsPositionen);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](const char* caption, const char* name, const char* field, bool readOnly) {
        auto* e = NewNamed<DbEdit>(name, panel);
        e->bind(spec().lineSource, QString::fromLatin1(field));
        e->setDataReadOnly(readOnly);
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setBuddy(e);
        row->addWidget(label);
        row->addWidget(e);
        return e;
    };
    EditSrcNr = edit("Art./Lst-Nr.", "EditSrcNr", "S_SrcNr", true);
    EditKurztext = edit("Kurztext", "EditKurztext", "S_Kurztext", false);
    EditKostenart = edit("Kostenart", "EditKostenart", "S_ErloesKonto", true);
    EditKostenart->setMaximumWidth(70);
    EditKostartName = NewNamed<DbEdit>("EditKostartName", panel);
    EditKostartName->bind(spec().lineSource, QStringLiteral("KostartName"));
    EditKostartName->setDataReadOnly(true);
    row->addWidget(EditKostartName, 1);
    // The short text is what the line says: it gets the most room.
    row->setStretchFactor(EditKurztext, 3);
    // The number and short text pick by the line's type, as on the quantity column.
    const auto pick = [this] { pickByLineType([this] { lineArticle(); }, [this] { lineService(); }); };
    bindCommand(EditSrcNr, pick);
    bindCommand(EditKurztext, pick);
    bindCommand(EditKostenart, [this] { lineCostType(); });
    bindCommand(EditKostartName, [this] { lineCostType(); });
    // The cast relies on the lines page having a QVBoxLayout; a plain QLayout has no insertWidget.
    // Another layout type on that page would make this undefined behaviour.
    static_cast<QVBoxLayout*>(TsPositionen->layout())->insertWidget(index, panel);
}

// Expects the header table to stand on the note already, as EditGutschrift arranges with its
// locate. Only an R_Creator of exactly 1 makes headerChangeable() return true; 0 or 2 leaves it
// false.
void TF_GsEdit::prepareExisting()
{
    changeable_ = Int(*header(), "R_Creator") == 1;
    prepareExistingDocument(GsDefaultPrintForm());
}

// Taking over an invoice or open item is offered only for a new note that has not taken anything
// over. Afterwards, and for an existing note, only the other entries stay usable.
void TF_GsEdit::updateVorlageMenu()
{
    ActionRechnung->setEnabled(fresh_);
    ActionOPRechnung->setEnabled(fresh_);
}

void TF_GsEdit::lineArticle()
{
    // An article that is gone changes nothing.
    lineArticleCommand(
        -1, 400, {}, true, [this](int id) { FillDocLineFromArticle(*DataModule1, *lines(), id); });
}

void TF_GsEdit::lineService()
{
    lineServiceCommand(400, {}, [this](int id) { fillFromService(id, DefaultMwstKz); });
}

// Lets the user pick the cost type of the current line. Lines whose type is PosArtText or above
// are left alone. An empty grid is allowed and starts the picker at 0, with the line added later.
void TF_GsEdit::lineCostType()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_ErloesKonto");
    // Stays without a value when the picker is cancelled, which keeps a cancel apart from a picked
    // 0.
    std::optional<int> nr;
    atLinePlace({},
        [&](const QPoint& at) { nr = SelectKostart(current, 280, at.x(), at.y(), QStringLiteral("A_Nr")); });
    // A cancel, an unchanged number and 0 all end here, before the line is put into edit state.
    // With 4400 on the line, picking 4400 again therefore writes nothing.
    if (!nr || *nr == current || *nr == 0)
        return;
    DocLineEditState(l);
    SetInt(l, "S_ErloesKonto", *nr);
    l.post();
    Grid->setFocus();
}

// Picks a document of the kind and takes it over. A cancelled picker leaves the note untouched and
// fresh_ as it was.
void TF_GsEdit::vorlage(int docKind)
{
    QString nr;
    // The header works with the object's id, the picker with its number, hence the lookup.
    const int objektNr = DataModule1->GetObjektNrById(objectId());
    if (!SelectVorlage(
            docKind, 240, 100, 100, QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), objektNr, nr))
        return;
    takeOverDocument(docKind, nr);
    Grid->setFocus();
}

// Copies header and lines of a stored document into the current note and returns the number of
// lines taken. A result of 0 means either that the source was not found, with nothing changed, or
// that it had no valid lines; in the second case the header values have already been posted.
int TF_GsEdit::takeOverDocument(int docKind, const QString& nr)
{
    TDataModule1& dm = *DataModule1;
    Table source(DocKindDatabase(docKind), DocKindKopfTable(docKind));
    if (!OpenFirstStoredRow(source, {QStringLiteral("R_Nr")}, {nr}))
        return 0;
    Table& h = *header();
    Table& l = *lines();
    // A pending line edit is settled before the header is changed, so that it isn't mixed with the
    // lines taken over.
    l.checkBrowseMode();
    EnsureEditState(&h);
    TakeOverGutschriftHeader(h, source);
    // The header is stored before the lines are copied, because they are attached to it through
    // its R_ID.
    h.post();
    // Cleared as soon as the header is taken over, not only when lines follow: the invoice and
    // open-item entries stay disabled from here on.
    fresh_ = false;
    const int taken = TakeOverDocLines(dm, l, Int(h, "R_ID"), docKind, Int(source, "R_ID"), nr,
        [](int kind) { return GutschriftLineQuelle(kind); });
    if (taken == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
        return 0;
    }
    // The totals come last because they are summed from the lines just added; the second post
    // stores them in the header.
    CalcDocTotalsKeepLines(l, h);
    h.post();
    return taken;
}

void TF_GsEdit::datumCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    // The lines follow the VAT period of the credit-note date, also after a cancel.
    CalcDocTotalsRecalcLines(*lines(), h);
    if (h.state() == dsEdit)
        h.post();
    // Both tables are read again after the post, so that grid and header show the recalculated
    // amounts.
    lines()->refresh();
    h.refresh();
}

// The dialog opens 22 pixels below the top of the number field, so the field stays visible: with
// the field at screen height 300 it appears at 322.
void TF_GsEdit::rnrCommand()
{
    ChangeDocNumber(NrKindGutschrift, ControlScreenX(EditRNr), ControlScreenY(EditRNr) + 22, 190, *header(),
        QStringLiteral("Gutschriftnummer"), QStringLiteral("R_DatumDruck"));
}

void TF_GsEdit::editLineText()
{
    editLineTextPopup();
}

void TF_GsEdit::gridDblClick()
{
    pickInGrid([this] { pickByLineType([this] { lineArticle(); }, [this] { lineService(); }); },
        {QStringLiteral("S_Mwst"), {}, 240, {}});
}

// Returns false only when the note is gone; an empty number skips the search and starts a new
// note.
bool EditGutschrift(const QString& gsNr)
{
    TDataModule1& dm = *DataModule1;
    OpenGsTables(dm);
    // Closes the tables on every way out, including the early return and an exception. The editor
    // is declared later and so destroyed earlier, which lets it put the beforePost handler back
    // while the tables are still open.
    auto close = qScopeGuard([&dm] { CloseGsTables(dm); });
    Table& h = *dm.TabGsKopf;
    const bool isNew = gsNr.isEmpty();
    // A booked note's turnover follows every change the editor stores, in the change's own
    // transaction (OpenGsTables watches the tables).
    if (!isNew && (!h.locate(QStringLiteral("R_Nr"), gsNr) || h.currentGone())) {
        // The message names the number asked for, since the header may stand on no row or on a
        // vanished one.
        ShowNoticeBox(GutschriftGoneText(gsNr));
        return false;
    }
    TF_GsEdit w(isNew, FindMainForm());
    F_GsEdit = &w;
    // Has to run before the window is shown, because it decides whether the header may be changed.
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    F_GsEdit = nullptr;
    return true;
}

// Registers one callback for the whole program run. It looks up F_GsEdit at each call instead of
// capturing a window, so a call without an open editor does nothing.
void RegisterGsEditHooks()
{
    DocLineUi().FocusGsEditField = [](const QString& name) {
        if (F_GsEdit)
            F_GsEdit->selectGridField(name);
    };
}
