/*
 * Builds the window for entering and changing an incoming invoice on the data module's shared
 * header and line tables. EditER opens those tables if needed, finds the record, runs the window
 * modally and closes again only what it opened. Inside the window, buttons, function keys and grid
 * columns lead to pickers. A picker first lets the user choose, leaves the record alone when
 * nothing new was chosen, and only then puts the line or header into edit state. The checks on
 * object, article and cost type live in RecheinEDRules, whose functions write and post the line
 * themselves.
 */
#include "accounts/incoming/RecheinED.h"

#include "accounts/incoming/RechEinPrint.h"
#include "accounts/incoming/RecheinEDRules.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DbText.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormTypes.h"
#include "shell/dialogs/DbSelect.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

// Reads DataModule1 while the window's base class is being constructed, so the data module must
// exist before a TF_EREdit is created.
DocumentEditorSpec EREditSpec()
{
    DocumentEditorSpec s = DocumentEditorSpec::Kind("F_EREdit", "Eingangsrechnung erfassen",
        "Eingangsrechnung bearbeiten", "wareneingang.html", "VRPlan01.ini", "EREdit", "GridERSatz",
        DataModule1->DsERKopf, DataModule1->DsERSatz);
    // columnPicker compares the grid's current column with these field names. A column that is
    // renamed here loses its picker unless the name is changed there too.
    s.lineColumns = {{QStringLiteral("ObjektNr"), QStringLiteral("Obj-Nr."), 50, {}, true, {}, true},
        {QStringLiteral("S_ArtNo"), QStringLiteral("Artikel-Nr."), 70},
        {QStringLiteral("S_KostArt"), QStringLiteral("Kostenart"), 60, {}, true, {}, true},
        {QStringLiteral("S_LiefArtNr"), QStringLiteral("Lief. Artikel-Nr."), 100},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_Menge"), QStringLiteral("Menge"), 60},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Netto"), QStringLiteral("Nettobetrag"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst%"), 50, {}, true, {}, true},
        {QStringLiteral("S_MwstBetrag"), QStringLiteral("Mwst"), 70, {}, true, {}, true},
        {QStringLiteral("S_EPreis"), QStringLiteral("Einzelpreis"), 80, {}, true, {}, true}};
    s.wrapField = QStringLiteral("S_Kurztext");
    s.objectField = QStringLiteral("R_ObjektNr"); // incoming invoices have no header object
    s.customerField = QStringLiteral("R_KundenNr");
    s.focusField = QStringLiteral("R_KundenNr");
    s.documentPages = false;
    s.totalsPanel = false;
    // A new header takes its number in InitERHeader, through NextFreeDocNumber. The
    // beforeDropEmpty hook below is its counterpart for an invoice dropped while still empty, and
    // ignores the header it is handed.
    s.initNewHeader = [](Table& h) { InitERHeader(h, QDate::currentDate()); };
    s.beforeDropEmpty = [](Table&) { ReturnERNr(); };
    return s;
}

// The object name is "Text" plus the field name, for example TextR_Netto1. The parent widget owns
// the label, so the returned pointer needs no delete.
DbText* AddERTotal(
    QGridLayout* g, QWidget* parent, DataSource* source, int row, int column, const QString& field)
{
    auto* t = new DbText(parent);
    t->setObjectName(QStringLiteral("Text") + field);
    t->bind(source, field);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setMinimumWidth(80);
    g->addWidget(t, row, column);
    return t;
}

} // namespace

// The frame's constructor has already created HeaderPanel, Grid and TsPositionen from the spec;
// this one only adds to them. The two numbers given to addHeaderEdit are row and column of the
// header. finishSetup is called at the very end, after the controls and commands added here exist.
TF_EREdit::TF_EREdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(EREditSpec(), isNew, parent)
{
    EditLieferant = addHeaderEdit(
        0, 0, QStringLiteral("&Lieferant"), QStringLiteral("EditLieferant"), QStringLiteral("R_KundenNr"));
    // The number cannot be typed because a change of supplier also has to bring the search key and
    // the payment terms. Those come only through pickLieferant.
    EditLieferant->setDataReadOnly(true);
    bindCommand(EditLieferant, [this] { pickLieferant(); });
    addHeaderEdit(1, 0, {}, QStringLiteral("EditKMatch"), QStringLiteral("R_KMatch"))->setDataReadOnly(true);
    int row = 2;
    for (const char* f :
        {"KundenName1", "KundenName2", "KundenName3", "KundenStrasse", "KundenPlz", "KundenOrt"}) {
        const QString field = QString::fromLatin1(f);
        addHeaderEdit(row++, 0, {}, QStringLiteral("Edit") + field, field)->setDataReadOnly(true);
    }
    EditRNr = addHeaderEdit(
        0, 1, QStringLiteral("Rechnungs-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    addHeaderEdit(1, 1, QStringLiteral("Lieferanten-Rg-Nr"), QStringLiteral("EditLiefRgNr"),
        QStringLiteral("E_LiefRgNr"));
    EditDatum = addHeaderEdit(2, 1, QStringLiteral("Rechnungs-&Datum"), QStringLiteral("EditDatum"),
        QStringLiteral("R_DatumDruck"));
    bindCommand(EditDatum, [this] { PickDateForDbEdit(EditDatum); });
    EditEingang = addHeaderEdit(3, 1, QStringLiteral("Rechnungs-&Eingang"), QStringLiteral("EditEingang"),
        QStringLiteral("R_DatumEingang"));
    bindCommand(EditEingang, [this] { PickDateForDbEdit(EditEingang); });
    EditZahlBed = addHeaderEdit(
        4, 1, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"));
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addHeaderEdit(5, 1, QStringLiteral("Skonto &Tage"), QStringLiteral("EditSkontoTage"),
        QStringLiteral("R_ZahlBedTage"));
    addHeaderEdit(
        6, 1, QStringLiteral("Skonto &%"), QStringLiteral("EditSkonto"), QStringLiteral("R_ZahlBedSkonto"));
    addHeaderEdit(5, 2, {}, QStringLiteral("EditSkontoTage2"), QStringLiteral("R_ZahlBedTage2"));
    addHeaderEdit(6, 2, {}, QStringLiteral("EditSkonto2"), QStringLiteral("R_ZahlBedSkonto2"));
    addHeaderEdit(
        7, 1, QStringLiteral("netto"), QStringLiteral("EditNettoTage"), QStringLiteral("R_ZahlBedNettoTage"));
    addHeaderEdit(0, 2, QStringLiteral("Fälligkeit zum"), QStringLiteral("EditFaellig"),
        QStringLiteral("R_FaelligDatum"))
        ->setDataReadOnly(true);
    addHeaderEdit(1, 2, QStringLiteral("Kostenkonto"), QStringLiteral("EditKostenkonto"),
        QStringLiteral("R_FibuKonto2"))
        ->setToolTip(QStringLiteral("Erlös-(Gegen-)Konto für Fibu-Übergabe"));
    addHeaderEdit(
        2, 2, QStringLiteral("Buchtext"), QStringLiteral("EditBuchtext"), QStringLiteral("R_Buchtext"))
        ->setToolTip(QStringLiteral("Buchungstext für Fibu-Übergabe"));
    EditPrintForm = addHeaderEdit(3, 2, QStringLiteral("Druck&formular"), QStringLiteral("EditPrintForm"),
        QStringLiteral("R_PrintFormNo"));
    EditPrintForm->setDataReadOnly(true);
    // The picker gets the header field itself as well as the control, and is limited to variants
    // of form type 57000, the same family prepareExisting insists on.
    bindCommand(EditPrintForm, [this] {
        SelectPrintFormNo(
            EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kERFormType, true);
    });

    // Totals by VAT code and in all, read-only; "Berechnen" sums the lines.
    auto* headerGrid = static_cast<QGridLayout*>(HeaderPanel->layout());
    auto* vat = NewNamed<QGroupBox>("GroupNettoMwst", QStringLiteral("Netto/Mwst"), HeaderPanel);
    auto* vg = new QGridLayout(vat);
    const struct {
        const char* label;
        int code;
    } codes[] = {{"voll", 1}, {"halb", 2}, {"ohne", 0}};
    // The code, not the row, selects the fields: row 0 "voll" shows R_Netto1 and R_Mwst1, row 1
    // "halb" R_Netto2 and R_Mwst2, row 2 "ohne" R_Netto0 and R_Mwst0.
    for (int i = 0; i < 3; ++i) {
        vg->addWidget(new QLabel(QString::fromLatin1(codes[i].label), vat), i, 0);
        AddERTotal(vg, vat, spec().headerSource, i, 1, QStringLiteral("R_Netto%1").arg(codes[i].code));
        AddERTotal(vg, vat, spec().headerSource, i, 2, QStringLiteral("R_Mwst%1").arg(codes[i].code));
    }
    // In layout column 6 the VAT box covers rows 0 to 3, the totals box rows 4 and 5, and the
    // button row 6. A box that grows by a row pushes into the next one unless these numbers move
    // too.
    headerGrid->addWidget(vat, 0, 6, 4, 1);
    auto* total = NewNamed<QGroupBox>("GroupGesamt", QStringLiteral("Gesamt Netto/Brutto"), HeaderPanel);
    auto* tg = new QGridLayout(total);
    AddERTotal(tg, total, spec().headerSource, 0, 0, QStringLiteral("R_Netto"));
    AddERTotal(tg, total, spec().headerSource, 0, 1, QStringLiteral("R_Brutto"));
    headerGrid->addWidget(total, 4, 6, 2, 1);
    btnBerechnen = NewNamed<QPushButton>("btnBerechnen", QStringLiteral("Berechnen"), HeaderPanel);
    connect(btnBerechnen, &QPushButton::clicked, this, [this] { RunDbAction([this] { berechnen(); }); });
    headerGrid->addWidget(btnBerechnen, 6, 6);

    addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikelw.(F3)"), QStringLiteral("btnArtikel"), [this] { pickArticle(); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Objektw. (F4)"), QStringLiteral("btnObjekt"),
        [this] { pickLineObject(); });
    addLineCommand(Qt::Key_F5, QStringLiteral("Kostartw. (F5)"), QStringLiteral("btnKostart"),
        [this] { pickKostart(); });
    addLineCommand(Qt::Key_F6, QStringLiteral("Bestellung (F6)"), QStringLiteral("btnBestellung"),
        [this] { bestellung(); });

    LineMenu = CreateNamedMenu(this, "PopupER");
    QAction* clearObject
        = AddNamedAction(LineMenu, "ObjektAufheben", QStringLiteral("Objektzuordnung aufheben"));
    // The menu can also be opened over a grid without rows, so the handler checks for a current
    // line before it asks and clears. The cost type entry below does the same.
    connect(clearObject, &QAction::triggered, this, [this] {
        if (lines() && !lines()->isEmpty())
            RunDbAction([this] { ClearERLineObject(*lines()); });
    });
    QAction* clearKostart
        = AddNamedAction(LineMenu, "KostenartAufheben", QStringLiteral("Kostenart aufheben"));
    connect(clearKostart, &QAction::triggered, this, [this] {
        if (lines() && !lines()->isEmpty())
            RunDbAction([this] { ClearERLineKostart(*lines()); });
    });
    // Has no handler: choosing it just closes the menu.
    LineMenu->addAction(QStringLiteral("Abbrechen"));
    // The signal gives the position in the coordinates of the grid's viewport, so it is the
    // viewport that maps it to the screen. Mapping from the grid would shift the menu by the
    // headers.
    connect(Grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { LineMenu->popup(Grid->viewport()->mapToGlobal(at)); });

    // The label takes position 2 of the page's vertical layout before the memo is added with 3, so
    // the order of these steps matters. The cast relies on that page having a QVBoxLayout.
    auto* memoLabel = NewNamed<QLabel>("LabelPositionstext", QStringLiteral("Positionstext"), TsPositionen);
    static_cast<QVBoxLayout*>(TsPositionen->layout())->insertWidget(2, memoLabel);
    addLineTextMemo(3);

    connect(Grid, &DbGrid::dblClick, this, [this] { RunDbAction([this] { columnPicker(); }); });
    // Alt+W opens the column's picker; Ctrl+PgDn the line text; the rest is the frame's.
    auto frameKeys = Grid->onKeyDown;
    // The frame's handler is kept as a copy and called for the remaining keys. Setting key to 0
    // and returning marks a key as used and keeps it from that handler. This assignment has to
    // come after the frame has installed its own, or there would be nothing to chain to.
    Grid->onKeyDown = [this, frameKeys](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_W && (m & Qt::AltModifier)) {
            key = 0;
            RunDbAction([this] { columnPicker(); });
            return;
        }
        if (key == Qt::Key_PageDown && (m & Qt::ControlModifier)) {
            key = 0;
            RunDbAction([this] { editLineText(); });
            return;
        }
        if (frameKeys)
            frameKeys(key, m);
    };

    finishSetup();
}

TF_EREdit::~TF_EREdit() = default;

// EditER calls this once the window is built, and only for an existing invoice; a new one gets its
// variant in InitERHeader. A stored 0, a negative number or a variant of another form family is
// replaced and posted at once, so the correction stays even if the user changes nothing else.
void TF_EREdit::prepareExisting()
{
    Table& h = *header();
    const int variant = RowValue::Int(h, "R_PrintFormNo");
    if (variant <= 0 || !SameFormFamily(variant, kERFormType)) {
        h.edit();
        RowValue::SetInt(h, "R_PrintFormNo", ERDefaultPrintForm());
        h.post();
    }
    lines()->first();
}

// Makes the current line writable, appending one when the list is empty. A line already being
// edited or inserted is left as it is, so values entered but not yet posted are kept. Pickers call
// it after the choice, since calling it earlier would leave a stray new line behind on cancel.
void TF_EREdit::beginLineEdit()
{
    Table& l = *lines();
    if (l.state() == dsEdit || l.state() == dsInsert)
        return;
    if (l.isEmpty())
        l.append();
    else
        l.edit();
}

void TF_EREdit::pickLieferant()
{
    Table& h = *header();
    const int old = RowValue::Int(h, "R_KundenNr");
    // The supplier stands where the other editors' object is chosen.
    const QPoint at = pickerAt(spec().objectPicker);
    // A cancel arrives as an empty optional and becomes 0, which the next check treats like an
    // unchanged number. Choosing the same supplier again therefore does not reload the payment
    // terms.
    const int nr = SelectLieferant(old, spec().objectPicker.height, at.x(), at.y(), {}).value_or(0);
    if (nr == old || nr == 0)
        return;
    // Puts the header into edit state and fills it without posting; the post that follows stores
    // number, search key and payment terms together.
    ApplyLieferantToER(h, nr);
    h.post();
}

void TF_EREdit::berechnen()
{
    Table& h = *header();
    // Ends a pending edit of the current line first, so that the sums are taken over lines at rest
    // and not over a half-entered one.
    lines()->checkBrowseMode();
    CalcDocTotalsKeepLines(*lines(), h);
    // The header is posted only if the calculation left it in edit or insert state.
    if (h.state() == dsEdit || h.state() == dsInsert)
        h.post();
}

void TF_EREdit::pickArticle()
{
    // On an empty list the picker starts with object 0 and no article. artNo starts as the old
    // number, so a picker that leaves it untouched counts as no change.
    Table& l = *lines();
    const int objektId = l.isEmpty() ? 0 : RowValue::Int(l, "S_ObjID");
    const QString old = l.isEmpty() ? QString() : RowValue::Str(l, "S_ArtNo");
    QString artNo = old;
    SelectArtikelNo(objektId, old, 300, 100, 100, articleSort_, artNo);
    if (artNo.isEmpty() || artNo == old)
        return;
    beginLineEdit();
    SetERLineArticle(l, artNo);
}

void TF_EREdit::pickLiefArticle()
{
    Table& l = *lines();
    const int lieferantNr = RowValue::Int(*header(), "R_KundenNr");
    // The header holds the supplier's number, while the article picker works with the supplier's
    // K_ID, hence the lookup. Without a matching row the QVariant is invalid and toInt gives 0.
    const QVariant lieferantId = StoredValue(
        QStringLiteral("Liefrnt.db"), QStringLiteral("K_Nr"), lieferantNr, QStringLiteral("K_ID"));
    const QString artNo = PickLiefArt(
        l.isEmpty() ? QString() : RowValue::Str(l, "S_LiefArtNr"), lieferantId.toInt(), 100, 100, 600, 300);
    if (artNo.isEmpty())
        return;
    beginLineEdit();
    SetERLineArticle(l, artNo);
}

void TF_EREdit::pickLineObject()
{
    Table& l = *lines();
    const int kostart = RowValue::Int(l, "S_KostArt");
    // The same condition stands at the top of SetERLineObject and must stay equal to it. Passing 0
    // here serves only to show its message; if the two conditions drifted apart, 0 would match the
    // line's missing object and the call would return silently.
    if (RowValue::Int(l, "S_ObjID") == 0 && kostart != 0 && IsPersonalKostart(kostart)) {
        SetERLineObject(l, 0); // tells the refusal
        return;
    }
    // The line stores the object's id, but the user chooses by number. GetObjektNrById translates
    // here, and SetERLineObject translates the choice back.
    const int old = DataModule1->GetObjektNrById(RowValue::Int(l, "S_ObjID"));
    const QPoint at = pickerAt(spec().objectPicker);
    // A cancel leaves even an empty list as it was: the new line starts with a choice.
    const int nr = SelectObjekt(old, spec().objectPicker.height, at.x(), at.y(), objectSort_).value_or(0);
    if (nr == old || nr == 0)
        return;
    // Only an empty list needs a line started here. On an existing line SetERLineObject goes into
    // edit state itself, after its checks, so a refused object leaves the line untouched.
    if (l.isEmpty())
        beginLineEdit();
    SetERLineObject(l, nr);
}

void TF_EREdit::pickKostart()
{
    Table& l = *lines();
    // A line with an article takes no cost type. SetERLineKostart tests the article before it
    // looks at the number, so 0 is enough to bring up its message without opening the picker.
    if (!RowValue::Str(l, "S_ArtNo").isEmpty()) {
        SetERLineKostart(l, 0); // tells the refusal
        return;
    }
    const int old = RowValue::Int(l, "S_KostArt");
    const int nr = SelectKostart(old, 300, 100, 100, QStringLiteral("A_Nr")).value_or(0);
    if (nr == old || nr == 0)
        return;
    if (l.isEmpty())
        beginLineEdit();
    SetERLineKostart(l, nr);
}

void TF_EREdit::pickUnit()
{
    Table& l = *lines();
    const QString old = l.isEmpty() ? QString() : RowValue::Str(l, "S_MengBez");
    QString unit = old;
    SelectMengEinh(old, 300, 100, 100, {}, unit);
    // Unlike for an article, an empty result counts as a choice: going from "Stk" to an empty unit
    // is written and posted.
    if (unit == old)
        return;
    beginLineEdit();
    RowValue::SetStr(l, "S_MengBez", unit);
    l.post();
}

void TF_EREdit::pickMwst()
{
    Table& l = *lines();
    // An empty list offers VAT code 1 as the starting choice. Only the code is taken from the
    // picker; rate and texts are received and dropped, and CalcDocLine works the line out anew
    // from line and header before the post.
    int kz = l.isEmpty() ? 1 : RowValue::Int(l, "S_MwstKz");
    double rate = 0;
    QString shortText, longText;
    if (!SelectMwst(kz, rate, shortText, longText, 100, 100))
        return;
    beginLineEdit();
    RowValue::SetInt(l, "S_MwstKz", kz);
    CalcDocLine(l, *header());
    l.post();
}

// Double click and Alt+W both end here. A column without a picker of its own, such as S_Menge or
// S_Netto, falls through and nothing happens.
void TF_EREdit::columnPicker()
{
    const QString field = Grid->selectedFieldName();
    const auto is = [&field](const char* name) { return IsFieldName(field, name); };
    if (is("S_ArtNo"))
        pickArticle();
    else if (is("S_LiefArtNr"))
        pickLiefArticle();
    else if (is("ObjektNr"))
        pickLineObject();
    else if (is("S_KostArt"))
        pickKostart();
    else if (is("S_MengBez"))
        pickUnit();
    else if (is("S_Mwst"))
        pickMwst();
}

void TF_EREdit::bestellung()
{
    // SelectBestellung returns its start value on cancel, so starting with 0 makes 0 mean that
    // nothing was chosen. The list is limited to the supplier in the header.
    const int id = SelectBestellung(0, RowValue::Int(*header(), "R_KundenNr"), 300, orderSort_, 100, 100);
    if (id == 0)
        return;
    TakeOverBestellung(*header(), *lines(), id);
}

void TF_EREdit::editLineText()
{
    Table& l = *lines();
    // textEditing_ stops a second Ctrl+PgDn from starting the text editor again while it is
    // already running.
    if (l.isEmpty() || textEditing_)
        return;
    textEditing_ = true;
    Grid->setRowSelect(true);
    DBNavigator->setEnabled(false);
    for (const char* name : {"btnArtikel", "btnObjekt", "btnKostart"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setEnabled(false);
    // The guard also runs when EditDbRichText throws, so textEditing_ cannot stay set and block
    // later calls.
    auto restore = qScopeGuard([this] {
        textEditing_ = false;
        Grid->setRowSelect(false);
        DBNavigator->setEnabled(true);
    });
    EditDbRichText(this, MemoText, nullptr);
}

// For supplier 70012 the filter reads "R_LiefNr=70012 AND R_RgState>0". sortField is passed by
// reference; the editor hands in orderSort_, which lives as long as the window.
int SelectBestellung(int startId, int lieferantNr, int gridHeight, QString& sortField, int top, int left)
{
    AutoRefreshGuard noRefresh;
    DbGrid grid;
    grid.setObjectName(QStringLiteral("GridBestellung"));
    grid.setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Bestell-Nr."), 90},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Datum"), 80},
        {QStringLiteral("R_LMatch"), QStringLiteral("Lieferant"), 160},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80}});
    grid.setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    grid.setFixedHeight(gridHeight);
    // Holds the start id going in and the chosen R_ID coming out; it is read only when the dialog
    // was accepted.
    QVariant key = startId;
    // The supplier's number is ours, never typed text.
    const QString filter = QStringLiteral("R_LiefNr=%1 AND R_RgState>0").arg(lieferantNr);
    if (!SelectFromTable(&grid, QStringLiteral("R_ID"), key, left, top,
            QStringLiteral("Bestellung auswählen"), kTuloDB, QStringLiteral("Bestkopf.DB"), sortField,
            filter))
        return startId;
    return key.toInt();
}

// The result tells whether the window was shown, not whether something was saved: it is true even
// if the user closes it without a change.
bool EditER(const QString& nr)
{
    TDataModule1& dm = *DataModule1;
    Table& h = *dm.TabERKopf;
    const bool wasOpen = h.isActive();
    if (!wasOpen) {
        h.open();
        dm.TabERSatz->open();
    }
    // Declared before the window, so it runs after the window is destroyed and the tables are not
    // closed under its controls. It also covers the early return for an unknown number. Tables the
    // caller had open stay open.
    auto close = qScopeGuard([&dm, wasOpen] {
        if (!wasOpen)
            RunDbAction([&dm] {
                dm.TabERSatz->close();
                dm.TabERKopf->close();
            });
    });
    const bool isNew = nr.isEmpty();
    // The window is given no number. It works on the record that is current in the shared header
    // table, so this locate decides which invoice is edited.
    if (!isNew && !h.locate(QStringLiteral("R_Nr"), nr))
        return false;
    TF_EREdit w(isNew, FindMainForm());
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    return true;
}
