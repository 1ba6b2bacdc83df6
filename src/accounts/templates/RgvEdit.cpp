/*
 * Edits one invoice template: a header row with its lines, in a modal window built on
 * DocumentEditorWindow. EditRgv opens the tables, builds the window on them, runs it and returns
 * the template's id. The window binds its controls to the two tables and chains handlers to their
 * events, so moving in them updates the print form title and the calculation mode. Commands from
 * buttons, keys and double clicks fill the current line or take over another document. Changes of
 * date or totals end pending edits before the recalculated rows are read again.
 */
#include "accounts/templates/RgvEdit.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "accounts/templates/RgvEditRules.h"
#include "accounts/templates/RgvListRules.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

DocumentEditorSpec RgvEditSpec(RgvEditTables& t)
{
    DocumentEditorSpec s
        = DocumentEditorSpec::Kind("F_RgvEdit", "Layout Rechnungsformular", "Layout Rechnungsformular",
            "Dauerrechnungen.html", "VRPlan01.ini", "RgvEdit", "GridRgvSatz", &t.DsRgvKopf, &t.DsRgvSatz);
    s.lineColumns = StandardDocumentLineColumns(
        QStringLiteral("Posart"), 60, QStringLiteral("Rechnungstext"), 240, 50, true);
    s.initNewHeader = InitRgvHeader;
    s.keepEmptyNew = true;
    // The template number is drawn for the chosen object, so R_Nr is set only once an object is
    // known.
    s.onObjectChosen = [](Table& h, int objektNr) { SetStr(h, "R_Nr", NextRgvNumber(objektNr)); };
    return s;
}

} // namespace

RgvEditTables::RgvEditTables()
    : TabRgvKopf(QStringLiteral("TuloDB"), QStringLiteral("RgvKopf.DB"))
    , TabRgvSatz(QStringLiteral("TuloDB"), QStringLiteral("RgvSatz.DB"))
    , DsRgvKopf(&TabRgvKopf)
    , DsRgvSatz(&TabRgvSatz)
{
    TabRgvKopf.setObjectName(QStringLiteral("TabRgvKopf"));
    TabRgvSatz.setObjectName(QStringLiteral("TabRgvSatz"));
    DsRgvKopf.setObjectName(QStringLiteral("DsRgvKopf"));
    DsRgvSatz.setObjectName(QStringLiteral("DsRgvSatz"));
    // The lines follow the current header: the index S_IRef is matched with the header's R_ID, so
    // moving the header changes the visible lines. Both tables stay closed here; EditRgv opens
    // them after adding its lookup field.
    TabRgvSatz.setIndexName(QStringLiteral("S_IRef"));
    TabRgvSatz.setMasterSource(&TabRgvKopf);
    TabRgvSatz.setMasterFields(QStringLiteral("R_ID"));
    InstallRgvHeaderRules(TabRgvKopf);
}

TF_RgvEdit::TF_RgvEdit(RgvEditTables& tables, bool isNew, QWidget* parent)
    : DocumentEditorWindow(RgvEditSpec(tables), isNew, parent)
    , tables_(tables)
{
    setWindowTitle(QStringLiteral("Rechnungsvorlage bearbeiten"));
    // The line rules need open lines, and takeOver dereferences rules_. The lines must therefore
    // be open before the window is built, as EditRgv arranges.
    if (tables_.TabRgvSatz.isActive())
        rules_ = InstallRgvLineRules(tables_.TabRgvSatz, tables_.TabRgvKopf);

    // Header.
    const PartyEdits parties = addPartyEdits(0, 1, QStringLiteral("K&unde"), QStringLiteral("R_KMatch"));
    EditObjektNr = parties.object;
    EditKundenNr = parties.customer;
    bindCommand(parties.customerMatch, [this] { pickCustomer(); });
    // Object and customer can't be typed over here; a customer is changed through the pickCustomer
    // command bound above.
    for (DbEdit* e : {parties.object, parties.objectMatch, parties.customer, parties.customerMatch})
        e->setDataReadOnly(true);
    EditRNr
        = addHeaderEdit(2, 0, QStringLiteral("Lfd-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    addAddressEdits(3, AddressLayout::TownBesidePostcode, false);
    EditZahlBed = addHeaderEdit(
        0, 2, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"), 2);
    EditZahlBed->setDataReadOnly(true);
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addHeaderEdit(1, 2, QStringLiteral("Skonto Tage"), QStringLiteral("EditZahlBedTage"),
        QStringLiteral("R_ZahlBedTage"));
    addHeaderEdit(1, 3, QStringLiteral("Skonto %"), QStringLiteral("EditZahlBedSkonto"),
        QStringLiteral("R_ZahlBedSkonto"));
    addHeaderEdit(2, 2, QStringLiteral("Skonto Tage"), QStringLiteral("EditZahlBedTage2"),
        QStringLiteral("R_ZahlBedTage2"));
    addHeaderEdit(2, 3, QStringLiteral("Skonto %"), QStringLiteral("EditZahlBedSkonto2"),
        QStringLiteral("R_ZahlBedSkonto2"));
    addHeaderEdit(3, 2, QStringLiteral("Netto Tage"), QStringLiteral("EditZahlBedNettoTage"),
        QStringLiteral("R_ZahlBedNettoTage"));
    EditDatum = addHeaderEdit(
        3, 3, QStringLiteral("Rg.nicht vor"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    EditDatum->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditDatum, [this] { datumCommand(); });
    // A typed date gives the lines the rates of that date, as the calendar's does.
    actOnTypedValue(EditDatum->dataField(), [this] {
        // The lines are recalculated from the header's new date first; reading them again before
        // that would show the old amounts.
        CalcDocTotalsRecalcLines(*lines(), *header());
        refreshLinesLater();
    });
    EditBetreuer = addClerkEdit(4, 2);
    auto* g = static_cast<QGridLayout*>(HeaderPanel->layout());
    auto* intervallLabel = new QLabel(QStringLiteral("Z.-Intervall"), HeaderPanel);
    CbIntervall = NewNamed<DbLookupComboBox>("CbIntervall", HeaderPanel);
    CbIntervall->setToolTip(QStringLiteral("Intervall für Rechnungserstellung auswählen"));
    CbIntervall->setMaxVisibleItems(8);
    CbIntervall->bind(&tables_.DsRgvKopf, QStringLiteral("R_Intervall"));
    // Without the data module the box stays bound to R_Intervall but has no list to choose from.
    if (DataModule1)
        CbIntervall->setListSource(
            DataModule1->TabDefYearH, QStringLiteral("I_DefNo"), QStringLiteral("I_Comment"));
    // Runs when the list closes, so the interval's name is copied into the header together with
    // the chosen number.
    connect(CbIntervall, &DbLookupComboBox::closeUp, this,
        [this] { RunDbAction([this] { intervallChosen(); }); });
    intervallLabel->setBuddy(CbIntervall);
    g->addWidget(intervallLabel, 4, 6);
    g->addWidget(CbIntervall, 4, 7);
    EditPrintForm = addPrintFormEdit(5, 2, kRgvFormType, [this] { printFormCommand(); });
    EditPrintForm->setDataReadOnly(true);
    // The edit beside it shows only the number of the print form; this label shows its title and
    // is kept current by updatePrintFormTitle.
    TextPrintForm = NewNamed<QLabel>("TextPrintForm", HeaderPanel);
    g->addWidget(TextPrintForm, 5, 6, 1, 2);
    addHeaderEdit(6, 2, QStringLiteral("Beschreibung"), QStringLiteral("EditBeschreibung"),
        QStringLiteral("R_Beschreibung"), 2);
    btnBerechnen = NewNamed<QPushButton>("btnBerechnen", QStringLiteral("Berechnen"), HeaderPanel);
    connect(btnBerechnen, &QPushButton::clicked, this, [this] { RunDbAction([this] { berechnen(); }); });
    // Below the description, beside postcode and town: the address's labels keep their column.
    g->addWidget(btnBerechnen, 7, 4);

    // Line buttons; F3/F4 act in the grid, F6 in the window. The take-over works from the header
    // too: its button is no line command and is disabled only while the long text is edited.
    btnVorlage = addTakeOverButton(QStringLiteral("Vorlage (F6)"));
    connect(btnVorlage, &QPushButton::clicked, this, [this] { popupTakeOverMenu(btnVorlage); });
    btnArtikel = addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    btnLeistung = addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });

    addTakeOverMenu(
        {{"Rechnungs&vorlage übernehmen", DocKindRgVorlage}, {"&Angebot übernehmen", DocKindAngebot},
            {"A&uftrag übernehmen", DocKindAuftrag}, {"&Lieferschein übernehmen", DocKindLieferschein},
            {"&Rechnung übernehmen", DocKindRechnung}, {"Gutschrift übernehmen", DocKindGutschrift},
            {"Angebot aus Ablage einfügen", DocKindAngebot + DocKindArchive},
            {"Auftrag aus Ablage einfügen", DocKindAuftrag + DocKindArchive},
            {"Lieferschein aus Ablage einfügen", DocKindLieferschein + DocKindArchive},
            {"Rechnung aus Ablage einfügen", DocKindRechnung + DocKindArchive},
            {"Gutschrift aus Ablage einfügen", DocKindGutschrift + DocKindArchive}},
        [this](int kind) { vorlage(kind); }, DocKindRgVorlage);

    // Line text and the calculation panel of the current line.
    addLineTextMemo(2, [this] { editLineText(); });
    auto* pos = static_cast<QVBoxLayout*>(TsPositionen->layout());
    auto* calc = NewNamed<QWidget>("PanelBerechnung", TsPositionen);
    auto* cg = new QGridLayout(calc);
    cg->setContentsMargins(2, 2, 2, 2);
    cg->addWidget(new QLabel(QStringLiteral("Berechnung"), calc), 0, 0);
    CbRechmode = NewNamed<DbLookupComboBox>("CbRechmode", calc);
    CbRechmode->bind(&tables_.DsRgvSatz, QStringLiteral("S_Rechmode"));
    if (DataModule1)
        CbRechmode->setListSource(DataModule1->TabRechMode, QStringLiteral("B_Nr"), QStringLiteral("B_Lang"));
    cg->addWidget(CbRechmode, 0, 1);
    // Puts a label in the given column and its edit in the next one, so each call takes two
    // columns: 2 and 3, 4 and 5, 6 and 7. Columns 0 and 1 hold the calculation mode.
    auto addLineEdit
        = [this, calc, cg](int column, const QString& label, const QString& name, const QString& field) {
              auto* l = new QLabel(label, calc);
              auto* e = new DbEdit(calc);
              e->setObjectName(name);
              e->bind(&tables_.DsRgvSatz, field);
              l->setBuddy(e);
              cg->addWidget(l, 0, column);
              cg->addWidget(e, 0, column + 1);
              return e;
          };
    EditKostenart = addLineEdit(
        2, QStringLiteral("K&ostenart"), QStringLiteral("EditKostenart"), QStringLiteral("S_ErloesKonto"));
    bindCommand(EditKostenart, [this] { lineCostType(); });
    addLineEdit(4, QStringLiteral("Art./Lst-Nr."), QStringLiteral("EditSrcNr"), QStringLiteral("S_SrcNr"))
        ->setDataReadOnly(true);
    addLineEdit(6, QStringLiteral("Kurztext"), QStringLiteral("EditKurztext"), QStringLiteral("S_Kurztext"));
    pos->insertWidget(3, calc);

    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { gridKey(key, m); };
    // The filter watches the grid's focus: entering it without an object is refused in
    // eventFilter.
    Grid->installEventFilter(this);
    connect(Grid, &DbGrid::dblClick, this, [this] { gridCommand(Grid->selectedFieldName()); });
    // Text entry opens the long text editor only while the grid has the focus, not from other
    // controls.
    bindLineTextEntry([this] {
        if (Grid->hasFocus())
            editLineText();
    });
    // These three handlers capture the window, while the tables belong to the caller. A handler
    // added here on another event must also be cleared in the destructor.
    ChainHandler(tables_.TabRgvSatz.afterScroll, [this](Table&) { lineMoved(); });
    ChainHandler(tables_.TabRgvKopf.afterScroll, [this](Table&) { updatePrintFormTitle(); });
    ChainHandler(tables_.TabRgvKopf.afterPost, [this](Table&) { updatePrintFormTitle(); });

    finishSetup();
}

TF_RgvEdit::~TF_RgvEdit()
{
    // The cursors outlive the window: their handlers must not reach it.
    tables_.TabRgvSatz.afterScroll = {};
    tables_.TabRgvKopf.afterScroll = {};
    tables_.TabRgvKopf.afterPost = {};
}

// Brings a stored template into an editable state; EditRgv calls it after construction and only
// for existing templates.
void TF_RgvEdit::prepareExisting()
{
    Table& h = *header();
    updateObjectId();
    // A template without a valid print form gets the default of the invoices. It is posted at
    // once, so the header is back in browse state before the user starts.
    if (Int(h, "R_PrintFormNo") < 1) {
        h.edit();
        SetInt(h, "R_PrintFormNo", DefaultDocumentPrintForm(NrKindRechnung));
        h.post();
    }
    lines()->first();
    // Title and calculation mode are set directly here, so the first display doesn't depend on a
    // scroll event having come after the handlers were chained.
    updatePrintFormTitle();
    lineMoved();
}

void TF_RgvEdit::lineArticle()
{
    // Position kinds from PosArtText upwards carry no article, so the command does nothing on them
    // and no list opens.
    if (currentPosArt() >= PosArtText)
        return;
    const int id = pickArticle(0, 400);
    // An id of 0 means nothing was chosen; the line is then not even put into edit.
    if (id == 0)
        return;
    Table& l = *lines();
    DocLineEditState(l);
    // Posted only if the article could be filled in; otherwise the line stays unposted, with what
    // the user has typed.
    if (FillRgvLineFromArticle(l, id))
        l.post();
}

void TF_RgvEdit::lineService()
{
    if (currentPosArt() >= PosArtText)
        return;
    const int id = pickService(400);
    if (id == 0)
        return;
    Table& l = *lines();
    DocLineEditState(l);
    // Unlike an article, a service is filled in with the header at hand as well; the rest follows
    // lineArticle.
    if (FillRgvLineFromService(l, *header(), id))
        l.post();
}

void TF_RgvEdit::lineCostType()
{
    Table& l = *lines();
    // The empty check comes first, as without a row there is no position kind or account to read.
    if (l.isEmpty() || Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = Int(l, "S_ErloesKonto");
    std::optional<int> nr;
    atLinePlace({},
        [&](const QPoint& at) { nr = SelectKostart(current, 280, at.x(), at.y(), QStringLiteral("A_Nr")); });
    // No choice, the same account and 0 all leave the line untouched, so looking at the list
    // doesn't start an edit.
    if (!nr || *nr == current || *nr == 0)
        return;
    DocLineEditState(l);
    // The line is not posted here; the new account stays in the edit buffer and is stored or
    // cancelled with the line's other changes.
    SetInt(l, "S_ErloesKonto", *nr);
}

void TF_RgvEdit::vorlage(int docKind)
{
    // While the long text of a line is being edited no lines may be added around it.
    if (lineTextEditing())
        return;
    SetPosNrInsertKey(0);
    // The template itself is not offered as its own source.
    QString nr = docKind == DocKindRgVorlage ? Str(*header(), "R_Nr") : QString();
    // The variable nr works both ways: it goes in as the template's own number to be left out, and
    // comes back as the number of the chosen document. For other document kinds it goes in empty.
    if (!SelectVorlage(docKind, 240, ControlScreenX(this) + 100, ControlScreenY(this) + 100,
            QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), 0, nr))
        return;
    takeOver(docKind, nr);
}

int TF_RgvEdit::takeOver(int docKind, const QString& nr)
{
    // The header is handed over along with the lines, so the window's object is determined again
    // afterwards. The result is passed on from TakeOverIntoRgv.
    const int taken = TakeOverIntoRgv(*header(), *lines(), *rules_, docKind, nr);
    updateObjectId();
    return taken;
}

void TF_RgvEdit::datumCommand()
{
    Table& h = *header();
    PickDateForDbEdit(EditDatum);
    // The picked date has to be stored before the lines are calculated with it. The second call
    // ends the edit the new totals may have left in the header, and only then are both tables read
    // again. The recalculation doesn't ask whether the date has changed.
    h.checkBrowseMode();
    CalcDocTotalsRecalcLines(*lines(), h);
    h.checkBrowseMode();
    lines()->refresh();
    h.refresh();
}

void TF_RgvEdit::printFormCommand()
{
    SelectPrintFormNo(
        EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kRgvFormType, true);
    // The selection may change the number without moving or posting the header, so the title is
    // updated here and not left to the table's handlers.
    updatePrintFormTitle();
}

void TF_RgvEdit::updatePrintFormTitle()
{
    Table* h = header();
    // The table handlers call this too, at moments when the header may be closed or without a row;
    // the label then keeps its text.
    if (!TextPrintForm || !h || !h->isActive() || h->isEmpty())
        return;
    const int variant = Int(*h, "R_PrintFormNo");
    // A number of 0 or less stands for no print form and clears the label.
    TextPrintForm->setText(variant > 0 ? GetPrintFormTitle(variant) : QString());
}

void TF_RgvEdit::intervallChosen()
{
    Table& h = *header();
    QString comment;
    DataModule1->GetIvDefComment(Int(h, "R_Intervall"), comment);
    // Choosing from the bound box may already have started the edit; a second start is avoided.
    // The header is not posted here, so number and name are stored together later.
    if (h.state() != dsEdit && h.state() != dsInsert)
        h.edit();
    SetStr(h, "R_IVname", comment);
}

// Stores what is being typed, stamps the template with today's date and calculates the totals from
// the stored rows.
void TF_RgvEdit::berechnen()
{
    Table& h = *header();
    Table& l = *lines();
    if (h.state() != dsEdit && h.state() != dsInsert)
        h.edit();
    RowValue::SetDate(h, "R_DatumErstell", QDate::currentDate());
    // The current line goes first: an amount still in its edit buffer would otherwise be missing
    // from the totals. The header's post also stores the date set above.
    l.checkBrowseMode();
    h.post();
    CalcDocTotals(l, h, true);
    // The totals may leave the header in edit; this ends it, so the refresh below reads stored
    // values.
    h.checkBrowseMode();
    l.refresh();
    h.refresh();
}

void TF_RgvEdit::editLineText()
{
    const auto lock = [this](bool locked) {
        DBNavigator->setEnabled(!locked);
        // Disabling the take-over button also blocks F6 in the window, since keyPressEvent asks
        // for the button's state.
        for (QPushButton* b : {btnVorlage, btnArtikel, btnLeistung})
            b->setEnabled(!locked);
    };
    editLineTextPopup(lock);
}

void TF_RgvEdit::lineMoved()
{
    if (CbRechmode)
        CbRechmode->setEnabled(currentPosArt() < PosArtText);
}

void TF_RgvEdit::gridCommand(const QString& field)
{
    // Covers the double click as well as Alt+W: without a line, or on a text position, no column
    // has a command.
    if (lines()->isEmpty() || currentPosArt() >= PosArtText)
        return;
    RunDbAction([this, field] {
        // Template lines tell a service by their origin.
        if (field == QStringLiteral("S_Menge") || field == QStringLiteral("S_Kurztext")) {
            // A double click on the quantity of a line with origin 8 opens the services; with
            // another origin, also on a line not filled yet, it opens the articles.
            if (currentLineInt("S_Origin") == 8)
                lineService();
            else
                lineArticle();
        } else if (field == QStringLiteral("S_Mwst")) {
            pickLineVat({}, DefaultMwstKz);
        } else if (field == QStringLiteral("S_MengBez")) {
            pickLineUnit(240);
        }
    });
}

void TF_RgvEdit::gridKey(int& key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the one Qt sets for the numeric keypad, are dropped so they
    // don't spoil the comparisons below.
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_F7 && mods == Qt::NoModifier) {
        // Setting the key to 0 marks it as used up, so F7 has no effect in this grid.
        key = 0;
        return;
    } else if (key == Qt::Key_W && mods == Qt::AltModifier) {
        key = 0;
        const QString field = Grid->selectedFieldName();
        // Alt+W is used up in all columns but opens a list only in these three. The short text has
        // its list on double click only.
        if (field == QStringLiteral("S_Menge") || field == QStringLiteral("S_Mwst")
            || field == QStringLiteral("S_MengBez"))
            gridCommand(field);
        return;
    }
    // Keys not handled above go on to the common grid handling, with the modifiers as received.
    gridKeyDown(key, modifiers);
}

void TF_RgvEdit::refuseGridWithoutObject()
{
    if (refusing_)
        return;
    // The message box takes the focus and may give it back to the grid when it closes. The flag
    // keeps eventFilter from queuing this refusal again, and the guard resets it on leaving, even
    // after an exception.
    refusing_ = true;
    auto done = qScopeGuard([this] { refusing_ = false; });
    EditObjektNr->setFocus();
    ShowErrorBox(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    // Set once more because closing the box can return the focus to where it was before.
    EditObjektNr->setFocus();
}

void TF_RgvEdit::keyPressEvent(QKeyEvent* e)
{
    // In the window F6 works only for a new template. With the focus in the grid the key is left
    // to the common handling.
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier && isNew() && !Grid->hasFocus()
        && btnVorlage->isEnabled() && !lineTextEditing()) {
        VorlageMenu->popup(btnVorlage->mapToGlobal(QPoint(0, btnVorlage->height())));
        return;
    }
    DocumentEditorWindow::keyPressEvent(e);
}

bool TF_RgvEdit::firstLineAllowed() const
{
    const Table* h = header();
    // Lines need a header with an object; this is the same condition under which eventFilter lets
    // the focus into the grid.
    return h && h->isActive() && Int(*h, "R_ObjektNr") != 0;
}

bool TF_RgvEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grid && e->type() == QEvent::FocusIn && !refusing_) {
        Table* h = header();
        if (h && h->isActive() && Int(*h, "R_ObjektNr") == 0) {
            // Queued, so the message box opens after the focus change is finished and not from
            // within its event. Returning true keeps the grid from handling the focus it is about
            // to lose.
            QMetaObject::invokeMethod(
                this, [this] { refuseGridWithoutObject(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return DocumentEditorWindow::eventFilter(watched, e);
}

// Opens the template with this id, or a new one for 0, and returns the id of the header row at the
// end. The result is 0 when the id isn't found or no header row is left.
int EditRgv(int rId)
{
    TDataModule1& dm = *DataModule1;
    RgvEditTables tables;
    // The three lookup tables are shared through the data module, so their state is noted here and
    // only those opened by this call are closed again.
    const bool defYearOpen = dm.TabDefYearH->isActive();
    const bool rechModeOpen = dm.TabRechMode->isActive();
    const bool posArtOpen = dm.TabPosArt->isActive();
    // Declared after the tables and before the window: on leaving, the window goes first and
    // clears its handlers, then the tables are closed, then destroyed. It also covers the early
    // return for an unknown id.
    auto close = qScopeGuard([&] {
        RunDbAction([&] {
            tables.TabRgvSatz.close();
            tables.TabRgvKopf.close();
        });
        if (!defYearOpen)
            dm.TabDefYearH->close();
        if (!rechModeOpen)
            dm.TabRechMode->close();
        if (!posArtOpen)
            dm.TabPosArt->close();
    });
    // The position kind is shown and chosen by its name.
    tables.TabRgvSatz.addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
        dm.TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
    // Opened ahead of the template's tables, as the lookup field of the lines takes its text from
    // here.
    if (!posArtOpen)
        dm.TabPosArt->open();
    // The header opens before the lines, which follow it through R_ID.
    tables.TabRgvKopf.open();
    tables.TabRgvSatz.open();
    if (!defYearOpen)
        dm.TabDefYearH->open();
    if (!rechModeOpen)
        dm.TabRechMode->open();
    const bool isNew = rId == 0;
    if (!isNew && !tables.TabRgvKopf.locate(QStringLiteral("R_ID"), rId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return 0;
    }
    TF_RgvEdit w(tables, isNew, FindMainForm());
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    int id = 0;
    RunDbAction([&] {
        // Lines before header, so a line still in edit is completed while its header row is
        // current. The id is read last, when a new header has been stored.
        for (Table* t : {&tables.TabRgvSatz, &tables.TabRgvKopf})
            t->checkBrowseMode();
        if (!tables.TabRgvKopf.isEmpty())
            id = Int(tables.TabRgvKopf, "R_ID");
    });
    return id;
}
