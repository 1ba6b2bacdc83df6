/*
 * Runs the invoice editor from the hook that starts it to the closing of its tables. EditRechnung
 * opens the invoice tables, finds the row for the number and shows a modal window whose fields are
 * bound to the header and line rows of DataModule1. The window's commands write into those rows
 * directly and have the totals rebuilt where amounts or tax rates are affected. Taking over a
 * delivery note also marks that note in LSkopf.DB in a transaction of its own, and the mark is
 * taken back when no line arrives. F_RgEdit points at the window during the run so that the focus
 * hook can reach it.
 */
#include "sales/invoices/RgEdit.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataTool.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/DefaultPrintForms.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <utility>

TF_RgEdit* F_RgEdit = nullptr;

namespace
{

// Used both for finding the default print form and for the form field in the header, so the preset
// and the choice offered there belong to the same form type.
constexpr int kRgFormType = 10000;

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

// An answer above zero from DefaultPrintForm is used as it is; 0 or a negative number falls
// through to DefaultVariantOf. New headers and reopened invoices both get their default from here.
int RgDefaultPrintForm()
{
    const int variant = DefaultPrintForm(kRgFormType);
    return variant > 0 ? variant : DefaultVariantOf(kRgFormType);
}

// The fields of a new invoice header: provisional number, today's dates, nothing billed yet.
void InitRgHeader(Table& h)
{
    // The row must already carry its R_ID when this runs, because the provisional number is built
    // from it.
    const int id = Int(h, "R_ID");
    // Read once, so that the three dates and the year and month below agree even if midnight
    // passes while the header is being filled.
    const QDate today = QDate::currentDate();
    SetInt(h, "R_RgState", 2);
    SetStr(h, "R_Nr", DraftDocNumber(id));
    // prepareExisting tests for this 1 when the invoice is opened again; with another value the
    // header counts as not changeable.
    SetInt(h, "R_Creator", 1);
    for (const char* f : {"R_PlanDatum", "R_DatumErstell", "R_DatumDruck"})
        RowValue::SetDate(h, f, today);
    SetInt(h, "R_Intervall", 0);
    SetStr(h, "R_IVname", QStringLiteral("Manuelle Rechnung"));
    // Year and month repeat the invoice date in R_DatumDruck. dateChosen rewrites them whenever
    // that date changes, so code that sets the date elsewhere has to do the same.
    SetInt(h, "R_Jahr", today.year());
    SetInt(h, "R_Monat", today.month());
    SetInt(h, "R_Drucke", 0);
    SetInt(h, "R_PrintFormNo", RgDefaultPrintForm());
    // R_Buchung at 0 means that no booking bit is set, so rnrCommand refuses to change the number.
    // With R_ZahlBedNettoTage at 0, dateChosen makes the due date equal to the invoice date until
    // payment terms bring other days.
    for (const char* f : {"R_ObjektNr", "R_FormNr", "R_KundenNr", "R_Anzpos", "R_Buchung", "R_KFID",
             "R_ZahlBedID", "R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_FKontoNr"})
        SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2", "R_ZahlBedSkonto", "R_ZahlBedSkonto2"})
        RowValue::SetFloat(h, f, 0);
    RowValue::Set(h, "R_Selected", false);
    for (const char* f : {"R_ZeitraumTxt", "R_ZahlBed", "R_KopfText", "R_FussText", "R_KMatch", "R_Kname1",
             "R_Kname2", "R_Kname3", "R_KPlz", "R_KOrt", "R_KStrasse", "R_OMatch", "R_OName1", "R_OName2",
             "R_OName3", "R_OPlz", "R_OOrt", "R_OStrasse"})
        RowValue::Clear(h, f);
}

// The header and line sources are taken from DataModule1, which must therefore exist before the
// editor is constructed.
DocumentEditorSpec RgEditSpec()
{
    DocumentEditorSpec s
        = DocumentEditorSpec::Kind("F_RgEdit", "Rechnung erfassen", "Rechnung bearbeiten", "Rechnungen.html",
            "VRPlan01.ini", "RgEdit", "GridRechSatz", DataModule1->DsRechkopf, DataModule1->DsRechsatz);
    s.lineColumns = {{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 50},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 220},
        {QStringLiteral("S_Menge"), QStringLiteral("Menge"), 70},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 80},
        {QStringLiteral("S_MwstKz"), QStringLiteral("MwSt"), 40},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80, {}, true, {}, true},
        {QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80, {}, true, {}, true},
        {QStringLiteral("S_ErloesKonto"), QStringLiteral("Kostenart"), 60},
        {QStringLiteral("KostartName"), QStringLiteral("Kostenart-Bez."), 140, {}, true, {}, true}};
    // Handed over as a callback: the frame decides when a new header row exists and calls back to
    // have it filled.
    s.initNewHeader = InitRgHeader;
    s.goneText = RechnungGoneText;
    return s;
}

// A table of the working database positioned on the row with that id; false when absent.
bool OpenRgLookup(Table& t, const char* keyField, int id)
{
    // An id of 0 stands for no row. The test comes first, so the table is not even opened for it.
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

// The delivery note no longer billed (its mark of a take-over that brought no line).
void UnlinkLieferschein(int lieferscheinId)
{
    Table ls(QStringLiteral("TuloDB"), QStringLiteral("LSkopf.DB"));
    // A note deleted in the meantime has no mark left to remove, so this ends quietly.
    if (!OpenRgLookup(ls, "R_ID", lieferscheinId))
        return;
    ls.edit();
    // 0 is the value LinkLieferscheinToRechnung reads as not billed, so the note can be taken by
    // an invoice again. The invoice number and booking date written along with the mark are
    // cleared in the same post.
    SetInt(ls, "R_Buchung", 0);
    ls.fieldByName(QStringLiteral("R_RechNr"))->clear();
    ls.fieldByName(QStringLiteral("R_BuchDat"))->clear();
    ls.post();
}

} // namespace

// changeable_ starts as isNew; for an existing invoice prepareExisting sets it from the stored row
// after construction. The edits are created first because the menus, the tab order and the
// activation lock below refer to them.
TF_RgEdit::TF_RgEdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(RgEditSpec(), isNew, parent)
    , changeable_(isNew)
{
    // Header.
    EditRNr = addHeaderEdit(
        0, 0, QStringLiteral("Rechnungs-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditDatum = addHeaderEdit(
        0, 1, QStringLiteral("Rg-&Datum"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    EditDatum->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditDatum, [this] { datumCommand(); });
    // A typed date acts as the calendar's; the lines show their new rates once it is written.
    actOnTypedValue(EditDatum->dataField(), [this] {
        dateChosen();
        refreshLinesLater();
    });
    addHeaderEdit(
        0, 2, QStringLiteral("Zeitraum"), QStringLiteral("EditZeitraum"), QStringLiteral("R_ZeitraumTxt"));
    const PartyEdits parties = addPartyEdits(1, 2, QStringLiteral("&Kunde"), QStringLiteral("R_Kname1"));
    EditObjektNr = parties.object;
    // The object is chosen through its number; the match text beside it just shows the result.
    parties.objectMatch->setDataReadOnly(true);
    EditKundenNr = parties.customer;
    EditKname1 = parties.customerMatch;
    addAddressEdits(3, AddressLayout::PostcodeBesideStreet);
    EditZahlBed = addHeaderEdit(
        1, 2, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"));
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addAddressMenu(EditZahlBed);
    EditPrintForm = addPrintFormEdit(2, 2, kRgFormType);
    EditBetreuer = addClerkEdit(3, 2);
    EditBeschreibung = addHeaderEdit(4, 2, QStringLiteral("Beschreibung"), QStringLiteral("EditBeschreibung"),
        QStringLiteral("R_Beschreibung"));
    addHeaderEdit(
        5, 2, QStringLiteral("Buchungstext"), QStringLiteral("EditBuchtext"), QStringLiteral("R_Buchtext"));
    addHeaderEdit(
        6, 2, QStringLiteral("Erlöskonto"), QStringLiteral("EditFibuKonto2"), QStringLiteral("R_FibuKonto2"));

    // Line buttons.
    addLineCommand(Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"),
        [this] { lineArticle(false); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    addLineCommand(Qt::Key_F5, QStringLiteral("Kostenart (F5)"), QStringLiteral("btnKostenart"),
        [this] { lineCostType(); });
    // The take-over menu opens below its button.
    addLineCommand(Qt::Key_F6, QStringLiteral("Vorlage(F6)"), QStringLiteral("btnVorlage"),
        [this] { popupTakeOverMenu(findChild<QPushButton*>(QStringLiteral("btnVorlage"))); });
    // The same handler as F3, but with true it passes the invoice's object to the picker instead
    // of -1.
    addLineCommand(Qt::Key_F7, QStringLiteral("ObjektArt. (F7)"), QStringLiteral("btnObjektArt"),
        [this] { lineArticle(true); });
    addLineCommand(Qt::Key_F8, QStringLiteral("Fremdleist. (F8)"), QStringLiteral("btnFremdleist"),
        [this] { lineBoughtIn(); });

    // Archive entries pass the sum of the kind and DocKindArchive, so one handler serves both
    // sorts and vorlage has to expect either form.
    addTakeOverMenu(
        {{"&Angebot übernehmen", DocKindAngebot}, {"A&uftrag übernehmen", DocKindAuftrag},
            {"&Rechnung übernehmen", DocKindRechnung}, {"&Lieferschein übernehmen", DocKindLieferschein},
            {"Gutschrift übernehmen", DocKindGutschrift}, {"Rechnungs&vorlage übernehmen", DocKindRgVorlage},
            {"Angebot aus Ablage einfügen", DocKindAngebot + DocKindArchive},
            {"Auftrag aus Ablage einfügen", DocKindAuftrag + DocKindArchive},
            {"Rechnung aus Ablage einfügen", DocKindRechnung + DocKindArchive},
            {"Lieferschein aus Ablage einfügen", DocKindLieferschein + DocKindArchive},
            {"Gutschrift aus Ablage einfügen", DocKindGutschrift + DocKindArchive}},
        [this](int kind) { vorlage(kind); });
    offerTakeOverMenu({EditBeschreibung});

    addPriceMenu();

    // Line text under the grid.
    addLineTextMemo(2, [this] { editLineText(); });

    // Double click and Alt+W share one handler, so mouse and keyboard open the same picker for a
    // cell.
    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    bindGridAltW([this] { gridDblClick(); });
    bindLineTextEntry([this] { editLineText(); });

    // Extra texts and extra addresses.
    addTextsPage({{QStringLiteral("Kopftext"), QStringLiteral("R_KopfText")},
                     {QStringLiteral("Fußtext"), QStringLiteral("R_FussText")}},
        QStringLiteral("Memo"));
    addExtraAddressEdits();
    lockOnActivation(EditRNr, {EditKundenNr, EditKname1});
    // The order is given by object names. An edit renamed above must be renamed here too, or it
    // drops out of the sequence.
    tabThroughHeader({QStringLiteral("EditRNr"), QStringLiteral("EditObjektNr"), QStringLiteral("EditOMatch"),
        QStringLiteral("EditKundenNr"), QStringLiteral("EditKname1"), QStringLiteral("EditOName1"),
        QStringLiteral("EditOName2"), QStringLiteral("EditOName3"), QStringLiteral("EditOStrasse"),
        QStringLiteral("EditOPlz"), QStringLiteral("EditOOrt"), QStringLiteral("EditDatum"),
        QStringLiteral("EditZeitraum"), QStringLiteral("EditZahlBed"), QStringLiteral("EditPrintForm"),
        QStringLiteral("EditBetreuer"), QStringLiteral("EditBeschreibung"), QStringLiteral("EditBuchtext"),
        QStringLiteral("EditFibuKonto2")});

    finishSetup();
}

// The pointer is cleared only if it still means this window, so destroying one editor cannot unset
// another that has taken its place.
TF_RgEdit::~TF_RgEdit()
{
    if (F_RgEdit == this)
        F_RgEdit = nullptr;
}

void TF_RgEdit::prepareExisting()
{
    // Set before the frame prepares the document, so that headerChangeable() already answers for
    // this invoice if it is asked there.
    changeable_ = Int(*header(), "R_Creator") == 1;
    prepareExistingDocument(RgDefaultPrintForm());
}

// Looser than headerChangeable(): in service mode the customer may be changed even on an invoice
// whose header is otherwise locked.
bool TF_RgEdit::customerChangeAllowed()
{
    return changeable_ || IsServiceMode();
}

bool TF_RgEdit::fillFromBoughtIn(int fremdLeistId)
{
    // When the entry is missing, the method leaves before the totals, and the header is neither
    // recalculated nor posted.
    if (!FillDocLineFromBoughtIn(*DataModule1, *lines(), fremdLeistId, false)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return false;
    }
    // Runs after the line is filled because the totals are added up from the lines; the post then
    // stores them with the header.
    CalcDocTotalsKeepLines(*lines(), *header());
    header()->post();
    return true;
}

void TF_RgEdit::lineArticle(bool objectArticles)
{
    const int current = currentLineMatId(PosTypArtikel);
    const int id = pickArticle(objectArticles ? objectId() : -1, 300);
    // Nothing happens for an answer of 0 or for the article the line already has. With article 57
    // on the line, picking 57 leaves its text and price as they are, while picking 60 fills the
    // line afresh.
    if (id != current && id != 0)
        fillFromArticle(id);
}

// Has no comparison with the current service, unlike lineArticle: picking the same service again
// fills the line anew and replaces what was edited in it.
void TF_RgEdit::lineService()
{
    if (const int id = pickService(300); id != 0)
        fillFromService(id);
}

void TF_RgEdit::lineCostType()
{
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_ErloesKonto");
    // The optional separates a cancelled picker from the number 0. With account 8400 on the line,
    // no value changes nothing, whereas an answer of 0 is written and leaves the line without an
    // account.
    std::optional<int> nr;
    atLinePlace({},
        [&](const QPoint& at) { nr = SelectKostart(current, 300, at.x(), at.y(), QStringLiteral("A_Nr")); });
    if (!nr || *nr == current)
        return;
    DocLineEditState(l);
    SetInt(l, "S_ErloesKonto", *nr);
    // No totals are rebuilt here, since the account does not enter into the amounts.
    l.post();
}

void TF_RgEdit::lineBoughtIn()
{
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_RefID");
    std::optional<int> id;
    atLinePlace(
        {}, [&](const QPoint& at) { id = SelectFremdleist(current, objectId(), 300, at.x(), at.y(), {}); });
    // Unlike in lineCostType, 0 is no valid choice here and is dropped together with a cancelled
    // picker and an unchanged id.
    if (id && *id != current && *id != 0)
        fillFromBoughtIn(*id);
}

void TF_RgEdit::vorlage(int docKind)
{
    SetPosNrInsertKey(0);
    QString nr;
    int objektNr = 0;
    // For orders and delivery notes the picker receives the number of this invoice's object; for
    // the other kinds it stays 0.
    if (docKind == DocKindAuftrag || docKind == DocKindLieferschein)
        objektNr = DataModule1->GetObjektNrById(objectId());
    // nr goes both ways: for invoices it enters the picker as this invoice's own number, and on
    // success it comes back as the number of the chosen document.
    if (docKind == DocKindRechnung || docKind == DocKindRechnung + DocKindArchive)
        nr = Str(*header(), "R_Nr");
    if (!SelectVorlage(
            docKind, 240, 100, 100, QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), objektNr, nr))
        return;
    takeOverDocument(docKind, nr);
}

int TF_RgEdit::takeOverDocument(int docKind, const QString& nr)
{
    // Lines without a revenue account get the one their article or cost type gives.
    const auto accounts = [this] {
        // Walks over all lines of the invoice, not just those that came in, and skips lines that
        // already have an account, so accounts set by hand survive.
        Table& l = *lines();
        for (l.first(); !l.eof(); l.next()) {
            if (Int(l, "S_ErloesKonto") != 0)
                continue;
            const int account = GetLineErloesKonto(*DataModule1, l, 0);
            // A line is put into edit state only once an account was found; lines without one are
            // not written at all.
            if (account != 0) {
                l.edit();
                SetInt(l, "S_ErloesKonto", account);
                l.post();
            }
        }
    };
    // A delivery note is marked as billed by this invoice before its lines come, so that no other
    // invoice takes it meanwhile; the mark goes again when no line came.
    int noteId = 0;
    bool linkedNow = false;
    // If the number leads to no note, nothing is marked and the take-over below still runs and
    // reports its own count.
    if (docKind == DocKindLieferschein && DataModule1->FindDocIdByNr(docKind, nr, noteId)) {
        QString billedBy;
        if (!LinkLieferscheinToRechnung(noteId, linkedNow, billedBy)) {
            ShowErrorBox(QStringLiteral("Der Lieferschein %1 wurde bereits mit der Rechnung %2 berechnet!")
                             .arg(nr, billedBy));
            // This return comes before the guard exists, so the mark another invoice has set is
            // not touched.
            return 0;
        }
    }
    // Covers leaving by an exception as well as by return. linkedNow is false when the note
    // already belonged to this invoice, so a mark from an earlier take-over stays.
    auto unlink = qScopeGuard([&] {
        if (linkedNow)
            RunDbAction([noteId] { UnlinkLieferschein(noteId); });
    });
    int sourceId = 0;
    // The small function gives kind + 1 for the range from DocKindAngebot to DocKindLieferschein
    // and -1 for kinds outside it. accounts goes along as a callback, so the revenue accounts are
    // completed as part of the take-over.
    const int taken = takeOverDocLines(
        docKind, nr,
        [](int kind) { return kind >= DocKindAngebot && kind <= DocKindLieferschein ? kind + 1 : -1; }, false,
        sourceId, accounts);
    if (taken > 0)
        unlink.dismiss();
    return taken;
}

void TF_RgEdit::datumCommand()
{
    PickDateForDbEdit(EditDatum);
    dateChosen();
    Table& h = *header();
    // Stores what dateChosen put into the header before anything is read again; a refresh ahead of
    // the post would work on the old date.
    h.post();
    lines()->refresh();
    h.refresh();
}

void TF_RgEdit::dateChosen()
{
    Table& h = *header();
    EnsureEditState(&h);
    // The bit is added to those already there, so a booked invoice keeps BuchungGebucht.
    SetInt(h, "R_Buchung", Int(h, "R_Buchung") | BuchungDatumGewaehlt);
    const QDate date = RowValue::Date(h, "R_DatumDruck");
    // With 20 January 2024 and 30 net days the due date becomes 19 February 2024, while year and
    // month stay 2024 and 1, since they follow the invoice date. An empty date leaves all three
    // fields as they were.
    if (date.isValid()) {
        RowValue::SetDate(h, "R_FaelligDatum", date.addDays(Int(h, "R_ZahlBedNettoTage")));
        SetInt(h, "R_Jahr", date.year());
        SetInt(h, "R_Monat", date.month());
    }
    // The variant that recalculates the lines is needed here, because their tax rates depend on
    // the date; fillFromBoughtIn uses the one that keeps them.
    CalcDocTotalsRecalcLines(*lines(), h);
}

void TF_RgEdit::rnrCommand()
{
    Table& h = *header();
    // The brackets around the & are needed, as == binds more tightly in C++. Unbooked invoices
    // still carry the number derived from R_ID and are turned away.
    if ((Int(h, "R_Buchung") & BuchungGebucht) == 0) {
        ShowErrorBox(QStringLiteral("Eine vorläufige Rechnungsnummer kann nicht verändert werden!"));
        return;
    }
    ChangeDocNumber(NrKindRechnung, ControlScreenX(EditRNr), ControlScreenY(EditRNr) + 22, 300, h,
        QStringLiteral("Rechnungsnummer"), QStringLiteral("R_DatumDruck"));
}

void TF_RgEdit::editLineText()
{
    editLineTextPopup();
}

void TF_RgEdit::gridDblClick()
{
    // The frame looks at the clicked column first; the callback is for the cells where the line's
    // type decides between article, service and bought-in service.
    pickInGrid(
        [this] {
            pickByLineType(
                [this] { lineArticle(false); }, [this] { lineService(); }, [this] { lineBoughtIn(); });
        },
        {QStringLiteral("S_MwstKz"), {}, 300, {}});
}

bool LinkLieferscheinToRechnung(int lieferscheinId, bool& linkedNow, QString& billedBy)
{
    // Reset first, so that each early return below reports that no mark was set by this call.
    linkedNow = false;
    Table& h = *DataModule1->TabRechKopf;
    Table ls(QStringLiteral("TuloDB"), QStringLiteral("LSkopf.DB"));
    // Decided on the note as stored now, under the lock: another workstation may have billed it
    // since it was picked.
    Transaction tx(Session::instance().database(QStringLiteral("TuloDB")));
    // A note that no longer exists cannot be marked, which is no reason to refuse; the caller goes
    // on without a mark.
    if (!OpenRgLookup(ls, "R_ID", lieferscheinId))
        return true;
    // For invoice 812, a stored 0 leads to marking, 812 returns true with linkedNow false, and 900
    // returns false with that invoice's number in billedBy.
    const int billed = Int(ls, "R_Buchung");
    if (billed == Int(h, "R_ID"))
        return true;
    if (billed != 0) {
        billedBy = Str(ls, "R_RechNr");
        return false;
    }
    ls.edit();
    SetInt(ls, "R_Buchung", Int(h, "R_ID"));
    SetStr(ls, "R_RechNr", Str(h, "R_Nr"));
    RowValue::Set(ls, "R_BuchDat", RowValue::Value(h, "R_DatumDruck"));
    ls.post();
    tx.commit();
    // Set after the commit, so a commit that throws does not leave the caller believing there is a
    // mark to remove.
    linkedNow = true;
    return true;
}

bool EditRechnung(const QString& rechNr)
{
    TDataModule1& dm = *DataModule1;
    OpenRechTables(dm, false);
    // Declared before the window, so it runs after the window is destroyed and no bound control
    // outlives the open tables.
    auto close = qScopeGuard([&dm] { CloseRechTables(dm); });
    Table& h = *dm.TabRechKopf;
    const bool isNew = rechNr.isEmpty();
    // A booked invoice's turnover follows every change the editor stores, in the change's own
    // transaction (WatchRechnungTurnover).
    if (!isNew && (!h.locate(QStringLiteral("R_Nr"), rechNr) || h.currentGone())) {
        ShowNoticeBox(RechnungGoneText(rechNr));
        return false;
    }
    TF_RgEdit w(isNew, FindMainForm());
    F_RgEdit = &w;
    // Runs once the window exists but before it is shown, because changeable_ must be known when
    // the user gets to the header.
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    // If runModal throws, this line is skipped and the window's destructor clears the pointer
    // instead.
    F_RgEdit = nullptr;
    return true;
}

void RegisterRgEditHooks()
{
    AppHooks().sales.EditRechnung = [](const QString& nr) {
        // Stays false when the database action fails before EditRechnung returns, so the caller
        // sees that no editor ran.
        bool ran = false;
        RunDbAction([&ran, &nr] { ran = EditRechnung(nr); });
        return ran;
    };
    DocLineUi().FocusRgEditField = [](const QString& name) {
        if (F_RgEdit)
            F_RgEdit->selectGridField(name);
    };
}
